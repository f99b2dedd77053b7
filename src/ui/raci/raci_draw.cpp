/*
 * Paints RACI cells into an ImGui draw list and offers their tooltip and menu, telling an implicit
 * R from a set letter by the cell's tag; the menu only reports the wanted change through the
 * caller's optional.
 */
#include "ui/raci/raci_draw.hpp"

#include <string>

#include "ui/widgets.hpp"

namespace morvandel {

ImU32 raci_colour_u32(Color c) { return IM_COL32(c.r, c.g, c.b, c.a); }

void strong_text_at(ImDrawList& list, ImVec2 at, ImU32 colour, std::string_view text) {
    list.AddText(at, colour, text.data(), text.data() + text.size());
    list.AddText(ImVec2(at.x + 1, at.y), colour, text.data(), text.data() + text.size());
}

void paint_raci_letter(ImDrawList& list, ImVec2 min, ImVec2 max, const RaciCell& cell, ImU32 text_colour) {
    const auto shown = cell.shown();
    if (!shown) return;
    list.AddRectFilled(min, max, raci_colour_u32(raci_role_color(*shown)), 3);
    const std::string_view letter = raci_letter_text(*shown);
    const ImVec2 size = ImGui::CalcTextSize(letter.data(), letter.data() + letter.size());
    const ImVec2 at((min.x + max.x - size.x) / 2, (min.y + max.y - size.y) / 2);
    // Taken after the fill and before the text, so that only the letter's vertices, in both
    // copies, are slanted below.
    const int first = list.VtxBuffer.Size;
    strong_text_at(list, at, text_colour, letter);
    if (cell.tag != RaciCell::Tag::ImplicitResponsible) return;
    // Slanted as italics: the glyphs' vertices lean right above the text's middle.
    const float middle = at.y + size.y / 2;
    // A vertex 5 above the middle moves 1 to the right, one 5 below it moves 1 to the left.
    for (int i = first; i < list.VtxBuffer.Size; ++i)
        list.VtxBuffer[i].pos.x += (middle - list.VtxBuffer[i].pos.y) * 0.2f;
}

void raci_cell_tooltip(const RaciCell& cell) {
    // Returning before BeginTooltip keeps an empty cell from opening an empty tooltip.
    if (cell.tag == RaciCell::Tag::Empty) return;
    ImGui::BeginTooltip();
    if (cell.tag == RaciCell::Tag::ImplicitResponsible)
        ui::text("Assignment zonder RACI-letter: telt als R");
    else
        ui::text(display_name(cell.role));
    ImGui::EndTooltip();
}

void show_raci_cell_menu(const Id& performer, const Id& activity, std::optional<RaciLetterChange>& change) {
    // Matched to the roles by position, so order and count have to follow all_values<RaciRole>().
    static constexpr const char* kLabels[] = {"R – Responsible", "A – Accountable", "C – Consulted",
                                              "I – Informed"};
    const auto roles = all_values<RaciRole>();
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (ui::selectable(kLabels[i], false)) change = RaciLetterChange{performer, activity, roles[i]};
    ImGui::Separator();
    if (ui::selectable("Leegmaken", false)) change = RaciLetterChange{performer, activity, std::nullopt};
}

}  // namespace morvandel
