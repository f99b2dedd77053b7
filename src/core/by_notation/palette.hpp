#pragma once
// The tools palette of each notation: its sections, what each entry selects, its label, its
// meaning in ArchiMate and its icon.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/palette_item.hpp"
#include "core/paint/painter.hpp"

namespace morvandel {

// The tool the entry selects.
CanvasTool palette_item_tool(const PaletteItem& item);
// Whether a tool may act on a view of the notation: a palette's tools act only on views of
// their own notation; selecting, panning and placing an existing element fit every view.
bool tool_fits_notation(const CanvasTool& tool, Notation notation);

std::string_view palette_item_label(const PaletteItem& item);
// What a notation entry stands for in ArchiMate, shown as "ArchiMate: {}" in its hover text;
// empty for the ArchiMate entries.
std::string_view palette_item_meaning(const PaletteItem& item);


// The ArchiMate palette's sections: the relationships, then the element kinds by layer
// (Junction is not offered).
std::vector<PaletteSection> archimate_palette_sections();
// The DMN palette's sections: the requirements, the decisions, the data and knowledge, and the
// group and annotation.
std::vector<PaletteSection> dmn_palette_sections();

// The RACI palette's sections: the activity kinds, then the performer kinds.
std::vector<PaletteSection> raci_palette_sections();

// The BPMN palette's sections: the flows, then the shapes by section.
std::vector<PaletteSection> bpmn_palette_item_sections();

// The ERD palette's sections: the relations, then the database and the table.
std::vector<PaletteSection> erd_palette_sections();


// The icon of the entry inside `r`.
void paint_palette_icon(const PaletteItem& item, const Painter& painter, const Rect& r, Color foreground,
                        Color background);

}  // namespace morvandel
