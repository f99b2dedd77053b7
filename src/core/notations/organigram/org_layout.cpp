// The layout reads the whole hierarchy once (one pass over the connections, children sorted by
// their left edges), then works on node positions. A subtree's width is kept once known,
// except where a cycle of lines was met below it: that width depends on the path it was
// reached by, and is worked out again each time it is asked for.

#include "core/notations/organigram/org_layout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/file/model_file_lines.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"

namespace morvandel {
namespace {

constexpr float kFunctionIndent = 12;
constexpr float kStackGap = 10;
constexpr float kSiblingGap = 30;
constexpr float kRowStep = 50;
constexpr float kHalf = 0.5f;

// Widths worked out again for subtrees with cycles are bounded in total, so that a file full
// of crossing cycles cannot hold a frame up: past the bound such a subtree counts 0 wide.
constexpr std::size_t kCycleWorkLimit = std::size_t{1} << 20;

void sort_by_left_edge(std::vector<std::pair<float, std::uint32_t>>& items) {
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return f32_total_order_key(a.first) < f32_total_order_key(b.first);
    });
}

// The larger operand; one that is not a number is passed over.
float maximum(float a, float b) { return std::fmax(a, b); }

class OrgLayout {
public:
    OrgLayout(const Model& model, Diagram& view) : view_(view) {
        const std::size_t n = view.nodes.size();
        index_.reserve(n);
        for (std::size_t i = 0; i < n; ++i)
            index_.emplace(view.nodes[i].element, static_cast<std::uint32_t>(i));
        width_.resize(n);
        height_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            width_[i] = view.nodes[i].rect.width();
            height_[i] = view.nodes[i].rect.height();
        }
        hung_.assign(n, 0);
        functions_.resize(n);
        departments_.resize(n);
        memo_.assign(n, 0);
        memo_known_.assign(n, 0);
        visiting_.assign(n, 0);
        placed_.assign(n, 0);
        read_children(model);
    }

    void run() {
        const std::size_t n = view_.nodes.size();
        std::vector<std::pair<float, std::uint32_t>> roots;
        for (std::size_t i = 0; i < n; ++i)
            if (!hung_[i]) roots.emplace_back(view_.nodes[i].rect.min.x, static_cast<std::uint32_t>(i));
        if (roots.empty()) return;
        sort_by_left_edge(roots);
        // The trees start at the top of the highest root and at the left edge of the leftmost
        // node in them, so that a chart laid out already stays where it is.
        float x0 = std::numeric_limits<float>::max();
        float y0 = std::numeric_limits<float>::max();
        for (const auto& [left, i] : roots)
            if (view_.nodes[i].rect.min.y < y0) y0 = view_.nodes[i].rect.min.y;
        for (std::uint32_t i : nodes_in_trees(roots))
            if (view_.nodes[i].rect.min.x < x0) x0 = view_.nodes[i].rect.min.x;
        float x = x0;
        std::uint32_t tree = 0;
        for (const auto& [left, r] : roots) {
            const float w = subtree_width(r, std::nullopt);
            lay_out_tree(r, ++tree, x, y0);
            x = x + (w + kSiblingGap);
        }
    }

private:
    // The roots and every node below them, each once.
    std::vector<std::uint32_t> nodes_in_trees(
        const std::vector<std::pair<float, std::uint32_t>>& roots) const {
        std::vector<char> seen(view_.nodes.size(), 0);
        std::vector<std::uint32_t> out;
        for (const auto& [left, r] : roots) {
            seen[r] = 1;
            out.push_back(r);
        }
        for (std::size_t k = 0; k < out.size(); ++k) {
            const std::uint32_t at = out[k];
            for (const auto* list : {&functions_[at], &departments_[at]})
                for (std::uint32_t c : *list)
                    if (!seen[c]) {
                        seen[c] = 1;
                        out.push_back(c);
                    }
        }
        return out;
    }

    // The children table: per node its functions and its sub-departments, each list by left
    // edge; and which nodes have an org parent.
    void read_children(const Model& model) {
        const std::size_t n = view_.nodes.size();
        std::vector<std::vector<std::pair<float, std::uint32_t>>> raw(n);
        for (const Connection& c : view_.connections) {
            const Relationship* r = model.relationship(c.relationship);
            if (!r || !is_org_line(model, *r)) continue;
            const auto target = index_.find(r->target);
            if (target == index_.end()) continue;
            hung_[target->second] = 1;
            if (r->source == r->target) continue;
            const auto source = index_.find(r->source);
            if (source == index_.end()) continue;
            raw[source->second].emplace_back(view_.nodes[target->second].rect.min.x, target->second);
        }
        std::vector<std::uint32_t> seen(n, 0);
        for (std::size_t i = 0; i < n; ++i) {
            if (raw[i].empty()) continue;
            sort_by_left_edge(raw[i]);
            const auto stamp = static_cast<std::uint32_t>(i + 1);
            for (const auto& [x, child] : raw[i]) {
                // Each child once, at its first place (two lines to it need not be adjacent).
                if (seen[child] == stamp) continue;
                seen[child] = stamp;
                const Element* e = model.element(view_.nodes[child].element);
                (e && e->kind == ElementType::Role ? functions_ : departments_)[i].push_back(child);
            }
            // A function column laid out already shares one left edge: it keeps its order from
            // top to bottom.
            auto key = [&](std::uint32_t f) {
                const Point p = view_.nodes[f].rect.min;
                return std::pair{f32_total_order_key(p.x), f32_total_order_key(p.y)};
            };
            std::stable_sort(functions_[i].begin(), functions_[i].end(),
                             [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });
        }
    }

    // The width of a node's box with its function column: own, or half of own + 12 + the
    // widest function when that reaches further.
    float block_width(std::uint32_t id) const {
        const float own = width_[id];
        float block = own;
        for (std::uint32_t f : functions_[id])
            block = maximum(block, own * kHalf + kFunctionIndent + width_[f]);
        return block;
    }

    // The width the subtree of `root` needs; `outer` is a node already being measured on the
    // way here, which counts 0 wide when met again.
    float subtree_width(std::uint32_t root, std::optional<std::uint32_t> outer) {
        if (outer) visiting_[*outer] = 1;
        const float w = measure(root);
        if (outer) visiting_[*outer] = 0;
        return w;
    }

    struct Measuring {
        std::uint32_t id;
        std::size_t next = 0;
        float sum = 0;      // of the sub-department widths above 0, in order
        std::size_t n = 0;  // how many
        bool cycle = false;
    };

    float measure(std::uint32_t root) {
        if (memo_known_[root]) return memo_[root];
        if (visiting_[root]) return 0;
        std::vector<Measuring> stack;
        stack.push_back({root});
        visiting_[root] = 1;
        auto add = [](Measuring& m, float w, bool cycle) {
            if (w > 0) {
                m.sum = m.sum + w;
                ++m.n;
            }
            m.cycle = m.cycle || cycle;
        };
        while (true) {
            Measuring& m = stack.back();
            const std::vector<std::uint32_t>& subs = departments_[m.id];
            if (m.next < subs.size()) {
                const std::uint32_t c = subs[m.next++];
                if (memo_known_[c]) {
                    add(m, memo_[c], false);
                } else if (visiting_[c] || cycle_work_ >= kCycleWorkLimit) {
                    add(m, 0, true);
                } else {
                    visiting_[c] = 1;
                    stack.push_back({c});
                }
                continue;
            }
            const float block = block_width(m.id);
            const float row = m.n >= 1 ? static_cast<float>(m.n - 1) * kSiblingGap + m.sum : 0.0f;
            const float w = maximum(block, row);
            const bool cycle = m.cycle;
            visiting_[m.id] = 0;
            if (!cycle) {
                memo_[m.id] = w;
                memo_known_[m.id] = 1;
            } else {
                ++cycle_work_;
            }
            stack.pop_back();
            if (stack.empty()) return w;
            add(stack.back(), w, cycle);
        }
    }

    struct Row {
        std::vector<std::pair<std::uint32_t, float>> subs;  // sub-department and its width
        std::size_t next = 0;
        float k = 0;  // left edge of the next one
        float top = 0;
    };

    void lay_out_tree(std::uint32_t root, std::uint32_t tree, float x, float y) {
        std::vector<Row> rows;
        place(root, tree, x, y, rows);
        while (!rows.empty()) {
            Row& row = rows.back();
            if (row.next == row.subs.size()) {
                rows.pop_back();
                continue;
            }
            const auto [c, wc] = row.subs[row.next++];
            const float k = row.k;
            const float top = row.top;
            row.k = row.k + (wc + kSiblingGap);
            place(c, tree, k, top, rows);  // may grow `rows`
        }
    }

    // One node at left edge x and top y of its subtree, its functions below it, and the row of
    // its sub-departments not placed yet handed back in `rows`.
    void place(std::uint32_t id, std::uint32_t tree, float x, float y, std::vector<Row>& rows) {
        if (placed_[id] == tree) return;
        placed_[id] = tree;
        const float w_all = subtree_width(id, std::nullopt);
        const float block = block_width(id);
        const float own = width_[id];
        const float left = x + (w_all - block) * kHalf;
        view_.nodes[id].rect = Rect{{left, y}, {left + own, y + height_[id]}};
        float bottom = y + height_[id];
        for (std::uint32_t f : functions_[id]) {
            const float top = bottom + kStackGap;
            bottom = top + height_[f];
            const float l = (own * kHalf + left) + kFunctionIndent;
            view_.nodes[f].rect = Rect{{l, top}, {l + width_[f], bottom}};
            placed_[f] = tree;
        }
        Row row;
        for (std::uint32_t c : departments_[id])
            if (placed_[c] != tree) row.subs.emplace_back(c, subtree_width(c, id));
        if (row.subs.empty()) return;
        float sum = 0;
        for (const auto& [c, wc] : row.subs) sum = sum + wc;
        const auto count = static_cast<float>(row.subs.size());
        row.top = bottom + kRowStep;
        row.k = x + (w_all - ((count - 1) * kSiblingGap + sum)) * kHalf;
        rows.push_back(std::move(row));
    }

    Diagram& view_;
    std::unordered_map<Id, std::uint32_t, IdHash> index_;  // element → node position
    std::vector<float> width_, height_;                    // of the nodes before anything moved
    std::vector<char> hung_;                               // has an org parent in the view
    std::vector<std::vector<std::uint32_t>> functions_, departments_;
    std::vector<float> memo_;
    std::vector<char> memo_known_;
    std::vector<char> visiting_;
    std::vector<std::uint32_t> placed_;  // the number of the tree that placed the node
    std::size_t cycle_work_ = 0;
};

}  // namespace

void arrange_organigram(const Model& model, Diagram& view) {
    if (view.nodes.empty()) return;
    OrgLayout(model, view).run();
}

void settle_organigram(const Model& model, Diagram& view) {
    Diagram arranged = view;
    arrange_organigram(model, arranged);
    if (arranged.nodes.size() != view.nodes.size()) return;
    for (std::size_t i = 0; i < view.nodes.size(); ++i)
        if (arranged.nodes[i].element != view.nodes[i].element ||
            LineRect::from_rect(arranged.nodes[i].rect) != LineRect::from_rect(view.nodes[i].rect))
            return;
    view.nodes = std::move(arranged.nodes);
}

}  // namespace morvandel
