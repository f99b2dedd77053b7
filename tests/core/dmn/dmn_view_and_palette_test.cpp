// DMN views in the view painter, and the DMN palette's entries.
#include <gtest/gtest.h>

#include "core/by_notation/palette.hpp"
#include "core/by_notation/view_painter.hpp"
#include "core/paint/paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::as;
using testing::rect_xywh;
using testing::Scene;
using testing::shapes_of;

// Each call uses a fresh recorder, so the returned shapes belong to this one painting. They come
// back as one ordered list, which lets the test below read them by position.
std::vector<PaintedShape> paint(const Scene& s) {
    RecordingPainter rec(testing::test_metrics());
    paint_view(rec.painter(), s.model, s.view, {}, ViewTransform{}, PaintStyle{}, PaintSelection{});
    return rec.take_shapes();
}

TEST(DmnView, NodesWithADmnShapeAndEveryLineAreDrawnTheDmnWay) {
    Scene s;
    s.view.notation = Notation::Dmn;
    const Id decision = s.add(ElementType::Process, rect_xywh(0, 0, 140, 60));
    const Id data = s.add(ElementType::BusinessObject, rect_xywh(0, 200, 130, 46));
    s.add(ElementType::Process, rect_xywh(300, 0, 140, 60));  // no DMN shape: an ArchiMate box
    // Nodes sit in the view in the order they were added, so index 0 is the decision and 1 the
    // input data. The third node keeps no DMN kind and takes the fallback shape, even though the
    // view's notation is DMN.
    s.view.nodes[0].dmn = DmnKind::Decision;
    s.view.nodes[1].dmn = DmnKind::InputData;
    s.relate(RelationshipType::make_access(AccessKind::Write), decision, data);

    const auto shapes = paint(s);
    const auto rects = shapes_of<RectShape>(shapes);
    // Stops the test here when shapes are missing, because the next lines index up to 2.
    ASSERT_GE(rects.size(), 3u);
    EXPECT_EQ(rects[0].radii, CornerRadii::square());  // Decision
    // The input data node is 46 high, so a radius of 23 is half its height and rounds both ends
    // fully.
    EXPECT_EQ(rects[1].radii, CornerRadii::all(23));   // Input data
    EXPECT_EQ(rects[2].radii, CornerRadii::all(10));  // a Process as an ArchiMate box is rounded
    // The access runs from the decision down to the data; the information requirement's
    // arrowhead sits at the decision's end whatever the access kind.
    const auto paths = shapes_of<PathShape>(shapes);
    ASSERT_FALSE(paths.empty());
    const PathShape& head = paths.back();
    ASSERT_TRUE(head.closed);
    ASSERT_EQ(head.points.size(), 3u);
    // The decision spans y 0 to 60 and the data starts at y 200. A first point at 60 therefore
    // lies on the decision's bottom edge, while a head at the data's end would be near 200.
    EXPECT_EQ(head.points[0].y, 60.f);
}

TEST(DmnPalette, SectionsEntriesToolsAndHoverTexts) {
    const auto sections = dmn_palette_sections();
    std::vector<std::string> got;
    // Each section is flattened to one line of title and labels, so a single comparison covers the
    // wording and the order. The indexes used further down rely on that order.
    for (const PaletteSection& s : sections) {
        std::string line(s.title);
        line += ":";
        for (const PaletteItem& item : s.items) line += " " + std::string(palette_item_label(item));
        got.push_back(line);
    }
    const std::vector<std::string> want{
        "Requirements: Information requirement Knowledge requirement Authority requirement Associatie",
        "Beslissingen: Decision Decision service",
        "Gegevens en kennis: Input data Business knowledge model Knowledge source",
        "Overig: Group Text annotation",
    };
    EXPECT_EQ(got, want);

    const PaletteItem knowledge = sections[0].items[1];
    EXPECT_FALSE(knowledge.is_element_entry());
    EXPECT_EQ(palette_item_tool(knowledge).tag, CanvasTool::Tag::ConnectDmn);
    EXPECT_EQ(palette_item_tool(knowledge).drd, DrdRequirementKind::Knowledge);
    // Items 1 and 2 are the knowledge and authority requirements, and their tools must compare as
    // different.
    EXPECT_NE(palette_item_tool(knowledge), palette_item_tool(sections[0].items[2]));
    EXPECT_EQ(palette_item_meaning(knowledge), "Serving: het kennismodel of de service bedient de decision");
    EXPECT_EQ(palette_item_meaning(sections[0].items[3]), "Association");

    const PaletteItem source = sections[2].items[2];
    EXPECT_TRUE(source.is_element_entry());
    EXPECT_EQ(palette_item_tool(source).tag, CanvasTool::Tag::PlaceDmn);
    EXPECT_EQ(palette_item_tool(source).dmn, DmnKind::KnowledgeSource);
    EXPECT_EQ(palette_item_meaning(source),
              "Requirement (ArchiMate 4 kent geen Constraint meer); de decision realiseert hem");
    EXPECT_EQ(palette_item_meaning(PaletteItem::element(ElementType::Goal)), "");

    // Every entry paints an icon.
    for (const PaletteSection& s : sections)
        for (const PaletteItem& item : s.items) {
            // A new recorder for each item keeps shapes of an earlier icon from hiding one that
            // paints nothing.
            RecordingPainter rec(testing::test_metrics());
            paint_palette_icon(item, rec.painter(), rect_xywh(0, 0, 26, 26), colors::kWhite, colors::kBlack);
            EXPECT_FALSE(rec.shapes().empty()) << palette_item_label(item);
        }
}

}  // namespace
}  // namespace morvandel
