/*
 * Groups folders and views by parent, builds folder paths and works out which folders may receive
 * a moved one. ViewTree keeps positions rather than copies, so a tree has to be rebuilt after
 * folders or diagrams are added, removed or reordered. Parent links may be unknown or circular, so
 * the walks up the tree count or mark their steps in order to end. list_move_targets keeps folder
 * order, and sort_move_targets is a separate step for callers that want the paths sorted.
 */
#include "core/model/view_tree.hpp"

#include <algorithm>

#include "core/model/name_order.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

template <typename NameOf>
void sort_by_name(std::vector<std::size_t>& positions, NameOf name_of) {
    std::stable_sort(positions.begin(), positions.end(), [&](std::size_t a, std::size_t b) {
        return name_less_caseless(name_of(a), name_of(b));
    });
}

}  // namespace

ViewTree::ViewTree(const Document& doc, Notation notation) {
    // operator[] creates a level the first time its folder id is used, so a folder without content
    // gets no entry. An unknown parent id gets a level too, reachable through that id but not from
    // the top level.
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

// The reference points into the tree itself, empty_ included, so it must not outlive the ViewTree.
// Using find instead of operator[] keeps a lookup from adding levels.
const ViewTreeLevel& ViewTree::level(const std::optional<Id>& folder) const {
    if (!folder) return top_;
    auto it = inside_.find(*folder);
    return it == inside_.end() ? empty_ : it->second;
}

FolderPositions folder_positions(const std::vector<Folder>& folders) {
    FolderPositions positions;
    positions.reserve(folders.size());
    // emplace leaves an existing key alone, so with a repeated id the position of the first folder
    // stays.
    for (std::size_t i = 0; i < folders.size(); ++i) positions.emplace(folders[i].id, i);
    return positions;
}

namespace {

// The path of the folder at `start`; `up` gives the position of a position's parent, if any.
template <typename Up>
std::string path_from(const std::vector<Folder>& folders, std::size_t start, Up up) {
    std::vector<const std::string*> names{&folders[start].name};
    std::size_t at = start;
    bool cut = false;
    for (std::size_t links = 0; links < folders.size(); ++links) {
        const std::optional<std::size_t> above = up(at);
        if (!above) break;
        // Tested only once a further parent is known, so a chain of exactly 24 folders is named in
        // full. With 25 the path becomes "… / " followed by the nearest 24 names.
        if (names.size() == kPathFolders) {
            cut = true;
            break;
        }
        at = *above;
        names.push_back(&folders[at].name);
    }
    std::string path = cut ? "…" : "";
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        // The iterator test keeps the separator after a top folder with an empty name: "" and "B"
        // give " / B".
        if (!path.empty() || it != names.rbegin()) path += " / ";
        path += **it;
    }
    return path;
}

std::optional<std::size_t> position_in(const FolderPositions& positions, const Id& id) {
    auto it = positions.find(id);
    if (it == positions.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::string folder_path(const std::vector<Folder>& folders, const Id& folder, const FolderPositions& positions) {
    const auto at = position_in(positions, folder);
    if (!at) return {};
    return path_from(folders, *at, [&](std::size_t p) -> std::optional<std::size_t> {
        const std::optional<Id>& parent = folders[p].parent;
        return parent ? position_in(positions, *parent) : std::nullopt;
    });
}

std::vector<MoveTarget> list_move_targets(const std::vector<Folder>& folders, const std::optional<Id>& moved) {
    const FolderPositions positions = folder_positions(folders);
    auto position = [&](const Id& id) { return position_in(positions, id); };
    // The position of each folder's parent, found once.
    std::vector<std::optional<std::size_t>> above(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (folders[i].parent) above[i] = position(*folders[i].parent);
    // Whether the moved folder lies on the parent chain that starts at each position, found
    // once per position: a walk stops at a position already known, and one that comes back
    // to itself is a cycle without the moved folder.
    enum class Below : unsigned char { Unknown, Walking, Yes, No };
    std::vector<Below> below(folders.size(), Below::Unknown);
    std::vector<std::size_t> walk;
    // Requires moved to hold a value, which the loop below tests first. Suppose P is moved, Q lies
    // in P and R lies in Q: the walk from R marks R and Q as Walking, meets P and sets both to
    // Yes, so a later question about Q is answered without walking.
    auto below_moved = [&](std::size_t start) {
        Below found = Below::No;
        std::optional<std::size_t> at = start;
        while (at) {
            if (below[*at] == Below::Walking) break;  // a cycle
            if (below[*at] != Below::Unknown) {
                found = below[*at];
                break;
            }
            if (folders[*at].id == *moved) {
                found = Below::Yes;
                break;
            }
            below[*at] = Below::Walking;
            walk.push_back(*at);
            at = above[*at];
        }
        // The positions on the walk share one chain, so the answer found at its end holds for each
        // of them.
        for (std::size_t p : walk) below[p] = found;
        walk.clear();
        return found == Below::Yes;
    };
    std::vector<MoveTarget> targets;
    for (const Folder& folder : folders) {
        // A later folder with a repeated id follows the chain of the first one.
        const std::size_t first = *position(folder.id);
        if (moved && (folder.id == *moved || below_moved(first))) continue;
        targets.push_back(
            MoveTarget{folder.id, path_from(folders, first, [&](std::size_t p) { return above[p]; })});
    }
    return targets;
}

void sort_move_targets(std::vector<MoveTarget>& targets) {
    // Each path lower-cased once (name_less_caseless would do it in every comparison); an
    // ASCII path, also after the "…" of a shortened one, only has its letters folded.
    auto fold_ascii = [](std::string_view text, std::string& key) {
        for (char c : text) key += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    auto is_ascii = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    constexpr std::string_view kCut = "…";
    std::vector<std::string> keys(targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::string_view path = targets[i].path;
        std::string& key = keys[i];
        if (is_ascii(path)) {
            fold_ascii(path, key);
        } else if (path.starts_with(kCut) && is_ascii(path.substr(kCut.size()))) {
            key = kCut;
            fold_ascii(path.substr(kCut.size()), key);
        } else {
            key = to_lower(path);
        }
    }
    std::vector<std::size_t> order(targets.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices keeps keys and targets aligned while comparing. The keys compare byte by
    // byte, and stability keeps equal paths in their given order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<MoveTarget> sorted;
    sorted.reserve(targets.size());
    // order holds each index once, so no target is moved from twice.
    for (std::size_t i : order) sorted.push_back(std::move(targets[i]));
    targets = std::move(sorted);
}

std::vector<Id> folder_and_ancestors(const Document& doc, const std::optional<Id>& start) {
    std::vector<Id> chain;
    if (!start) return chain;
    const FolderPositions positions = folder_positions(doc.folders);
    std::optional<Id> current = start;
    // The extra one leaves room for an unknown id after a chain through all folders. With just two
    // folders A and B that are each other's parent, the result from A is A, B, A, so an id can
    // occur twice.
    while (current && chain.size() < doc.folders.size() + 1) {
        chain.push_back(*current);
        auto at = positions.find(*current);
        if (at == positions.end()) break;
        current = doc.folders[at->second].parent;
    }
    return chain;
}

}  // namespace morvandel
