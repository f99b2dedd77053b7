// The canvas frame's word on whether it changed the document, and the whole-document lists it
// keeps between frames.
#include <gtest/gtest.h>

#include <string>

#include "canvas_fixture.hpp"

using namespace morvandel;
using namespace morvandel::testing;

namespace {

// Runs one step of frames through `step` and answers whether the last frame reported a change;
// a frame that changed the document without saying so fails the test.
template <class Step>
bool reported(ViewFixture& f, PointerScript& p, Step step) {
    const Document before = f.doc;
    step();
    if (!(f.doc == before)) {
        EXPECT_TRUE(p.last.changed) << "an unreported change";
    }
    return p.last.changed;
}

}  // namespace

TEST(CanvasChange, PointingClickingAndBandingChangeNothingWhileMovingAndPlacingDo) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(300, 0, 100, 60));
    f.relate(RelationshipKind::Triggering, a, b);
    PointerScript p(f.doc);

    // Hovering, clicks on a node, a line and the empty canvas, a rubber band, wheel and zoom.
    EXPECT_FALSE(reported(f, p, [&] { p.move({50, 30}); }));
    EXPECT_FALSE(reported(f, p, [&] { p.press(); }));
    EXPECT_FALSE(reported(f, p, [&] { p.release(); }));
    EXPECT_EQ(p.state.selection, SelectionKind::element(a));
    EXPECT_FALSE(reported(f, p, [&] { p.click({200, 30}); }));
    EXPECT_FALSE(reported(f, p, [&] { p.click({500, 500}); }));
    EXPECT_FALSE(reported(f, p, [&] { p.click({50, 30}, 1); }));
    EXPECT_FALSE(reported(f, p, [&] { p.drag({500, 300}, {{520, 320}, {700, 400}}); }));
    EXPECT_FALSE(reported(f, p, [&] { p.scroll({0, 50}, 1.5f); }));
    p.state.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    EXPECT_FALSE(reported(f, p, [&] { p.drag({500, 300}, {{520, 320}, {700, 400}}); }));
    p.state.tool = CanvasTool::select();
    p.state.zoom = 1;
    p.state.pan = {0, 0};

    // A node's drag changes the document in the frames that move it.
    p.move({50, 30});
    p.press();
    EXPECT_TRUE(reported(f, p, [&] { p.move({80, 30}); }));
    EXPECT_TRUE(reported(f, p, [&] { p.move({120, 30}); }));
    EXPECT_TRUE(reported(f, p, [&] { p.release(); }));
    EXPECT_NE(f.node(a).rect.min, (Point{0, 0}));

    // The Delete key takes the selection out of the view.
    p.click({350, 30});
    EXPECT_TRUE(reported(f, p, [&] { p.key(&CanvasInput::key_delete); }));
    EXPECT_FALSE(f.view().node(b));

    // A placing tool's click makes an element.
    p.state.tool = CanvasTool::of(CanvasTool::Tag::PlaceElement);
    p.state.tool.element_type = ElementType::BusinessActor;
    const std::size_t elements = f.model().elements.size();
    EXPECT_TRUE(reported(f, p, [&] { p.click({600, 400}); }));
    EXPECT_EQ(f.model().elements.size(), elements + 1);
}

TEST(CanvasChange, NotationUpkeepReportsOnlyTheFrameThatRepairsTheView) {
    ViewFixture f(Notation::Bpmn);
    f.add(ElementType::BusinessActor, box(0, 0, 600, 200), BpmnKind::Pool);
    const Id narrow = f.add(ElementType::BusinessActor, box(0, 300, 400, 200), BpmnKind::Pool);
    PointerScript p(f.doc);

    EXPECT_TRUE(reported(f, p, [&] { p.move({700, 700}); }));
    EXPECT_EQ(f.node(narrow).rect.width(), 600);
    EXPECT_FALSE(reported(f, p, [&] { p.move({710, 700}); }));
    EXPECT_FALSE(reported(f, p, [&] { p.click({50, 50}); }));
}

TEST(CanvasChange, WholeDocumentListsAreMadeAgainForANewRevisionOrView) {
    ViewFixture f;
    const Id a = f.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = f.add(ElementType::Process, box(300, 0, 100, 60));
    const Id line = f.relate(RelationshipKind::Triggering, a, b);
    f.doc.diagrams.push_back(f.doc.diagrams[0]);
    f.doc.diagrams[1].id = Id::new_random();
    f.doc.diagrams[1].name = "Tweede";
    PointerScript p(f.doc);

    // Without a revision every frame makes them.
    p.move({500, 500});
    EXPECT_EQ(p.state.lists.kept(f.doc), std::vector<Id>{line});
    f.doc.diagrams[1].name = "Derde";
    p.move({510, 500});
    EXPECT_EQ(p.state.lists.view_names.back().name, "Derde");

    // With one they are kept while it stays, and made again when it or the view changes.
    p.state.document_revision = 7;
    p.move({500, 500});
    f.doc.diagrams[1].name = "Vierde";
    p.move({510, 500});
    EXPECT_EQ(p.state.lists.view_names.back().name, "Derde");
    p.state.document_revision = 8;
    p.move({500, 500});
    EXPECT_EQ(p.state.lists.view_names.back().name, "Vierde");

    f.doc.diagrams[0].connections.clear();
    PointerScript second(f.doc, 1);
    second.state.document_revision = 8;
    second.state.lists = p.state.lists;
    second.move({500, 500});
    EXPECT_TRUE(second.state.lists.kept(f.doc).empty());
    EXPECT_EQ(second.state.lists.view_index, 1u);
}
