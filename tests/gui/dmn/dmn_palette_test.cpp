// The DMN palette in the whole application: a shape placed by a click and by a drag onto the
// canvas, and an information requirement drawn between two shapes.
#include <gtest/gtest.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

struct App {
    GuiHarness h;
    App() {
        h.frames(2);
        h.app().switch_notation(Notation::Dmn);
        // The second wait draws the palette of the new notation, so that the first entry() finds
        // its labels among the widgets of the last frame.
        h.frames(2);
    }
    AppState& app() { return h.app(); }
    Diagram& view() { return app().edit_document().diagrams[app().current_view]; }
    // Scales a view point by the zoom, then shifts it by the pan and the canvas corner. At zoom 1
    // and pan (40, 40), view point (100, 60) lies 140 right of and 100 below that corner.
    ImVec2 at(Point p) {
        const CanvasState& c = app().canvas;
        return ImVec2(p.x * c.zoom + c.pan.x + c.canvas_rect.min.x, p.y * c.zoom + c.pan.y + c.canvas_rect.min.y);
    }
    // Reads only the last drawn frame. A missing label is recorded as a failure without stopping
    // the test, and the caller goes on with an empty record.
    WidgetRecord entry(std::string_view label) {
        for (const WidgetRecord& r : h.gui.last_frame().items)
            if (r.kind == WidgetKind::Selectable && r.text == label && r.window.find("##palet") != std::string::npos)
                return r;
        ADD_FAILURE() << label;
        return WidgetRecord{};
    }
    const Node& node(std::size_t i) { return view().nodes.at(i); }
    const Element& element(std::size_t i) { return *app().edit_document().model.element(node(i).element); }
    // Ends the rename that placing opens, and waits past a double click.
    void settle() {
        app().canvas.rename.reset();
        h.frames(30);
    }
};

TEST(DmnPalette, ShapesArePlacedByClickAndByDragAndARequirementJoinsThem) {
    App a;
    ASSERT_EQ(a.view().notation, Notation::Dmn);
    a.h.click_at(centre(a.entry("Decision")));
    a.h.click_at(a.at({100, 60}));
    ASSERT_EQ(a.view().nodes.size(), 1u);
    EXPECT_EQ(a.node(0).dmn, DmnKind::Decision);
    EXPECT_EQ(a.element(0).kind, ElementType::Process);
    EXPECT_EQ(a.element(0).name, "Beslissing");
    a.settle();

    a.h.drag(centre(a.entry("Input data")), a.at({100, 300}));
    ASSERT_EQ(a.view().nodes.size(), 2u);
    EXPECT_EQ(a.node(1).dmn, DmnKind::InputData);
    EXPECT_EQ(a.element(1).kind, ElementType::BusinessObject);
    // The drag passes only a drop point, so the size comes from the shape itself.
    EXPECT_EQ(a.node(1).rect.width(), 130.f);
    EXPECT_EQ(a.node(1).rect.height(), 46.f);
    EXPECT_EQ(a.app().canvas.tool, CanvasTool::select());  // a drag chooses no tool
    a.settle();

    a.h.click_at(centre(a.entry("Information requirement")));
    EXPECT_EQ(a.app().canvas.tool.tag, CanvasTool::Tag::ConnectDmn);
    // The drag runs from the input data, node 1, to the decision, node 0.
    a.h.drag(a.at(a.node(1).rect.center()), a.at(a.node(0).rect.center()));
    ASSERT_EQ(a.view().connections.size(), 1u);
    const Relationship* r = a.app().edit_document().model.relationship(a.view().connections[0].relationship);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, RelationshipType::make_access(AccessKind::Read));
    // The relationship points against the drag: the decision is the source, because it is the one
    // that reads the data.
    EXPECT_EQ(r->source, a.node(0).element);
    EXPECT_EQ(a.view().connections[0].routing, Routing::Straight);
}

}  // namespace
}  // namespace morvandel::testing
