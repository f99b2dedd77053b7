/*
 * Checks what paint_view hands to the drawing back end by looking at recorded shapes instead of
 * pixels. A Scene supplies the model and the view, a Paint holds the remaining arguments, and
 * calling it on the scene returns the shapes in the order they were painted. The tests then pick
 * shapes out by type, colour, stroke width or position in that list, so adding a shape or changing
 * the order can break a test about something else. Expected coordinates are on screen, that is,
 * view coordinates times the zoom plus the offset.
 */
#include "core/by_notation/view_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::rect_xywh;
using testing::Scene;
using testing::shapes_of;
using testing::texts_of;

constexpr Color kLineColor = Color::rgb(0x101010);
constexpr Color kBackground = Color::rgb(0xfefefe);

// The arguments of one paint_view call, with defaults that draw at zoom 1, without an offset, a
// selection or a clip. The call operator makes a new recorder each time, so one Paint can be used
// again after changing a field or the scene.
struct Paint {
    ViewTransform transform{1, {0, 0}};
    float zoom = 1;
    PaintSelection selection;
    Rect clip = Painter::unbounded();
    std::vector<ViewName> names;

    std::vector<PaintedShape> operator()(const Scene& s) const {
        RecordingPainter rec(testing::test_metrics());
        PaintStyle style{zoom, kLineColor, kBackground};
        paint_view(rec.painter(clip), s.model, s.view, names, transform, style, selection);
        return rec.take_shapes();
    }
};

// The zoom goes in twice: as the scale of the transform, which places things, and as the zoom of
// the style. Setting only one of them would leave positions and sizes at different scales.
Paint at_zoom(float z, Point offset = {0, 0}) {
    Paint p;
    p.transform = {z, offset};
    p.zoom = z;
    return p;
}

// Leaves out the outline rectangles, which have a transparent fill, and keeps the paint order, so
// the tests can match the entries to the nodes in the order they were added.
std::vector<RectShape> filled_rects(const std::vector<PaintedShape>& shapes) {
    std::vector<RectShape> out;
    for (const auto& r : shapes_of<RectShape>(shapes))
        if (!r.fill.is_transparent()) out.push_back(r);
    return out;
}

// The first rectangle outline of the given colour.
std::optional<RectShape> border_of(const std::vector<PaintedShape>& shapes, Color c) {
    for (const auto& r : shapes_of<RectShape>(shapes))
        if (r.stroke.visible() && r.stroke.color == c) return r;
    return std::nullopt;
}

TEST(ViewPainter, AnEmptyViewDrawsNothing) {
    Scene s;
    EXPECT_TRUE(Paint{}(s).empty());
}

TEST(ViewPainter, ItemsWithoutTheirRecordsAreSkippedAndUnknownViewsGetAQuestionMark) {
    Scene s;
    s.view.nodes.push_back(Node{Id::new_random(), rect_xywh(0, 0, 100, 50), {}, {}, {}, {}});  // no element
    const Id a = s.add(ElementType::Process, rect_xywh(0, 100, 100, 50), "A");
    s.view.connections.push_back(Connection{Id::new_random(), Routing::Straight, {}});  // no relationship
    // Only A leaves a filled box: the node whose element is not in the model draws nothing, and
    // neither does the connection without a relationship.
    EXPECT_EQ(filled_rects(Paint{}(s)).size(), 1u);

    const Id other = Id::new_random();
    s.view.view_refs.push_back(ViewRef{other, rect_xywh(200, 0, 140, 60)});
    s.view.view_refs.push_back(ViewRef{Id::new_random(), rect_xywh(200, 100, 140, 60)});
    Paint p;
    p.names = {{other, "Overzicht"}};
    const auto texts = texts_of(p(s));
    // The order matters too: the node's name first, then the captions of the references in the
    // order they are stored. The second reference has no entry in the names and gets the question
    // mark.
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "Overzicht", "?"}));
    (void)a;
}

TEST(ViewPainter, NodesInDrawOrderThenViewReferencesThenNotesThenConnections) {
    Scene s;
    const Id child = s.add(ElementType::Process, rect_xywh(20, 40, 100, 50));
    const Id parent = s.add(ElementType::Location, rect_xywh(0, 0, 300, 200));
    // The child is stored before its parent, so painting in storage order would put the parent's
    // fill on top of it. The expected order can only come from the parent link.
    s.view.nodes[0].parent = parent;
    const Id other = s.add(ElementType::Process, rect_xywh(400, 0, 100, 50));
    s.relate(RelationshipKind::Triggering, child, other);
    s.view.view_refs.push_back(ViewRef{s.view.id, rect_xywh(0, 300, 140, 60)});
    s.view.notes.push_back(Note{rect_xywh(200, 300, 140, 60), "noot"});

    const auto shapes = Paint{}(s);
    // Gives the index of the first match, or the number of shapes when nothing matches.
    auto first = [&](auto pred) { return std::find_if(shapes.begin(), shapes.end(), pred) - shapes.begin(); };
    auto fill_of = [](Color c) {
        return [c](const PaintedShape& p) {
            auto* r = std::get_if<RectShape>(&p.shape);
            return r && r->fill == c;
        };
    };
    const auto parent_at = first(fill_of(Color::rgb(0xfbb875)));
    const auto child_at = first(fill_of(Color::rgb(0xe8e8e8)));
    const auto ref_at = first(fill_of(Color::rgb(0xf4f4f8)));
    // A note is recognised by its four-point bracket with a 1.2 wide stroke, and further down a
    // connection by its two-point path with a 1.3 wide stroke. Changing those widths in the
    // painter makes the search come up empty.
    const auto note_at = first([](const PaintedShape& p) {
        auto* path = std::get_if<PathShape>(&p.shape);
        return path && path->points.size() == 4 && path->stroke.width == 1.2f;
    });
    const auto line_at = first([](const PaintedShape& p) {
        auto* path = std::get_if<PathShape>(&p.shape);
        return path && path->points.size() == 2 && path->stroke.width == 1.3f;
    });
    EXPECT_LT(parent_at, child_at);
    EXPECT_LT(child_at, ref_at);
    EXPECT_LT(ref_at, note_at);
    EXPECT_LT(note_at, line_at);
    // A shape that was not found has the index shapes.size(). This last check rules that out for
    // the line and, through the chain of comparisons above, for the other four as well.
    EXPECT_LT(line_at, static_cast<long>(shapes.size()));
}

TEST(ViewPainter, ArchiMateBoxFillBorderGlyphHeaderAndName) {
    Scene s;
    s.add(ElementType::BusinessObject, rect_xywh(10, 10, 140, 60), "Factuur");
    const auto shapes = at_zoom(2, {5, 5})(s);
    // r = (25, 25)-(305, 145), w 280, h 120
    const auto& fill = as<RectShape>(shapes[0]);
    EXPECT_EQ(fill.fill, Color::rgb(0xffffb5));
    EXPECT_EQ(fill.radii, CornerRadii::square());
    const auto& border = as<RectShape>(shapes[1]);
    // The border stays 1 wide at zoom 2, unlike the header offset and the font size, which do
    // scale.
    EXPECT_EQ(border.stroke, (Stroke{1, Color::rgb(0x3c3c3c)}));
    EXPECT_EQ(border.placement, StrokePlacement::Inside);
    // The sheet glyph: side min(0.4·120, 16·2, 0.3·280) = 32, at (305 − 10 − 32, 25 + 10).
    const auto& sheet = as<RectShape>(shapes[2]);
    EXPECT_FLOAT_EQ(sheet.rect.min.x, 263 + 0.05f * 32);
    EXPECT_FLOAT_EQ(sheet.rect.min.y, 35 + 0.2f * 32);
    EXPECT_EQ(sheet.stroke.color, Color::rgb(0x282828));
    // The header line at min(0.3·120, 18·2) = 36 below the top, across the whole width.
    const auto& header = as<LineSegmentShape>(shapes[4]);
    EXPECT_EQ(header.a, (Point{25, 61}));
    EXPECT_EQ(header.b, (Point{305, 61}));
    const auto& name = as<TextShape>(shapes.back());
    EXPECT_FLOAT_EQ(name.layout.font_size, 26);
    EXPECT_EQ(name.color, colors::kBlack);
    EXPECT_FLOAT_EQ(name.anchor.x + name.layout.size.x / 2, 165);  // centred
}

TEST(ViewPainter, ProductHeaderLineStopsHalfway) {
    Scene s;
    s.add(ElementType::Product, rect_xywh(0, 0, 200, 100));
    const auto lines = shapes_of<LineSegmentShape>(Paint{}(s));
    ASSERT_FALSE(lines.empty());
    // The header lies at min(0.3·100, 18) = 18 below the top and ends at 100, half the width of
    // 200. It is the last line segment painted, after any that belong to the glyph.
    EXPECT_EQ(lines.back().a, (Point{0, 18}));
    EXPECT_EQ(lines.back().b, (Point{100, 18}));
}

TEST(ViewPainter, TheNameMovesToTheTopOnlyAboveNinetyTimesTheZoom) {
    struct Case {
        float height;
        float zoom;
        Point offset;
        bool top;
    };
    // Offsets that make a screen height computed from the corners come out a hair above
    // 90·zoom must not move the name.
    const Case cases[] = {{90, 1, {0, 0}, false},         {91, 1, {0, 0}, true},
                          {90, 1, {40.3f, 40.7f}, false}, {90, 2, {13.1f, 7.7f}, false},
                          {91, 2, {13.1f, 7.7f}, true},   {90, 0.3f, {3.3f, 1.9f}, false}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.height);
        SCOPED_TRACE(c.zoom);
        Scene s;
        s.add(ElementType::Process, rect_xywh(10, 10, 200, c.height), "Naam");
        const auto texts = shapes_of<TextShape>(at_zoom(c.zoom, c.offset)(s));
        ASSERT_EQ(texts.size(), 1u);
        const float top = 10 * c.zoom + c.offset.y;
        const float centre = top + c.height * c.zoom / 2;
        // A name at the top starts 14·zoom below the edge: for height 91 at zoom 2 and offset 7.7
        // the top is 27.7 and the text starts at 55.7. Otherwise it is centred and then lowered by
        // 4·zoom, so for height 90 at zoom 1 its middle is at 55 + 4 = 59.
        const float expected = c.top ? top + 14 * c.zoom : centre - texts[0].layout.size.y / 2 + 4 * c.zoom;
        EXPECT_NEAR(texts[0].anchor.y, expected, 1e-3);
    }
}

TEST(ViewPainter, StandardCornerRadiusIsTruncatedTenTimesTheZoom) {
    // Ten times the zoom, cut down to a whole number and held at 255: 0.05 gives 0.5 and so 0,
    // 1.49 gives 14.9 and so 14, and 40 gives 400 and so 255.
    EXPECT_EQ(standard_corner_radius(0.2f), 2);
    EXPECT_EQ(standard_corner_radius(0.05f), 0);
    EXPECT_EQ(standard_corner_radius(1.49f), 14);
    EXPECT_EQ(standard_corner_radius(40), 255);
    Scene s;
    s.add(ElementType::Service, rect_xywh(0, 0, 140, 60));
    s.add(ElementType::Role, rect_xywh(0, 100, 140, 60));
    const auto fills = filled_rects(at_zoom(0.2f)(s));
    EXPECT_EQ(fills[0].radii, CornerRadii::all(2));
    EXPECT_EQ(fills[1].radii, CornerRadii::square());
}

TEST(ViewPainter, RoleIsAGreySquareBoxInArchiMateAndAWhiteRoundedOneInAnOrganigram) {
    Scene s;
    s.add(ElementType::Role, rect_xywh(0, 0, 140, 60), "Functie");
    s.add(ElementType::BusinessActor, rect_xywh(0, 100, 140, 60), "Afdeling");
    const auto archimate = filled_rects(at_zoom(1.5f)(s));
    EXPECT_EQ(archimate[0].fill, Color::rgb(0xe8e8e8));
    EXPECT_EQ(archimate[0].radii, CornerRadii::square());

    // Only the notation of the view changes; the same two elements are painted again, so each
    // difference below comes from the notation alone.
    s.view.notation = Notation::Organigram;
    const auto shapes = at_zoom(1.5f)(s);
    const auto org = filled_rects(shapes);
    EXPECT_EQ(org[0].fill, colors::kWhite);
    EXPECT_EQ(org[0].radii, CornerRadii::all(18));  // 12 · 1.5
    EXPECT_EQ(org[1].fill, Color::rgb(0xffffb5));
    EXPECT_EQ(org[1].radii, CornerRadii::all(6));  // 4 · 1.5
    const auto borders = shapes_of<RectShape>(shapes);
    // The fill of a box comes before its border, so the second rectangle is the border of the
    // role. Its width of 1.2 does not grow with the zoom of 1.5, while radii and font sizes do.
    EXPECT_EQ(borders[1].stroke, (Stroke{1.2f, Color::rgb(0x3c3c3c)}));
    const auto texts = shapes_of<TextShape>(shapes);
    EXPECT_FLOAT_EQ(texts[0].layout.font_size, 18);      // 12 · 1.5
    EXPECT_FLOAT_EQ(texts[1].layout.font_size, 20.25f);  // 13.5 · 1.5
}

TEST(ViewPainter, GroupingHasNoFillAndItsDashesStaySixScreenUnitsLong) {
    for (float zoom : {0.5f, 1.f, 3.f}) {
        SCOPED_TRACE(zoom);
        Scene s;
        s.add(ElementType::Grouping, rect_xywh(0, 0, 200, 100), "Groep");
        const auto shapes = at_zoom(zoom)(s);
        EXPECT_TRUE(filled_rects(shapes).empty());
        const auto paths = shapes_of<PathShape>(shapes);
        // Each dash is a path of its own. The first runs from 0 to 6 and the second starts at 10,
        // which leaves a gap of 4, at each of the three zooms.
        ASSERT_GT(paths.size(), 3u);
        const auto& first = paths[0];
        EXPECT_EQ(first.points.front(), (Point{0, 0}));
        EXPECT_FLOAT_EQ(first.points.back().x, 6);
        EXPECT_FLOAT_EQ(paths[1].points.front().x, 10);
        EXPECT_EQ(first.stroke, (Stroke{1, kLineColor}));
        EXPECT_EQ(shapes_of<TextShape>(shapes)[0].color, kLineColor);
    }
}

TEST(ViewPainter, NodesAndConnectionsWhollyOutsideTheClipPlusMarginAreSkipped) {
    const Rect clip{{0, 0}, {800, 600}};
    struct Case {
        // The margin grows with the zoom: at zoom 2 it is 160 on screen, so a node at view x 480
        // starts at 960 = 800 + 160 and is just kept, while 480.5 starts at 961 and is skipped.
        float zoom;
        float x;  // view x of the node's left edge
        bool drawn;
    };
    // margin 80·zoom: at zoom 1 a node starting at 880 is still drawn, at 880.5 not
    for (const Case c :
         {Case{1, 880, true}, Case{1, 880.5f, false}, Case{2, 480, true}, Case{2, 480.5f, false}}) {
        SCOPED_TRACE(c.x);
        Scene s;
        s.add(ElementType::Process, rect_xywh(c.x, 0, 100, 50));
        Paint p = at_zoom(c.zoom);
        p.clip = clip;
        EXPECT_EQ(!p(s).empty(), c.drawn);
    }
    // A connection between two culled nodes that crosses the view is still drawn.
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(-1000, 300, 100, 50));
    const Id b = s.add(ElementType::Process, rect_xywh(2000, 300, 100, 50));
    s.relate(RelationshipKind::Serving, a, b);
    // A connection from the node to itself stays near that node, far to the left of the clip, so
    // it must be skipped. The single path counted below is therefore the line from a to b.
    s.relate(RelationshipKind::Serving, a, a);
    Paint p;
    p.clip = clip;
    const auto shapes = p(s);
    EXPECT_TRUE(filled_rects(shapes).empty());
    EXPECT_EQ(shapes_of<PathShape>(shapes).size(), 1u);
}

TEST(ViewPainter, ConnectionsOfNestingsAreNotDrawn) {
    Scene s;
    const Id outer = s.add(ElementType::ApplicationComponent, rect_xywh(0, 0, 400, 300));
    const Id inner = s.add(ElementType::ApplicationComponent, rect_xywh(50, 50, 100, 50));
    const Id nest = s.relate(RelationshipKind::Composition, outer, inner);
    s.relate(RelationshipKind::Serving, inner, outer);
    s.view.nodes[1].parent = outer;
    // The nesting field names the relationship that the placement inside the parent already shows,
    // and the connection of that relationship is the one left out. The serving line joins the same
    // two nodes but is not named there, so it stays.
    s.view.nodes[1].nesting = nest;
    const auto lines = shapes_of<PathShape>(Paint{}(s));
    // only the serving line is drawn; a composition would add a closed diamond
    for (const auto& l : lines) EXPECT_FALSE(l.closed);
    EXPECT_EQ(shapes_of<LineSegmentShape>(Paint{}(s)).size(), 2u);  // the serving arrowhead
}

TEST(ViewPainter, SearchDimsWhatDoesNotMatchAndRingsWhatDoes) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 140, 60), "A");
    const Id b = s.add(ElementType::Process, rect_xywh(300, 0, 140, 60), "B");
    const Id c = s.add(ElementType::Process, rect_xywh(600, 0, 140, 60), "C");
    const Id ab = s.relate(RelationshipKind::Triggering, a, b);
    s.relate(RelationshipKind::Triggering, b, c);
    s.view.view_refs.push_back(ViewRef{s.view.id, rect_xywh(0, 200, 140, 60)});
    s.view.notes.push_back(Note{rect_xywh(300, 200, 140, 60), "n"});

    // The alpha a shape is seen with. Shapes that have both a fill and a stroke may leave one of
    // them transparent, so the larger of the two counts; otherwise a plain outline would read as
    // 0.
    auto alpha_of = [](const PaintedShape& p) {
        return std::visit(
            [](const auto& x) -> int {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, TextShape>)
                    return x.color.a;
                else if constexpr (std::is_same_v<T, LineSegmentShape> || std::is_same_v<T, DashedPathShape>)
                    return x.stroke.color.a;
                else
                    return std::max(x.fill.a, x.stroke.color.a);
            },
            p.shape);
    };

    // Matching nothing: everything at a quarter, no ring.
    const std::vector<Id> none;
    Paint nothing;
    // A highlight that is set but empty means a search without matches and dims everything.
    // Leaving it unset means there is no search, and nothing is dimmed.
    nothing.selection.highlight = std::span<const Id>(none);
    const auto dim = nothing(s);
    ASSERT_FALSE(dim.empty());
    // A quarter of 255 is 63.75, which becomes 64.
    for (const auto& shape : dim) EXPECT_EQ(alpha_of(shape), 64);
    EXPECT_FALSE(border_of(dim, colors::kSearchHit));

    // A and B match, A is selected: A keeps its blue border and gets no ring, B gets a ring
    // just outside its rectangle; the line A→B is normal, B→C dimmed; view references and
    // notes are dimmed.
    const std::vector<Id> hits{b, a};
    Paint search;
    search.selection.highlight = std::span<const Id>(hits);
    search.selection.element = a;
    search.selection.relationship = ab;
    const auto shapes = search(s);
    std::vector<RectShape> rings;
    for (const auto& r : shapes_of<RectShape>(shapes))
        if (r.stroke.color == colors::kSearchHit) rings.push_back(r);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].rect, rect_xywh(300, 0, 140, 60));
    EXPECT_EQ(rings[0].placement, StrokePlacement::Outside);
    EXPECT_FLOAT_EQ(rings[0].stroke.width, 2.5f);
    EXPECT_EQ(rings[0].radii, CornerRadii::square());
    EXPECT_EQ(border_of(shapes, colors::kSelection)->stroke.width, 2.5f);

    const auto lines = shapes_of<PathShape>(shapes);
    std::vector<PathShape> solid;
    // An open path of two points is the line of a connection. The brackets of the note have four
    // points and fall outside this filter.
    for (const auto& l : lines)
        if (!l.closed && l.points.size() == 2) solid.push_back(l);
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0].stroke, (Stroke{2.5f, colors::kSelection}));  // A→B, selected
    EXPECT_EQ(solid[1].stroke.color.a, 64);                          // B→C
    for (const auto& r : filled_rects(shapes))
        if (r.fill.r == 0xf4) {
            EXPECT_EQ(r.fill.a, 64);  // the view reference
        }
    const auto texts = shapes_of<TextShape>(shapes);
    // Texts follow the paint order, so A, B and C come first and index 2 is the only node name
    // that does not match. The note's text comes last.
    EXPECT_EQ(texts[2].color.a, 64);      // C
    EXPECT_EQ(texts.back().color.a, 64);  // the note

    // An extra-selected match gets no ring either.
    Paint extra = search;
    // With no single selected element left, A and B are both matches and both extra-selected, so a
    // ring in either place would show that the extra selection was ignored.
    extra.selection.element.reset();
    const std::vector<Id> extra_ids{a, b};
    extra.selection.extra_selected = extra_ids;
    for (const auto& r : shapes_of<RectShape>(extra(s))) EXPECT_NE(r.stroke.color, colors::kSearchHit);
}

TEST(ViewPainter, ViewReferencesAndNotes) {
    Scene s;
    s.view.view_refs.push_back(ViewRef{s.view.id, rect_xywh(0, 0, 140, 60)});
    s.view.notes.push_back(Note{rect_xywh(0, 100, 30, 60), "Een notitie"});
    s.view.notes.push_back(Note{rect_xywh(100, 100, 140, 60), ""});
    Paint p;
    // The view refers to itself, so the names collected from this one view are enough to find its
    // caption.
    p.names = collect_view_names(std::span<const Diagram>(&s.view, 1));
    // The selected note is given by its index in the view's notes, so 1 is the second, empty note.
    p.selection.note = 1;
    const auto shapes = p(s);

    const auto rects = shapes_of<RectShape>(shapes);
    EXPECT_EQ(rects[0].radii, CornerRadii::all(2));
    EXPECT_EQ(rects[1].stroke, (Stroke{1, Color::rgb(0x5a5a5a)}));
    const auto texts = shapes_of<TextShape>(shapes);
    ASSERT_EQ(texts.size(), 2u);  // caption and the first note; the empty note has none
    EXPECT_EQ(texts[0].layout.row_text(texts[0].layout.rows[0]), "Testview");
    EXPECT_FLOAT_EQ(texts[0].anchor.y + texts[0].layout.size.y / 2, 30);
    EXPECT_FLOAT_EQ(texts[1].anchor.x, 6);
    EXPECT_EQ(texts[1].color, kLineColor);
    // The text may use the note's width less 10, so only 20 here, which forces a second row.
    EXPECT_GT(texts[1].layout.rows.size(), 1u);  // wrapped at 30 − 10

    std::vector<PathShape> brackets;
    for (const auto& path : shapes_of<PathShape>(shapes))
        if (path.points.size() == 4 && !path.closed) brackets.push_back(path);
    ASSERT_EQ(brackets.size(), 2u);
    // The bracket reaches a third of the width inwards, up to 12. The note of 30 gives 10, so it
    // starts at x 10; the note of 140 would give 46.7, is held at 12 and starts at 100 + 12 = 112.
    EXPECT_EQ(brackets[0].points[0], (Point{10, 100}));  // f = min(30 / 3, 12)
    EXPECT_EQ(brackets[0].stroke, (Stroke{1.2f, kLineColor}));
    EXPECT_EQ(brackets[1].points[0], (Point{112, 100}));
    EXPECT_EQ(brackets[1].stroke, (Stroke{2.5f, colors::kSelection}));
}

TEST(ViewPainter, SortByF32KeyFollowsTotalOrderAndIsStable) {
    std::vector<Id> ids(7);
    for (auto& id : ids) id = Id::new_random();
    // The total order puts negative NaN first, then minus infinity, -0, +0, 1 and positive NaN
    // last. An ordinary less-than would see -0 and +0 as equal and has no consistent place for
    // NaN. The two keys of 1 must keep their order: ids[0] before ids[5].
    std::vector<std::pair<float, Id>> items{{1.f, ids[0]},  {0.f, ids[1]}, {-0.f, ids[2]},     {NAN, ids[3]},
                                            {-NAN, ids[4]}, {1.f, ids[5]}, {-INFINITY, ids[6]}};
    sort_by_f32_key(items);
    std::vector<Id> order;
    for (auto& [k, id] : items) order.push_back(id);
    EXPECT_EQ(order, (std::vector<Id>{ids[4], ids[6], ids[2], ids[1], ids[0], ids[5], ids[3]}));
}

TEST(ViewPainter, WavePointsRunFromTheLastStepToTheFirst) {
    std::vector<Point> pts;
    // Both end steps are included, so steps 0 to 6 give seven points. Six steps cover 60, a
    // quarter of the period of 240, so the steps are 10 apart; the crest is the middle line at 50
    // plus the height of 10.
    wave_points_reversed(0, 6, 0, 240, 50, 10, pts);
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_FLOAT_EQ(pts[0].x, 60);  // step 6: a quarter period, the crest
    EXPECT_FLOAT_EQ(pts[0].y, 60);
    EXPECT_FLOAT_EQ(pts[6].x, 0);
    EXPECT_FLOAT_EQ(pts[6].y, 50);
}

// A view of many connections has them painted on helper threads; the back end must be given
// exactly what one thread gives it, in every notation, with nesting, a selection, a search and
// lines that run over fills that change their ink.
TEST(ViewPainter, ManyConnectionsPaintAlikeOnHelperThreadsAndOnOne) {
    const auto kinds = all_values<ElementType>();
    const RelationshipType lines[] = {RelationshipKind::Composition, RelationshipKind::Aggregation,
                                      RelationshipKind::Assignment,  RelationshipKind::Realization,
                                      RelationshipKind::Serving,     RelationshipType::make_access(AccessKind::Read),
                                      RelationshipKind::Influence,   RelationshipKind::Triggering,
                                      RelationshipKind::Flow,        RelationshipKind::Specialization,
                                      RelationshipType::make_association(true)};
    for (const Notation notation :
         {Notation::ArchiMate, Notation::Organigram, Notation::Bpmn, Notation::Erd, Notation::Dmn}) {
        SCOPED_TRACE(static_cast<int>(notation));
        Scene s;
        s.view.notation = notation;
        std::vector<Id> ids;
        for (int i = 0; i < 80; ++i) {
            const float x = static_cast<float>(i % 10) * 150, y = static_cast<float>(i / 10) * 90;
            ids.push_back(s.add(kinds[static_cast<std::size_t>(i) % kinds.size()], rect_xywh(x, y, 120, 60),
                                "E" + std::to_string(i)));
            // Nests an element in the one added just before it. The first time this holds is at i
            // = 3, so the index i - 1 always exists.
            if (i % 7 == 3) s.view.nodes.back().parent = ids[static_cast<std::size_t>(i - 1)];
        }
        for (int i = 0; i < 700; ++i) {
            // 37 and 80 share no factor, so the start walks over all 80 elements before it
            // repeats. The end lies 1 to 23 places further on, fewer than 80, so no connection
            // joins an element to itself.
            const std::size_t from = static_cast<std::size_t>(i * 37) % ids.size();
            const std::size_t to = (from + 1 + static_cast<std::size_t>(i) % 23) % ids.size();
            std::vector<Point> bends;
            if (i % 5 == 0) bends.push_back({static_cast<float>(i % 13) * 100, static_cast<float>(i % 9) * 80});
            s.relate(lines[static_cast<std::size_t>(i) % std::size(lines)], ids[from], ids[to],
                     static_cast<Routing>(i % 3), bends);
        }
        // Half of the elements match, so both dimmed and normal shapes have to come out alike.
        std::vector<Id> found(ids.begin(), ids.begin() + 40);
        PaintSelection selection;
        selection.relationship = s.view.connections[10].relationship;
        selection.highlight = std::span<const Id>(found);
        const PaintStyle style{0.6f, Color::rgb(0xf0f0f0), Color::rgb(0x242424)};
        // Zero helpers is the run on one thread that the others are compared with. Each run
        // records into its own painter, so nothing carries over between them.
        auto paint = [&](unsigned helpers) {
            RecordingPainter rec(testing::test_metrics());
            paint_view(rec.painter(Rect{{0, 0}, {900, 500}}), s.model, s.view, {}, ViewTransform{0.6f, {5, 5}}, style,
                       selection, helpers);
            return rec.take_shapes();
        };
        const auto one = paint(0);
        // Makes sure there is a lot to compare; two empty recordings would also be equal.
        EXPECT_GT(one.size(), 1000u);
        const std::string expected = testing::dump_shapes(one);
        // The dumps are compared as a whole, so a shape that is missing, different or in another
        // place fails the test. Wrapping the comparison in EXPECT_TRUE keeps the two long texts
        // out of the failure message.
        for (const unsigned helpers : {1u, 3u})
            EXPECT_TRUE(testing::dump_shapes(paint(helpers)) == expected) << helpers << " helpers";
    }
}

}  // namespace
}  // namespace morvandel
