/*
 * Lays out the body of the impact window from top to bottom: header, facts, filters, two result
 * columns and buttons. The filters write straight into `state`, while a selection, an export or a
 * close is only noted in `requests` for the caller to act on. The sections arrive ready-made, so a
 * filter changed in this frame shows in the columns once the caller has built them again. Both
 * columns share one `requests.select`.
 */
#include "ui/analysis/impact_window.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>

#include "ui/analysis/impact_panel.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kBodyWidth = 1000.0f;
constexpr float kBodyHeight = 640.0f;
// The header's pictogram is sized from the font nearest to this value, while show_heading uses its
// own constant of 20 in impact_panel.cpp; change the two together or the pictogram and the name no
// longer match.
constexpr float kHeadingSize = 20.0f;

// The closing SameLine leaves the line open, so another item has to follow on the same row.
void vertical_separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

void show_header(const Element& element, const CanvasFonts& fonts) {
    // No heading font may be available; the pictogram then takes the current font's height, just
    // as show_heading then draws in the current font.
    const ImFont* heading = fonts.nearest(kHeadingSize);
    show_element_pictogram(element.kind, fonts, heading ? heading->FontSize : ImGui::GetFontSize());
    ImGui::SameLine();
    show_heading(element.name, fonts);
    ImGui::SameLine();
    ui::text(impact_header_caption(element.kind));
}

void show_facts(const Model& model, const DependencyGraph& graph, const Element& element) {
    ui::text("Kriticiteit");
    ImGui::SameLine();
    show_criticality_badge(element.criticality);
    if (auto inherited = graph.inherited_criticality(element.id)) {
        ImGui::SameLine();
        show_inherited_criticality(model, *inherited);
    }
    vertical_separator();
    ui::text(impact_owner_fact(element));
    vertical_separator();
    ui::text(impact_cost_fact(element));
}

void show_filters(ImpactDialogState& state) {
    // Lowers the first label to the height of text inside framed widgets; without it "Diepte"
    // would sit higher than the slider's value.
    ImGui::AlignTextToFramePadding();
    ui::text("Diepte");
    ImGui::SameLine();
    // SliderScalar reads the value and both bounds through untyped pointers as 32-bit unsigned
    // numbers, so their types must match ImGuiDataType_U32.
    const std::uint32_t lowest = 1, highest = 5;
    ImGui::SetNextItemWidth(160.0f);
    // The clamp flag also covers a number typed into the slider: 9 becomes 5 and 0 becomes 1.
    ImGui::SliderScalar("##diepte", ImGuiDataType_U32, &state.settings.max_depth, &lowest, &highest, "%u",
                        ImGuiSliderFlags_AlwaysClamp);
    vertical_separator();
    ui::text("Kriticiteit ≥");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120.0f);
    const std::string face(min_criticality_face(state.min_criticality));
    if (ui::begin_combo("##impact-min", face.c_str())) {
        show_min_criticality_options(state.min_criticality);
        ImGui::EndCombo();
    }
    vertical_separator();
    // OpenPopup and BeginPopup find each other by name within the current id scope, so both calls
    // must stay at the same id level. EndPopup belongs only to a BeginPopup that returned true.
    if (ui::button("Relatietypen…")) ImGui::OpenPopup("relatietypen");
    if (ImGui::BeginPopup("relatietypen")) {
        show_impact_category_menu(state.settings);
        ImGui::EndPopup();
    }
}

void show_columns(const ImpactPanelContext& context, std::span<const ImpactSection, 2> sections,
                  std::optional<Id>& select) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Below the columns: a separator and the row of buttons.
    const float below = style.ItemSpacing.y + 1.0f + ImGui::GetFrameHeightWithSpacing();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    // The two columns share the width left after one gap: 1000 with a spacing of 8 gives 496 each.
    // In height, a room of 500 with 28 kept below gives 472. The floor of 80 keeps the columns
    // usable in a low window, at the price of content taller than the room.
    const ImVec2 column((room.x - style.ItemSpacing.x) * 0.5f, std::max(room.y - below, 80.0f));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const std::string id(name(sections[i].direction));
        // The column itself does not scroll; the child inside show_impact_panel does, which keeps
        // each heading and summary fixed.
        ImGui::BeginChild(id.c_str(), column, false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        show_impact_panel(context, sections[i].direction, sections[i].results, select);
        ImGui::EndChild();
    }
}

void show_buttons(ImpactWindowRequests& requests) {
    if (ui::button("Exporteer CSV…")) requests.export_format = "csv";
    ImGui::SameLine();
    if (ui::button("Exporteer HTML…")) requests.export_format = "html";
    // A button is as wide as its label plus the frame padding on both sides, so a label of 50 with
    // a padding of 4 needs 58; this width lets "Sluiten" end at the right edge.
    const float close_width = ImGui::CalcTextSize("Sluiten").x + ImGui::GetStyle().FramePadding.x * 2.0f;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - close_width));
    if (ui::button("Sluiten")) requests.close = true;
}

}  // namespace

ImVec2 impact_window_size() {
    const ImGuiStyle& style = ImGui::GetStyle();
    const float display = ImGui::GetMainViewport()->Size.y;
    // The padding is added on both sides so that the content keeps its full 1000. A display 600
    // high gives a height of 560, one of 1000 is capped at 640, and one of 200 still gets 240.
    return ImVec2(kBodyWidth + style.WindowPadding.x * 2.0f,
                  std::clamp(display - 40.0f, 240.0f, kBodyHeight));
}

void show_impact_window(const Model& model, const DependencyGraph& graph, const Element& element,
                        std::span<const ImpactSection, 2> sections, ImpactDialogState& state,
                        ImpactWindowRequests& requests, const CanvasFonts& fonts) {
    const ImpactPanelContext context{model, graph, fonts};
    show_header(element, fonts);
    show_facts(model, graph, element);
    ImGui::Separator();
    show_filters(state);
    ImGui::Dummy(ImVec2(0.0f, 4.0f));
    show_columns(context, sections, requests.select);
    ImGui::Separator();
    show_buttons(requests);
}

bool show_impact_menu_item(const Id& element, std::optional<Id>& request) {
    if (!ui::button("Impactanalyse…")) return false;
    request = element;
    // A button does not close its popup the way a menu item does, so it is closed here. This acts
    // on the popup being built, so the call belongs between its begin and end.
    ImGui::CloseCurrentPopup();
    return true;
}

void show_min_criticality_options(std::uint8_t& minimum) {
    for (const MinCriticalityOption& option : kMinCriticalityOptions) {
        const std::string label(option.label);
        if (ui::selectable(label.c_str(), minimum == option.value)) minimum = option.value;
    }
}

void show_impact_category_menu(ImpactSettings& settings) {
    for (std::size_t i = 0; i < settings.categories.size(); ++i) {
        // The position serves as id scope, so check boxes stay separate even if two labels read
        // the same.
        ImGui::PushID(static_cast<int>(i));
        const std::string label = impact_category_menu_label(settings.categories[i].category);
        ui::checkbox(label.c_str(), &settings.categories[i].enabled);
        ImGui::PopID();
    }
    ImGui::Separator();
    if (ui::button("Standaard")) restore_default_categories(settings);
}

}  // namespace morvandel
