/*
 * Builds, searches, checks and reshapes the tree of panes, and does the geometry for drawing and
 * dropping them, without any drawing of its own. Most edits start at find_pane, whose child path
 * node_at turns back into a node, and then go through remove_pane and split_node. Such a path
 * holds only until the next structural change, because removing a pane can fold a split or erase a
 * surface. The edits rely on a pane occurring at most once, which is why a pane is taken out
 * before it is put elsewhere. No state is kept here between calls; the caller owns the layout and
 * the drag variables.
 */
#include "ui/dock/dock_layout.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace morvandel {

std::string_view pane_title(Pane pane) {
    // Indexed by the pane's enum value, so the order must follow Pane: the canvas is second, the
    // properties third.
    static constexpr std::array<std::string_view, 6> titles{"Repository",  "Tekencanvas", "Eigenschappen",
                                                            "Gereedschap", "Views",       "Relaties"};
    return titles[index_of(pane)];
}

DockNode DockNode::leaf(Pane pane) {
    DockNode n;
    n.tabs.push_back(pane);
    return n;
}

DockNode DockNode::split(SplitDirection direction, float fraction, DockNode first, DockNode second) {
    DockNode n;
    n.direction = direction;
    n.fraction = fraction;
    n.children.push_back(std::move(first));
    n.children.push_back(std::move(second));
    return n;
}

DockLayout default_dock_layout() {
    using D = SplitDirection;
    DockNode left =
        DockNode::split(D::Vertical, 0.6f, DockNode::leaf(Pane::Repository), DockNode::leaf(Pane::Views));
    DockNode bottom = DockNode::split(D::Horizontal, 0.55f, DockNode::leaf(Pane::Properties),
                                      DockNode::leaf(Pane::Relations));
    DockNode middle = DockNode::split(D::Vertical, 0.72f, DockNode::leaf(Pane::Canvas), std::move(bottom));
    DockNode right = DockNode::split(D::Horizontal, 0.8f, std::move(middle), DockNode::leaf(Pane::Tools));
    DockLayout layout;
    layout.surfaces.push_back(
        DockSurface{DockNode::split(D::Horizontal, 0.18f, std::move(left), std::move(right))});
    return layout;
}

namespace {

// `seen` is shared by the whole walk over all surfaces, so a pane that stands in two different
// windows is caught as well as one that is twice in the same leaf.
bool usable_node(const DockNode& node, std::array<bool, 6>& seen) {
    if (node.is_leaf()) {
        if (node.tabs.empty() || node.active >= node.tabs.size()) return false;
        for (Pane p : node.tabs) {
            // The range test comes first because the value is then used as an index into `seen`.
            if (index_of(p) >= seen.size() || seen[index_of(p)]) return false;
            seen[index_of(p)] = true;
        }
        return true;
    }
    if (node.children.size() != 2 || !node.tabs.empty()) return false;
    if (!(node.fraction >= 0.0f && node.fraction <= 1.0f)) return false;  // NaN fails too
    return usable_node(node.children[0], seen) && usable_node(node.children[1], seen);
}

}  // namespace

bool is_usable(const DockLayout& layout) {
    // Only the main area must hold something; a floating surface without a root is passed over
    // below.
    if (layout.surfaces.empty() || !layout.surfaces[0].root) return false;
    if (layout.focused_surface && *layout.focused_surface >= layout.surfaces.size()) return false;
    std::array<bool, 6> seen{};
    for (const DockSurface& s : layout.surfaces)
        if (s.root && !usable_node(*s.root, seen)) return false;
    return true;
}

namespace {

// `path` works as a stack: a child index is pushed before the descent and popped when that branch
// fails. On success the pushes stay, leaving the full path; on failure it is as it was on entry.
bool find_in(const DockNode& node, Pane pane, std::vector<std::size_t>& path, std::size_t& tab) {
    if (node.is_leaf()) {
        for (std::size_t i = 0; i < node.tabs.size(); ++i)
            if (node.tabs[i] == pane) {
                tab = i;
                return true;
            }
        return false;
    }
    for (std::size_t c = 0; c < node.children.size(); ++c) {
        path.push_back(c);
        if (find_in(node.children[c], pane, path, tab)) return true;
        path.pop_back();
    }
    return false;
}

// The surface must have a root and the path must come from the layout in its present form. The
// reference is void as soon as the node or an ancestor is replaced.
DockNode& node_at(DockLayout& layout, std::size_t surface, const std::vector<std::size_t>& path) {
    DockNode* node = &*layout.surfaces[surface].root;
    for (std::size_t c : path) node = &node->children[c];
    return *node;
}

SplitDirection direction_of(DockEdge edge) {
    return edge == DockEdge::Left || edge == DockEdge::Right ? SplitDirection::Horizontal
                                                             : SplitDirection::Vertical;
}

// The first child's share when a pane is docked at an edge: the pane gets 20 % of the width or
// 25 % of the height, the canvas 70 % of either.
float edge_fraction(Pane pane, DockEdge edge) {
    const bool canvas = pane == Pane::Canvas;
    switch (edge) {
        case DockEdge::Left:
            return canvas ? 0.7f : 0.2f;
        case DockEdge::Right:
            return canvas ? 0.3f : 0.8f;
        case DockEdge::Top:
            return canvas ? 0.7f : 0.25f;
        case DockEdge::Bottom:
            return canvas ? 0.3f : 0.75f;
    }
    return 0.5f;
}

bool in_main_area(const DockLayout& layout, Pane pane) {
    auto place = find_pane(layout, pane);
    return place && place->surface == 0;
}

}  // namespace

std::optional<DockPlace> find_pane(const DockLayout& layout, Pane pane) {
    for (std::size_t s = 0; s < layout.surfaces.size(); ++s) {
        if (!layout.surfaces[s].root) continue;
        DockPlace place;
        place.surface = s;
        if (find_in(*layout.surfaces[s].root, pane, place.path, place.tab)) return place;
    }
    return std::nullopt;
}

bool remove_pane(DockLayout& layout, Pane pane) {
    auto place = find_pane(layout, pane);
    if (!place) return false;
    DockNode& leaf = node_at(layout, place->surface, place->path);
    leaf.tabs.erase(leaf.tabs.begin() + static_cast<std::ptrdiff_t>(place->tab));
    // Keeps the same pane shown where possible. With three tabs and `active` 2, removing tab 0
    // makes it 1, still the same pane; removing tab 2 itself also gives 1, the new last tab.
    // Removing tab 1 while it is active leaves 1, now the tab that followed it.
    if (place->tab < leaf.active || leaf.active >= leaf.tabs.size())
        leaf.active = leaf.active > 0 ? leaf.active - 1 : 0;
    if (!leaf.tabs.empty()) return true;

    if (!place->path.empty()) {
        // A split has two children, so 1 - gone is the sibling that takes the parent's place.
        const std::size_t gone = place->path.back();
        place->path.pop_back();
        DockNode& parent = node_at(layout, place->surface, place->path);
        // The sibling is moved out first: it lives inside the parent, whose children are replaced
        // by the assignment. `leaf` must not be used after this.
        DockNode other = std::move(parent.children[1 - gone]);
        parent = std::move(other);
        return true;
    }
    // The main area stays as an empty surface, since index 0 must keep meaning the main area; only
    // floating surfaces are erased.
    if (place->surface == 0) {
        layout.surfaces[0].root.reset();
        return true;
    }
    layout.surfaces.erase(layout.surfaces.begin() + static_cast<std::ptrdiff_t>(place->surface));
    // Erasing shifts the later surfaces down by one: with surface 1 gone, a focus on 3 becomes 2,
    // and a focus on 1 itself is dropped.
    if (layout.focused_surface) {
        if (*layout.focused_surface == place->surface)
            layout.focused_surface.reset();
        else if (*layout.focused_surface > place->surface)
            --*layout.focused_surface;
    }
    return true;
}

void split_node(DockNode& node, DockEdge edge, float fraction, Pane pane) {
    // The old content is moved out before `node` is overwritten, because it becomes a child of the
    // new split in that same place.
    DockNode former = std::move(node);
    DockNode added = DockNode::leaf(pane);
    const bool added_first = edge == DockEdge::Left || edge == DockEdge::Top;
    node = added_first ? DockNode::split(direction_of(edge), fraction, std::move(added), std::move(former))
                       : DockNode::split(direction_of(edge), fraction, std::move(former), std::move(added));
}

void dock_pane_at_edge(DockLayout& layout, Pane pane, DockEdge edge) {
    // Taken out first, so the pane cannot end up in the layout twice; this may also leave the main
    // area empty, which the next test handles.
    remove_pane(layout, pane);
    if (layout.surfaces.empty() || !layout.surfaces[0].root) {
        layout = DockLayout{};
        layout.surfaces.push_back(DockSurface{DockNode::leaf(pane)});
        return;
    }
    split_node(*layout.surfaces[0].root, edge, edge_fraction(pane, edge), pane);
}

void set_pane_visible(DockLayout& layout, Pane pane, bool visible) {
    const bool shown = find_pane(layout, pane).has_value();
    if (shown && !visible) remove_pane(layout, pane);
    // Past this line the pane is known to be hidden, so the splits below add it without removing
    // it first.
    if (shown || !visible) return;

    // Views returns below Repository and Relations beside Properties when those stand in the main
    // area; every other pane returns to its own edge.
    auto beside = [&](Pane anchor, DockEdge edge, float fraction, DockEdge otherwise) {
        if (in_main_area(layout, anchor)) {
            auto place = find_pane(layout, anchor);
            split_node(node_at(layout, 0, place->path), edge, fraction, pane);
        } else {
            dock_pane_at_edge(layout, pane, otherwise);
        }
    };
    switch (pane) {
        case Pane::Repository:
            dock_pane_at_edge(layout, pane, DockEdge::Left);
            break;
        case Pane::Canvas:
        case Pane::Tools:
            dock_pane_at_edge(layout, pane, DockEdge::Right);
            break;
        case Pane::Properties:
            dock_pane_at_edge(layout, pane, DockEdge::Bottom);
            break;
        case Pane::Views:
            // 0.6 is the share the first child, Repository, keeps; this and the 0.55 for
            // Properties are the same values as in the default layout.
            beside(Pane::Repository, DockEdge::Bottom, 0.6f, DockEdge::Left);
            break;
        case Pane::Relations:
            beside(Pane::Properties, DockEdge::Right, 0.55f, DockEdge::Bottom);
            break;
    }
}

void move_pane_to_leaf(DockLayout& layout, Pane dragged, Pane target, std::optional<DockEdge> side) {
    if (dragged == target) return;
    auto from = find_pane(layout, dragged);
    auto to = find_pane(layout, target);
    if (!from || !to) return;
    // Without a side, a drop on the pane's own leaf changes nothing. With a side it goes on, and
    // the pane is split off from its fellow tabs.
    if (!side && from->surface == to->surface && from->path == to->path) return;  // already there
    remove_pane(layout, dragged);
    // The removal can change where the target stands. If the dragged pane was alone at path {0}
    // and the target at {1}, their split folds and the target's path becomes empty.
    to = find_pane(layout, target);
    if (!to) return;
    DockNode& leaf = node_at(layout, to->surface, to->path);
    if (side) {
        split_node(leaf, *side, 0.5f, dragged);
    } else {
        leaf.tabs.push_back(dragged);
        leaf.active = leaf.tabs.size() - 1;
    }
}

std::optional<DockEdge> dock_edge_at(const Rect& area, Point p) {
    if (!area.contains(p)) return std::nullopt;
    // The distances stand in the order of DockEdge, as they are indexed by the edge below.
    const std::array<float, 4> distance{p.x - area.min.x, area.max.x - p.x, p.y - area.min.y,
                                        area.max.y - p.y};
    std::optional<DockEdge> best;
    float best_distance = kDockEdgeDepth;
    for (DockEdge e : all_values<DockEdge>()) {
        // The strict comparison makes a distance of exactly 32 count as no edge and lets the
        // earlier edge win a tie.
        if (distance[index_of(e)] < best_distance) {
            best = e;
            best_distance = distance[index_of(e)];
        }
    }
    return best;
}

std::optional<DockEdge> leaf_drop_side(const Rect& leaf, Point p) {
    const float w = leaf.width();
    const float h = leaf.height();
    // Rejects an empty leaf before the divisions below; written with a negation so that NaN sizes
    // fail too.
    if (!(w > 0 && h > 0) || !leaf.contains(p)) return std::nullopt;
    // Distances are taken as shares of the leaf, not in units. On a leaf of 400 by 200, a point 60
    // from the left and 40 from the top gives 0.15 and 0.2, so Left wins although the top is
    // nearer in units.
    const std::array<float, 4> share{(p.x - leaf.min.x) / w, (leaf.max.x - p.x) / w, (p.y - leaf.min.y) / h,
                                     (leaf.max.y - p.y) / h};
    std::optional<DockEdge> best;
    float best_share = 0.25f;
    for (DockEdge e : all_values<DockEdge>()) {
        if (share[index_of(e)] < best_share) {
            best = e;
            best_share = share[index_of(e)];
        }
    }
    return best;
}

std::pair<Rect, Rect> split_rects(const Rect& r, SplitDirection direction, float fraction, float gap) {
    if (direction == SplitDirection::Horizontal) {
        // The gap is taken off before the fraction is applied. A width of 404 with gap 4 and
        // fraction 0.25 gives a first part of 100, then the gap, then 300.
        const float first = std::max(0.0f, r.width() - gap) * fraction;
        return {Rect{r.min, {r.min.x + first, r.max.y}}, Rect{{r.min.x + first + gap, r.min.y}, r.max}};
    }
    const float first = std::max(0.0f, r.height() - gap) * fraction;
    return {Rect{r.min, {r.max.x, r.min.y + first}}, Rect{{r.min.x, r.min.y + first + gap}, r.max}};
}

// The inverse of split_rects, so the gap must be the same in both. From start 0 with length 404
// and gap 4, a pointer at 102 gives (102 - 2) / 400 = 0.25, which puts the gap's middle back at
// 102.
float splitter_fraction(const Rect& r, SplitDirection direction, float gap, float pointer, float min_size) {
    const bool horizontal = direction == SplitDirection::Horizontal;
    const float start = horizontal ? r.min.x : r.min.y;
    const float room = (horizontal ? r.width() : r.height()) - gap;
    if (!(room > 0)) return 0.5f;
    // Capped at one half so that the two limits cannot cross. With room 400 and a minimum of 40
    // the range is 0.1 to 0.9; with room 60 both limits are 0.5 and the splitter stays in the
    // middle.
    const float lo = std::min(0.5f, min_size / room);
    const float f = (pointer - start - gap / 2) / room;
    if (!(f >= lo)) return lo;  // NaN too
    return std::min(f, 1.0f - lo);
}

bool follow_tab_drag(DockLayout& layout, std::optional<Pane>& dragged, std::optional<DockEdge>& edge,
                     const Rect& area, const DockPointer& pointer) {
    if (!dragged) return false;
    const auto& pos = pointer.position;
    const auto& origin = pointer.press_origin;
    const bool moved = pos && origin && std::hypot(pos->x - origin->x, pos->y - origin->y) > 10.0f;
    if (pointer.primary_down) {
        if (!moved) return false;
        // Becomes none when the pointer leaves the edge strips, so a release after that docks
        // nothing here.
        edge = dock_edge_at(area, *pos);
        return true;
    }
    const Pane pane = *dragged;
    // Both drag variables are cleared before docking, so the drag ends whether or not an edge was
    // hovered. The release frame does not measure the edge again; it uses the one stored while the
    // button was down.
    dragged.reset();
    const auto released_at = std::exchange(edge, std::nullopt);
    if (released_at) dock_pane_at_edge(layout, pane, *released_at);
    return false;
}

}  // namespace morvandel
