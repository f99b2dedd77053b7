/*
 * Draws the two rows of the search bar: one to search, filter and step through hits, one to
 * replace names. It does no searching or replacing itself; the hits and the model count come from
 * the caller, and wishes go back through SearchBarOutcome. Query and filter are edited in place,
 * and a change to either sets both the current hit and `navigate` to 0, while stepping reports -1
 * or 1.
 */
#include "ui/search/search_bar.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>

#include "core/text/unicode.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/keyboard.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kFieldWidth = 240.0f;

bool some_text_field_has_focus() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    // Reads ImGui's internal state: the active item is a text field when its id is that of the
    // current input text. The test against 0 is needed because both ids can be 0 when nothing is
    // active.
    return g.ActiveId != 0 && g.ActiveId == g.InputTextState.ID;
}

// A hover text that shows on a disabled button too.
void hover_text(std::string_view text) {
    if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    ImGui::BeginTooltip();
    ui::text(text);
    ImGui::EndTooltip();
}

bool button_enabled(const char* label, bool enabled, std::string_view hover) {
    ImGui::BeginDisabled(!enabled);
    const bool pressed = ui::button(label);
    ImGui::EndDisabled();
    // Asks about the button just submitted, so nothing may come between the two.
    hover_text(hover);
    return pressed && enabled;
}

// A selectable whose label is drawn twice, one unit apart, as the toolkit has no bold face.
bool strong_selectable(const char* label, bool selected) {
    // Taken before the selectable, which moves the cursor on to the next line.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool pressed = ui::selectable(label, selected);
    const std::string_view shown = visible_label(label);
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1, at.y), ImGui::GetColorU32(ImGuiCol_Text), shown.data(),
                                        shown.data() + shown.size());
    return pressed;
}

// Not while a modal dialog holds the keys.
bool key_pressed(int key) { return ui::pane_key_pressed(key); }

}  // namespace

bool show_search_filter_choices(SearchFilter& filter) {
    // Comparing with this copy at the end means that choosing the entry already in force does not
    // count as a change.
    const SearchFilter before = filter;
    if (ui::selectable("Alle typen", filter.index() == 0)) filter = SearchFilter{};
    for (Layer l : all_values<Layer>()) {
        const std::string label(display_name(l));
        const Layer* chosen = std::get_if<Layer>(&filter);
        ImGui::PushID(static_cast<int>(index_of(l)));
        if (strong_selectable((label + "##laag").c_str(), chosen && *chosen == l)) filter = l;
        for (ElementType k : all_values<ElementType>()) {
            // Each layer lists only its own types, and Junction is offered under none.
            if (k == ElementType::Junction || layer(k) != l) continue;
            // Looked up again for each entry, because a choice earlier in the loop may have
            // changed which alternative the filter holds.
            const ElementType* type = std::get_if<ElementType>(&filter);
            ImGui::PushID(static_cast<int>(index_of(k)));
            if (ui::selectable(("    " + std::string(display_name(k)) + "##type").c_str(), type && *type == k))
                filter = k;
            ImGui::PopID();
        }
        ImGui::PopID();
    }
    return filter != before;
}

void show_search_row(SearchState& search, SearchBarOutcome& outcome, const std::vector<Id>& hits,
                     std::size_t model_count) {
    // Must be read before the query field is submitted, as handling Escape there can clear the
    // active item. It is also true when the query field itself had the focus; `active` and `lost`
    // cover that case below.
    const bool focus_elsewhere_before = some_text_field_has_focus();
    if (search.focus_request) {
        ImGui::SetKeyboardFocusHere();
        search.focus_request = false;
    }
    ImGui::SetNextItemWidth(kFieldWidth);
    if (ui::input_text_with_hint("##zoektekst", "Zoek op naam, type of documentatie", &search.query)) {
        search.hit = 0;
        outcome.navigate = 0;
    }
    const bool active = ImGui::IsItemActive();
    const bool lost = ImGui::IsItemDeactivated();
    // Enter ends the editing, so the key counts only in the frame in which this field is left. The
    // focus is requested again for the next frame, so that repeated Enter keeps stepping.
    if (lost && (key_pressed(GLFW_KEY_ENTER) || key_pressed(GLFW_KEY_KP_ENTER))) {
        outcome.navigate = ImGui::GetIO().KeyShift ? -1 : 1;
        search.focus_request = true;
    }
    // Escape closes the bar from its own field or when no text field was active. While another
    // field is being edited the key belongs to that field.
    if (key_pressed(GLFW_KEY_ESCAPE) && (active || lost || !focus_elsewhere_before)) outcome.close = true;

    ImGui::SameLine();
    ImGui::SetNextItemWidth(kFieldWidth);
    // Applies to the next window opened, the list of the combo, and limits its height to 400.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0, 0), ImVec2(FLT_MAX, 400));
    const std::string preview = search_filter_label(search.filter);
    if (ui::begin_combo("##zoekfilter", preview.c_str(), ImGuiComboFlags_HeightLargest)) {
        if (show_search_filter_choices(search.filter)) {
            search.hit = 0;
            outcome.navigate = 0;
        }
        ImGui::EndCombo();
    }

    ImGui::SameLine();
    if (button_enabled("◀", !hits.empty(), "Vorige (⇧↩)")) outcome.navigate = -1;
    ImGui::SameLine();
    if (button_enabled("▶", !hits.empty(), "Volgende (↩)")) outcome.navigate = 1;

    if (search_is_active(search)) {
        ImGui::SameLine();
        // The list may have become shorter since the hit was chosen, so the position is capped:
        // hit 7 with 3 hits shows "3 van 3". The empty case comes first because size() - 1 would
        // wrap around at zero.
        const std::string here =
            hits.empty() ? std::string("niets in deze view")
                         : std::to_string(std::min(search.hit, hits.size() - 1) + 1) + " van " +
                               std::to_string(hits.size()) + " in deze view";
        ImGui::AlignTextToFramePadding();
        ui::text(here + " · " + std::to_string(model_count) + " in het model");
    }
    ImGui::SameLine();
    if (button_enabled("×", true, "Zoeken sluiten (Esc)")) outcome.close = true;
}

void show_replace_row(std::string& replacement, const SearchState& search, SearchBarOutcome& outcome,
                      const std::vector<Id>& hits, std::size_t model_count) {
    ImGui::SetNextItemWidth(kFieldWidth);
    ui::input_text_with_hint("##vervangtekst", "Vervangen door", &replacement);
    // A query of only white space switches off both buttons. An empty replacement does not.
    const bool query = !trim_white_space(search.query).empty();
    ImGui::SameLine();
    if (button_enabled("Vervangen", query && !hits.empty(), "Vervang in de getoonde treffer en ga naar de volgende"))
        outcome.replace_one = true;
    ImGui::SameLine();
    // Needs a hit anywhere in the model, whereas the button for a single replacement needs one in
    // the current view.
    if (button_enabled("Alles vervangen", query && model_count > 0, "Vervang in de namen van alle treffers in het model"))
        outcome.replace_all = true;
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    show_weak_text("Alleen namen; hoofdletters tellen niet");
}

}  // namespace morvandel
