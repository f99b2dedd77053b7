// The window "RACI-matrix" in the frame: its rows and columns of this frame, the window, and
// what it asked for: a letter, a selection, a new element, the CSV export.
#include <imgui.h>

#include <cfloat>
#include <new>
#include <string>
#include <utility>

#include "app/app_state.hpp"
#include "core/file/atomic_write.hpp"
#include "core/notations/raci/raci_csv.hpp"
#include "core/notations/raci/raci_matrix.hpp"
#include "core/text/unicode.hpp"
#include "ui/raci/raci_matrix_window.hpp"
#include "ui/keyboard.hpp"

namespace morvandel {

// Takes the window's state out of `raci_window`, draws one frame with it and puts it back only
// when the window stays open, so closing it is nothing more than leaving the member empty. The
// cell index and the axes are computed first from the document; drawing only fills `requests`, and
// the letter, the selection, the new element and the export are carried out after `ImGui::End`.
// The same axes serve the drawing and the CSV, so an export has the rows and columns that the
// filter and the hide options left in this frame.
void AppState::show_raci_window(FileDialogs& dialogs) {
    if (!raci_window) return;
    RaciWindowState state = std::move(*raci_window);
    // Moving the value out leaves the optional engaged with a moved-from state, so it has to be
    // emptied explicitly.
    raci_window.reset();

    const RaciCellIndex cells(document().model);
    const RaciMatrixAxes axes = raci_matrix_axes(document().model, cells, state.filter, state.hide_actors,
                                                 state.hide_roles, state.only_filled);
    RaciWindowRequests requests;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // The pivot of 0.5, 0.5 puts the window's middle, not its corner, on the work area's centre.
    // `FirstUseEver` leaves a remembered place and size alone.
    ImGui::SetNextWindowPos(viewport->GetWorkCenter(), ImGuiCond_FirstUseEver, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(720, 440), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 220), ImVec2(FLT_MAX, FLT_MAX));
    bool open = true;
    if (ImGui::Begin("RACI-matrix", &open))
        show_raci_matrix_window(state, axes, edit_document().model, cells, requests);
    // `End` must follow `Begin` also when `Begin` returned false for a collapsed or clipped
    // window, so nothing may return between them.
    if (ui::escape_closes_focused_window()) open = false;
    ImGui::End();

    if (requests.set_letter) {
        auto set = edit_document().set_raci(requests.set_letter->performer, requests.set_letter->activity,
                                     requests.set_letter->role);
        if (!set) canvas.status = "RACI niet gezet: " + set.error().to_string();
    }
    if (requests.select) canvas.select(SelectionKind::element(*requests.select));
    if (requests.add_kind) {
        edit_document().model.add_element(*requests.add_kind, std::string(trim_white_space(state.new_name)));
        state.new_name.clear();
    }
    if (requests.export_csv) try {
        // The text is made before the dialog opens, so a matrix that does not fit in memory fails
        // before a file is asked for. A dialog that gives no path writes nothing and leaves the
        // status line as it was.
        const std::string text = write_raci_csv(edit_document().model, axes.rows, axes.columns);
        if (auto path =
                dialogs.save_file(raci_export_file_name(edit_document().model.name), {FileType{"CSV", {"csv"}}})) {
            auto written = write_file_atomically(*path, text);
            canvas.status =
                written ? std::string("RACI-matrix geëxporteerd.") : "exporteren mislukt: " + written.error();
        }
    } catch (const std::bad_alloc&) {
        // A matrix too large for the memory left ends its export, never the program.
        canvas.status = "exporteren mislukt: onvoldoende geheugen";
    }
    // Without this the state dies here, and its filter and half-typed name with it.
    if (open) raci_window = std::move(state);
}

}  // namespace morvandel
