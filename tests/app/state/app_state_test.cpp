#include <gtest/gtest.h>

#include "app/app_state.hpp"

namespace morvandel {
namespace {

AppState three_views() {
    AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
    Diagram bpmn = Diagram::make("Proces");
    bpmn.notation = Notation::Bpmn;
    s.document.diagrams.push_back(std::move(bpmn));
    s.document.diagrams.push_back(Diagram::make("Derde"));
    return s;
}

TEST(OpenView, AppendsTheTabTakesTheNotationAndResetsSelectionAndTool) {
    AppState s = three_views();
    s.canvas.selection = SelectionKind::note(0);
    s.canvas.extra_selected = {Id::new_random()};
    s.canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);

    s.open_view(1);
    EXPECT_EQ(s.open_views, (std::vector<Id>{s.document.diagrams[0].id, s.document.diagrams[1].id}));
    EXPECT_EQ(s.current_view, 1u);
    EXPECT_EQ(s.notation, Notation::Bpmn);
    EXPECT_EQ(s.canvas.selection, std::nullopt);
    EXPECT_TRUE(s.canvas.extra_selected.empty());
    EXPECT_EQ(s.canvas.tool, CanvasTool::select());

    s.open_view(0);  // already open: no second tab
    EXPECT_EQ(s.open_views.size(), 2u);
    EXPECT_EQ(s.current_view, 0u);
    EXPECT_EQ(s.notation, Notation::ArchiMate);
}

TEST(OpenView, AnIndexPastTheEndDoesNothing) {
    AppState s = three_views();
    s.canvas.selection = SelectionKind::note(0);
    s.open_view(3);
    EXPECT_EQ(s.open_views.size(), 1u);
    EXPECT_EQ(s.current_view, 0u);
    EXPECT_EQ(s.canvas.selection, SelectionKind::note(0));
}

TEST(InstallDocument, MakesTheDocumentCurrentAndUnmodified) {
    AppState s = three_views();
    s.open_view(2);
    s.history.undo = {"a", "b"};
    s.history.undo_bytes = 2;
    s.history.redo = {"c"};
    s.snapshot_countdown = 3;
    s.canvas.status = "oud";
    s.canvas.selection = SelectionKind::view_ref(1);
    s.canvas.zoom = 2.0f;

    Document doc = Document::new_default();
    doc.diagrams.front().notation = Notation::Erd;
    const Id first = doc.diagrams.front().id;
    s.install_document(doc, std::filesystem::path("/m/a.pelladoc"));

    EXPECT_EQ(s.document, doc);
    EXPECT_EQ(s.file_path, std::filesystem::path("/m/a.pelladoc"));
    EXPECT_EQ(s.open_views, std::vector<Id>{first});
    EXPECT_EQ(s.current_view, 0u);
    EXPECT_EQ(s.notation, Notation::Erd);
    EXPECT_TRUE(s.history.undo.empty());
    EXPECT_TRUE(s.history.redo.empty());
    EXPECT_EQ(s.history.undo_bytes, 0u);
    EXPECT_EQ(s.history.current, s.saved_snapshot);
    EXPECT_EQ(s.snapshot_countdown, 0);
    EXPECT_EQ(s.canvas.status, std::nullopt);
    EXPECT_EQ(s.canvas.selection, std::nullopt);
    EXPECT_EQ(s.canvas.zoom, 2.0f);  // not touched
}

}  // namespace
}  // namespace morvandel
