#pragma once
// The window's central area: the dock over the pane layout, with the application as its tab
// viewer, and the drag of a pane's tab to an edge of the area.

#include "core/model/geometry.hpp"
#include "ui/dock/dock_layout.hpp"

namespace morvandel {

class AppState;

// Shows `layout` in `area` with `app` as the tab viewer, then follows a tab drag: while a tab is
// dragged the edges of the area are painted, and a tab released on an edge docks there.
void show_dock_area(DockLayout& layout, const Rect& area, AppState& app);

}  // namespace morvandel
