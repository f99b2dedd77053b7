/*
 * Draws the dock, then translates ImGui's mouse state into a `DockPointer` for the tab drag, whose
 * progress is kept in `app` between frames.
 */
#include "app/dock_area.hpp"

#include <imgui.h>

#include "app/app_state.hpp"
#include "ui/dock/dock_widget.hpp"

namespace morvandel {

void show_dock_area(DockLayout& layout, const Rect& area, AppState& app) {
    show_dock_widget(layout, area, app);

    const ImGuiIO& io = ImGui::GetIO();
    DockPointer pointer;
    // ImGui marks an unavailable mouse with an invalid position; `position` then stays unset
    // instead of receiving those coordinates.
    if (ImGui::IsMousePosValid(&io.MousePos)) pointer.position = Point{io.MousePos.x, io.MousePos.y};
    if (ImGui::IsMousePosValid(&io.MouseClickedPos[0]))
        pointer.press_origin = Point{io.MouseClickedPos[0].x, io.MouseClickedPos[0].y};
    pointer.primary_down = io.MouseDown[0];
    if (follow_tab_drag(layout, app.dragged_pane, app.dock_edge, area, pointer))
        paint_dock_edges(area, app.dock_edge);
}

}  // namespace morvandel
