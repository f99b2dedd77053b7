// Moving works on whole multi-selections of thousands of nodes in every frame of a drag, so
// membership tests go through hash sets and the subtrees of all moved nodes are collected in
// one walk over one child table, with the results the per-node list searches would give;
// whether a node lies under another moved node is found in one walk up per node, not per
// moved node.

#include "core/canvas/move_ops.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "core/canvas/canvas_geometry.hpp"

namespace morvandel {

namespace {

using IdSet = std::unordered_set<Id, IdHash>;

// The children of every enclosing element, in node-list order.
class ChildTable {
public:
    explicit ChildTable(const Diagram& view) {
        for (const Node& n : view.nodes)
            if (n.parent) children_[*n.parent].push_back(n.element);
    }

    // Appends the subtree of `root` (breadth first, root first) minus the ids in `seen`, and
    // enters them there. Since the subtree of a collected id is collected with it, a walk
    // that stops at collected ids gives what filtering the whole subtree would.
    void append_subtree(const Id& root, std::vector<Id>& out, IdSet& seen) const {
        if (!seen.insert(root).second) return;
        const std::size_t first = out.size();
        out.push_back(root);
        for (std::size_t i = first; i < out.size(); ++i) {
            auto it = children_.find(out[i]);
            if (it == children_.end()) continue;
            for (const Id& child : it->second)
                if (seen.insert(child).second) out.push_back(child);
        }
    }

private:
    std::unordered_map<Id, std::vector<Id>, IdHash> children_;
};

}  // namespace

std::vector<Id> collect_top_level_moved(const std::vector<Id>& ids, const Diagram& view) {
    std::vector<Id> out;
    if (ids.empty()) return out;
    const IdSet listed(ids.begin(), ids.end());
    // An id lies in the subtree of another listed id exactly when that id is one of its
    // ancestors along the parent links. Whether a node has a listed ancestor is worked out once
    // per node: a walk up stops at a node already known and hands its answer down the nodes it
    // passed; on a parent cycle every ancestor of a member is in the cycle, itself included.
    const std::size_t count = view.nodes.size();
    std::unordered_map<Id, std::size_t, IdHash> position;
    position.reserve(count);
    for (std::size_t i = 0; i < count; ++i) position.emplace(view.nodes[i].element, i);
    enum class Mark : std::uint8_t { Open, Walking, Done };
    std::vector<Mark> marks(count, Mark::Open);
    std::vector<char> nested(count, 0);  // a listed id is an ancestor
    std::vector<std::size_t> path;
    auto is_listed = [&](std::size_t at) { return listed.count(view.nodes[at].element) != 0; };
    auto resolve = [&](std::size_t start) {
        path.clear();
        std::size_t at = start;
        std::size_t known = 0;  // the positions of `path` before this one still need an answer
        for (;;) {
            marks[at] = Mark::Walking;
            path.push_back(at);
            known = path.size() - 1;
            const std::optional<Id>& parent = view.nodes[at].parent;
            if (!parent) break;
            auto p = position.find(*parent);
            if (p == position.end()) {
                nested[at] = listed.count(*parent) != 0;
                break;
            }
            if (marks[p->second] == Mark::Done) {
                nested[at] = is_listed(p->second) || nested[p->second];
                break;
            }
            if (marks[p->second] == Mark::Walking) {
                const std::size_t first = static_cast<std::size_t>(
                    std::find(path.begin(), path.end(), p->second) - path.begin());
                std::size_t in_cycle = 0;
                for (std::size_t i = first; i < path.size(); ++i) in_cycle += is_listed(path[i]);
                for (std::size_t i = first; i < path.size(); ++i) {
                    nested[path[i]] = in_cycle - (is_listed(path[i]) ? 1 : 0) > 0;
                    marks[path[i]] = Mark::Done;
                }
                if (first == 0) return;
                known = first - 1;
                nested[path[known]] = is_listed(path[first]) || nested[path[first]];
                break;
            }
            at = p->second;
        }
        marks[path[known]] = Mark::Done;
        for (std::size_t i = known; i-- > 0;) {
            nested[path[i]] = is_listed(path[i + 1]) || nested[path[i + 1]];
            marks[path[i]] = Mark::Done;
        }
    };
    IdSet taken;
    for (const Id& id : ids) {
        auto at = position.find(id);
        if (at == position.end() || taken.count(id)) continue;
        if (marks[at->second] != Mark::Done) resolve(at->second);
        if (nested[at->second]) continue;
        taken.insert(id);
        out.push_back(id);
    }
    return out;
}

std::vector<Id> collect_unique_subtree_ids(const std::vector<Id>& ids, const Diagram& view) {
    const ChildTable table(view);
    std::vector<Id> out;
    IdSet seen;
    for (const Id& id : ids) table.append_subtree(id, out, seen);
    return out;
}

std::vector<Id> collect_nodes_in_rect(const Diagram& view, const Rect& r) {
    std::vector<Id> out;
    for (const Node& n : view.nodes) {
        if (n.rect.min.x <= r.max.x && n.rect.max.x >= r.min.x && n.rect.min.y <= r.max.y &&
            n.rect.max.y >= r.min.y)
            out.push_back(n.element);
    }
    return out;
}

std::string relationship_error_text(const RelationshipError& error) { return error.to_string(); }

std::vector<Id> moved_set(const CanvasState& state, const Diagram& view, const Id& node) {
    const auto& extra = state.extra_selected;
    if (std::find(extra.begin(), extra.end(), node) != extra.end()) return collect_top_level_moved(extra, view);
    return {node};
}

void drag_nodes(CanvasState& state, const Model& model, Diagram& view, const Id& dragged,
                Point screen_delta) {
    const Node* node = view.node(dragged);
    if (!node) return;
    state.drag_accum.x += screen_delta.x / state.zoom;
    state.drag_accum.y += screen_delta.y / state.zoom;
    const Point base = state.drag_origin ? state.drag_origin->min : node->rect.min;
    const Point t =
        snap_point({base.x + state.drag_accum.x, base.y + state.drag_accum.y}, state.snap_to_grid);
    const Point d{t.x - node->rect.min.x, t.y - node->rect.min.y};
    if (d.x == 0 && d.y == 0) return;  // nothing moves

    const ChildTable table(view);
    std::vector<Id> all;
    IdSet moved;
    for (const Id& id : moved_set(state, view, dragged)) table.append_subtree(id, all, moved);
    for (Node& n : view.nodes) {
        if (!moved.count(n.element)) continue;
        const float w = n.rect.max.x - n.rect.min.x;
        const float h = n.rect.max.y - n.rect.min.y;
        n.rect.min = {n.rect.min.x + d.x, n.rect.min.y + d.y};
        n.rect.max = {n.rect.min.x + w, n.rect.min.y + h};
    }
    view.translate_bendpoints(all, model, d);
}

}  // namespace morvandel
