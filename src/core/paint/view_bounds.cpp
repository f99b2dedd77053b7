/*
 * Grows one box over the rectangles of a view's nodes, references and notes and over the points of
 * its routed connections, then returns it if it has both width and height. Everything stays in
 * view coordinates, and connections go through the same ViewRouter class the painter uses.
 */
#include "core/paint/view_bounds.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "core/paint/routing.hpp"

namespace morvandel {

namespace {

// A box whose minima and maxima pass over coordinates that are not numbers.
struct Box {
    // Starts inside out so that the first number taken sets both ends: taking 5 gives fmin(inf, 5)
    // = 5 and fmax(-inf, 5) = 5.
    float min_x = std::numeric_limits<float>::infinity();
    float min_y = std::numeric_limits<float>::infinity();
    float max_x = -std::numeric_limits<float>::infinity();
    float max_y = -std::numeric_limits<float>::infinity();

    void take_x(float x) {
        min_x = std::fmin(min_x, x);
        max_x = std::fmax(max_x, x);
    }
    void take_y(float y) {
        min_y = std::fmin(min_y, y);
        max_y = std::fmax(max_y, y);
    }
    void take(Point p) {
        take_x(p.x);
        take_y(p.y);
    }
    void take(const Rect& r) {
        take(r.min);
        take(r.max);
    }
};

}  // namespace

std::optional<Rect> view_content_bounds(const Model& model, const Diagram& view) {
    Box box;
    for (const Node& node : view.nodes) {
        box.take(node.rect);
        if (node.bpmn) {
            // Room for the labels under events, gateways and data items.
            box.take(Rect{{node.rect.min.x - 40, node.rect.min.y + 20},
                          {node.rect.max.x + 40, node.rect.max.y + 20}});
        }
    }
    for (const ViewRef& ref : view.view_refs) box.take(ref.rect);
    for (const Note& note : view.notes) box.take(note.rect);

    const ViewRouter router(model, view);
    RelationshipType kind;
    std::vector<Point> route;
    for (const Connection& conn : view.connections) {
        if (!router.route(conn, kind, route)) continue;
        for (Point p : route) box.take(p);
    }
    // If nothing was taken, the maxima are still minus infinity, so the strict comparisons turn
    // down an empty view too.
    if (box.max_x > box.min_x && box.max_y > box.min_y)
        return Rect{{box.min_x, box.min_y}, {box.max_x, box.max_y}};
    return std::nullopt;
}

}  // namespace morvandel
