/*
 * Builds and checks the tree of panes that makes up the dock. Leaves and splits come from two
 * small factories, which the default layout nests from the inside out. The check walks every
 * surface with one shared record of the panes met so far, so a pane is caught when it occurs
 * twice, even in different windows.
 */
#include "app/dock_layout.hpp"

#include <array>

namespace morvandel {

std::string_view pane_title(Pane pane) {
    // Indexed by the value of `Pane`, so the order must follow the enum: `Tools` is 3 and gives
    // "Gereedschap".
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
    // Fractions apply to what the parent split leaves. With 0.18 for the left column, this part
    // has 0.82 of the width, so the middle gets 0.8 × 0.82 = 0.656 and the tools 0.164.
    DockNode right = DockNode::split(D::Horizontal, 0.8f, std::move(middle), DockNode::leaf(Pane::Tools));
    DockLayout layout;
    layout.surfaces.push_back(
        DockSurface{DockNode::split(D::Horizontal, 0.18f, std::move(left), std::move(right))});
    return layout;
}

namespace {

bool usable_node(const DockNode& node, std::array<bool, 6>& seen) {
    if (node.is_leaf()) {
        if (node.tabs.empty() || node.active >= node.tabs.size()) return false;
        for (Pane p : node.tabs) {
            // The range test comes first, because it guards the index into `seen`.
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
    // Only the main area must have a root; a floating surface without one is skipped below.
    if (layout.surfaces.empty() || !layout.surfaces[0].root) return false;
    if (layout.focused_surface && *layout.focused_surface >= layout.surfaces.size()) return false;
    std::array<bool, 6> seen{};
    for (const DockSurface& s : layout.surfaces)
        if (s.root && !usable_node(*s.root, seen)) return false;
    return true;
}

}  // namespace morvandel
