#pragma once
// The docking-pane widget: draws a DockLayout with ImGui tab bars in child windows, splitters
// between them, and a window for each floating surface. Tabs are chosen by a click, closed by
// their close button (the pane is hidden) and dragged onto another leaf, either among its tabs
// or into a new half of it on one side. Splitters move with the pointer.

#include <string>
#include <string_view>

#include "core/model/geometry.hpp"
#include "ui/dock/dock_layout.hpp"

namespace morvandel {

// What the dock asks of the application about each tab, every frame.
class DockTabViewer {
public:
    virtual ~DockTabViewer() = default;
    virtual std::string_view tab_title(Pane pane) = 0;
    // Names the tab's widget id; the same pane always gets the same text.
    virtual std::string tab_id(Pane pane) = 0;
    // Draws the pane's content into the current window, the body of its leaf.
    virtual void show_tab(Pane pane) = 0;
    // Whether the pointer button is held down on the pane's tab in this frame.
    virtual void tab_button(Pane pane, bool held) = 0;
};

// The drag-and-drop payload of a dragged tab: one byte, the pane's value.
inline constexpr const char* kDockTabPayload = "dock-paneel";

// Draws `layout` with its main area filling `area` (screen coordinates) and applies what the user
// did to it in this frame. A tab released within the edge strips of `area` (kDockEdgeDepth deep)
// is left to the caller, which docks it at that edge.
void show_dock_widget(DockLayout& layout, const Rect& area, DockTabViewer& viewer);

// Paints the four edge strips of `area` on the foreground layer, the hot one stronger and
// followed by a band previewing the room a pane docked there gets.
void paint_dock_edges(const Rect& area, std::optional<DockEdge> hot);

}  // namespace morvandel
