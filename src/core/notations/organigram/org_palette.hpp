#pragma once
// The organigram palette: its sections, the pictograms of a department or function box and of
// the line tool's small tree, and what its entries mean in ArchiMate.

#include <vector>

#include "core/canvas/palette_item.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

// "Organisatie" (department, function) and "Lijnen" (the line tool).
std::vector<PaletteSection> organigram_palette_sections();

// A box of a new department's (160 × 60) or function's (140 × 40) proportions, as large as
// fits into `r` inset by a tenth of its width, centred.
void paint_organigram_element_icon(const Painter& painter, const Rect& r, bool function);

// A parent box on top, two child boxes below, joined by a bus.
void paint_org_line_pictogram(const Painter& painter, const Rect& r, Color color);

// The "ArchiMate: …" meanings of the organigram palette's entries.
inline constexpr const char* kDepartmentMeaning = "Business Actor; composition vanuit de afdeling erboven";
inline constexpr const char* kFunctionMeaning = "Business Role; assignment vanuit de afdeling erboven";
inline constexpr const char* kOrgLineMeaning = "composition naar een afdeling, assignment naar een functie";

}  // namespace morvandel
