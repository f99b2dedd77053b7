// The application as the dock's tab viewer: each pane's content, and what the pane reported,
// carried out right after it was drawn.
#include <imgui.h>

#include <algorithm>
#include <string>
#include <utility>

#include "app/app_state.hpp"
#include "core/notations/organigram/org_layout.hpp"
#include "ui/bpmn/bpmn_palette.hpp"
#include "ui/canvas/show_canvas.hpp"
#include "ui/organigram/organigram_palette.hpp"
#include "ui/palette.hpp"
#include "ui/view_tabs.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// A weak text in the middle of the rest of the current window.
void centred_weak_text(std::string_view text) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 at = ImGui::GetCursorPos();
    // The shift is never negative, so a text larger than the space starts at the cursor: 100 wide
    // in 300 moves 100 to the right, 400 wide in 300 does not move.
    ImGui::SetCursorPos(
        ImVec2(at.x + std::max(0.0f, (avail.x - size.x) / 2), at.y + std::max(0.0f, (avail.y - size.y) / 2)));
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ui::text(text);
    ImGui::PopStyleColor();
}

}  // namespace

std::string_view AppState::tab_title(Pane pane) { return pane_title(pane); }

// Built from the pane's index and not its title, so a changed title leaves the id as it was.
std::string AppState::tab_id(Pane pane) { return "paneel-" + std::to_string(index_of(pane)); }

void AppState::tab_button(Pane pane, bool held) {
    // A tab that is not held leaves the field alone, so it cannot wipe out what a held tab has
    // set.
    if (held) dragged_pane = pane;
}

void AppState::show_pane(Pane pane) {
    switch (pane) {
        case Pane::Canvas:
            show_canvas_pane();
            break;
        case Pane::Tools:
            // The palette of the notation shown; its "Ordenen" arranges the organigram.
            switch (notation) {
                case Notation::ArchiMate:
                    show_palette_archimate(canvas.tool, canvas.bulk, show_type_names, canvas_fonts);
                    break;
                case Notation::Dmn:
                    show_palette_dmn(canvas.tool, canvas.bulk, show_type_names, canvas_fonts);
                    break;
                case Notation::Raci:
                    show_palette_raci(canvas.tool, canvas.bulk, show_type_names, canvas_fonts);
                    break;
                case Notation::Bpmn:
                    show_palette_bpmn(canvas.tool, canvas.bulk, show_type_names, canvas_fonts);
                    break;
                case Notation::Organigram:
                    // The palette is drawn by the left operand, so it has to come first: the other
                    // way round it would vanish whenever no view is shown. The right operand
                    // guards the index into diagrams.
                    if (show_palette_organigram(canvas.tool, canvas.bulk, show_type_names, canvas_fonts) &&
                        current_view_is_shown())
                        arrange_organigram(edit_document().model, edit_document().diagrams[current_view]);
                    break;
                case Notation::Erd:
                    show_palette_erd(canvas.tool, canvas.bulk, show_type_names, canvas_fonts);
                    break;
            }
            break;
        case Pane::Repository:
            show_repository_pane();
            break;
        case Pane::Properties:
            show_properties_pane();
            break;
        case Pane::Views:
            show_views_pane();
            break;
        case Pane::Relations:
            show_relations_pane();
            break;
    }
}

// The tabs come first because their outcome can change which view is current, and the search bar
// comes before the highlight so that the highlight follows the search as it stands in this frame.
void AppState::show_canvas_pane() {
    apply_view_tabs(show_view_tabs(document(), current_view, open_views, notation));
    show_search_bar();
    // Made again in each frame: without the reset, the marks of a search that has ended would stay
    // on the canvas.
    canvas.highlight.reset();
    if (search && search_is_active(*search))
        canvas.highlight = collect_matching_element_ids(document().model.elements, *search);

    if (!current_view_is_shown()) {
        centred_weak_text("Open een view vanuit het Views-paneel");
        return;
    }
    if (document().diagrams[current_view].notation == Notation::Raci) {
        show_raci_editor();
        return;
    }

    // The canvas says whether it changed the document.
    canvas.document_revision = document_revision_;
    // The revision moves only when show_canvas reports a change. The canvas was given the number
    // from before its own edits.
    if (show_canvas(canvas, document_, current_view, canvas_fonts, &canvas_paint)) ++document_revision_;

    // The exchange empties the request as it is read, so it is carried out once and not again in
    // the next frame.
    if (auto request = std::exchange(canvas.impact_request, std::nullopt)) open_impact_window(impact, *request);
    if (auto request = std::exchange(canvas.open_view_request, std::nullopt)) {
        if (auto index = document().view_position(*request)) open_view(*index);
    }
}

void AppState::apply_view_tabs(const ViewTabsOutcome& outcome) {
    // Switching goes first, so close_view_tab compares the closed tab with the view that is
    // current after the switch.
    if (outcome.switch_to) open_view(*outcome.switch_to);
    if (outcome.close) close_view_tab(*outcome.close);
}

void AppState::close_view_tab(const Id& view) {
    // The id has to leave the list before the search below, or the tab just closed could be found
    // and opened again. Only the tab goes; the diagram stays in the document.
    std::erase(open_views, view);
    const bool was_current =
        current_view < document().diagrams.size() && document().diagrams[current_view].id == view;
    if (was_current) open_last_tab_of_notation();
}

// Searches from the end of the list. With BPMN, DMN and BPMN tabs open and the last one closed,
// the first is opened while the notation is BPMN. Returns false, and opens nothing, when no open
// tab has the current notation.
bool AppState::open_last_tab_of_notation() {
    for (auto it = open_views.rbegin(); it != open_views.rend(); ++it) {
        auto index = document().view_position(*it);
        if (index && document().diagrams[*index].notation == notation) {
            open_view(*index);
            return true;
        }
    }
    return false;
}

}  // namespace morvandel
