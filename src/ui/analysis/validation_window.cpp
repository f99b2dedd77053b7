/*
 * Draws the validation findings as a row of severity check boxes above a scrolling table. The
 * check boxes edit `filters` before the grid reads them, so a change takes effect in the same
 * frame. The grid works with positions in the full list, which means that `visible` must be
 * computed from the very `findings` passed along with it. A pressed button fills `show`; otherwise
 * it is left as it was.
 */
#include "ui/analysis/validation_window.hpp"

#include <imgui.h>

#include <vector>

#include "core/model/types.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kDotCell = 10.0f;
// A radius of 4 in a cell of 10 leaves 1 free on each side of the dot.
constexpr float kDotRadius = 4.0f;

}  // namespace

void show_validation_window(std::span<const ValidationFinding> findings, SeverityFilters& filters,
                            std::optional<ShowRequest>& show) {
    show_severity_filters(findings, filters);
    ImGui::Separator();
    show_validation_grid(findings, filters, show);
}

void show_severity_filters(std::span<const ValidationFinding> findings, SeverityFilters& filters) {
    // The counts and `filters.shown` are indexed alike by index_of(severity), which must therefore
    // stay within 0 to 2.
    const std::array<std::size_t, 3> counts = count_by_severity(findings);
    bool first = true;
    for (Severity severity : all_values<Severity>()) {
        if (!first) ImGui::SameLine();
        first = false;
        const std::size_t i = index_of(severity);
        const std::string label = severity_filter_label(severity, counts[i]);
        // The id stays the same while the count changes.
        ImGui::PushID(static_cast<int>(i));
        ui::checkbox((label + "###filter").c_str(), &filters.shown[i]);
        ImGui::PopID();
    }
}

void show_validation_grid(std::span<const ValidationFinding> findings, const SeverityFilters& filters,
                          std::optional<ShowRequest>& show) {
    if (const auto empty = validation_empty_text(findings, filters)) {
        ui::text(*empty);
        return;
    }
    const std::vector<std::size_t> visible = visible_findings(findings, filters);
    // EndChild is due whatever BeginChild returns, but EndTable only when BeginTable returned
    // true; hence their different places.
    if (ImGui::BeginChild("##bevindingen", ImVec2(0, 0))) {
        if (ImGui::BeginTable("validatie", 2, ImGuiTableFlags_RowBg)) {
            ImGui::TableSetupColumn("melding", ImGuiTableColumnFlags_WidthStretch);
            ImGui::TableSetupColumn("tonen", ImGuiTableColumnFlags_WidthFixed);
            show_validation_rows(findings, visible, show);
            ImGui::EndTable();
        }
    }
    ImGui::EndChild();
}

void show_validation_rows(std::span<const ValidationFinding> findings, std::span<const std::size_t> visible,
                          std::optional<ShowRequest>& show) {
    ImGuiListClipper clipper;
    // No row height is given, so the clipper measures the first row and assumes the same height
    // for the others. A taller row would throw off the scroll positions.
    clipper.Begin(static_cast<int>(visible.size()));
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            // `row` counts the shown findings, `position` the full list: with `visible` {0, 3, 7},
            // row 1 is finding 3. The position is not checked against the list's size.
            const std::size_t position = visible[static_cast<std::size_t>(row)];
            const ValidationFinding& finding = findings[position];
            ImGui::TableNextRow();
            ImGui::TableSetColumnIndex(0);
            show_severity_dot_label(finding.severity, finding.message);
            ImGui::TableSetColumnIndex(1);
            // The id follows the finding's place in the full list, so equal messages each get
            // their own button.
            ImGui::PushID(static_cast<int>(position));
            if (ui::button("Tonen")) show = ShowRequest{finding.target, finding.id};
            ImGui::PopID();
        }
    }
}

void show_severity_dot_label(Severity severity, std::string_view message) {
    // The dot and the message sit level with the text of the row's button.
    const float row_y = ImGui::GetCursorPosY();
    const float text_top = ImGui::GetStyle().FramePadding.y;
    // Centres the cell on the text line: a frame padding of 3 and a line height of 13 put it 3 +
    // (13 - 10) / 2 = 4.5 below the top of the row.
    ImGui::SetCursorPosY(row_y + text_top + (ImGui::GetTextLineHeight() - kDotCell) / 2);
    ImGui::Dummy(ImVec2(kDotCell, kDotCell));
    const ImVec2 min = ImGui::GetItemRectMin();
    const Rgb c = severity_colour(severity);
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(min.x + kDotCell / 2, min.y + kDotCell / 2),
                                                kDotRadius, IM_COL32(c.r, c.g, c.b, 255));
    ImGui::SameLine();
    // SameLine returns to the height of the lowered dot, so the row's own top is restored before
    // the text is aligned; otherwise the message would inherit the dot's offset as well.
    ImGui::SetCursorPosY(row_y);
    ImGui::AlignTextToFramePadding();
    ui::text(message);
}

}  // namespace morvandel
