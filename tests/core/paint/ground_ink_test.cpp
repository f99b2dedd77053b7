#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/by_notation/view_painter.hpp"
#include "core/notations/bpmn/bpmn_lines.hpp"
#include "core/paint/ground_ink.hpp"
#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::Scene;
using testing::test_metrics;

// Contrast as the accessibility guidelines define it, computed here on its own.
float relative_luminance(Color c) {
    auto lin = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return static_cast<float>(0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b));
}
float contrast(Color a, Color b) {
    const float x = relative_luminance(a), y = relative_luminance(b);
    return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// The canvas draws light lines over its dark background.
constexpr Color kCanvasLine = Color::rgb(0xffffff);
constexpr Color kCanvasBackground = Color::rgb(0x242424);

struct Fill {
    Rect box;
    bool round;
    Color color;
};

// What lies under a point: the topmost opaque fill among the node shapes, else the canvas.
Color ground_under(const std::vector<Fill>& fills, Point p) {
    for (auto it = fills.rbegin(); it != fills.rend(); ++it) {
        if (!it->box.contains(p)) continue;
        if (it->round) {
            const Point c = it->box.center();
            const float dx = (p.x - c.x) / (it->box.width() / 2), dy = (p.y - c.y) / (it->box.height() / 2);
            if (dx * dx + dy * dy > 1) continue;
        }
        return it->color;
    }
    return kCanvasBackground;
}

std::vector<PaintedShape> paint(const Scene& s, const Diagram& view, Color line, const Rect& clip) {
    RecordingPainter rec(test_metrics());
    PaintStyle style;
    style.line_color = line;
    style.background = kCanvasBackground;
    paint_view(rec.painter(clip), s.model, view, {}, ViewTransform{}, style, PaintSelection{});
    return rec.take_shapes();
}

struct GroundCase {
    const char* name;
    Scene scene;
    Color line;
    Rect clip = Painter::unbounded();
};

GroundCase erd_tables_in_database() {
    GroundCase c{"ERD-tabellen in hun database", {}, kCanvasLine};
    Scene& s = c.scene;
    s.view.notation = Notation::Erd;
    const Id db = s.add(ElementType::DataObject, Rect{{0, 0}, {600, 300}}, "db");
    const Id a = s.add(ElementType::Artifact, Rect{{40, 80}, {200, 220}}, "klant");
    const Id b = s.add(ElementType::Artifact, Rect{{400, 80}, {560, 220}}, "order");
    s.view.nodes[1].parent = db;
    s.view.nodes[2].parent = db;
    const Id r = s.relate(RelationshipKind::Association, a, b);
    s.model.relationship_mut(r)->cardinality = Cardinality{Multiplicity::ZeroOrOne, Multiplicity::OneOrMany};
    return c;
}

GroundCase archimate_nested_in_node() {
    GroundCase c{"ArchiMate-elementen in een Node", {}, kCanvasLine};
    Scene& s = c.scene;
    const Id node = s.add(ElementType::Node, Rect{{0, 0}, {600, 300}}, "server");
    const Id a = s.add(ElementType::SystemSoftware, Rect{{40, 80}, {200, 220}}, "os");
    const Id b = s.add(ElementType::Artifact, Rect{{400, 80}, {560, 220}}, "app");
    const Id d = s.add(ElementType::Device, Rect{{240, 230}, {360, 290}}, "kast");
    for (std::size_t i = 1; i < s.view.nodes.size(); ++i) s.view.nodes[i].parent = node;
    s.relate(RelationshipKind::Serving, a, b);
    s.relate(RelationshipKind::Composition, a, d);
    s.relate(RelationshipKind::Aggregation, d, b);
    return c;
}

GroundCase message_flow_onto_pool() {
    GroundCase c{"berichtenstroom naar een pool", {}, kBpmnCanvasLineColor};
    Scene& s = c.scene;
    s.view.notation = Notation::Bpmn;
    s.add(ElementType::BusinessActor, Rect{{0, 0}, {600, 200}}, "klant", BpmnKind::Pool);
    s.add(ElementType::BusinessActor, Rect{{0, 300}, {600, 500}}, "leverancier", BpmnKind::Pool);
    const Id a = s.add(ElementType::Process, Rect{{100, 60}, {220, 140}}, "bestellen", BpmnKind::Task);
    const Id b = s.add(ElementType::Process, Rect{{100, 360}, {220, 440}}, "leveren", BpmnKind::Task);
    s.view.nodes[2].parent = s.view.nodes[0].element;
    s.view.nodes[3].parent = s.view.nodes[1].element;
    s.relate(RelationshipKind::Flow, a, b);
    return c;
}

// A line of many bendpoints zig-zagging over a row of elements that reaches far beyond the
// canvas shown: the ground counts out there as well.
GroundCase long_line_beyond_canvas() {
    GroundCase c{"lange lijn voorbij het canvas", {}, kCanvasLine, Rect{{0, 0}, {500, 300}}};
    Scene& s = c.scene;
    std::vector<Id> row;
    for (int i = 0; i < 16; ++i) {
        const float x = 100 + 240.f * static_cast<float>(i);
        row.push_back(s.add(ElementType::ApplicationComponent, Rect{{x, 250}, {x + 160, 450}}, "app"));
    }
    std::vector<Point> bends;
    for (int i = 0; i < 60; ++i) bends.push_back({300 + 60.f * static_cast<float>(i), i % 2 ? 500.f : 200.f});
    s.relate(RelationshipKind::Serving, row.front(), row.back(), Routing::Manual, bends);
    return c;
}

// Slanted lines from corner to corner of a field of elements, each crossing many of them on
// its way: steep, flat and diagonal, both ways.
GroundCase slanted_lines_over_a_field() {
    GroundCase c{"schuine lijnen over een veld van elementen", {}, kCanvasLine};
    Scene& s = c.scene;
    constexpr int kSide = 9;
    std::vector<Id> field;
    for (int i = 0; i < kSide * kSide; ++i) {
        const float x = 140.f * static_cast<float>(i % kSide), y = 100.f * static_cast<float>(i / kSide);
        field.push_back(s.add(ElementType::ApplicationComponent, Rect{{x, y}, {x + 100, y + 60}}, "app"));
    }
    auto at = [&](int column, int row) { return field[static_cast<std::size_t>(row * kSide + column)]; };
    const int last = kSide - 1;
    s.relate(RelationshipKind::Serving, at(0, 0), at(last, last));
    s.relate(RelationshipKind::Serving, at(last, 0), at(0, last));
    s.relate(RelationshipKind::Flow, at(1, 0), at(3, last));
    s.relate(RelationshipKind::Flow, at(last, 2), at(0, 5));
    s.relate(RelationshipKind::Triggering, at(0, 1), at(last, 3), Routing::Manual, {{400, 900}});
    return c;
}

// Hundreds of elements stacked on one spot, each moved a little, under lines across the stack
// and out of it: where older fills still show past the newer ones (thin strips along the
// stack's edges) the lines are dark as well.
GroundCase stacked_on_one_spot() {
    GroundCase c{"gestapeld op een plek", {}, kCanvasLine};
    Scene& s = c.scene;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    std::vector<Id> stack;
    const ElementType kinds[] = {ElementType::Node, ElementType::ApplicationComponent, ElementType::BusinessActor};
    for (int i = 0; i < 300; ++i) {
        const float x = 300 + 40 * next(), y = 300 + 40 * next();
        stack.push_back(s.add(kinds[i % 3], Rect{{x, y}, {x + 140, y + 60}}, ""));
    }
    std::vector<Id> ring;
    for (int i = 0; i < 8; ++i) {
        const float x = 320 + 300 * std::cos(0.785f * i), y = 330 + 250 * std::sin(0.785f * i);
        ring.push_back(s.add(ElementType::Device, Rect{{x, y}, {x + 40, y + 30}}, ""));
    }
    for (int i = 0; i < 24; ++i)
        s.relate(i % 2 ? RelationshipKind::Flow : RelationshipKind::Serving, ring[i % 8],
                 stack[static_cast<std::size_t>(next() * 299)]);
    for (int i = 0; i < 8; ++i) s.relate(RelationshipKind::Triggering, ring[i], ring[(i + 3) % 8]);
    return c;
}

TEST(GroundInk, LinesAndMarksStandOutFromTheFillsBeneathThem) {
    for (GroundCase c : {erd_tables_in_database(), archimate_nested_in_node(), message_flow_onto_pool(),
                         long_line_beyond_canvas(), slanted_lines_over_a_field(), stacked_on_one_spot()}) {
        SCOPED_TRACE(c.name);
        Diagram nodes_only = c.scene.view;
        nodes_only.connections.clear();
        const auto nodes = paint(c.scene, nodes_only, c.line, c.clip);
        const auto all = paint(c.scene, c.scene.view, c.line, c.clip);
        ASSERT_GT(all.size(), nodes.size());

        std::vector<Fill> fills;
        for (const auto& ps : nodes) {
            if (const auto* r = std::get_if<RectShape>(&ps.shape); r && r->fill.a == 255)
                fills.push_back({r->rect, false, r->fill});
            if (const auto* e = std::get_if<CircleShape>(&ps.shape); e && e->fill.a == 255)
                fills.push_back({Rect{{e->center.x - e->radius, e->center.y - e->radius},
                                      {e->center.x + e->radius, e->center.y + e->radius}},
                                 true, e->fill});
        }

        int checked_over_fill = 0;
        auto check_stroke = [&](Point p, Color color) {
            const Color g = ground_under(fills, p);
            if (!(g == kCanvasBackground)) ++checked_over_fill;
            EXPECT_GE(contrast(color, g), 3.f) << "at (" << p.x << ", " << p.y << ")";
        };
        auto check_open = [&](std::span<const Point> pts, Color color) {
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                for (int k = 1; k < 8; ++k) {
                    const float t = k / 8.f;
                    check_stroke({pts[i].x + (pts[i + 1].x - pts[i].x) * t, pts[i].y + (pts[i + 1].y - pts[i].y) * t},
                                 color);
                }
        };
        // A mark: its outline stands out, and its fill is the ground (hollow) or stands out too.
        auto check_mark = [&](Point centre, Color fill, Stroke stroke) {
            const Color g = ground_under(fills, centre);
            if (!(g == kCanvasBackground)) ++checked_over_fill;
            if (stroke.visible()) {
                EXPECT_GE(contrast(stroke.color, g), 3.f);
            }
            if (!fill.is_transparent() && !(fill == g)) {
                EXPECT_GE(contrast(fill, g), 3.f);
            }
        };
        for (std::size_t i = nodes.size(); i < all.size(); ++i) {
            const Shape& shape = all[i].shape;
            if (const auto* l = std::get_if<LineSegmentShape>(&shape)) {
                const Point pts[2] = {l->a, l->b};
                check_open(pts, l->stroke.color);
            } else if (const auto* p = std::get_if<PathShape>(&shape)) {
                if (!p->closed) {
                    check_open(p->points, p->stroke.color);
                } else {
                    Point c{0, 0};
                    for (Point q : p->points) c = {c.x + q.x / p->points.size(), c.y + q.y / p->points.size()};
                    check_mark(c, p->fill, p->stroke);
                }
            } else if (const auto* e = std::get_if<CircleShape>(&shape)) {
                check_mark(e->center, e->fill, e->stroke);
            }
        }
        EXPECT_GT(checked_over_fill, 10);  // the lines do run over the fills
    }
}

// A line that ends or turns a rounding error inside a fill (as a connection meets the border of
// the node it ends at) is cut there a hair before the corner; the piece past the cut is too short
// to draw, but a line that changes its ink elsewhere too must still reach the corner.
TEST(GroundInk, ALineReachesEveryCornerThatLiesAHairInsideAFill) {
    const Rect crossed{{30, 0}, {60, 100}};
    const Rect end{{100, 0}, {200, 100}};
    struct Case {
        const char* name;
        std::vector<Point> line;
    };
    const Case cases[] = {
        {"ends a hair inside", {{0, 50}, {100.00005f, 50}}},
        {"turns a hair inside", {{0, 50}, {100.00005f, 50}, {0, 90}}},
        {"slanted, ends a hair inside", {{0, 0}, {100.00005f, 60}}},
        {"ends a hair inside after a bend", {{0, 50}, {80, 50}, {100.00005f, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPainter rec(test_metrics());
        GroundInkTarget ground(rec, kCanvasLine, kCanvasBackground);
        for (const Rect& box : {crossed, end})
            ground.rect(Painter::unbounded(), RectShape{box, {}, Color::rgb(0xfff5b4), Stroke{}});
        ground.begin_connections();
        ground.path(Painter::unbounded(), c.line, false, Color::transparent(), Stroke{1.3f, kCanvasLine});
        std::vector<Point> drawn;
        for (const auto& path : testing::shapes_of<PathShape>(rec.shapes()))
            if (!path.closed) drawn.insert(drawn.end(), path.points.begin(), path.points.end());
        ASSERT_FALSE(drawn.empty());
        for (std::size_t i = 1; i < c.line.size(); ++i) {
            const Point corner = c.line[i];
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](Point p) { return p == corner; }))
                << "corner " << i << " (" << corner.x << ", " << corner.y << ") is not drawn";
        }
    }
}

// A long line is first looked at stretch by stretch: one that lies wholly beside the fills keeps
// its ink without a look at each segment. A single corner dipping into a fill, wherever it lies
// in the line (first or last of a stretch, in a short stretch at the end), still turns the
// pieces over the fill dark.
TEST(GroundInk, ALongLineTurnsDarkWhereverOneCornerDipsIntoAFill) {
    const Rect fill{{-10, 0}, {2000, 100}};
    const Color light = Color::rgb(0xfff5b4);
    for (const std::size_t n : {65u, 66u, 67u, 72u, 129u, 130u, 131u, 200u}) {
        for (std::size_t dip = 1; dip < n; ++dip) {
            SCOPED_TRACE(::testing::Message() << n << " points, corner " << dip << " in the fill");
            std::vector<Point> line;
            for (std::size_t i = 0; i < n; ++i)
                line.push_back({5.f * static_cast<float>(i), i == dip ? 50.f : (i % 2 ? 300.f : 200.f)});
            RecordingPainter rec(test_metrics());
            GroundInkTarget ground(rec, kCanvasLine, kCanvasBackground);
            ground.rect(Painter::unbounded(), RectShape{fill, {}, light, Stroke{}});
            ground.begin_connections();
            ground.path(Painter::unbounded(), line, false, Color::transparent(), Stroke{1.3f, kCanvasLine});
            int over_fill = 0;
            for (const auto& path : testing::shapes_of<PathShape>(rec.shapes()))
                for (std::size_t i = 0; i + 1 < path.points.size(); ++i)
                    for (int k = 1; k < 8; ++k) {
                        const float t = static_cast<float>(k) / 8.f;
                        const Point a = path.points[i], b = path.points[i + 1];
                        const Point q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                        const Color under = fill.contains(q) ? light : kCanvasBackground;
                        over_fill += fill.contains(q);
                        ASSERT_GE(contrast(path.stroke.color, under), 3.f) << "at (" << q.x << ", " << q.y << ")";
                    }
            EXPECT_GT(over_fill, 0);
        }
    }
}

}  // namespace
}  // namespace morvandel
