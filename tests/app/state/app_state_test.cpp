/*
 * Checks the application state around views, documents and undo, plus the window title. A view is
 * addressed by its index in the document's diagrams, while the open tabs hold diagram ids, so the
 * tests keep translating between the two. Opening a view changes the tabs, the current index, the
 * notation and the canvas selection together, and installing a document resets them along with the
 * history. The helper functions build states with known views, on whose order the expected indices
 * depend.
 */
#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/frame_update.hpp"

namespace morvandel {
namespace {

// The new state already has one diagram, open as the only tab. The two added here are indices 1
// (BPMN) and 2, and have no tab yet.
AppState three_views() {
    AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
    Diagram bpmn = Diagram::make("Proces");
    bpmn.notation = Notation::Bpmn;
    s.edit_document().diagrams.push_back(std::move(bpmn));
    s.edit_document().diagrams.push_back(Diagram::make("Derde"));
    return s;
}

TEST(OpenView, AppendsTheTabTakesTheNotationAndResetsSelectionAndTool) {
    AppState s = three_views();
    // Selection, extra selection and tool are set to something other than their reset values
    // first, so that the reset can be seen.
    s.canvas.selection = SelectionKind::note(0);
    s.canvas.extra_selected = {Id::new_random()};
    s.canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);

    s.open_view(1);
    EXPECT_EQ(s.open_views, (std::vector<Id>{s.edit_document().diagrams[0].id, s.edit_document().diagrams[1].id}));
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
    // Three diagrams take indices 0 to 2, so 3 is the first invalid one. The selection survives,
    // which shows that nothing is reset before the index is refused.
    s.open_view(3);
    EXPECT_EQ(s.open_views.size(), 1u);
    EXPECT_EQ(s.current_view, 0u);
    EXPECT_EQ(s.canvas.selection, SelectionKind::note(0));
}

TEST(InstallDocument, MakesTheDocumentCurrentAndUnmodified) {
    AppState s = three_views();
    s.open_view(2);
    // Fills what installing must clear, so that no check passes by default. The byte count of 2
    // matches the two one-letter steps.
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

    EXPECT_EQ(s.edit_document(), doc);
    EXPECT_EQ(s.file_path, std::filesystem::path("/m/a.pelladoc"));
    EXPECT_EQ(s.open_views, std::vector<Id>{first});
    EXPECT_EQ(s.current_view, 0u);
    EXPECT_EQ(s.notation, Notation::Erd);
    EXPECT_TRUE(s.history.undo.empty());
    EXPECT_TRUE(s.history.redo.empty());
    EXPECT_EQ(s.history.undo_bytes, 0u);
    // Unmodified means that the current snapshot equals the saved one.
    EXPECT_EQ(s.history.current, s.saved_snapshot);
    EXPECT_EQ(s.snapshot_countdown, 0);
    EXPECT_EQ(s.canvas.status, std::nullopt);
    EXPECT_EQ(s.canvas.selection, std::nullopt);
    EXPECT_EQ(s.canvas.zoom, 2.0f);  // not touched
}

// Views A (ArchiMate), P (BPMN), B and C (ArchiMate), all open in the order A, P, B, C.
AppState four_open_views() {
    AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
    Diagram p = Diagram::make("P");
    p.notation = Notation::Bpmn;
    s.edit_document().diagrams.push_back(std::move(p));
    s.edit_document().diagrams.push_back(Diagram::make("B"));
    s.edit_document().diagrams.push_back(Diagram::make("C"));
    // View 0 is already open, so the loop adds the other three and leaves C, index 3, current.
    for (std::size_t i = 1; i < 4; ++i) s.open_view(i);
    return s;
}

TEST(ViewTabs, ClosingTheCurrentTabShowsTheRightMostRemainingTabOfItsNotation) {
    AppState s = four_open_views();
    // Closing a tab removes an id from open_views but leaves the diagrams alone, so these indices
    // hold for the whole test.
    const auto& d = s.edit_document().diagrams;
    s.open_view(2);  // B, between A and C
    s.canvas.selection = SelectionKind::note(0);
    s.close_view_tab(d[2].id);
    EXPECT_EQ(s.open_views, (std::vector<Id>{d[0].id, d[1].id, d[3].id}));
    EXPECT_EQ(s.current_view, 3u);  // C, not the left neighbour A
    EXPECT_EQ(s.canvas.selection, std::nullopt);

    // Closing a tab that is not the current one changes nothing else.
    s.canvas.selection = SelectionKind::note(0);
    s.close_view_tab(d[0].id);
    EXPECT_EQ(s.open_views, (std::vector<Id>{d[1].id, d[3].id}));
    EXPECT_EQ(s.current_view, 3u);
    EXPECT_EQ(s.canvas.selection, SelectionKind::note(0));

    // Only a BPMN tab is left: the closed view stays current, and the canvas pane no longer
    // shows it.
    s.close_view_tab(d[3].id);
    EXPECT_EQ(s.open_views, std::vector<Id>{d[1].id});
    EXPECT_EQ(s.current_view, 3u);
    EXPECT_EQ(s.notation, Notation::ArchiMate);
}

TEST(ViewTabs, TabsOfViewsThatAreGoneArePassedOver) {
    AppState s = four_open_views();
    const Id a = s.edit_document().diagrams[0].id;
    const Id c = s.edit_document().diagrams[3].id;
    s.open_view(2);
    // C is the last diagram, so erasing it leaves the indices of A, P and B as they were.
    s.edit_document().diagrams.erase(s.edit_document().diagrams.begin() + 3);  // C is gone, its id still open
    // Closes B, the current tab. From the right, C's id matches no diagram and P has another
    // notation, which leaves A at index 0.
    s.close_view_tab(s.edit_document().diagrams[2].id);
    EXPECT_EQ(s.current_view, 0u);  // A
    EXPECT_EQ(s.open_views.front(), a);
    EXPECT_EQ(s.open_views.back(), c);
}

TEST(UndoHistory, KeepsAtMost200StepsAndTheNewestWhateverItsSize) {
    UndoHistory h;
    // Pushes "0" to "200", one more than the limit, so the oldest step, "0", drops out.
    for (int i = 0; i < 201; ++i) h.push(std::to_string(i));
    ASSERT_EQ(h.undo.size(), 200u);
    EXPECT_EQ(h.undo.front(), "1");
    EXPECT_EQ(h.undo.back(), "200");
    EXPECT_EQ(h.undo_bytes, 9u * 1 + 90u * 2 + 101u * 3);  // "1" to "200"

    UndoHistory big;
    big.push("ab");
    big.push("cde");
    // 2 + 3 + (kUndoMaxBytes - 5) is kUndoMaxBytes itself, so the limit is inclusive.
    big.push(std::string(kUndoMaxBytes - 5, 'x'));  // exactly at the limit: all stay
    EXPECT_EQ(big.undo.size(), 3u);
    big.push(std::string(kUndoMaxBytes + 1, 'y'));  // alone above it: only it stays
    ASSERT_EQ(big.undo.size(), 1u);
    EXPECT_EQ(big.undo_bytes, kUndoMaxBytes + 1);
    EXPECT_EQ(big.undo.front().str().front(), 'y');
}

TEST(WindowTitle, NameMarkAndProduct) {
    namespace fs = std::filesystem;
    struct Case {
        std::optional<fs::path> path;
        bool modified;
        std::string title;
    };
    // The title takes the last part of the path. A path ending in a slash has an empty last part
    // and is titled as if there were no path. The lone byte E9 is not valid UTF-8 and becomes
    // U+FFFD, while the valid pair C3 A9 stays é.
    const Case cases[] = {
        {std::nullopt, false, "Naamloos - Morvandel"},
        {std::nullopt, true, "Naamloos (gewijzigd) - Morvandel"},
        {fs::path("/m/Klanten.pelladoc"), false, "Klanten.pelladoc - Morvandel"},
        {fs::path("rel/Klanten.pelladoc"), true, "Klanten.pelladoc (gewijzigd) - Morvandel"},
        {fs::path("/m/caf\xE9 \xC3\xA9.pelladoc"), false, "caf\uFFFD \u00E9.pelladoc - Morvandel"},
        {fs::path("/m/map/"), false, "Naamloos - Morvandel"},
    };
    for (const Case& c : cases) EXPECT_EQ(window_title(c.path, c.modified), c.title);
}

}  // namespace
}  // namespace morvandel
