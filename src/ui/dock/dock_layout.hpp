#pragma once
// The pane layout of the dock area: a main area and floating windows, each a tree of splits
// whose leaves hold tabs of panes. Plain data; the dock widget draws it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/geometry.hpp"
#include "core/model/types.hpp"

namespace morvandel {

enum class Pane : std::uint8_t { Repository, Canvas, Properties, Tools, Views, Relations };
template <>
struct EnumInfo<Pane> {
    static constexpr std::array<std::string_view, 6> names{"Repository", "Canvas", "Properties",
                                                           "Tools",      "Views",  "Relations"};
    static constexpr std::string_view type_name = "Pane";
};

// "Repository", "Tekencanvas", "Eigenschappen", "Gereedschap", "Views", "Relaties"
std::string_view pane_title(Pane pane);

enum class DockEdge : std::uint8_t { Left, Right, Top, Bottom };
template <>
struct EnumInfo<DockEdge> {
    static constexpr std::array<std::string_view, 4> names{"Left", "Right", "Top", "Bottom"};
    static constexpr std::string_view type_name = "DockEdge";
};

// Horizontal: the first child is left of the second; Vertical: above it.
enum class SplitDirection : std::uint8_t { Horizontal, Vertical };
template <>
struct EnumInfo<SplitDirection> {
    static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"};
    static constexpr std::string_view type_name = "SplitDirection";
};

// A leaf (no children: tabs in order, `active` the shown one) or a split (two children;
// `fraction` is the first child's share).
struct DockNode {
    std::vector<Pane> tabs;
    std::size_t active = 0;
    SplitDirection direction = SplitDirection::Horizontal;
    float fraction = 0.5f;
    std::vector<DockNode> children;

    bool is_leaf() const { return children.empty(); }
    static DockNode leaf(Pane pane);
    static DockNode split(SplitDirection direction, float fraction, DockNode first, DockNode second);

    friend bool operator==(const DockNode&, const DockNode&) = default;
};

// One area of the layout: the main area (surface 0) or a floating window; `root` is none while
// the area holds nothing.
struct DockSurface {
    std::optional<DockNode> root;
    friend bool operator==(const DockSurface&, const DockSurface&) = default;
};

struct DockLayout {
    std::vector<DockSurface> surfaces;  // the main area first
    std::optional<std::size_t> focused_surface;
    friend bool operator==(const DockLayout&, const DockLayout&) = default;
};

// Repository | (Canvas over Properties | Relations) | Tools, with Views under Repository.
DockLayout default_dock_layout();

// Where a pane's tab stands: the surface, the child indices from that surface's root down to the
// leaf, and the tab's position in the leaf.
struct DockPlace {
    std::size_t surface = 0;
    std::vector<std::size_t> path;
    std::size_t tab = 0;
    friend bool operator==(const DockPlace&, const DockPlace&) = default;
};

// The pane's tab anywhere in the layout, main area and floating windows; none when it is hidden.
std::optional<DockPlace> find_pane(const DockLayout& layout, Pane pane);

// Removes the pane's tab. A leaf left without tabs goes and its split gives way to the other
// child; a floating window left empty goes; the main area may become empty. False when the pane
// was not in the layout.
bool remove_pane(DockLayout& layout, Pane pane);

// Turns `node` into a split of its former content and a new leaf holding `pane`: the new leaf
// comes first for Left and Top, second for Right and Bottom; `fraction` is the first child's share.
void split_node(DockNode& node, DockEdge edge, float fraction, Pane pane);

// Puts the pane along one edge of the main area, spanning that whole edge; when nothing else is
// left in the main area, the layout becomes that one pane.
void dock_pane_at_edge(DockLayout& layout, Pane pane, DockEdge edge);

// Shows a hidden pane at its home place, or hides a shown one.
void set_pane_visible(DockLayout& layout, Pane pane, bool visible);

// Moves a dragged tab onto the leaf holding `target`: beside its tabs (no side) or into a new half
// of that leaf on one side. Nothing when the leaf holds only the dragged pane.
void move_pane_to_leaf(DockLayout& layout, Pane dragged, Pane target, std::optional<DockEdge> side);

// The edge of `area` within 32 units of the point; the nearest wins, ties in the order Left,
// Right, Top, Bottom. None outside the area (its border belongs to it).
std::optional<DockEdge> dock_edge_at(const Rect& area, Point p);
inline constexpr float kDockEdgeDepth = 32.0f;

// Where a dragged tab lands on a leaf: a side when the point lies in the outer quarter towards
// it (the nearest side wins), none (among the tabs) in the middle.
std::optional<DockEdge> leaf_drop_side(const Rect& leaf, Point p);

// The two children's rectangles of a split of `r`, with a gap between them for the splitter.
std::pair<Rect, Rect> split_rects(const Rect& r, SplitDirection direction, float fraction, float gap);
// The fraction that puts the splitter's middle at `pointer` (a coordinate along the split),
// keeping each side at least `min_size` long where the room allows.
float splitter_fraction(const Rect& r, SplitDirection direction, float gap, float pointer, float min_size);

// The pointer as the dock area reads it in one frame.
struct DockPointer {
    std::optional<Point> position;
    std::optional<Point> press_origin;  // where the primary button last went down
    bool primary_down = false;
};

// One frame of the tab drag to a dock edge, after the dock widget has run. While the pane's tab
// is dragged more than 10 units with the button down, `edge` follows the pointer and the answer
// is true (the edges are painted, `edge` hot); on release the pane docks at the edge last
// hovered, if any, and the drag ends.
bool follow_tab_drag(DockLayout& layout, std::optional<Pane>& dragged, std::optional<DockEdge>& edge,
                     const Rect& area, const DockPointer& pointer);

// A layout the dock widget can draw: it has a main area, every leaf has tabs and an active tab
// among them, every split has two children and a fraction within [0, 1], and no pane occurs
// twice.
bool is_usable(const DockLayout& layout);

}  // namespace morvandel
