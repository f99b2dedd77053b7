#pragma once
// Which connection of a view lies under a point.

#include <optional>
#include <span>

#include "core/model/diagram.hpp"
#include "core/model/geometry.hpp"
#include "core/model/id.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The relationship of the connection whose route passes strictly nearer than `tolerance`
// (view units) to `point`. Connections are tried from the last to the first, so the one
// drawn on top wins even when another lies nearer. Connections of relationships that nest a
// node of the view are not drawn and are never hit.
std::optional<Id> connection_at_point(const Model& model, const Diagram& view, Point point, float tolerance);

// The distance from `p` to the nearest segment of `route`; infinity for fewer than two
// points.
float distance_to_route(std::span<const Point> route, Point p);

}  // namespace morvandel
