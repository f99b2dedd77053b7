#include "core/model/view_tree.hpp"

#include <algorithm>

#include "core/model/name_order.hpp"

namespace morvandel {
namespace {

template <typename NameOf>
void sort_by_name(std::vector<std::size_t>& positions, NameOf name_of) {
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        return name_less_caseless(name_of(a), name_of(b));
    });
}

// The position of the first folder with the id.
std::optional<std::size_t> folder_position(const std::vector<Folder>& folders, const Id& id) {
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (folders[i].id == id) return i;
    return std::nullopt;
}

}  // namespace

ViewTree::ViewTree(const Document& doc, Notation notation) {
    auto level_of = [&](const std::optional<Id>& folder) -> ViewTreeLevel& {
        return folder ? inside_[*folder] : top_;
    };
    for (std::size_t i = 0; i < doc.folders.size(); ++i) level_of(doc.folders[i].parent).folders.push_back(i);
    for (std::size_t i = 0; i < doc.diagrams.size(); ++i)
        if (doc.diagrams[i].notation == notation) level_of(doc.diagrams[i].folder).views.push_back(i);

    auto sort_level = [&](ViewTreeLevel& level) {
        sort_by_name(level.folders, [&](std::size_t i) -> const std::string& { return doc.folders[i].name; });
        sort_by_name(level.views, [&](std::size_t i) -> const std::string& { return doc.diagrams[i].name; });
    };
    sort_level(top_);
    for (auto& [id, level] : inside_) sort_level(level);
}

const ViewTreeLevel& ViewTree::level(const std::optional<Id>& folder) const {
    if (!folder) return top_;
    auto it = inside_.find(*folder);
    return it == inside_.end() ? empty_ : it->second;
}

std::vector<MoveTarget> list_move_targets(const std::vector<Folder>& folders, const std::optional<Id>& moved,
                                          const Document& doc) {
    auto below_moved = [&](const Folder& folder) {
        std::optional<Id> current = folder.id;
        for (std::size_t steps = 0; current && steps <= folders.size(); ++steps) {
            if (*current == *moved) return true;
            auto at = folder_position(folders, *current);
            if (!at) return false;
            current = folders[*at].parent;
        }
        return false;
    };
    std::vector<MoveTarget> targets;
    for (const Folder& folder : folders) {
        if (moved && below_moved(folder)) continue;
        targets.push_back(MoveTarget{folder.id, doc.folder_path(folder.id)});
    }
    return targets;
}

void sort_move_targets(std::vector<MoveTarget>& targets) {
    std::stable_sort(targets.begin(), targets.end(), [](const MoveTarget& a, const MoveTarget& b) {
        return name_less_caseless(a.path, b.path);
    });
}

std::vector<Id> folder_and_ancestors(const Document& doc, const std::optional<Id>& start) {
    std::vector<Id> chain;
    std::optional<Id> current = start;
    while (current && chain.size() < doc.folders.size() + 1) {
        chain.push_back(*current);
        auto at = folder_position(doc.folders, *current);
        if (!at) break;
        current = doc.folders[*at].parent;
    }
    return chain;
}

}  // namespace morvandel
