// While a modal dialog or the relationship chooser stands open its keys are its own: Delete,
// Backspace, F2 and Escape, and the menu's shortcuts, reach nothing behind it (the canvas, the
// RACI editor, the search bar, the document). Once it is gone the keys reach the panes again.
#include "keyboard_fixture.hpp"

#include "core/notations/raci/raci_matrix.hpp"

namespace morvandel::testing {
namespace {

struct DialogCase {
    const char* name;
    void (*open)(KeyboardFixture&);
    const char* close;  // the button that ends it; nullptr: Escape ends it
};

const DialogCase kDialogs[] = {
    {"Ongebruikte elementen", [](KeyboardFixture& f) { f.h.choose(MenuAction::CleanUpUnused); }, "Annuleren"},
    {"Nieuwe view uit sjabloon",
     [](KeyboardFixture& f) {
         f.h.choose(MenuAction::NewViewFromTemplate);
         f.h.click("Bedrijfsproces");  // a template of the list, which takes no keys
     },
     "Annuleren"},
    {"View als sjabloon bewaren", [](KeyboardFixture& f) { f.h.choose(MenuAction::SaveViewAsTemplate); },
     "Annuleren"},
    {"Wijzigingen opslaan?",
     [](KeyboardFixture& f) {
         f.app().edit_document().model.name = "Gewijzigd";
         f.h.choose(MenuAction::New);
     },
     "Annuleren"},
    {"Bestand gewijzigd", [](KeyboardFixture& f) { f.app().overwrite_question = OverwriteQuestion{}; },
     "Annuleren"},
    {"Geïmporteerd, met meldingen",
     [](KeyboardFixture& f) { f.app().import_messages = {"Een relatie paste niet."}; }, "OK"},
    {"Impactanalyse", [](KeyboardFixture& f) { f.h.choose(MenuAction::ImpactAnalysis); }, nullptr},
};

// The menu's shortcuts that would change the document, the selection or what stands open.
const std::pair<int, int> kShortcuts[] = {
    {GLFW_KEY_Z, GLFW_MOD_CONTROL}, {GLFW_KEY_V, GLFW_MOD_CONTROL}, {GLFW_KEY_D, GLFW_MOD_CONTROL},
    {GLFW_KEY_A, GLFW_MOD_CONTROL}, {GLFW_KEY_S, GLFW_MOD_CONTROL}, {GLFW_KEY_N, GLFW_MOD_CONTROL},
    {GLFW_KEY_F, GLFW_MOD_CONTROL}, {GLFW_KEY_F2, 0}};

TEST(KeysBehindDialogs, NoKeyReachesTheCanvasOrTheSearchBarBehindADialog) {
    for (const DialogCase& dialog : kDialogs) {
        SCOPED_TRACE(dialog.name);
        KeyboardFixture f;
        f.load();
        const CanvasTool tool = CanvasTool::of(CanvasTool::Tag::ConnectChoose);
        f.app().canvas.tool = tool;
        f.h.choose(MenuAction::Find);
        dialog.open(f);
        f.h.frames(2);
        ASSERT_TRUE(f.dialog_open());

        for (int key : {GLFW_KEY_DELETE, GLFW_KEY_BACKSPACE, GLFW_KEY_F2, GLFW_KEY_ESCAPE}) f.h.press_key(key);
        f.h.frames(2);
        EXPECT_TRUE(f.view().node(f.klant));
        EXPECT_EQ(f.app().canvas.selection, SelectionKind::element(f.klant));
        EXPECT_FALSE(f.app().canvas.rename);
        EXPECT_EQ(f.app().canvas.tool, tool);
        EXPECT_TRUE(f.app().search);
        // Escape closes only the impact analysis; the others end through their buttons.
        EXPECT_EQ(f.dialog_open(), dialog.close != nullptr);

        if (dialog.close) f.h.click(dialog.close);
        f.h.frames(2);
        ASSERT_FALSE(f.dialog_open());
        f.h.press_key(GLFW_KEY_DELETE);
        f.h.frames(2);
        EXPECT_FALSE(f.view().node(f.klant));
    }
}

TEST(KeysBehindDialogs, MenuShortcutsDoNotActBehindADialog) {
    KeyboardFixture f;
    f.load();
    f.h.press_key(GLFW_KEY_C, GLFW_MOD_CONTROL);  // Klant copied: a paste would add a node
    ASSERT_TRUE(f.app().clipboard);
    f.change_name("Gewijzigd");
    ASSERT_FALSE(f.app().history.undo.empty());
    f.h.choose(MenuAction::CleanUpUnused);
    const std::size_t nodes = f.view().nodes.size();

    for (const auto& [key, mods] : kShortcuts) f.h.press_key(key, mods);
    f.h.frames(2);
    EXPECT_EQ(f.app().document().model.name, "Gewijzigd");  // not undone
    EXPECT_EQ(f.view().nodes.size(), nodes);                 // nothing pasted or duplicated
    EXPECT_EQ(f.app().canvas.selection, SelectionKind::element(f.klant));
    EXPECT_TRUE(f.app().canvas.extra_selected.empty());
    EXPECT_TRUE(f.h.dialogs.calls.empty());  // no save dialog
    EXPECT_FALSE(f.app().pending_action);     // no question for "Nieuw"
    EXPECT_FALSE(f.app().search);
    EXPECT_FALSE(f.app().canvas.rename);
    EXPECT_TRUE(f.app().cleanup_candidates);

    f.h.click("Annuleren");
    f.h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    f.h.frames(2);
    EXPECT_NE(f.app().document().model.name, "Gewijzigd");
}

// The chooser that a connection drag opens holds the keys like a dialog; Escape closes it, and
// afterwards the keys are the canvas's again.
TEST(KeysBehindDialogs, OnlyEscapeActsWhileTheRelationshipChooserIsOpen) {
    KeyboardFixture f;
    f.load();
    f.h.press_key(GLFW_KEY_C, GLFW_MOD_CONTROL);  // Klant copied: a paste would add a node
    f.change_name("Gewijzigd");
    ASSERT_FALSE(f.app().history.undo.empty());
    f.app().canvas.tool = CanvasTool::of(CanvasTool::Tag::ConnectChoose);
    f.h.drag(f.at(Point{110, 70}), f.at(Point{370, 70}));
    f.h.frame();
    ASSERT_TRUE(f.app().canvas.chooser);
    ASSERT_TRUE(f.h.shows_text("Klant naar Dienst"));
    const auto selection = f.app().canvas.selection;
    const std::size_t nodes = f.view().nodes.size();
    const std::size_t relationships = f.app().document().model.relationships.size();

    for (int key : {GLFW_KEY_DELETE, GLFW_KEY_BACKSPACE, GLFW_KEY_LEFT, GLFW_KEY_DOWN}) f.h.press_key(key);
    const std::pair<int, int> more[] = {{GLFW_KEY_X, GLFW_MOD_CONTROL},
                                        {GLFW_KEY_Y, GLFW_MOD_CONTROL},
                                        {GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT},
                                        {GLFW_KEY_S, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT}};
    for (const auto& [key, mods] : kShortcuts) f.h.press_key(key, mods);
    for (const auto& [key, mods] : more) f.h.press_key(key, mods);
    f.h.frames(2);
    EXPECT_TRUE(f.app().canvas.chooser);
    EXPECT_TRUE(f.h.shows_text("Klant naar Dienst"));
    EXPECT_TRUE(f.view().node(f.klant));
    EXPECT_EQ(f.view().nodes.size(), nodes);  // nothing removed, cut, pasted or duplicated
    EXPECT_EQ(f.app().document().model.relationships.size(), relationships);
    EXPECT_EQ(f.app().document().model.name, "Gewijzigd");  // not undone
    EXPECT_EQ(f.app().canvas.selection, selection);
    EXPECT_TRUE(f.app().canvas.extra_selected.empty());
    EXPECT_FALSE(f.app().canvas.rename);
    EXPECT_TRUE(f.h.dialogs.calls.empty());  // no save dialog
    EXPECT_FALSE(f.dialog_open());            // no question for "Nieuw"
    EXPECT_FALSE(f.app().search);

    f.h.press_key(GLFW_KEY_ESCAPE);
    f.h.frame();
    EXPECT_FALSE(f.app().canvas.chooser);
    EXPECT_EQ(f.app().canvas.tool, CanvasTool::select());
    EXPECT_EQ(f.app().document().model.relationships.size(), relationships);

    f.app().canvas.select(SelectionKind::element(f.klant));
    f.h.press_key(GLFW_KEY_DELETE);
    f.h.frames(2);
    EXPECT_FALSE(f.view().node(f.klant));
}

TEST(KeysBehindDialogs, NoKeyReachesTheRaciEditorBehindADialog) {
    GuiHarness h;
    DocumentBuilder b;
    const std::size_t v = b.view("Verantwoordelijkheden", Notation::Raci);
    const Id bestellen = b.element(ElementType::Process, "Bestellen");
    ASSERT_TRUE(add_to_raci_view(b.doc.model, b.doc.diagrams[v], bestellen, std::nullopt));
    b.element(ElementType::Goal, "Los doel");
    h.app().install_document(b.doc, std::nullopt);
    h.frames(2);
    h.app().canvas.select(SelectionKind::element(bestellen));
    h.choose(MenuAction::CleanUpUnused);

    for (int key : {GLFW_KEY_DELETE, GLFW_KEY_BACKSPACE, GLFW_KEY_F2}) h.press_key(key);
    h.frames(2);
    EXPECT_TRUE(h.app().document().diagrams[v].node(bestellen));
    EXPECT_FALSE(h.app().raci_rename.text);

    h.click("Annuleren");
    h.press_key(GLFW_KEY_F2);
    h.frames(2);
    EXPECT_TRUE(h.app().raci_rename.text);
}

}  // namespace
}  // namespace morvandel::testing
