#pragma once
// The DMN section of the element properties: the node's DMN shape, the ArchiMate type the shape
// stands on, and the button that opens the element's decision table.

#include "core/model/id.hpp"
#include "ui/panes/properties_pane.hpp"

namespace morvandel {

// Drawn only when the current view is a DMN view and the element's node there has a DMN shape.
// A type change goes through the model's rules; its refusal stands in the status text.
void show_dmn_section(PropertiesPaneContext& context, PropertiesPaneRequests& requests, const Id& element);

}  // namespace morvandel
