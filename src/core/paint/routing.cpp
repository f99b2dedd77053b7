/*
 * Turns two node rectangles and a routing choice into the list of points to draw, source end
 * first. The general routes are straight, right-angled or led through bendpoints; organigram
 * department lines get their own tree shape instead. Two ways lead to the same route_found step: a
 * single lookup through the model and view, and ViewRouter, which indexes the view's nodes up
 * front for repeated use. Most routines fill a caller's vector, so one buffer can serve many
 * connections.
 */
#include "core/paint/routing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/model/org_lines.hpp"

namespace morvandel {

namespace {

// How far along d (0..1) the ray from the centre of a rectangle with these half sizes
// leaves it; 1 when it does not leave it before d's end.
float exit_factor(float half_w, float half_h, Point d) {
    // An axis on which `d` does not move can never be the one crossed first, so it counts as
    // infinity and drops out of the minimum. For half sizes 50 and 20 and `d` = (100, 10), tx is
    // 0.5 and ty is 2, so the ray leaves through the side at (50, 5). A zero `d` gives 1, which
    // leaves the point at the centre.
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float tx = d.x == 0 ? inf : half_w / std::fabs(d.x);
    const float ty = d.y == 0 ? inf : half_h / std::fabs(d.y);
    return std::min({tx, ty, 1.f});
}

// When `towards` lies inside the rectangle the factor is 1 and the result is `towards` itself, not
// a point on the border.
Point cut_towards(const Rect& r, Point towards) {
    const Point c = r.center();
    const Point d{towards.x - c.x, towards.y - c.y};
    const float t = exit_factor(r.width() * 0.5f, r.height() * 0.5f, d);
    return {c.x + t * d.x, c.y + t * d.y};
}

void orthogonal_route(const Rect& a, const Rect& b, std::vector<Point>& out) {
    // Rectangles that overlap or merely touch get the straight route. Past this test they are
    // apart on at least one axis, which the branches below rely on.
    if (a.min.x <= b.max.x && a.max.y >= b.min.y && a.max.x >= b.min.x && a.min.y <= b.max.y) {
        const auto s = straight_route(a, b);
        out.assign(s.begin(), s.end());
        return;
    }
    // The width of the x range both rectangles share, negative when there is none. From 10 on, one
    // vertical line down the middle of that range is enough: spans 0..100 and 60..200 share 40 and
    // give x = 80. A narrower overlap falls through to the later cases.
    const float ox = std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x);
    if (ox >= 10) {
        const float x = (std::max(a.min.x, b.min.x) + std::min(a.max.x, b.max.x)) * 0.5f;
        if (a.max.y <= b.min.y)
            out = {{x, a.max.y}, {x, b.min.y}};
        else
            out = {{x, a.min.y}, {x, b.max.y}};
        return;
    }
    // The same test for a single horizontal line through a shared y range.
    const float oy = std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y);
    if (oy >= 10) {
        const float y = (std::max(a.min.y, b.min.y) + std::min(a.max.y, b.max.y)) * 0.5f;
        if (a.max.x <= b.min.x)
            out = {{a.max.x, y}, {b.min.x, y}};
        else
            out = {{a.min.x, y}, {b.max.x, y}};
        return;
    }
    // The free gap on each axis, negative where the ranges overlap. At least one is positive here,
    // so the larger one is real empty space, and the middle leg of the three-part route goes
    // through its centre. With x ranges 0..100 and 160..260 and a y gap of 20, gx is 60 and the
    // vertical leg runs at x = 130.
    const float gx = std::max(b.min.x - a.max.x, a.min.x - b.max.x);
    const float gy = std::max(b.min.y - a.max.y, a.min.y - b.max.y);
    const Point ca = a.center();
    const Point cb = b.center();
    if (gx >= gy) {
        const bool rightwards = ca.x < cb.x;
        const float x1 = rightwards ? a.max.x : a.min.x;
        const float x2 = rightwards ? b.min.x : b.max.x;
        const float xm = (x1 + x2) * 0.5f;
        out = {{x1, ca.y}, {xm, ca.y}, {xm, cb.y}, {x2, cb.y}};
    } else {
        const bool downwards = ca.y < cb.y;
        const float y1 = downwards ? a.max.y : a.min.y;
        const float y2 = downwards ? b.min.y : b.max.y;
        const float ym = (y1 + y2) * 0.5f;
        out = {{ca.x, y1}, {ca.x, ym}, {cb.x, ym}, {cb.x, y2}};
    }
}

// A department line of an organigram view: from the parent S down to the child T.
void department_route(const Rect& s, const Rect& t, bool child_is_role, std::vector<Point>& out) {
    const float px = s.center().x;
    // A role is entered from the left: down from the middle of the parent's bottom edge, then
    // across at the role's mid height.
    if (child_is_role) {
        const float ty = t.center().y;
        out = {{px, s.max.y}, {px, ty}, {t.min.x, ty}};
    } else if (t.min.y > s.max.y) {
        // The horizontal leg runs 25 above the child, or halfway when the gap is under 50. With
        // the parent's bottom at 100, a child top at 200 gives 175 and one at 140 gives 120. In
        // the first case the height depends only on the child's top, so children in one row share
        // the leg.
        const float bus = std::min(t.min.y, std::max(t.min.y - 25.f, (s.max.y + t.min.y) * 0.5f));
        const float tx = t.center().x;
        out = {{px, s.max.y}, {px, bus}, {tx, bus}, {tx, t.min.y}};
    } else {
        // A child that does not start below its parent gets a plain line between the centres, not
        // cut at the borders.
        out = {s.center(), t.center()};
    }
}

}  // namespace

std::array<Point, 2> straight_route(const Rect& a, const Rect& b) {
    const Point ca = a.center();
    const Point cb = b.center();
    const Point d{cb.x - ca.x, cb.y - ca.y};
    // One vector serves both ends: a rectangle is symmetric about its centre, so the ray leaves
    // `b` backwards at the same factor. For two boxes 100 wide with centres 200 apart both factors
    // are 0.25, and the line runs from 50 to 150.
    const float ta = exit_factor(a.width() * 0.5f, a.height() * 0.5f, d);
    const float tb = exit_factor(b.width() * 0.5f, b.height() * 0.5f, d);
    return {Point{ca.x + ta * d.x, ca.y + ta * d.y}, Point{cb.x - tb * d.x, cb.y - tb * d.y}};
}

void route_connection(Routing routing, std::span<const Point> bendpoints, const Rect& source,
                      const Rect& target, std::vector<Point>& out) {
    // Clearing comes first, so `bendpoints` must not be a view into `out`.
    out.clear();
    if (routing == Routing::Orthogonal) {
        orthogonal_route(source, target, out);
        return;
    }
    // Bendpoints count only for manual routing. They are kept unchanged, and each end is cut
    // towards its nearest one; a manual connection without any is drawn straight.
    if (routing == Routing::Manual && !bendpoints.empty()) {
        out.reserve(bendpoints.size() + 2);
        out.push_back(cut_towards(source, bendpoints.front()));
        out.insert(out.end(), bendpoints.begin(), bendpoints.end());
        out.push_back(cut_towards(target, bendpoints.back()));
        return;
    }
    const auto s = straight_route(source, target);
    out.assign(s.begin(), s.end());
}

std::vector<Point> route_connection(Routing routing, std::span<const Point> bendpoints, const Rect& source,
                                    const Rect& target) {
    std::vector<Point> out;
    route_connection(routing, bendpoints, source, target, out);
    return out;
}

namespace {

// The route of a connection whose relationship and end nodes were found.
void route_found(const Model& model, const Diagram& view, const Relationship& rel, const Connection& conn,
                 const Node& source, const Node& target, std::vector<Point>& out) {
    // Department lines ignore the connection's own routing and bendpoints.
    if (view.notation == Notation::Organigram && is_org_line(model, rel)) {
        const bool to_role = model.element(rel.target)->kind == ElementType::Role;
        out.clear();
        department_route(source.rect, target.rect, to_role, out);
        return;
    }
    route_connection(conn.routing, conn.bendpoints, source.rect, target.rect, out);
}

}  // namespace

bool connection_route_in_view(const Model& model, const Diagram& view, const Id& relationship,
                              RelationshipType& kind, std::vector<Point>& out) {
    const Relationship* rel = model.relationship(relationship);
    if (!rel) return false;
    const Connection* conn = view.connection(relationship);
    if (!conn) return false;
    const Node* source = view.node(rel->source);
    const Node* target = view.node(rel->target);
    if (!source || !target) return false;
    // `kind` and `out` are written only once all four lookups have succeeded.
    kind = rel->kind;
    route_found(model, view, *rel, *conn, *source, *target, out);
    return true;
}

// The index stores positions in `view.nodes`, and model and view are held by reference. Both must
// outlive the router, and the node list must not be changed while it is in use.
ViewRouter::ViewRouter(const Model& model, const Diagram& view)
    : model_(model), view_(view), nodes_(view.nodes.size()) {
    for (std::size_t i = 0; i < view.nodes.size(); ++i)
        nodes_.insert(view.nodes[i].element, static_cast<std::uint32_t>(i));
}

const Node* ViewRouter::node(const Id& element) const {
    const std::uint32_t i = nodes_.find(element);
    return i == FlatIdMap::kMissing ? nullptr : &view_.nodes[i];
}

bool ViewRouter::route(const Connection& connection, RelationshipType& kind, std::vector<Point>& out,
                       const Relationship** relationship) const {
    const Relationship* rel = model_.relationship(connection.relationship);
    // Handed over before the end nodes are looked up, so a caller can receive the relationship
    // even though the result is false.
    if (relationship) *relationship = rel;
    return rel && route(connection, *rel, kind, out);
}

bool ViewRouter::route(const Connection& connection, const Relationship& rel, RelationshipType& kind,
                       std::vector<Point>& out) const {
    const Node* source = node(rel.source);
    const Node* target = node(rel.target);
    if (!source || !target) return false;
    kind = rel.kind;
    route_found(model_, view_, rel, connection, *source, *target, out);
    return true;
}

std::optional<ConnectionRoute> connection_route_in_view(const Model& model, const Diagram& view,
                                                        const Id& relationship) {
    ConnectionRoute route;
    if (!connection_route_in_view(model, view, relationship, route.kind, route.points)) return std::nullopt;
    return route;
}

}  // namespace morvandel
