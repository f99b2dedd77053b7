/*
 * Draws the contents of the RACI matrix window with Dear ImGui and collects what the user did in a
 * RaciWindowRequests. The filters and the name for a new element are edited directly in the window
 * state, while the model and the cells are only read. The grid works out the position of names,
 * cells and remarks itself, skips what the clip rectangle hides, and at the end claims its full
 * size so that the scrollbars fit. Requests are filled only when something is clicked, so the
 * caller must pass in an object that is empty at the start of the frame.
 */
#include "ui/raci/raci_matrix_window.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/text/unicode.hpp"
#include "ui/raci/raci_draw.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kButtonWidth = 32;
constexpr float kButtonHeight = 20;
// In the grid's columns the wider kButtonWidth decides the least width, so this minimum matters
// only for the column of activity names.
constexpr float kMinColumnWidth = 28;

// Hashes the raw id bytes as a begin/end range, so a zero byte inside the id does not cut it
// short. Each call needs one PopID.
void push_element_id(const Id& id) {
    ImGui::PushID(reinterpret_cast<const char*>(id.bytes.data()),
                  reinterpret_cast<const char*>(id.bytes.data() + id.bytes.size()));
}

void hover_text(std::string_view text) {
    ImGui::BeginTooltip();
    ui::text(text);
    ImGui::EndTooltip();
}

void show_legend() {
    ImGui::BeginGroup();
    for (RaciRole role : all_values<RaciRole>()) {
        const std::string_view letter = raci_letter_text(role);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImVec2 size = ImGui::CalcTextSize(letter.data(), letter.data() + letter.size());
        strong_text_at(*ImGui::GetWindowDrawList(), at, raci_colour_u32(raci_role_color(role)), letter);
        // Text drawn straight into the draw list does not move the cursor. The dummy takes up the
        // letter's space so that the role name lands beside it.
        ImGui::Dummy(ImVec2(size.x + 1, size.y));
        ImGui::SameLine(0, 4);
        ui::text(display_name(role));
        // After the last role this keeps the grey hint on the same line as the legend.
        ImGui::SameLine();
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ui::text("· klik wisselt, rechtsklik kiest");
    ImGui::PopStyleColor();
    // Closing the group turns the whole legend into one item, so the hover test below reacts to
    // every part of it.
    ImGui::EndGroup();
    if (ImGui::IsItemHovered())
        hover_text(
            "R en A worden een assignment van de actor of rol naar de activiteit, C en I een gerichte "
            "association. De letter staat als property RACI in de relatie. Een assignment zonder letter telt "
            "als R.");
}

// A name that selects its element when clicked, with the type label as hover text.
void name_link(const Element& e, ImVec2 at, ImVec2 size, bool strong, std::optional<Id>& select) {
    // The name is used in headers and rows alike, so the element's id keeps the identical "##naam"
    // buttons apart.
    push_element_id(e.id);
    ImGui::SetCursorScreenPos(at);
    if (ui::invisible_button(e.name, "##naam", size)) select = e.id;
    // IsItemHovered refers to the item submitted last, so this must stay directly behind the
    // button.
    if (ImGui::IsItemHovered()) hover_text(display_name(e.kind));
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_Text);
    const ImVec2 text_at(at.x, at.y + (size.y - ImGui::GetTextLineHeight()) / 2);
    // Cuts a name that is too long for its slot. Passing true intersects with the clip rectangle
    // already in force, so the text cannot show outside the scrolling grid either.
    dl.PushClipRect(at, ImVec2(at.x + size.x, at.y + size.y), true);
    if (strong)
        strong_text_at(dl, text_at, colour, e.name);
    else
        dl.AddText(text_at, colour, e.name.data(), e.name.data() + e.name.size());
    dl.PopClipRect();
    ImGui::PopID();
}

float name_width(const Element* e) {
    return e ? ImGui::CalcTextSize(e->name.data(), e->name.data() + e->name.size()).x : 0.f;
}

}  // namespace

void show_raci_matrix_grid(const RaciMatrixAxes& axes, const Model& model, const RaciCellIndex& cells,
                           RaciWindowRequests& out) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The gap added to every column beyond its content. The header buttons subtract it again to
    // get the width of the name itself.
    const float pad = style.CellPadding.x * 2 + style.ItemSpacing.x;
    const float line = ImGui::GetTextLineHeight();
    const float row_height = std::max(kButtonHeight, line) + style.CellPadding.y * 2;
    const float header_height = line + style.CellPadding.y * 2;

    // Only the elements that exist take a row or column.
    std::vector<const Element*> columns, rows;
    for (const Id& id : axes.columns)
        if (const Element* e = model.element(id)) columns.push_back(e);
    for (const Id& id : axes.rows)
        if (const Element* e = model.element(id)) rows.push_back(e);

    // All rows are measured, not just the visible ones, so the columns do not shift sideways while
    // scrolling.
    float names_width = kMinColumnWidth;
    for (const Element* e : rows) names_width = std::max(names_width, name_width(e));
    names_width += pad;
    // With names_width 100, pad 12 and column names 20 and 60 wide, the columns take 32 + 12 = 44
    // and 61 + 12 = 73, which gives 100, 144, 217.
    std::vector<float> lefts;  // relative to the grid's left, and the right end last
    lefts.reserve(columns.size() + 1);
    float x = names_width;
    for (const Element* e : columns) {
        lefts.push_back(x);
        x += std::max({kMinColumnWidth, kButtonWidth, name_width(e) + 1}) + pad;
    }
    lefts.push_back(x);
    const float remarks_width = ImGui::CalcTextSize("⚠ meer dan één A, geen R").x + pad;

    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 clip_min = dl.GetClipRectMin(), clip_max = dl.GetClipRectMax();
    // Finds the first column that starts right of the visible left edge; the one before it may
    // still be partly in view, hence the step back below. With lefts 100, 144, 217 and the edge at
    // 150, the search covers 100 and 144, gives 2, and drawing starts at column 1. Leaving out the
    // last entry keeps col_begin a valid column, or 0 when there are none.
    const auto first_col = static_cast<std::size_t>(
        std::upper_bound(lefts.begin(), lefts.end() - 1, clip_min.x - origin.x) - lefts.begin());
    const std::size_t col_begin = first_col > 0 ? first_col - 1 : 0;
    std::size_t col_end = col_begin;
    while (col_end < columns.size() && origin.x + lefts[col_end] <= clip_max.x) ++col_end;
    const float rows_top = origin.y + header_height;
    // Turns a screen height into a row index between 0 and the number of rows. With rows 24 high,
    // 60 below rows_top gives 2.5 and so row 2. The test on v comes before the cast because a
    // negative float cannot be converted to an unsigned index.
    auto row_index = [&](float y) {
        const float v = (y - rows_top) / row_height;
        if (!(v > 0)) return std::size_t{0};
        return std::min(rows.size(), static_cast<std::size_t>(v));
    };
    const std::size_t row_begin = row_index(clip_min.y);
    // One past the row at the bottom edge, so a row that is only partly visible is still drawn.
    const std::size_t row_end = std::min(rows.size(), row_index(clip_max.y) + 1);

    ImGui::PushID("raci-matrix");
    // The header row.
    for (std::size_t j = col_begin; j < col_end; ++j)
        name_link(*columns[j],
                  ImVec2(origin.x + lefts[j] + style.CellPadding.x, origin.y + style.CellPadding.y),
                  ImVec2(lefts[j + 1] - lefts[j] - pad + 1, line), true, out.select);

    const ImU32 stripe = ImGui::GetColorU32(ImGuiCol_TableRowBgAlt);
    const ImU32 remark_colour = IM_COL32(0xE0, 0x90, 0x00, 0xFF);
    const float full_width = lefts.back() + remarks_width;
    for (std::size_t i = row_begin; i < row_end; ++i) {
        const Element& activity = *rows[i];
        const float top = rows_top + row_height * static_cast<float>(i);
        // Uses the row's index in the whole list, not its place on screen, so the stripes move
        // along with the rows when scrolling.
        if (i % 2 == 1)
            dl.AddRectFilled(ImVec2(origin.x, top), ImVec2(origin.x + full_width, top + row_height), stripe);
        name_link(activity, ImVec2(origin.x + style.CellPadding.x, top + style.CellPadding.y),
                  ImVec2(names_width - pad, row_height - style.CellPadding.y * 2), false, out.select);
        // Together with the performer's id pushed in the inner loop this makes "##cel" and its
        // popup unique for each pair.
        push_element_id(activity.id);
        for (std::size_t j = col_begin; j < col_end; ++j) {
            const Element& performer = *columns[j];
            const RaciCell cell = cells.cell(performer.id, activity.id);
            // The button has a fixed size: centred in the height of the row, but at the left of
            // its column, under the start of the header name.
            const ImVec2 min(origin.x + lefts[j] + style.CellPadding.x,
                             top + (row_height - kButtonHeight) / 2);
            const ImVec2 max(min.x + kButtonWidth, min.y + kButtonHeight);
            push_element_id(performer.id);
            ImGui::SetCursorScreenPos(min);
            // A left click asks for the letter that follows the current one. The cell itself keeps
            // its old content for the rest of this frame.
            if (ImGui::InvisibleButton("##cel", ImVec2(kButtonWidth, kButtonHeight)))
                out.set_letter = RaciLetterChange{performer.id, activity.id, next_raci_letter(cell)};
            const bool hovered = ImGui::IsItemHovered();
            const bool held = ImGui::IsItemActive();
            if (cell.tag == RaciCell::Tag::Empty) {
                dl.AddRectFilled(min, max,
                                 ImGui::GetColorU32(held      ? ImGuiCol_ButtonActive
                                                    : hovered ? ImGuiCol_ButtonHovered
                                                              : ImGuiCol_Button),
                                 style.FrameRounding);
                const ImVec2 s = ImGui::CalcTextSize("·");
                dl.AddText(ImVec2((min.x + max.x - s.x) / 2, (min.y + max.y - s.y) / 2),
                           ImGui::GetColorU32(ImGuiCol_TextDisabled), "·");
            } else {
                paint_raci_letter(dl, min, max, cell, ImGui::GetColorU32(ImGuiCol_Text));
                if (hovered) raci_cell_tooltip(cell);
            }
            if (ImGui::BeginPopupContextItem("cel-menu")) {
                // The menu gets the same request field as the left click, so one frame reports at
                // most one letter change.
                show_raci_cell_menu(performer.id, activity.id, out.set_letter);
                ImGui::EndPopup();
            }
            ImGui::PopID();
        }
        ImGui::PopID();
        // Gets the complete column axis instead of the visible range, so a remark does not change
        // when its columns scroll out of view.
        const auto remarks = raci_row_remarks(cells, activity.id, axes.columns);
        if (!remarks.empty()) {
            const std::string text = "⚠ " + join_raci_remarks(remarks);
            dl.AddText(ImVec2(origin.x + lefts.back() + style.CellPadding.x, top + (row_height - line) / 2),
                       remark_colour, text.c_str());
        }
    }
    ImGui::PopID();
    // The names and buttons left the cursor at the last cell drawn. Going back to the origin and
    // claiming the full size makes the scroll range count the skipped rows and columns too: 100
    // rows of 24 under a header of 20 make 2420.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(full_width, header_height + row_height * static_cast<float>(rows.size())));
}

void show_raci_matrix_window(RaciWindowState& state, const RaciMatrixAxes& axes, const Model& model,
                             const RaciCellIndex& cells, RaciWindowRequests& out) {
    ui::text("Zoek activiteit:");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(160);
    ui::input_text("##zoek", &state.filter);
    ImGui::SameLine();
    // The state stores what is hidden while the checkbox shows what is visible, so the value is
    // inverted on the way in and on the way back.
    bool actors = !state.hide_actors;
    if (ui::checkbox("Actoren", &actors)) state.hide_actors = !actors;
    ImGui::SameLine();
    bool roles = !state.hide_roles;
    if (ui::checkbox("Rollen", &roles)) state.hide_roles = !roles;
    ImGui::SameLine();
    ui::checkbox("Alleen ingevulde rijen", &state.only_filled);

    show_legend();
    ImGui::Separator();

    if (!axes.rows.empty() && !axes.columns.empty()) {
        // Leaves room below the grid for the separator and the bar with the add buttons. With 400
        // available and a frame height of 20 the grid gets 400 - 64 = 336; in a very low window it
        // keeps 80.
        const float reserved = 2 * ImGui::GetFrameHeight() + 24;
        const float height = std::max(ImGui::GetContentRegionAvail().y - reserved, 80.f);
        if (ImGui::BeginChild("##raster", ImVec2(0, height), false, ImGuiWindowFlags_HorizontalScrollbar))
            show_raci_matrix_grid(axes, model, cells, out);
        // EndChild is required even when BeginChild returned false.
        ImGui::EndChild();
    } else {
        // Position 0 wraps the text at the right edge of the window.
        ImGui::PushTextWrapPos(0);
        ui::text(
            "Voeg hieronder een actor, rol of proces toe, of maak ze in een view: de matrix toont alle "
            "Business "
            "Actors en Roles en alle Processes en Functions uit de repository.");
        ImGui::PopTextWrapPos();
    }
    ImGui::Separator();

    ImGui::SetNextItemWidth(160);
    ui::input_text_with_hint("##naam", "Naam", &state.new_name);
    // Trimming serves only this test; the name stays in the state exactly as typed, and the
    // request carries just the kind.
    const bool blank = trim_white_space(state.new_name).empty();
    ImGui::BeginDisabled(blank);
    constexpr std::pair<const char*, ElementType> kAdd[] = {{"+ Actor", ElementType::BusinessActor},
                                                            {"+ Rol", ElementType::Role},
                                                            {"+ Proces", ElementType::Process}};
    for (const auto& [label, kind] : kAdd) {
        ImGui::SameLine();
        if (ui::button(label)) out.add_kind = kind;
    }
    // The export does not depend on a name, so its button comes after the disabled part.
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ui::button("Exporteer CSV…")) out.export_csv = true;
}

}  // namespace morvandel
