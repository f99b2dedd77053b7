// Operations on the whole document: folders, normalisation, and the repository changes that
// must also repair every view.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/model/document.hpp"
#include "core/model/open_id_table.hpp"
#include "core/model/relationship_rules.hpp"
#include "core/model/view_tree.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

using IdSet = std::unordered_set<Id, IdHash>;

std::optional<std::size_t> find_folder(const std::vector<Folder>& folders, const Id& id) {
    auto it = std::find_if(folders.begin(), folders.end(), [&](const Folder& f) { return f.id == id; });
    if (it == folders.end()) return std::nullopt;
    return static_cast<std::size_t>(it - folders.begin());
}

bool blank(const std::string& text) { return trim_white_space(text).empty(); }

struct EndsHash {
    std::size_t operator()(const std::pair<Id, Id>& ends) const noexcept {
        const IdHash h;
        return h(ends.first) * 31 ^ h(ends.second);
    }
};

}  // namespace

// --- Folders ---

Id Document::add_folder(std::string name, std::optional<Id> parent) {
    const Id id = Id::new_random();
    folders.push_back(Folder{id, std::move(name), parent});
    return id;
}

std::string Document::new_folder_name(const std::optional<Id>& parent) const {
    std::unordered_set<std::string> taken;
    for (const Folder& f : folders)
        if (f.parent == parent) taken.insert(f.name);
    std::string name = "Nieuwe map";
    for (std::size_t n = 2; taken.count(name); ++n) name = "Nieuwe map " + std::to_string(n);
    return name;
}

std::string Document::folder_path(const Id& folder) const {
    return morvandel::folder_path(folders, folder, folder_positions(folders));
}

bool Document::move_folder(const Id& folder, const std::optional<Id>& parent) {
    const FolderPositions positions = folder_positions(folders);
    if (parent) {
        // Walk up from the new parent: meeting the moved folder would make a cycle. A cycle
        // above the new parent that does not hold the moved folder ends the walk by its limit.
        Id current = *parent;
        for (std::size_t steps = 0; steps <= folders.size(); ++steps) {
            if (current == folder) return false;
            auto at = positions.find(current);
            if (at == positions.end() || !folders[at->second].parent) break;
            current = *folders[at->second].parent;
        }
        if (!positions.count(*parent)) return false;
    }
    auto at = positions.find(folder);
    if (at == positions.end()) return false;
    folders[at->second].parent = parent;
    return true;
}

void Document::delete_folder(const Id& folder) {
    auto at = find_folder(folders, folder);
    if (!at) return;
    std::optional<Id> up = folders[*at].parent;
    if (up == folder) up.reset();  // a folder that was its own parent leaves its content on top
    folders.erase(folders.begin() + static_cast<std::ptrdiff_t>(*at));
    for (Diagram& d : diagrams)
        if (d.folder == folder) d.folder = up;
    for (Folder& f : folders)
        if (f.parent == folder) f.parent = up;
}

// --- Repository changes with view repair ---

void Document::delete_element(const Id& element) { delete_elements({element}); }

void Document::delete_elements(const std::vector<Id>& elements) {
    if (elements.empty()) return;
    const IdSet gone(elements.begin(), elements.end());
    for (Diagram& d : diagrams) {
        std::erase_if(d.nodes, [&](const Node& n) { return gone.count(n.element) != 0; });
        for (Node& n : d.nodes) {
            if (n.parent && gone.count(*n.parent)) {
                n.parent.reset();
                n.nesting.reset();
            }
        }
    }
    model.remove_elements(elements);
    normalize();
}

void Document::delete_relationship(const Id& relationship) {
    model.remove_relationship(relationship);
    normalize();
}

Result<void> Document::merge_elements(const Id& keep, const Id& drop) {
    if (keep == drop) return {};
    const Element* kept = model.element(keep);
    if (!kept) return {};
    if (const Element* dropped = model.element(drop)) {
        if (dropped->kind != kept->kind) {
            std::string message = "Alleen elementen van hetzelfde type kunnen worden samengevoegd: een ";
            message += display_name(dropped->kind);
            message += " is geen ";
            message += display_name(kept->kind);
            return fail(std::move(message));
        }
        const Element from = *dropped;
        Element& into = *model.element_mut(keep);
        if (blank(into.documentation)) into.documentation = from.documentation;
        if (blank(into.owner)) into.owner = from.owner;
        if (!into.criticality) into.criticality = from.criticality;
        if (!into.cost) into.cost = from.cost;
    }

    // Redirect drop's relationships to keep, in list order. A redirected relationship can only
    // equal one that touches keep, so only those are indexed by their ends (ascending
    // positions, so the first in list order is found first).
    auto& rels = model.relationships;
    std::unordered_map<std::pair<Id, Id>, std::vector<std::size_t>, EndsHash> by_ends;
    std::vector<std::size_t> redirected;
    for (std::size_t i = 0; i < rels.size(); ++i) {
        const Relationship& r = rels[i];
        if (r.source == drop || r.target == drop)
            redirected.push_back(i);
        else if (r.source == keep || r.target == keep)
            by_ends[{r.source, r.target}].push_back(i);
    }
    std::vector<char> removed(rels.size(), 0);
    std::unordered_map<Id, Id, IdHash> replaced_by;  // removed duplicate -> the one kept
    for (std::size_t i : redirected) {
        Relationship& r = rels[i];
        const Id source = r.source == drop ? keep : r.source;
        const Id target = r.target == drop ? keep : r.target;
        if (source == target) {
            removed[i] = 1;
            continue;
        }
        auto& same_ends = by_ends[{source, target}];
        auto twin = std::find_if(same_ends.begin(), same_ends.end(),
                                 [&](std::size_t j) { return !removed[j] && rels[j].kind == r.kind; });
        if (twin != same_ends.end()) {
            removed[i] = 1;
            replaced_by.emplace(r.id, rels[*twin].id);
            continue;
        }
        r.source = source;
        r.target = target;
        same_ends.insert(std::lower_bound(same_ends.begin(), same_ends.end(), i), i);
    }
    std::size_t write = 0;
    for (std::size_t i = 0; i < rels.size(); ++i)
        if (!removed[i]) rels[write++] = std::move(rels[i]);
    rels.resize(write);

    for (Diagram& d : diagrams) {
        const bool shows_drop =
            std::any_of(d.nodes.begin(), d.nodes.end(), [&](const Node& n) { return n.element == drop; });
        if (shows_drop) {
            const bool shows_keep =
                std::any_of(d.nodes.begin(), d.nodes.end(), [&](const Node& n) { return n.element == keep; });
            if (shows_keep) {
                std::erase_if(d.nodes, [&](const Node& n) { return n.element == drop; });
                for (Node& n : d.nodes) {
                    if (n.parent == drop) {
                        n.parent.reset();
                        n.nesting.reset();
                    }
                }
            } else {
                for (Node& n : d.nodes) {
                    if (n.element == drop) n.element = keep;
                    if (n.parent == drop) n.parent = keep;
                }
            }
        }
        if (!replaced_by.empty()) {
            for (Node& n : d.nodes) {
                if (!n.nesting) continue;
                if (auto it = replaced_by.find(*n.nesting); it != replaced_by.end()) n.nesting = it->second;
            }
            for (Connection& c : d.connections) {
                if (auto it = replaced_by.find(c.relationship); it != replaced_by.end())
                    c.relationship = it->second;
            }
        }
        IdSet seen;
        std::erase_if(d.connections,
                      [&](const Connection& c) { return !seen.insert(c.relationship).second; });
    }
    model.remove_element(drop);
    normalize();
    return {};
}

Expected<void, RelationshipError> Document::set_raci(const Id& performer, const Id& activity,
                                                     std::optional<RaciRole> role) {
    const RelationshipType directed = RelationshipType::make_association(true);
    RelationshipType chosen = directed;
    if (role == RaciRole::Responsible || role == RaciRole::Accountable) {
        chosen = RelationshipKind::Assignment;
        const Element* p = model.element(performer);
        const Element* a = model.element(activity);
        if (p && a && !relationship_allowed(chosen, p->kind, a->kind)) chosen = directed;
    }

    std::vector<Id> collected;
    for (const Relationship& r : model.relationships)
        if (r.source == performer && r.target == activity &&
            (r.raci || r.kind.kind == RelationshipKind::Assignment))
            collected.push_back(r.id);

    std::optional<Id> kept;
    if (role) {
        for (const Id& id : collected) {
            const Relationship* r = model.relationship(id);
            const bool fits = chosen.kind == RelationshipKind::Assignment
                                  ? r->kind.kind == RelationshipKind::Assignment
                                  : r->kind.kind == RelationshipKind::Association && r->kind.directed;
            if (fits) {
                kept = id;
                break;
            }
        }
    }
    for (const Id& id : collected)
        if (id != kept) delete_relationship(id);
    if (!role) return {};
    if (!kept) {
        auto added = model.add_relationship(chosen, performer, activity);
        if (!added) return added.error();
        kept = added.value();
    }
    Relationship& r = *model.relationship_mut(*kept);
    if (r.name.empty() || raci_role_from_text(r.name)) r.name = std::string(display_name(*role));
    r.raci = role;
    return {};
}

// --- Normalisation ---

void Document::normalize() {
    // View ids: nil or repeated ids are replaced.
    OpenIdSet view_ids(diagrams.size());
    for (Diagram& d : diagrams) {
        if (d.id.is_nil() || view_ids.contains(d.id)) d.id = Id::new_random();
        view_ids.insert(d.id);
    }

    // Views in folders that do not exist move to the top level.
    OpenIdSet folder_ids(folders.size());
    for (const Folder& f : folders) folder_ids.insert(f.id);
    for (Diagram& d : diagrams)
        if (d.folder && !folder_ids.contains(*d.folder)) d.folder.reset();

    // Folder ids: nil or repeated ids are replaced, as for views (a repeated id could only
    // ever name the first folder that has it).
    OpenIdTable<std::size_t> folder_at(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        Folder& f = folders[i];
        if (f.id.is_nil() || !folder_at.emplace(f.id, i).second) {
            f.id = Id::new_random();
            folder_at.emplace(f.id, i);
        }
    }

    // Folder parents: missing, itself, or a cycle back to the folder. Of the folders of one
    // cycle only the first in list order loses its parent. Each folder is walked over once:
    // a walk stops at a folder an earlier walk has finished.
    for (Folder& f : folders)
        if (f.parent && !folder_at.contains(*f.parent)) f.parent.reset();
    enum : char { kUnseen, kOnWalk, kDone };
    std::vector<char> state(folders.size(), kUnseen);
    std::vector<std::size_t> walk;
    for (std::size_t start = 0; start < folders.size(); ++start) {
        if (state[start] != kUnseen) continue;
        walk.clear();
        std::size_t at = start;
        while (true) {
            state[at] = kOnWalk;
            walk.push_back(at);
            if (!folders[at].parent) break;
            const std::size_t up = *folder_at.find(*folders[at].parent);
            if (state[up] == kDone) break;
            if (state[up] == kOnWalk) {
                // The walk came back to `up`: the folders from `up` on form a cycle.
                const auto first = std::find(walk.begin(), walk.end(), up);
                folders[*std::min_element(first, walk.end())].parent.reset();
                break;
            }
            at = up;
        }
        for (std::size_t i : walk) state[i] = kDone;
    }

    // References to views that do not exist.
    for (Diagram& d : diagrams)
        std::erase_if(d.view_refs, [&](const ViewRef& r) { return !view_ids.contains(r.view); });

    // Nodes, nestings and connections against the repository.
    OpenIdSet elements(model.elements.size());
    for (const Element& e : model.elements) elements.insert(e.id);
    // The first relationship of each id, by its position.
    OpenIdTable<std::size_t> ends(model.relationships.size());
    for (std::size_t i = 0; i < model.relationships.size(); ++i) ends.emplace(model.relationships[i].id, i);
    for (Diagram& d : diagrams) {
        std::erase_if(d.nodes, [&](const Node& n) { return !elements.contains(n.element); });
        OpenIdSet shown(d.nodes.size());
        for (const Node& n : d.nodes) shown.insert(n.element);
        for (Node& n : d.nodes) {
            if (n.parent && !shown.contains(*n.parent)) {
                n.parent.reset();
                n.nesting.reset();
            }
        }
        std::erase_if(d.connections, [&](const Connection& c) { return !ends.contains(c.relationship); });
        // A nesting names a relationship between the node's element and its parent's, either
        // way; by any other (or without a parent) the node is not nested.
        for (Node& n : d.nodes) {
            if (!n.nesting) continue;
            const std::size_t* at = ends.find(*n.nesting);
            const Relationship* r = at ? &model.relationships[*at] : nullptr;
            if (!r || !n.parent ||
                !((r->source == n.element && r->target == *n.parent) ||
                  (r->source == *n.parent && r->target == n.element))) {
                n.nesting.reset();
                n.parent.reset();
            }
        }
        std::vector<Id> invalid;
        for (const Connection& c : d.connections) {
            const std::size_t* at = ends.find(c.relationship);
            if (!at || !shown.contains(model.relationships[*at].source) ||
                !shown.contains(model.relationships[*at].target))
                invalid.push_back(c.relationship);
        }
        if (!invalid.empty()) d.remove_connections(invalid);
    }
}

}  // namespace morvandel
