#pragma once
// Nesting in a BPMN view: pools stand alone, lanes go into pools, activities into pools, lanes
// and sub-processes, and anything but an annotation into a group; each nesting is expressed
// by the relationship its pair calls for.

#include <optional>
#include <string>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// Nests `child` in `parent` (none: takes it out) by the BPMN rule: a lane dropped on a lane
// joins that lane's pool, and the first lane of a pool takes the pool's height. The
// relationship of the former nesting goes unless `kept` lists it or the user has made it their
// own. Answers the refusal message, if any.
std::optional<std::string> nest_bpmn_node(Model& model, Diagram& view, const Id& child,
                                          const std::optional<Id>& parent, const std::vector<Id>& kept);

}  // namespace morvandel
