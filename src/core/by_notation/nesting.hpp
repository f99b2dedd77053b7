#pragma once
// Nesting by the rule of the view's notation: a node placed or dropped in another, and the
// end of a node drag.

#include <optional>
#include <string>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// Nests `child` in `parent` (none: takes it out of its parent) by the rule of the view's
// notation; `kept` lists the relationships other views show or nest by, which a rule that
// undoes a nesting leaves in the repository. Answers the refusal message, if any. The parent must be
// neither the child nor nested in it; the caller widens the enclosing nodes afterwards.
std::optional<std::string> nest_node(Routing default_routing, Model& model, Diagram& view, const Id& child,
                                     const std::optional<Id>& parent, const std::vector<Id>& kept);

// The end of a node drag: nests each moved node in the topmost other node under its centre
// (`pointer`, view units, stands in for a node that vanished) and widens the enclosing nodes;
// `status` takes the first refusal, or none.
void drop_nodes(CanvasState& state, Model& model, Diagram& view, const Id& dropped, Point pointer,
                const std::vector<Id>& kept);

}  // namespace morvandel
