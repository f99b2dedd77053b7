#pragma once
// Connecting two nodes: the relationship made at once with a chosen kind, the chooser of the
// kinds the table allows, and the colour the drag's line shows on the way.

#include <optional>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/paint/color.hpp"

namespace morvandel {

// Adds the relationship from source to target and shows it with the default routing, then
// selects it; a refusal goes into the status.
void connect_nodes(CanvasState& state, Model& model, Diagram& view, RelationshipType kind, const Id& source,
                   const Id& target);

// Opens the chooser of the kinds the table allows from source to target (the pointer in
// screen points, (0, 0) when unknown); none allowed: a message instead.
void open_relationship_chooser(CanvasState& state, const Model& model, const Id& source, const Id& target,
                               std::optional<Point> pointer);

// Whether the connect tool accepts the pair of kinds, for the drag's line.
bool connect_preview_allowed(const CanvasTool& tool, ElementType source, ElementType target);

// The drag line's colour: grey without a node under the pointer, green or red by the tool's rule.
Color connect_preview_color(const CanvasTool& tool, const Model& model, const Diagram& view, const Id& source,
                            std::optional<Point> pointer);

}  // namespace morvandel
