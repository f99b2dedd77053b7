#pragma once
// Lines in a BPMN view are ArchiMate relationships: a sequence flow is a Triggering, a message
// flow a Flow, an association an Association and a data association an Access from the active
// end to the data. Drawing a flow that exists already reuses its relationship.

#include <optional>

#include "core/model/diagram.hpp"
#include "core/model/line_kinds.hpp"
#include "core/model/model.hpp"
#include "core/result.hpp"

namespace morvandel {

// The data side of a data association: Business Object, Data Object, Artifact, Material and
// Deliverable. Every other element type is active.
bool is_passive_element_type(ElementType type);

// The relationship for a flow drawn from `source` to `target`, made or reused; or the message
// why none may be drawn. A failure changes nothing.
Result<Id> add_bpmn_flow(Model& model, BpmnFlowKind kind, const Id& source, const Id& target);

// Whether the drag's line of a flow tool shows the pair as allowed (a prediction only).
bool bpmn_flow_preview_allowed(BpmnFlowKind kind, ElementType source, ElementType target);

// Adds, with `routing` and no bendpoints, the missing connections of the element's Access,
// Triggering, Flow and Association relationships whose other end has a node in the view, in
// model order.
void add_flow_connections(const Model& model, Diagram& view, const Id& element, Routing routing);

}  // namespace morvandel
