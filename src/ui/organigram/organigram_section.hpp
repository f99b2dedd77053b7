#pragma once
// The organigram part of an element's Eigenschappen in an organigram view: what the element is
// there, and "Valt onder", the department it hangs under.

#include "ui/panes/properties_pane.hpp"

namespace morvandel {

// Drawn for a department or function with a node in the current organigram view; nothing
// otherwise. A changed parent is applied at once and the chart arranged; a refusal goes into
// the status.
void show_organigram_section(PropertiesPaneContext& context, const Id& element);

}  // namespace morvandel
