#pragma once
// The Relaties pane: the relationships of the selected element in both directions, one row
// per relationship, each with its line pictogram, the other element's pictogram and the text
// "{kind} naar|van {name}". A click on a row asks for that relationship's selection.

#include <optional>
#include <string>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/model.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// One row of the pane, built every frame and dropped after it.
struct RelationRow {
    bool outgoing = false;  // the selected element is the relationship's source
    RelationshipType kind;
    ElementType other_kind{};  // of the element at the other end
    Id relationship;
    std::string other_name;
    friend bool operator==(const RelationRow&, const RelationRow&) = default;
};

// The rows of `element` in the model's relationship order; a relationship whose other end is
// not in the model gets none, one from the element to itself gives one outgoing row.
std::vector<RelationRow> relation_rows(const Model& model, const Id& element);

// "Serving naar Portaal", "Access van Klantdossier": the kind's name only, then the direction
// word, then the other element's name.
std::string relation_row_text(const RelationRow& row);

// Draws the pane for the canvas selection; the relationship whose row was clicked, if any.
std::optional<Id> show_relations_pane(const Model& model, const CanvasState& canvas,
                                      const CanvasFonts& fonts);

}  // namespace morvandel
