// Operations on one view: connections, view references, the geometry of nested nodes and
// removals that keep nesting consistent. A file may carry a cycle of parent links, so every
// walk along them visits each node at most once.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

namespace {

using IdSet = std::unordered_set<Id, IdHash>;

constexpr float kNestingMargin = 10.0f;

}  // namespace

Connection& Diagram::ensure_connection(const Id& relationship, Routing routing) {
    if (Connection* c = connection_mut(relationship)) return *c;
    connections.push_back(Connection{relationship, routing, {}});
    return connections.back();
}

void Diagram::add_connections_for_element(const Model& model, const Id& element, Routing routing) {
    for (const Relationship& r : model.relationships) {
        Id other;
        if (r.source == element)
            other = r.target;
        else if (r.target == element)
            other = r.source;
        else
            continue;
        if (!node(other) || connection(r.id)) continue;
        connections.push_back(Connection{r.id, routing, {}});
    }
}

void Diagram::add_view_ref(const Id& view, Point center) {
    const Rect rect{{center.x - 70, center.y - 30}, {center.x + 70, center.y + 30}};
    if (!is_finite(rect)) return;
    view_refs.push_back(ViewRef{view, rect});
}

std::vector<Id> Diagram::subtree(const Id& element) const {
    std::unordered_map<Id, std::vector<Id>, IdHash> children;
    for (const Node& n : nodes)
        if (n.parent) children[*n.parent].push_back(n.element);
    std::vector<Id> out{element};
    IdSet seen{element};
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto it = children.find(out[i]);
        if (it == children.end()) continue;
        for (const Id& child : it->second)
            if (seen.insert(child).second) out.push_back(child);
    }
    return out;
}

void Diagram::move_subtree(const Id& element, Point offset) {
    if (!is_finite(offset)) return;
    const auto ids = subtree(element);
    const IdSet moved(ids.begin(), ids.end());
    auto moved_rect = [&](const Rect& r) {
        const float w = r.max.x - r.min.x;
        const float h = r.max.y - r.min.y;
        const Point min{r.min.x + offset.x, r.min.y + offset.y};
        return Rect{min, {min.x + w, min.y + h}};
    };
    // A move that would take a coordinate beyond the float range is not made at all.
    for (const Node& n : nodes)
        if (moved.count(n.element) && !is_finite(moved_rect(n.rect))) return;
    for (Node& n : nodes)
        if (moved.count(n.element)) n.rect = moved_rect(n.rect);
}

void Diagram::grow_ancestors(const Id& element, float grid) {
    // An edge moved left or up goes on to the grid line before it.
    auto out_to_grid = [grid](float moved, float before) {
        return grid > 0 && moved < before ? std::floor(moved / grid) * grid : moved;
    };
    IdSet visited;
    Id current = element;
    while (true) {
        const Node* n = node(current);
        if (!n || !n->parent) return;
        visited.insert(current);
        const Id parent = *n->parent;
        if (visited.count(parent)) return;  // a cycle: every node on it has been handled
        const float margin = n->bpmn == BpmnKind::Lane ? 0.0f : kNestingMargin;
        const Rect held = n->rect.widened(margin);
        if (!is_finite(held)) return;
        if (Node* p = node_mut(parent)) {
            const Rect before = p->rect;
            p->rect = before.united(held);
            p->rect.min.x = out_to_grid(p->rect.min.x, before.min.x);
            p->rect.min.y = out_to_grid(p->rect.min.y, before.min.y);
        }
        current = parent;
    }
}

void Diagram::grow_ancestors(std::span<const Id> elements) {
    if (elements.empty()) return;
    // Growing one node's ancestors unites each node on the way up with its child as it stands
    // then, and every growth is carried on up; so in the end each node on the walks holds its
    // own rect and those of its children on the walks, widened, whatever the order of the walks.
    // The nodes on the walks are therefore grown once each, children before parents. A walk
    // ends at a node whose rect is not finite; growing never makes a rect finite or the other
    // way round, so every walk through that node ends there. Only a parent cycle makes the
    // order of the walks matter: then they are made one by one.
    constexpr std::size_t kNoNode = static_cast<std::size_t>(-1);
    std::unordered_map<Id, std::size_t, IdHash> position;
    position.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) position.try_emplace(nodes[i].element, i);
    auto position_of = [&](const Id& id) {
        auto it = position.find(id);
        return it == position.end() ? kNoNode : it->second;
    };
    auto held = [](const Node& n) {
        return n.rect.widened(n.bpmn == BpmnKind::Lane ? 0.0f : kNestingMargin);
    };

    // The nodes on the walks up, each with its distance from the top of its walk and the
    // position of the parent it grows (none where its walk ends).
    enum : char { kUnseen, kOnWalk, kWalked };
    std::vector<char> state(nodes.size(), kUnseen);
    std::vector<std::size_t> depth(nodes.size(), 0), grows(nodes.size(), kNoNode);
    std::vector<std::size_t> walked, path;
    for (const Id& id : elements) {
        std::size_t at = position_of(id);
        if (at == kNoNode || state[at] != kUnseen) continue;
        path.clear();
        std::size_t base = 0;  // the depth of the top of this walk
        while (true) {
            state[at] = kOnWalk;
            path.push_back(at);
            const std::size_t up = nodes[at].parent ? position_of(*nodes[at].parent) : kNoNode;
            if (up == kNoNode) break;
            if (state[up] == kOnWalk) {
                for (const Id& each : elements) grow_ancestors(each);
                return;
            }
            if (!is_finite(held(nodes[at]))) break;
            grows[at] = up;
            if (state[up] == kWalked) {
                base = depth[up] + 1;
                break;
            }
            at = up;
        }
        for (std::size_t i = path.size(); i-- > 0;) {
            depth[path[i]] = base + (path.size() - 1 - i);
            state[path[i]] = kWalked;
            walked.push_back(path[i]);
        }
    }

    std::stable_sort(walked.begin(), walked.end(),
                     [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    for (std::size_t i : walked)
        if (grows[i] != kNoNode) nodes[grows[i]].rect = nodes[grows[i]].rect.united(held(nodes[i]));
}

std::optional<Rect> Diagram::children_bounds(const Id& element) const {
    std::unordered_map<Id, std::vector<std::size_t>, IdHash> children;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent) children[*nodes[i].parent].push_back(i);

    auto unite = [](std::optional<Rect>& acc, const Rect& r) { acc = acc ? acc->united(r) : r; };
    auto childless_lane = [](const Node& lane) {
        return Rect{lane.rect.min, {lane.rect.min.x + 80, lane.rect.min.y + 40}};
    };

    // A lane contributes the bounds of its own children, so the walk goes down through lanes.
    // It is kept on an explicit stack (files may nest deeply); a lane met again while its own
    // bounds are being taken (a cycle) counts as a lane without children, and the bounds of
    // each element are taken once.
    struct Frame {
        Id element;
        const std::vector<std::size_t>* kids;
        std::size_t next = 0;
        std::optional<Rect> bounds;
    };
    std::unordered_map<Id, Rect, IdHash> done;
    IdSet open;
    auto kids_of = [&](const Id& id) -> const std::vector<std::size_t>* {
        auto it = children.find(id);
        return it == children.end() ? nullptr : &it->second;
    };
    const auto* top_kids = kids_of(element);
    if (!top_kids) return std::nullopt;
    std::vector<Frame> stack{Frame{element, top_kids, 0, std::nullopt}};
    open.insert(element);
    while (true) {
        Frame& f = stack.back();
        if (f.next == f.kids->size()) {
            const Id finished = f.element;
            const std::optional<Rect> bounds = f.bounds;  // never empty: every child adds a rect
            open.erase(finished);
            stack.pop_back();
            if (stack.empty()) return bounds;
            done.emplace(finished, *bounds);
            unite(stack.back().bounds, *bounds);
            continue;
        }
        const Node& child = nodes[(*f.kids)[f.next++]];
        if (child.bpmn != BpmnKind::Lane) {
            unite(f.bounds, child.rect.widened(kNestingMargin));
            continue;
        }
        if (auto it = done.find(child.element); it != done.end()) {
            unite(f.bounds, it->second);
            continue;
        }
        const auto* lane_kids = kids_of(child.element);
        if (!lane_kids || open.count(child.element)) {
            unite(f.bounds, childless_lane(child));
            continue;
        }
        open.insert(child.element);
        stack.push_back(Frame{child.element, lane_kids, 0, std::nullopt});
    }
}

std::vector<Id> Diagram::remove_subtree(const Id& element) {
    auto ids = subtree(element);
    const IdSet gone(ids.begin(), ids.end());
    std::erase_if(nodes, [&](const Node& n) { return gone.count(n.element) != 0; });
    return ids;
}

namespace {

// Removes the connections of the relationships in `gone`; the nodes nested through one of
// them lose nesting and parent and stay where they are.
void drop_connections(std::vector<Connection>& connections, std::vector<Node>& nodes, const IdSet& gone) {
    if (gone.empty()) return;
    std::erase_if(connections, [&](const Connection& c) { return gone.count(c.relationship) != 0; });
    for (Node& n : nodes) {
        if (n.nesting && gone.count(*n.nesting)) {
            n.nesting.reset();
            n.parent.reset();
        }
    }
}

}  // namespace

void Diagram::remove_connection(const Id& relationship) {
    drop_connections(connections, nodes, IdSet{relationship});
}

void Diagram::remove_connections(const std::vector<Id>& relationships) {
    drop_connections(connections, nodes, IdSet(relationships.begin(), relationships.end()));
}

void Diagram::prune_connections(const Model& model) {
    IdSet shown;
    for (const Node& n : nodes) shown.insert(n.element);
    IdSet invalid;
    for (const Connection& c : connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (!r || nodes.empty() || !shown.count(r->source) || !shown.count(r->target))
            invalid.insert(c.relationship);
    }
    drop_connections(connections, nodes, invalid);
}

void Diagram::translate_bendpoints(const std::vector<Id>& moved, const Model& model, Point offset) {
    if (moved.empty() || !is_finite(offset)) return;
    const IdSet set(moved.begin(), moved.end());
    std::vector<Connection*> shifted;
    for (Connection& c : connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (!r || !set.count(r->source) || !set.count(r->target)) continue;
        shifted.push_back(&c);
    }
    // A shift that would take a bendpoint beyond the float range is not made at all.
    for (const Connection* c : shifted)
        for (const Point& p : c->bendpoints)
            if (!is_finite(Point{p.x + offset.x, p.y + offset.y})) return;
    for (Connection* c : shifted)
        for (Point& p : c->bendpoints) p = {p.x + offset.x, p.y + offset.y};
}

}  // namespace morvandel
