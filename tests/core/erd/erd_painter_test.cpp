// The ERD painters: the table card's header, rows and markers, the database, the crow's-foot
// ends and the fall-back to ArchiMate lines.
#include <gtest/gtest.h>

#include "core/notations/erd/erd_painter.hpp"
#include "core/paint/relationship_lines.hpp"
#include "../paint/paint_fixture.hpp"

namespace morvandel::testing {
namespace {

std::vector<PaintedShape> table(std::vector<Column> columns, float z, Rect r, bool selected = false) {
    RecordingPainter rec(test_metrics());
    paint_erd_table(rec.painter(), ElementType::Artifact, "klant", columns, z, r, selected);
    return rec.take_shapes();
}

TEST(PaintErdTable, HeaderRowsMarkersAndNullableNames) {
    const std::vector<Column> columns = {
        Column{"id", "INTEGER", true, true, false, Id::new_random()},
        Column{"naam", "VARCHAR(100)", false, true, false, {}},
        Column{"email", " TEXT ", false, false, true, {}},
        Column{"x", "", false, false, false, Id::new_random()},
    };
    const auto shapes = table(columns, 1, {{0, 0}, {200, 108}});
    const auto rects = shapes_of<RectShape>(shapes);
    ASSERT_GE(rects.size(), 2u);
    EXPECT_EQ(rects[1].rect, (Rect{{0, 0}, {200, 26}}));  // the header band
    EXPECT_EQ(rects[1].radii, (CornerRadii{3, 3, 0, 0}));
    EXPECT_EQ(texts_of(shapes), (std::vector<std::string>{"klant", "PK FK", "id", "INTEGER", "naam",
                                                          "VARCHAR(100)", "U", "email?", "TEXT", "FK", "x?"}));
    // The first row's middle lies 12.5 below the header; the key's name is underlined there.
    const auto texts = shapes_of<TextShape>(shapes);
    EXPECT_FLOAT_EQ(texts[2].anchor.y + texts[2].layout.size.y / 2, 26 + 12.5f);
    const auto lines = shapes_of<LineSegmentShape>(shapes);
    ASSERT_EQ(lines.size(), 2u);  // the header's edge and the underline of id
    EXPECT_FLOAT_EQ(lines[1].a.y, 26 + 12.5f + 7);
    EXPECT_FLOAT_EQ(lines[1].b.x - lines[1].a.x, texts[2].layout.size.x);
}

TEST(PaintErdTable, StrokeFollowsZoomAndSelection) {
    for (auto [z, selected, width] : std::vector<std::tuple<float, bool, float>>{
             {0.25f, false, 0.5f}, {1, false, 1}, {3, false, 2}, {1, true, 2.5f}}) {
        const auto rects = shapes_of<RectShape>(table({}, z, {{0, 0}, {200, 60}}, selected));
        EXPECT_FLOAT_EQ(rects.back().stroke.width, width);
    }
    // No columns: the weak note; a card lower than its header is all header.
    EXPECT_EQ(texts_of(table({}, 1, {{0, 0}, {200, 51}})), (std::vector<std::string>{"klant", "(geen kolommen)"}));
    EXPECT_EQ(shapes_of<RectShape>(table({}, 1, {{0, 0}, {200, 20}}))[1].rect, (Rect{{0, 0}, {200, 20}}));
}

TEST(PaintErdTable, DatabaseHasItsDrumAndName) {
    RecordingPainter rec(test_metrics());
    paint_erd_table(rec.painter(), ElementType::DataObject, "Verkoop", {}, 1, {{0, 0}, {420, 260}}, false);
    const auto shapes = rec.take_shapes();
    EXPECT_EQ(texts_of(shapes), (std::vector<std::string>{"Verkoop"}));
    const auto paths = shapes_of<PathShape>(shapes);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].points.size(), 35u);  // two half arcs of 17 points and the first again
    EXPECT_EQ(paths[1].points.size(), 17u);
    EXPECT_FLOAT_EQ(paths[0].stroke.width, 1.0f);
}

TEST(PaintErdTable, TextsTooWideForTheCardAreCutWithAnEllipsis) {
    // A name of one letter and 5,000 combining marks, and a long plain one, as the table's or
    // database's name, a column's name and its type: every row laid out lies on the card and
    // holds only what fits there.
    std::string marks = "K";
    for (int i = 0; i < 5000; ++i) marks += "\u0301";
    std::string plain;
    for (int i = 0; i < 40; ++i) plain += "Klantenbestand ";
    // The marks have no width of their own, so a letter carrying them fits and stays whole.
    struct Case {
        ElementType kind;
        std::string name;
        std::vector<Column> columns;
        float z;
        bool cut;
    };
    const Case cases[] = {
        {ElementType::Artifact, marks, {}, 1, false},
        {ElementType::Artifact, plain + marks, {}, 1, true},
        {ElementType::Artifact, plain, {Column{plain, plain, true, true, false, Id::new_random()}}, 1, true},
        {ElementType::Artifact, "klant", {Column{plain + marks, "INTEGER", false, true, false, {}}}, 2, true},
        {ElementType::DataObject, marks, {}, 1, false},
        {ElementType::DataObject, plain, {}, 0.5f, true},
    };
    const Rect r{{10, 20}, {210, 128}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        RecordingPainter rec(test_metrics());
        paint_erd_table(rec.painter(), c.kind, c.name, c.columns, c.z, r, false);
        int cut = 0;
        for (const TextShape& t : shapes_of<TextShape>(rec.shapes())) {
            if (c.cut) {
                EXPECT_LT(t.layout.text.size(), 200u);
            }
            for (const TextRow& row : t.layout.rows) {
                const auto glyphs = t.layout.row_glyphs(row);
                ASSERT_FALSE(glyphs.empty());
                const float left = t.anchor.x + row.pos.x + glyphs.front().x;
                EXPECT_GE(left, r.min.x);
                EXPECT_LE(left + glyphs.back().x + glyphs.back().advance - glyphs.front().x, r.max.x);
                cut += glyphs.back().ch == U'\u2026';
            }
        }
        EXPECT_EQ(cut >= 1, c.cut);
    }
}

TEST(PaintCrowsFoot, EachMultiplicityHasItsTwoMarks) {
    struct Case {
        Multiplicity m;
        std::size_t lines;
        std::size_t circles;
    };
    for (const Case& c : std::vector<Case>{{Multiplicity::ExactlyOne, 2, 0},
                                           {Multiplicity::ZeroOrOne, 1, 1},
                                           {Multiplicity::OneOrMany, 4, 0},
                                           {Multiplicity::ZeroOrMany, 3, 1}}) {
        RecordingPainter rec(test_metrics());
        paint_crows_foot(rec.painter(), c.m, Stroke{1.3f, colors::kBlack}, colors::kWhite, {100, 0}, {1, 0}, 12);
        const auto shapes = rec.take_shapes();
        EXPECT_EQ(shapes_of<LineSegmentShape>(shapes).size(), c.lines);
        const auto circles = shapes_of<CircleShape>(shapes);
        ASSERT_EQ(circles.size(), c.circles);
        if (!circles.empty()) {
            EXPECT_NEAR(circles[0].center.x, 100 - 1.8f * 12, 1e-4);
            EXPECT_FLOAT_EQ(circles[0].radius, 0.3f * 12);
            EXPECT_EQ(circles[0].fill, colors::kWhite);
        }
    }
}

TEST(PaintErdRelationship, EndsPointOutOfTheLineAndNoCardinalityIsArchiMate) {
    RecordingPainter rec(test_metrics());
    const std::vector<Point> route = {{0, 0}, {100, 0}, {100, 0}};
    paint_erd_relationship(rec.painter(), RelationshipType::make_association(false),
                           Cardinality{Multiplicity::ExactlyOne, Multiplicity::ExactlyOne}, route, 1, false,
                           colors::kBlack, colors::kWhite);
    const auto lines = shapes_of<LineSegmentShape>(rec.take_shapes());
    ASSERT_EQ(lines.size(), 4u);
    // Source bars behind (0, 0) pointing in −x; the target's last two points coincide: +x.
    EXPECT_FLOAT_EQ(lines[0].a.x, 0 + 0.55f * 12);
    EXPECT_FLOAT_EQ(lines[2].a.x, 100 - 0.55f * 12);

    RecordingPainter erd(test_metrics());
    RecordingPainter archimate(test_metrics());
    const std::vector<Point> two = {{0, 0}, {100, 50}};
    const RelationshipType serving(RelationshipKind::Serving);
    paint_erd_relationship(erd.painter(), serving, std::nullopt, two, 1, true, colors::kSelection, colors::kWhite);
    paint_relationship_line(archimate.painter(), serving, two, true, 1, colors::kSelection, colors::kWhite);
    EXPECT_EQ(erd.shapes().size(), archimate.shapes().size());
    EXPECT_FALSE(erd.shapes().empty());
}

}  // namespace
}  // namespace morvandel::testing
