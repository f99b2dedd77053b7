#pragma once
// The BPMN section of the element properties: the node's BPMN shape among the shapes of the
// same element type, what it means in ArchiMate, and the application, service and product
// the element is linked to.

#include "core/model/id.hpp"
#include "ui/panes/properties_pane.hpp"

namespace morvandel {

// Drawn only when the element has a node with a BPMN shape in the current view and that view
// is a BPMN view.
void show_bpmn_section(PropertiesPaneContext& context, const Id& element);

}  // namespace morvandel
