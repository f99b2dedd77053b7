#pragma once
// BPMN shapes on ArchiMate elements: the element type, default name and size of each BPMN
// kind, the kinds a node may switch between, and placing a new shape from the palette.

#include <optional>
#include <string_view>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/canvas/placing.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

struct BpmnKindInfo {
    std::string_view section;                 // palette section title
    std::optional<ElementType> element_type;  // none: a text annotation, which is a view note
    std::string_view default_name;            // of the new element (the note's text for an annotation)
    float width = 0;
    float height = 0;
};

const BpmnKindInfo& bpmn_kind_info(BpmnKind kind);
// The kind's label ("Pool", "User task", "Exclusive gateway (XOR)", ...).
std::string_view bpmn_kind_label(BpmnKind kind);

// The palette sections in order (Deelnemers, Activiteiten, Events, Gateways, Data, Overig),
// each with its kinds.
struct BpmnPaletteSection {
    std::string_view title;
    std::vector<BpmnKind> kinds;
};
std::vector<BpmnPaletteSection> bpmn_palette_sections();

// Every kind standing on the element type, in palette order; never the annotation.
std::vector<BpmnKind> bpmn_kinds_of_element_type(ElementType type);

// The junction flag a gateway kind gives its element: true for the exclusive and inclusive
// gateways, false for the parallel one; none for other kinds.
std::optional<bool> bpmn_gateway_or_junction(BpmnKind kind);

// A new BPMN shape at `point` (view units): the element and its node (a note for an
// annotation), nested in the node under the point, selected and opened for renaming. A pool
// takes the left edge and width of the view's top-level pools and moves below them when it
// would overlap one. Messages go to the status text.
void place_bpmn_element(CanvasState& state, Model& model, Diagram& view, BpmnKind kind,
                        const std::vector<Id>& kept, Point point);

// The name of a BPMN shape and what it stands for in ArchiMate.
std::string_view bpmn_shape_name(BpmnKind kind);
std::string_view bpmn_shape_meaning(BpmnKind kind);

// The shape an element of the kind gets in a BPMN view; none when it has no BPMN form.
std::optional<NotationShape> bpmn_shape_for(ElementType kind);

}  // namespace morvandel
