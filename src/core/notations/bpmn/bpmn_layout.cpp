// The layout runs in every idle frame of a BPMN view, so it reads the view through one
// position table and one child table built per call: lookups and the bounds of a lane's
// content cost no allocation of their own, and a view already in shape costs one scan.

#include "core/notations/bpmn/bpmn_layout.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/paint/id_lookup.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr float kNestingRoom = 10;
constexpr float kHeightTolerance = 0.5f;

bool is_pool(const Node& n) { return n.bpmn == BpmnKind::Pool; }
bool is_lane(const Node& n) { return n.bpmn == BpmnKind::Lane; }

std::int32_t total_order_key(float v) {
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

// Stable sort by the key in total order: insertion for short lists, a merge sort beyond.
void sort_pairs(std::vector<std::pair<float, Id>>& items) {
    if (items.size() <= 20) return sort_by_f32_key(items);
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return total_order_key(a.first) < total_order_key(b.first);
    });
}

// Node positions by element and the children of each node, built once per call.
class NodeTables {
public:
    explicit NodeTables(const Diagram& view) : view_(view), position_(view.nodes.size()) {
        const auto& nodes = view.nodes;
        const auto count = static_cast<std::uint32_t>(nodes.size());
        for (std::uint32_t i = 0; i < count; ++i) position_.insert(nodes[i].element, i);
        first_child_.assign(count, kNone);
        next_sibling_.assign(count, kNone);
        last_child_.assign(count, kNone);
        mark_.assign(count, 0);
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!nodes[i].parent) continue;
            const std::uint32_t p = position_.find(*nodes[i].parent);
            if (p == FlatIdMap::kMissing || p == i) continue;
            if (last_child_[p] == kNone)
                first_child_[p] = i;
            else
                next_sibling_[last_child_[p]] = i;
            last_child_[p] = i;
        }
    }

    std::uint32_t position(const Id& element) const { return position_.find(element); }
    std::uint32_t first_child(std::uint32_t i) const { return first_child_[i]; }
    std::uint32_t next_sibling(std::uint32_t i) const { return next_sibling_[i]; }

    // What `Diagram::children_bounds` answers for the node at `i`: the union of the rooms of
    // its children, a lane's room being the bounds of its own children (or its top-left
    // 80 × 40 without any). Each node is visited at most once per call, so a cycle read from a
    // file ends; the walk keeps its own stack.
    std::optional<Rect> children_bounds(std::uint32_t root) {
        if (first_child_[root] == kNone) return std::nullopt;
        ++generation_;
        if (generation_ == 0) {
            std::fill(mark_.begin(), mark_.end(), 0);
            generation_ = 1;
        }
        auto unite = [](std::optional<Rect>& acc, const Rect& r) { acc = acc ? acc->united(r) : r; };
        const auto& nodes = view_.nodes;
        stack_.clear();
        stack_.push_back(Frame{root, first_child_[root], std::nullopt});
        mark_[root] = generation_;
        while (true) {
            Frame& f = stack_.back();
            if (f.next == kNone) {
                const std::optional<Rect> done = f.bounds;
                const std::uint32_t node = f.node;
                stack_.pop_back();
                if (stack_.empty()) return done;
                const Rect room = done ? *done
                                       : Rect{nodes[node].rect.min,
                                              {nodes[node].rect.min.x + 80, nodes[node].rect.min.y + 40}};
                unite(stack_.back().bounds, room);
                continue;
            }
            const std::uint32_t child = f.next;
            f.next = next_sibling_[child];
            const Node& c = nodes[child];
            if (!is_lane(c)) {
                unite(f.bounds, c.rect.widened(kNestingRoom));
                continue;
            }
            if (mark_[child] == generation_) {
                // Met again: counts as a lane without children.
                unite(f.bounds, Rect{c.rect.min, {c.rect.min.x + 80, c.rect.min.y + 40}});
                continue;
            }
            mark_[child] = generation_;
            stack_.push_back(Frame{child, first_child_[child], std::nullopt});
        }
    }

private:
    struct Frame {
        std::uint32_t node;
        std::uint32_t next;
        std::optional<Rect> bounds;
    };
    const Diagram& view_;
    FlatIdMap position_;
    std::vector<std::uint32_t> first_child_, next_sibling_, last_child_;
    std::vector<std::uint32_t> mark_;
    std::uint32_t generation_ = 0;
    std::vector<Frame> stack_;
};

bool intersects(const Rect& a, const Rect& b) {
    return b.min.y <= a.max.y && b.max.y >= a.min.y && b.max.x >= a.min.x && a.max.x >= b.min.x;
}

void set_if_changed(float& field, float value) {
    if (std::bit_cast<std::uint32_t>(field) != std::bit_cast<std::uint32_t>(value)) field = value;
}

}  // namespace

void relayout_bpmn_pools(Diagram& view, const std::optional<SelectionKind>& selection, LaneContent content) {
    auto& nodes = view.nodes;
    bool any_pool = false;
    for (const Node& n : nodes) any_pool = any_pool || (is_pool(n) && !n.parent);
    if (!any_pool) return;

    NodeTables tables(view);
    auto top_level_pool = [&](std::uint32_t i) { return i != kNone && is_pool(nodes[i]) && !nodes[i].parent; };
    std::vector<std::uint32_t> pools;
    for (std::uint32_t i = 0; i < nodes.size(); ++i)
        if (is_pool(nodes[i]) && !nodes[i].parent && tables.position(nodes[i].element) == i) pools.push_back(i);

    // The common width: the selected pool's, or the selected lane's plus the band, or the widest.
    std::optional<float> width;
    std::optional<Id> selected;
    if (selection && selection->tag == SelectionKind::Tag::Element) selected = selection->id;
    if (selected) {
        const std::uint32_t s = tables.position(*selected);
        if (s != FlatIdMap::kMissing) {
            const Node& n = nodes[s];
            if (is_lane(n) && n.parent && top_level_pool(tables.position(*n.parent)))
                width = n.rect.width() + kPoolLabelBand;
            else if (top_level_pool(s))
                width = n.rect.width();
        }
    }
    if (!width) {
        float widest = 0;
        for (std::uint32_t p : pools) widest = std::max(widest, nodes[p].rect.width());
        width = widest;
    }
    // No pool is narrower than what any pool holds reaches, so all stay equally wide.
    for (std::uint32_t p : pools) {
        for (std::uint32_t c = tables.first_child(p); c != kNone; c = tables.next_sibling(c)) {
            if (!is_lane(nodes[c]))
                width = std::max(*width, nodes[c].rect.max.x - nodes[p].rect.min.x);
            else if (auto b = tables.children_bounds(c))
                width = std::max(*width, b->max.x - nodes[p].rect.min.x);
        }
    }

    std::vector<std::pair<float, Id>> lanes;
    std::vector<std::uint32_t> lane_at;
    for (std::uint32_t p : pools) {
        const Id pool = nodes[p].element;
        lanes.clear();
        const float w = *width;
        for (std::uint32_t c = tables.first_child(p); c != kNone; c = tables.next_sibling(c))
            if (is_lane(nodes[c])) lanes.emplace_back(nodes[c].rect.min.y, nodes[c].element);
        if (lanes.empty()) {
            set_if_changed(nodes[p].rect.max.x, nodes[p].rect.min.x + w);
            continue;
        }
        sort_pairs(lanes);
        lane_at.clear();
        float sum = 0;
        for (const auto& [top, id] : lanes) {
            lane_at.push_back(tables.position(id));
            sum += nodes[lane_at.back()].rect.height();
        }

        // A pool whose height the user sets: the last lane takes up the difference.
        if (selected == pool) {
            const float h = nodes[p].rect.height();
            if (std::fabs(h - sum) > kHeightTolerance) {
                Node& last = nodes[lane_at.back()];
                const auto content = tables.children_bounds(lane_at.back());
                const float least =
                    content ? std::max(content->max.y - last.rect.min.y, kMinLastLaneHeight) : kMinLastLaneHeight;
                last.rect.max.y = last.rect.min.y + std::max(h - (sum - last.rect.height()), least);
            }
        }

        const float x = nodes[p].rect.min.x + kPoolLabelBand;
        float y = nodes[p].rect.min.y;
        for (std::uint32_t l : lane_at) {
            const Point d{x - nodes[l].rect.min.x, y - nodes[l].rect.min.y};
            if ((d.x != 0 || d.y != 0) && content == LaneContent::MovesAlong) {
                view.move_subtree(nodes[l].element, d);
            } else if (d.x != 0 || d.y != 0) {
                const float w = nodes[l].rect.width(), h = nodes[l].rect.height();
                nodes[l].rect.min = Point{x, y};
                nodes[l].rect.max = Point{x + w, y + h};
            }
            set_if_changed(nodes[l].rect.max.x, nodes[l].rect.min.x + (w - kPoolLabelBand));
            y = nodes[l].rect.max.y;
        }
        set_if_changed(nodes[p].rect.max.x, nodes[p].rect.min.x + w);
        set_if_changed(nodes[p].rect.max.y, y);
    }

    // Pools that overlap move apart, each compared in its new place with the next.
    std::vector<std::pair<float, Id>> order;
    order.reserve(pools.size());
    for (std::uint32_t p : pools) order.emplace_back(nodes[p].rect.min.y, nodes[p].element);
    sort_pairs(order);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const Rect a = nodes[tables.position(order[k - 1].second)].rect;
        const Rect b = nodes[tables.position(order[k].second)].rect;
        if (!intersects(a, b)) continue;
        const float top = std::ceil((a.max.y + kPoolGap) / kPoolGrid) * kPoolGrid;
        view.move_subtree(order[k].second, Point{0, top - b.min.y});
    }
}

std::vector<Id> ids_of_top_level_pools(const std::vector<Node>& nodes) {
    std::vector<Id> out;
    for (const Node& n : nodes)
        if (is_pool(n) && !n.parent) out.push_back(n.element);
    return out;
}

std::vector<std::pair<float, Id>> collect_lanes_of_pool(const std::vector<Node>& nodes, const Id& pool) {
    std::vector<std::pair<float, Id>> out;
    for (const Node& n : nodes)
        if (is_lane(n) && n.parent == pool) out.emplace_back(n.rect.min.y, n.element);
    return out;
}

std::vector<Id> lane_ids_by_top(const std::vector<Node>& nodes, const Id& pool) {
    auto lanes = collect_lanes_of_pool(nodes, pool);
    sort_pairs(lanes);
    return strip_sort_keys(lanes);
}

std::vector<std::pair<float, Id>> nodes_with_top(const std::vector<Id>& ids, const Diagram& view) {
    std::vector<std::pair<float, Id>> out;
    for (const Id& id : ids)
        if (const Node* n = view.node(id)) out.emplace_back(n->rect.min.y, id);
    return out;
}

std::vector<Id> strip_sort_keys(const std::vector<std::pair<float, Id>>& pairs) {
    std::vector<Id> out;
    out.reserve(pairs.size());
    for (const auto& [key, id] : pairs) out.push_back(id);
    return out;
}

}  // namespace morvandel
