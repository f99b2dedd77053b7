#pragma once
// The pane layout of the dock area: a main area and floating windows, each a tree of splits
// whose leaves hold tabs of panes. Plain data; the dock widget draws it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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

// A layout the dock widget can draw: it has a main area, every leaf has tabs and an active tab
// among them, every split has two children and a fraction within [0, 1], and no pane occurs
// twice.
bool is_usable(const DockLayout& layout);

}  // namespace morvandel
