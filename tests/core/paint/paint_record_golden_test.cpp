// The recorded paint commands of two rich views (every element kind, every line kind and
// routing, nesting, labels that wrap, bendpoints, selection of every sort, the search
// highlight, view references, notes, a partly clipped canvas, several zooms) compared
// with digests of a recording kept in golden/. The canvas frame is tuned for speed; this holds the
// drawn result to what it was. After an intended change of the drawing, run the program
// with MORVANDEL_UPDATE_GOLDEN=1 to write the recording anew and review its diff.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/by_notation/view_painter.hpp"
#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::rect_xywh;
using testing::Scene;

// A grid of every element kind, one enclosing group with nested nodes, and lines of every
// kind and routing between them, some with bendpoints.
struct RichScene {
    Scene s;
    std::vector<Id> elements;
    Id nesting_rel;
    Id selected_rel;

    explicit RichScene(Notation notation) {
        s.view.notation = notation;
        const auto kinds = all_values<ElementType>();
        const char* names[] = {"", "Klant", "Een naam die over meerdere regels loopt omdat hij lang is",
                               "Ëén — ünïcode", "Regel één\nRegel twee", "x"};
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const float x = static_cast<float>(i % 8) * 170;
            const float y = 300 + static_cast<float>(i / 8) * 100;
            const float h = i % 5 == 0 ? 120.f : 60.f;  // some tall enough for a label at the top
            elements.push_back(s.add(kinds[i], rect_xywh(x, y, 140, h), names[i % std::size(names)]));
        }
        // An enclosing node with two nested ones, the first nested through a relationship.
        const Id outer = s.add(ElementType::Grouping, rect_xywh(0, 0, 400, 250), "Omhulsel");
        const Id inner1 = s.add(ElementType::ApplicationComponent, rect_xywh(20, 40, 150, 70), "Binnen 1");
        const Id inner2 = s.add(ElementType::Node, rect_xywh(200, 40, 150, 70), "Binnen 2");
        const Id inner3 = s.add(ElementType::DataObject, rect_xywh(40, 140, 120, 60), "Dieper");
        nesting_rel = s.relate(RelationshipKind::Composition, outer, inner1);
        for (Node& n : s.view.nodes) {
            if (n.element == inner1) {
                n.parent = outer;
                n.nesting = nesting_rel;
            }
            if (n.element == inner2) n.parent = outer;
            if (n.element == inner3) n.parent = inner1;
        }
        elements.push_back(outer);
        elements.push_back(inner1);
        elements.push_back(inner2);
        elements.push_back(inner3);

        const RelationshipType lines[] = {RelationshipKind::Composition,
                                          RelationshipKind::Aggregation,
                                          RelationshipKind::Assignment,
                                          RelationshipKind::Realization,
                                          RelationshipKind::Serving,
                                          RelationshipType::make_access(AccessKind::Read),
                                          RelationshipType::make_access(AccessKind::Write),
                                          RelationshipType::make_access(AccessKind::ReadWrite),
                                          RelationshipType::make_access(AccessKind::Access),
                                          RelationshipKind::Influence,
                                          RelationshipKind::Triggering,
                                          RelationshipKind::Flow,
                                          RelationshipKind::Specialization,
                                          RelationshipType::make_association(true),
                                          RelationshipType::make_association(false)};
        const std::size_t n = elements.size();
        for (std::size_t i = 0; i < 45; ++i) {
            const Id& a = elements[(i * 7) % n];
            const Id& b = elements[(i * 7 + 1 + i % 9) % n];
            if (a == b) continue;
            const auto routing = static_cast<Routing>(i % 3);
            std::vector<Point> bends;
            if (routing == Routing::Manual) {
                bends.push_back({static_cast<float>(i * 37 % 1300), static_cast<float>(250 + i * 53 % 500)});
                if (i % 2) bends.push_back({static_cast<float>(i * 91 % 1300), 700.5f});
            }
            const Id r = s.relate(lines[i % std::size(lines)], a, b, routing, bends);
            if (i == 4) selected_rel = r;
        }
        // A connection between nested nodes.
        s.relate(RelationshipKind::Flow, inner1, inner2, Routing::Orthogonal);
        s.view.notes.push_back(Note{rect_xywh(900, 20, 200, 80), "Een notitie\nover twee regels"});
        s.view.notes.push_back(Note{rect_xywh(1150, 20, 120, 60), ""});
        s.view.view_refs.push_back(ViewRef{s.view.id, rect_xywh(600, 30, 160, 60)});
    }
};

struct Case {
    const char* name;
    float zoom;
    Point offset;
    Rect clip;
    bool search;
    bool select;
};

std::string record(const RichScene& rs, const Case& c) {
    RecordingPainter rec(testing::test_metrics());
    PaintSelection sel;
    std::vector<Id> extra, hits;
    if (c.select) {
        sel.element = rs.elements[3];
        extra = {rs.elements[5], rs.elements[rs.elements.size() - 2]};
        sel.extra_selected = extra;
        sel.relationship = rs.selected_rel;
        sel.note = 0;
    }
    if (c.search) {
        for (std::size_t i = 0; i < rs.elements.size(); i += 2) hits.push_back(rs.elements[i]);
        hits.push_back(rs.elements[3]);
        sel.highlight = std::span<const Id>(hits);
    }
    const std::vector<ViewName> names{{rs.s.view.id, "Overzicht"}};
    const PaintStyle style{c.zoom, Color::rgb(0x101010), Color::rgb(0xfefefe)};
    paint_view(rec.painter(c.clip), rs.s.model, rs.s.view, names, ViewTransform{c.zoom, c.offset}, style, sel);
    return testing::dump_shapes(rec.shapes());
}

// FNV-1a, 64 bits.
std::uint64_t digest(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 0x100000001b3ull;
    }
    return h;
}

TEST(PaintRecordGolden, RichViewsDrawAsRecorded) {
    const Case cases[] = {
        {"whole at 1", 1.f, {10, 10}, Painter::unbounded(), false, false},
        {"whole at 1 searching and selected", 1.f, {10, 10}, Painter::unbounded(), true, true},
        {"zoomed out, searching", 0.238095f, {10, 10}, Rect{{0, 0}, {1920, 1080}}, true, true},
        {"zoomed in, clipped, searching", 2.5f, {-300, -200}, Rect{{0, 0}, {1200, 800}}, true, false},
        {"zoomed in, clipped", 1.7f, {-150, -420}, Rect{{100, 50}, {900, 700}}, false, true},
    };
    // One line per case: its name, the number of shapes and a digest of their full text; the
    // full text of every case goes to the build tree for a diff against an older build.
    std::string summary, full;
    for (const Notation notation : {Notation::ArchiMate, Notation::Organigram}) {
        const RichScene rs(notation);
        for (const Case& c : cases) {
            const std::string name =
                std::string(notation == Notation::ArchiMate ? "archimate" : "organigram") + ": " + c.name;
            const std::string text = record(rs, c);
            const auto shapes = std::count(text.begin(), text.end(), '\n');
            char line[200];
            std::snprintf(line, sizeof line, "%s | %ld shapes | %016llx\n", name.c_str(), static_cast<long>(shapes),
                          static_cast<unsigned long long>(digest(text)));
            summary += line;
            full += "== " + name + "\n" + text;
        }
    }
    std::ofstream("paint_record_golden_now.txt", std::ios::binary) << full;
    const std::string path = std::string(MORVANDEL_SOURCE_DIR) + "/tests/core/paint/golden/rich_views.txt";
    if (std::getenv("MORVANDEL_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << summary;
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(summary, kept.str()) << "the full recording is in paint_record_golden_now.txt in the working directory";
}

}  // namespace
}  // namespace morvandel
