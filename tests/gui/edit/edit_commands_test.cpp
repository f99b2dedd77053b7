// Copy, cut, paste and duplicate, find and replace, and the clean-up of unused elements, through
// whole frames of the application: menu commands, the bar's rows, the dialog, and one undo step
// for each.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Each test builds a small model, installs it in the running application, acts through a key, a
// menu action or a click, and then reads the document, the status and the clipboard. App is the
// shared fixture: two joined elements stand in view A, view B starts empty, and the goal "Los
// doel" is in no view. The paste, search and clean-up tests depend on exactly that layout.
// Additions through the builder come before load(), and frames run after a key press before its
// result is read.
std::uint8_t edit(EditCommand c) { return static_cast<std::uint8_t>(c); }

// Members are initialised in the order written: the views and elements need b, and serving needs
// dienst and klant, so reordering these lines breaks the setup.
struct App {
    GuiHarness h;
    DocumentBuilder b;
    std::size_t a = b.view("A");
    std::size_t v2 = b.view("B");
    Id klant = b.element(ElementType::BusinessActor, "Klantportaal klantdata");
    Id dienst = b.element(ElementType::Service, "Klantdienst");
    Id los = b.element(ElementType::Goal, "Los doel");
    Id serving = b.relate(RelationshipKind::Serving, dienst, klant);

    App() {
        b.place(a, klant, Rect{{40, 40}, {180, 100}});
        b.place(a, dienst, Rect{{300, 40}, {440, 100}});
        b.draw(a, serving);
        // The bends give the line a route of its own, so a paste that drops the route can be told
        // from one that keeps it.
        b.doc.diagrams[a].connections[0].bendpoints = {{370, 200}, {110, 200}};
    }
    AppState& app() { return h.app(); }
    // Hands over b.doc as it stands, so a view or element that a test adds to b has to be there
    // before this call.
    void load() {
        h.app().install_document(b.doc, std::nullopt);
        h.frames(2);
    }
    Diagram& view(std::size_t i) { return app().edit_document().diagrams[i]; }
    // Selects the two elements but not the relation between them; copying still has to take its
    // line along.
    void select_both() {
        app().canvas.selection.reset();
        app().canvas.extra_selected = {klant, dienst};
    }
    void undo() {
        h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
        h.frames(2);
    }
    // The path has to name an existing menu item, because the result of find is dereferenced
    // directly.
    bool enabled(std::initializer_list<std::string_view> path) {
        const MenuBar& bar = *app().menu_bar;
        return bar.items[*bar.find(path)].enabled;
    }
};

TEST(ClipboardCommands, CopyThenPasteIntoAnotherViewReusesElementsAndUndoesInOneStep) {
    App t;
    t.load();
    EXPECT_FALSE(t.enabled({"Bewerken", "Plakken"}));
    // Nothing is selected yet, so Copy answers with a message and leaves the clipboard empty.
    t.h.choose(MenuAction::Edit, edit(EditCommand::Copy));
    EXPECT_EQ(t.app().canvas.status, "Selecteer eerst iets om te kopiëren");
    EXPECT_FALSE(t.app().clipboard);

    t.select_both();
    t.h.press_key(GLFW_KEY_C, GLFW_MOD_CONTROL);
    t.h.frames(2);
    ASSERT_TRUE(t.app().clipboard);
    // The system clipboard gets the element names, one per line; the relation adds no text.
    EXPECT_EQ(t.h.clipboard.content, "Klantportaal klantdata\nKlantdienst");
    EXPECT_TRUE(t.enabled({"Bewerken", "Plakken"}));

    t.app().open_view(t.v2);
    t.h.frames(2);
    // Taken before the paste. B shows none of the three elements yet, so the paste has to add
    // nodes that refer to the existing ones.
    const std::size_t elements = t.app().edit_document().model.elements.size();
    t.h.press_key(GLFW_KEY_V, GLFW_MOD_CONTROL);
    t.h.frames(3);
    EXPECT_EQ(t.app().edit_document().model.elements.size(), elements);  // the same elements
    ASSERT_TRUE(t.view(t.v2).node(t.klant));
    const Connection* line = t.view(t.v2).connection(t.serving);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->bendpoints.size(), 2u);
    EXPECT_EQ(t.app().canvas.selected_items().elements, (std::vector<Id>{t.klant, t.dienst}));

    // One undo has to take back the nodes and the line together.
    t.undo();
    EXPECT_TRUE(t.view(t.v2).nodes.empty());
    EXPECT_TRUE(t.view(t.v2).connections.empty());
}

TEST(ClipboardCommands, DuplicateKeepsTheClipboardAndCutRemovesFromTheViewOnly) {
    App t;
    t.load();
    // Plakken is disabled while nothing has been copied, but the action is sent directly here, so
    // the command itself has to handle the empty clipboard.
    t.h.choose(MenuAction::Edit, edit(EditCommand::Paste));
    EXPECT_EQ(t.app().canvas.status, "Er is nog niets gekopieerd");
    t.app().canvas.select(SelectionKind::element(t.dienst));
    t.h.choose(MenuAction::Edit, edit(EditCommand::Copy));
    // Holds "Klantdienst", to show below that duplicating klant does not replace what was copied.
    const std::string copied = t.app().clipboard->text;

    t.app().canvas.select(SelectionKind::element(t.klant));
    t.h.press_key(GLFW_KEY_D, GLFW_MOD_CONTROL);
    t.h.frames(2);
    EXPECT_EQ(t.app().clipboard->text, copied);
    EXPECT_EQ(t.h.clipboard.content, copied);
    ASSERT_EQ(t.view(t.a).nodes.size(), 3u);
    const Node& dup = t.view(t.a).nodes.back();
    // The copy is shifted by 40 both ways: {40, 40} becomes {80, 80} and {180, 100} becomes {220,
    // 140}.
    EXPECT_EQ(dup.rect, (Rect{{80, 80}, {220, 140}}));
    EXPECT_EQ(t.app().edit_document().model.element(dup.element)->name, "Klantportaal klantdata (kopie)");
    EXPECT_EQ(t.app().canvas.selection, SelectionKind::element(dup.element));
    t.undo();
    EXPECT_EQ(t.view(t.a).nodes.size(), 2u);
    // Unlike a paste into another view, duplicating makes a new element. Undo removes it with its
    // node, back from four elements to three.
    EXPECT_EQ(t.app().edit_document().model.elements.size(), 3u);

    t.app().canvas.select(SelectionKind::element(t.klant));
    t.h.choose(MenuAction::Edit, edit(EditCommand::Cut));
    EXPECT_FALSE(t.view(t.a).node(t.klant));
    EXPECT_TRUE(t.app().edit_document().model.element(t.klant));
    EXPECT_EQ(t.h.clipboard.content, "Klantportaal klantdata");
}

TEST(ClipboardCommands, PasteIntoAnErdViewCountsSkippedShapes) {
    App t;
    // Added before load(), or the installed document would not have this view.
    const std::size_t erd = t.b.view("Gegevens", Notation::Erd);
    t.load();
    t.select_both();
    t.h.choose(MenuAction::Edit, edit(EditCommand::Copy));
    t.app().open_view(erd);
    t.h.frames(2);
    t.h.choose(MenuAction::Edit, edit(EditCommand::Paste));
    // A BusinessActor and a Service cannot be drawn in an ERD view. Both are counted in the
    // message and nothing is placed.
    EXPECT_EQ(t.app().canvas.status, "2 elementen hebben geen vorm in deze view en zijn overgeslagen");
    EXPECT_TRUE(t.view(erd).nodes.empty());
}

TEST(SearchBar, FindStepsThroughHitsAndReplaceAllRenamesInOneUndoStep) {
    App t;
    t.load();
    t.h.press_key(GLFW_KEY_F, GLFW_MOD_CONTROL | GLFW_MOD_ALT);
    t.h.frames(2);
    ASSERT_TRUE(t.app().search);
    EXPECT_TRUE(t.app().search->replacement);
    t.h.type_text("klant");
    t.h.frames(2);
    EXPECT_TRUE(t.h.shows_text("Gefilterd: 2 gevonden"));
    // Hits are counted per element, not per occurrence: "klant" stands twice in "Klantportaal
    // klantdata" and once in "Klantdienst", which makes 2. Case is ignored, and typing alone
    // already makes the first hit current.
    EXPECT_TRUE(t.h.shows_text("1 van 2 in deze view · 2 in het model"));

    t.h.press_key(GLFW_KEY_ENTER);
    t.h.frames(2);
    EXPECT_EQ(t.app().canvas.selection, SelectionKind::element(t.dienst));
    t.h.press_key(GLFW_KEY_ENTER);  // the field has the focus again: on to the first
    t.h.frames(2);
    EXPECT_EQ(t.app().canvas.selection, SelectionKind::element(t.klant));
    EXPECT_TRUE(t.h.shows_text("1 van 2 in deze view · 2 in het model"));

    t.h.click("Alles vervangen");  // the replacement is empty: the words go
    t.h.frames(2);
    EXPECT_EQ(t.app().canvas.status, "2 namen gewijzigd");
    // Both occurrences in the name go, whatever their case, and the space between the words stays.
    // Three replacements in two names are reported as 2.
    EXPECT_EQ(t.app().edit_document().model.element(t.klant)->name, "portaal data");
    EXPECT_EQ(t.app().edit_document().model.element(t.dienst)->name, "dienst");
    t.undo();
    EXPECT_EQ(t.app().edit_document().model.element(t.klant)->name, "Klantportaal klantdata");
}

TEST(SearchBar, EscapeClosesTheBarAndTheHighlight) {
    App t;
    t.load();
    t.h.choose(MenuAction::Find);
    t.h.type_text("doel");
    t.h.frames(2);
    // The goal matches but has no node in view A, so the two counts differ.
    EXPECT_TRUE(t.h.shows_text("niets in deze view · 1 in het model"));
    EXPECT_FALSE(t.h.shows_text("Vervangen"));
    ASSERT_TRUE(t.app().canvas.highlight);
    t.h.press_key(GLFW_KEY_ESCAPE);
    t.h.frames(2);
    EXPECT_FALSE(t.app().search);
    EXPECT_FALSE(t.app().canvas.highlight);
    EXPECT_FALSE(t.h.shows_text("Gefilterd: 1 gevonden"));
}

TEST(Cleanup, DialogListsMarksAndDeletesOnlyWhatIsStillUnused) {
    App t;
    // A name of spaces only, on an element in no view: together with the goal it makes two
    // candidates, and the dialog shows it as "(zonder naam)".
    t.b.element(ElementType::Role, "   ");
    t.load();
    t.h.choose(MenuAction::CleanUpUnused);
    ASSERT_TRUE(t.app().cleanup_candidates);
    EXPECT_TRUE(t.h.shows_text(
        "2 elementen staan in geen enkele view. Kies per element of het blijft of uit de repository verdwijnt."));
    EXPECT_TRUE(t.h.shows_text("(zonder naam)"));
    // No element is marked at first, so the button carries no count.
    EXPECT_TRUE(t.h.shows_text("Toepassen"));
    t.h.click("Alles verwijderen");
    EXPECT_TRUE(t.h.shows_text("Toepassen (2 verwijderen)"));

    // While the dialog is open the goal comes back into a view.
    t.view(t.a).nodes.push_back(Node{t.los, Rect{{600, 40}, {740, 100}}, {}, {}, {}, {}});
    // The label still says 2, since the marks were set before the goal was placed. Applying looks
    // at the views again and skips it.
    t.h.click("Toepassen (2 verwijderen)");
    t.h.frames(2);
    EXPECT_FALSE(t.app().cleanup_candidates);
    EXPECT_EQ(t.app().canvas.status, "1 element verwijderd.");
    EXPECT_TRUE(t.app().edit_document().model.element(t.los));
    // Of four elements only the nameless role is gone.
    EXPECT_EQ(t.app().edit_document().model.elements.size(), 3u);
    t.undo();
    EXPECT_EQ(t.app().edit_document().model.elements.size(), 4u);

    // The last element is the role that undo brought back. The goal still has its node, so with
    // this one every element is in a view; even an empty Rect counts as a place.
    t.view(t.a).nodes.push_back(Node{t.app().edit_document().model.elements.back().id, Rect{}, {}, {}, {}, {}});
    t.h.choose(MenuAction::CleanUpUnused);
    EXPECT_FALSE(t.app().cleanup_candidates);
    EXPECT_EQ(t.app().canvas.status, "Alle elementen staan in minstens één view.");
}

TEST(Cleanup, CancelDeletesNothing) {
    App t;
    t.load();
    t.h.choose(MenuAction::CleanUpUnused);
    EXPECT_TRUE(t.h.shows_text(
        "1 element staat in geen enkele view. Kies per element of het blijft of uit de repository verdwijnt."));
    // Marks the goal for deletion first, so that cancelling has a choice to discard.
    t.h.click("Verwijderen");
    t.h.click("Annuleren");
    EXPECT_FALSE(t.app().cleanup_candidates);
    EXPECT_TRUE(t.app().edit_document().model.element(t.los));
}

}  // namespace
}  // namespace morvandel::testing
