/*
 * Finds the connection under a point by routing each one in turn and measuring the point's
 * distance to the resulting polyline, going from the last connection to the first so the first hit
 * is the answer.
 */
#include "core/paint/hit_test.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/paint/id_lookup.hpp"
#include "core/paint/point_math.hpp"
#include "core/paint/routing.hpp"

namespace morvandel {

float distance_to_route(std::span<const Point> route, Point p) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < route.size(); ++i) {
        const Point a = route[i];
        const Point d = pm::sub(route[i + 1], a);
        const float len2 = pm::dot(d, d);
        // When both ends coincide `len2` is 0; `t` then stays 0 and the distance is taken to the
        // start, with no division by zero.
        const float t = len2 > 0 ? std::clamp(pm::dot(pm::sub(p, a), d) / len2, 0.f, 1.f) : 0.f;
        best = std::min(best, pm::length(pm::sub(p, pm::add(a, pm::mul(d, t)))));
    }
    return best;
}

std::optional<Id> connection_at_point(const Model& model, const Diagram& view, Point point, float tolerance) {
    std::vector<Id> nesting;
    for (const Node& node : view.nodes)
        if (node.nesting) nesting.push_back(*node.nesting);
    const FlatIdSet nested(nesting);

    const ViewRouter router(model, view);
    RelationshipType kind;
    std::vector<Point> route;
    for (auto it = view.connections.rbegin(); it != view.connections.rend(); ++it) {
        // Tested before routing, so a connection that cannot be hit costs no route.
        if (nested.contains(it->relationship)) continue;
        if (!router.route(*it, kind, route)) continue;
        if (distance_to_route(route, point) < tolerance) return it->relationship;
    }
    return std::nullopt;
}

}  // namespace morvandel
