#pragma once
// Connection routing: the points of a drawn line, computed from the two node rectangles,
// the connection's routing and its bendpoints. Coordinates are view coordinates.

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/geometry.hpp"
#include "core/model/model.hpp"
#include "core/model/types.hpp"
#include "core/paint/id_lookup.hpp"

namespace morvandel {

// The segment between the centres of `a` and `b`, cut at each rectangle's border.
std::array<Point, 2> straight_route(const Rect& a, const Rect& b);

// The route by routing kind: at least two points, first at the source.
std::vector<Point> route_connection(Routing routing, std::span<const Point> bendpoints, const Rect& source,
                                    const Rect& target);
// The same into `out` (cleared first), for callers that reuse one buffer.
void route_connection(Routing routing, std::span<const Point> bendpoints, const Rect& source,
                      const Rect& target, std::vector<Point>& out);

struct ConnectionRoute {
    RelationshipType kind;
    std::vector<Point> points;
};

// The route of the relationship's connection in the view, with the relationship's kind; none
// when the relationship, its connection or the node of either end is missing. In an
// organigram view, department lines get tree-shaped routes.
std::optional<ConnectionRoute> connection_route_in_view(const Model& model, const Diagram& view,
                                                        const Id& relationship);
// The same into `out`; false (and `out` unspecified) when there is no route.
bool connection_route_in_view(const Model& model, const Diagram& view, const Id& relationship,
                              RelationshipType& kind, std::vector<Point>& out);

// Routes many connections of one view, indexing its nodes once: what the view painter, the
// view bounds and the hit test use. Gives the same routes as `connection_route_in_view`.
class ViewRouter {
public:
    ViewRouter(const Model& model, const Diagram& view);

    // The route of one of the view's connections; false when its relationship or the node of
    // either end is missing. `relationship`, when given, receives the relationship.
    bool route(const Connection& connection, RelationshipType& kind, std::vector<Point>& out,
               const Relationship** relationship = nullptr) const;
    // The same for a connection whose relationship the caller looked up already.
    bool route(const Connection& connection, const Relationship& relationship, RelationshipType& kind,
               std::vector<Point>& out) const;
    // The view's node of an element, or null.
    const Node* node(const Id& element) const;

private:
    const Model& model_;
    const Diagram& view_;
    FlatIdMap nodes_;
};

}  // namespace morvandel
