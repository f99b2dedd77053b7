#pragma once
// Shared helpers of the painter tests: a recording painter over the embedded font, a small
// builder of models and views, and accessors for recorded shapes.

#include <gtest/gtest.h>

#include <optional>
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
    static const StbFontMetrics metrics;
    return metrics;
}

template <class T>
std::vector<T> shapes_of(const std::vector<PaintedShape>& shapes) {
    std::vector<T> out;
    for (const auto& s : shapes)
        if (auto* t = std::get_if<T>(&s.shape)) out.push_back(*t);
    return out;
}

template <class T>
const T& as(const PaintedShape& s) {
    const T* t = std::get_if<T>(&s.shape);
    if (!t) ADD_FAILURE() << "shape holds another kind (index " << s.shape.index() << ")";
    static const T empty{};
    return t ? *t : empty;
}

// The text of every row of every text shape, joined by '|' per shape.
inline std::vector<std::string> texts_of(const std::vector<PaintedShape>& shapes) {
    std::vector<std::string> out;
    for (const auto& t : shapes_of<TextShape>(shapes)) {
        std::string joined;
        for (std::size_t i = 0; i < t.layout.rows.size(); ++i) {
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

    Id add(ElementType kind, Rect rect, std::string name = {}, std::optional<BpmnKind> bpmn = {}) {
        Element e = Element::make(kind, std::move(name));
        const Id id = e.id;
        model.append_element(std::move(e));
        Node n;
        n.element = id;
        n.rect = rect;
        n.bpmn = bpmn;
        view.nodes.push_back(n);
        return id;
    }
    Id relate(RelationshipType kind, const Id& source, const Id& target, Routing routing = Routing::Straight,
              std::vector<Point> bendpoints = {}) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        model.append_relationship(std::move(r));
        view.connections.push_back(Connection{id, routing, std::move(bendpoints)});
        return id;
    }
};

inline Rect rect_xywh(float x, float y, float w, float h) { return Rect{{x, y}, {x + w, y + h}}; }

}  // namespace morvandel::testing
