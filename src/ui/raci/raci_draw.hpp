#pragma once
// Drawing pieces the two RACI editors share: the letter of a cell on its colour, the cell's
// context menu, and emphasised text.

#include <optional>
#include <string_view>

#include <imgui.h>

#include "core/notations/raci/raci_matrix.hpp"

namespace morvandel {

// The cell's letter in white on a rounded fill of the letter's colour inside `r` (an implicit
// R slanted); nothing for an empty cell.
void paint_raci_letter(ImDrawList& list, ImVec2 min, ImVec2 max, const RaciCell& cell, ImU32 text_colour);
// The hover text of a filled cell: the letter's English word, or the note on an implicit R.
void raci_cell_tooltip(const RaciCell& cell);
// "R – Responsible" … "I – Informed", a separator and "Leegmaken"; a choice sets `change`.
void show_raci_cell_menu(const Id& performer, const Id& activity, std::optional<RaciLetterChange>& change);
// Text drawn twice one unit apart: the toolkit's font has no bold face.
void strong_text_at(ImDrawList& list, ImVec2 at, ImU32 colour, std::string_view text);
ImU32 raci_colour_u32(Color c);

}  // namespace morvandel
