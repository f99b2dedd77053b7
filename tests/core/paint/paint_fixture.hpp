/*
 * Turns short test code into a model with a matching view, and recorded drawing back into values
 * that can be compared. A test fills a Scene with nodes first, then relates them by the ids it got
 * back, and paints or queries the result. Recorded shapes are read either typed, to check single
 * fields, or as text, to compare whole recordings. The golden test digests that text, so a change
 * to its format changes the digests even when the drawing stays the same.
 */
#pragma once
// Shared helpers of the painter tests: a recording painter over the embedded font, a small
// builder of models and views, and accessors for recorded shapes.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/paint/recording_painter.hpp"
#include "core/paint/stb_font_metrics.hpp"

namespace morvandel::testing {

// Metrics every test in a program shares: reading the font once is enough.
inline const StbFontMetrics& test_metrics() {
    // Built on the first call; an inline function has one such static for the whole program, so
    // the reference stays valid until exit.
    static const StbFontMetrics metrics;
    return metrics;
}

// Copies the shapes of one kind in recorded order. Their clip rectangles are dropped, so a test of
// clipping must read the PaintedShape itself.
template <class T>
std::vector<T> shapes_of(const std::vector<PaintedShape>& shapes) {
    std::vector<T> out;
    for (const auto& s : shapes)
        if (auto* t = std::get_if<T>(&s.shape)) out.push_back(*t);
    return out;
}

// A wrong kind fails the test without stopping it, and the caller goes on with a default T.
// Otherwise the reference points into the given shape and must not outlive it.
template <class T>
const T& as(const PaintedShape& s) {
    const T* t = std::get_if<T>(&s.shape);
    if (!t) ADD_FAILURE() << "shape holds another kind (index " << s.shape.index() << ")";
    // Static because a reference to it is returned; T must be default constructible.
    static const T empty{};
    return t ? *t : empty;
}

// The text of every row of every text shape, joined by '|' per shape.
inline std::vector<std::string> texts_of(const std::vector<PaintedShape>& shapes) {
    std::vector<std::string> out;
    for (const auto& t : shapes_of<TextShape>(shapes)) {
        std::string joined;
        for (std::size_t i = 0; i < t.layout.rows.size(); ++i) {
            // The separator goes before every row but the first, so a layout without rows gives an
            // empty string and still takes its place in the result.
            if (i) joined += '|';
            joined += t.layout.row_text(t.layout.rows[i]);
        }
        out.push_back(joined);
    }
    return out;
}

// A model and one view, built up by the tests.
struct Scene {
    Model model;
    Diagram view = Diagram::make("Testview");

    // Appends the element to the model and a node with the same id to the view. The node gets no
    // parent here; a test that nests sets parent and nesting on view.nodes afterwards.
    Id add(ElementType kind, Rect rect, std::string name = {}, std::optional<BpmnKind> bpmn = {}) {
        Element e = Element::make(kind, std::move(name));
        // Copied out before the element is moved into the model.
        const Id id = e.id;
        model.append_element(std::move(e));
        Node n;
        n.element = id;
        n.rect = rect;
        n.bpmn = bpmn;
        view.nodes.push_back(n);
        return id;
    }
    // The two ends are stored in the relationship only; the view's connection refers to it by id
    // and adds routing and bendpoints.
    Id relate(RelationshipType kind, const Id& source, const Id& target, Routing routing = Routing::Straight,
              std::vector<Point> bendpoints = {}) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        model.append_relationship(std::move(r));
        view.connections.push_back(Connection{id, routing, std::move(bendpoints)});
        return id;
    }
};

// Rect holds two corners, so rect_xywh(300, 0, 100, 50) spans (300, 0) to (400, 50).
inline Rect rect_xywh(float x, float y, float w, float h) { return Rect{{x, y}, {x + w, y + h}}; }

// Floats with nine significant digits: enough to tell every float apart.
inline std::string num(float v) {
    char buf[32];
    // For example, 0.1f prints as 0.100000001, which sets it apart from its neighbouring floats.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}
inline std::string pt(Point p) { return num(p.x) + "," + num(p.y); }
inline std::string rc(const Rect& r) { return pt(r.min) + ".." + pt(r.max); }
inline std::string col(Color c) {
    char buf[16];
    // Alpha is printed even when opaque: blue at alpha 128 gives #0000ff80.
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}
// The colour's # separates the two parts, as in 1#000000ff.
inline std::string st(const Stroke& s) { return num(s.width) + col(s.color); }

// Every recorded shape as a line of text, every number exact: two recordings are alike when
// their texts are.
inline std::string dump_shapes(const std::vector<PaintedShape>& shapes) {
    std::ostringstream out;
    for (const PaintedShape& ps : shapes) {
        // The clip leads each line, so two recordings that differ only in clipping still differ as
        // text.
        out << "[" << rc(ps.clip) << "] ";
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                // T has reference and const stripped, or no comparison would match. A new shape
                // kind needs its own branch: without one it reaches the final else, which compiles
                // only for a type with the members of a text shape.
                if constexpr (std::is_same_v<T, RectShape>) {
                    // Radii run clockwise from the top left. The placement is printed as its enum
                    // number, so reordering the enumerators changes the text.
                    out << "rect " << rc(s.rect) << " r" << int(s.radii.top_left) << "/" << int(s.radii.top_right)
                        << "/" << int(s.radii.bottom_right) << "/" << int(s.radii.bottom_left) << " "
                        << col(s.fill) << " " << st(s.stroke) << " p" << int(s.placement);
                } else if constexpr (std::is_same_v<T, CircleShape>) {
                    out << "circle " << pt(s.center) << " " << num(s.radius) << " " << col(s.fill) << " "
                        << st(s.stroke);
                } else if constexpr (std::is_same_v<T, EllipseShape>) {
                    out << "ellipse " << pt(s.center) << " " << pt(s.radius) << " " << col(s.fill) << " "
                        << st(s.stroke);
                } else if constexpr (std::is_same_v<T, LineSegmentShape>) {
                    out << "segment " << pt(s.a) << " " << pt(s.b) << " " << st(s.stroke);
                } else if constexpr (std::is_same_v<T, PathShape>) {
                    out << "path" << (s.closed ? " closed " : " ") << col(s.fill) << " " << st(s.stroke);
                    for (Point p : s.points) out << " " << pt(p);
                } else if constexpr (std::is_same_v<T, QuadraticBezierShape>) {
                    out << "quad" << (s.closed ? " closed " : " ") << col(s.fill) << " " << st(s.stroke);
                    for (Point p : s.points) out << " " << pt(p);
                } else if constexpr (std::is_same_v<T, DashedPathShape>) {
                    out << "dashed " << num(s.dash) << "/" << num(s.gap) << " " << st(s.stroke);
                    // A zero phase prints nothing, so text appears here only for a pattern that
                    // starts partway.
                    if (s.phase != 0) out << " phase " << num(s.phase);
                    for (Point p : s.points) out << " " << pt(p);
                } else if constexpr (std::is_same_v<T, CubicBezierShape>) {
                    out << "cubic" << (s.closed ? " closed " : " ") << col(s.fill) << " " << st(s.stroke);
                    for (Point p : s.points) out << " " << pt(p);
                } else {
                    out << "text " << pt(s.anchor) << " " << num(s.angle) << " " << col(s.color) << " size "
                        << num(s.layout.font_size) << " box " << pt(s.layout.size);
                    for (const TextRow& row : s.layout.rows) {
                        out << " {" << pt(row.pos) << " w" << num(row.width) << " '" << s.layout.row_text(row)
                            << "'";
                        // Position and advance of each glyph are written, so a shift inside a row
                        // shows even if its width and text are unchanged.
                        for (const LaidOutGlyph& g : s.layout.row_glyphs(row))
                            out << " " << num(g.x) << "/" << num(g.advance);
                        out << "}";
                    }
                }
            },
            ps.shape);
        // The golden test counts these newlines as its number of shapes, so a shape must not print
        // one of its own.
        out << "\n";
    }
    return out.str();
}


}  // namespace morvandel::testing
