// The template dialogs in the whole application: opening, choosing, naming, making, deleting,
// saving, and what they ignore (Escape, clicks outside).
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "core/templates/view_templates.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// The view-name field of the template dialog.
WidgetRecord name_field(const GuiHarness& h) {
    // Searches the records of the last drawn frame and takes the first match, so the dialog must
    // have been drawn before this is called.
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.kind == WidgetKind::InputText && w.window.find("sjablonen") != std::string::npos) return w;
    // A fatal assertion needs a function returning void, so the failure is recorded and the test
    // runs on with an empty record.
    ADD_FAILURE() << "no name field";
    return {};
}

// Backspace deletes to the left, so the cursor goes to the end first. The 24 presses set the
// limit: a text of more than 24 characters would keep its beginning. The longest one cleared here
// is "Capabilities", with 12.
void clear_focused_field(GuiHarness& h) {
    h.press_key(GLFW_KEY_END);
    for (int i = 0; i < 24; ++i) h.press_key(GLFW_KEY_BACKSPACE);
}

// Holds a single element, which tells it apart from a template saved from a view with five
// elements under the same name.
Template user_template(std::string name) {
    Template t = Template::make(std::move(name), "Eigen");
    t.elements.push_back(TemplateElement{ElementType::Goal, "Doel", Rect{{0, 0}, {140, 60}}, std::nullopt});
    return t;
}

TEST(TemplateDialog, ChoosingFillsTheNameAndMakingOpensTheNewView) {
    GuiHarness h;
    AppState& app = h.app();
    // With "View 1" and "View 2" taken, the proposed name is "View 3". The number does not simply
    // count views: in the next test one view exists and the default is "View 1".
    app.edit_document().diagrams[0].name = "View 1";
    app.edit_document().diagrams.push_back(Diagram::make("View 2"));
    h.frames(2);
    h.choose(MenuAction::NewViewFromTemplate);
    ASSERT_EQ(app.template_dialog_name, "View 3");
    EXPECT_EQ(app.template_dialog_index, 0u);
    EXPECT_TRUE(h.shows_text("Nieuwe view uit sjabloon"));
    EXPECT_TRUE(h.shows_text("Een view zonder elementen."));
    EXPECT_TRUE(h.shows_text("Leeg"));  // the preview of "Lege view"
    EXPECT_FALSE(h.shows_text("Eigen sjablonen"));

    // Choosing a template puts its own name in the field; going back to "Lege view" brings the
    // numbered default name back.
    h.click("Bedrijfsproces");
    EXPECT_EQ(app.template_dialog_name, "Bedrijfsproces");
    EXPECT_EQ(app.template_dialog_index, 2u);
    EXPECT_FALSE(h.shows_text("Leeg"));
    h.click("Lege view");
    EXPECT_EQ(app.template_dialog_name, "View 3");

    // Neither Escape nor a click on the dimmed window ends it.
    h.press_key(GLFW_KEY_ESCAPE);
    h.frame();
    h.click_at(ImVec2(4, 300));
    EXPECT_TRUE(app.template_dialog_name);
    EXPECT_EQ(app.edit_document().diagrams.size(), 2u);

    h.click("Gelaagd overzicht");
    // Selects something before making the view, so that the last check can show that making it
    // clears the selection.
    app.canvas.select(SelectionKind::element(app.edit_document().model.add_element(ElementType::Goal, "x")));
    h.click("Maken");
    h.frame();
    EXPECT_FALSE(app.template_dialog_name);
    EXPECT_FALSE(h.shows_text("Nieuwe view uit sjabloon"));
    ASSERT_EQ(app.edit_document().diagrams.size(), 3u);
    // A reference into the diagrams vector: adding or removing a view while it is in use would
    // leave it dangling.
    const Diagram& made = app.edit_document().diagrams[2];
    EXPECT_EQ(made.name, "Gelaagd overzicht");
    EXPECT_EQ(made.notation, Notation::ArchiMate);
    EXPECT_EQ(made.nodes.size(), 9u);
    EXPECT_EQ(app.current_view, 2u);
    EXPECT_EQ(app.open_views.back(), made.id);
    EXPECT_FALSE(app.canvas.selection);
}

TEST(TemplateDialog, EnterInABlankNameFieldMakesAViewWithTheDefaultName) {
    GuiHarness h;
    AppState& app = h.app();
    h.frames(2);
    h.choose(MenuAction::NewViewFromTemplate);
    h.click("Capabilities");
    // The click on the template went elsewhere, so the field is clicked to give it the keyboard
    // before typing.
    h.click(name_field(h));
    clear_focused_field(h);
    h.type_text("   ");
    h.frame();
    // The dialog holds the spaces as typed. The default name takes their place when the view is
    // made, not while typing.
    ASSERT_EQ(app.template_dialog_name, "   ");
    h.press_key(GLFW_KEY_ENTER);
    h.frame();
    EXPECT_FALSE(app.template_dialog_name);
    ASSERT_EQ(app.edit_document().diagrams.size(), 2u);
    EXPECT_EQ(app.edit_document().diagrams[1].name, "View 1");
    EXPECT_EQ(app.edit_document().diagrams[1].nodes.size(), 6u);
    EXPECT_EQ(app.current_view, 1u);
}

TEST(TemplateDialog, CancelMakesNothingAndAUserTemplateCanBeDeleted) {
    GuiHarness h;
    AppState& app = h.app();
    app.user_templates = {user_template("Eerste"), user_template("Tweede")};
    h.frames(2);
    h.choose(MenuAction::NewViewFromTemplate);
    EXPECT_TRUE(h.shows_text("Eigen sjablonen"));
    // The first template is chosen on opening and is built in, so the delete button is absent
    // until a user template is chosen.
    EXPECT_FALSE(h.shows_text("Dit sjabloon verwijderen"));
    h.click("Tweede");
    // User templates follow the built-in ones in one list: seven built-ins take 0 to 6, "Eerste"
    // is 7 and "Tweede" is 8.
    EXPECT_EQ(app.template_dialog_index, 8u);
    h.click("Dit sjabloon verwijderen");
    ASSERT_EQ(app.user_templates.size(), 1u);
    EXPECT_EQ(app.user_templates[0].name, "Eerste");
    // Eight templates are left, with indices 0 to 7, so the old index 8 would point past the end;
    // the choice returns to the first.
    EXPECT_EQ(app.template_dialog_index, 0u);
    EXPECT_TRUE(app.template_dialog_name);  // stays open

    h.click("Annuleren");
    EXPECT_FALSE(app.template_dialog_name);
    EXPECT_EQ(app.edit_document().diagrams.size(), 1u);
}

TEST(SaveTemplateDialog, SavesTheTrimmedNameReplacingATemplateOfThatName) {
    GuiHarness h;
    AppState& app = h.app();
    // "Motivatie" stands first on purpose: after saving, the order shows whether the old one was
    // removed and the new one appended, or overwritten in place.
    app.user_templates = {user_template("Motivatie"), user_template("Ander")};
    create_view_from_template(builtin_templates()[3], app.edit_document(), "Integratie");
    // The save command takes the current view, so the new view at index 1 has to be opened first.
    app.open_view(1);
    h.frames(2);
    // A menu command arrives while the template dialog is shown: both dialogs stand.
    h.choose(MenuAction::NewViewFromTemplate);
    h.choose(MenuAction::SaveViewAsTemplate);
    ASSERT_TRUE(app.save_template_dialog);
    EXPECT_TRUE(app.template_dialog_name);
    EXPECT_EQ(app.save_template_dialog->name, "Integratie");
    EXPECT_TRUE(h.shows_text("View als sjabloon bewaren"));

    // The name field has the keyboard focus.
    clear_focused_field(h);
    h.type_text("   ");
    h.frame();
    ASSERT_EQ(app.save_template_dialog->name, "   ");
    h.click("Bewaren");  // disabled while the name is blank
    EXPECT_TRUE(app.save_template_dialog);
    h.press_key(GLFW_KEY_ESCAPE);
    h.click_at(ImVec2(4, 300));
    EXPECT_TRUE(app.save_template_dialog);

    app.save_template_dialog->description = "Mijn motivatie";
    h.frame();
    // There is no click into the field here, so this step also relies on the focus surviving the
    // disabled button, Escape and the click outside.
    clear_focused_field(h);
    h.type_text("  Motivatie ");
    h.frame();
    // The spaces stay in the field; trimming happens on saving, which is why the status and the
    // stored name read "Motivatie".
    ASSERT_EQ(app.save_template_dialog->name, "  Motivatie ");
    h.click("Bewaren");
    EXPECT_FALSE(app.save_template_dialog);
    EXPECT_EQ(app.canvas.status, "Sjabloon \"Motivatie\" bewaard.");
    ASSERT_EQ(app.user_templates.size(), 2u);
    EXPECT_EQ(app.user_templates[0].name, "Ander");
    EXPECT_EQ(app.user_templates[1],
              template_from_view(app.edit_document(), app.edit_document().diagrams[1], "Motivatie", "Mijn motivatie"));
    // Five elements come from the view; the replaced template of that name had one.
    EXPECT_EQ(app.user_templates[1].elements.size(), 5u);
    EXPECT_EQ(all_templates(app.user_templates)[4].description, builtin_templates()[4].description);
}

TEST(SaveTemplateDialog, RefusesWhenTheViewIsGone) {
    GuiHarness h;
    AppState& app = h.app();
    create_view_from_template(builtin_templates()[1], app.edit_document(), "Gelaagd");
    app.open_view(1);
    h.frames(2);
    h.choose(MenuAction::SaveViewAsTemplate);
    ASSERT_TRUE(app.save_template_dialog);
    // Another model comes in while the dialog is shown; a view sits at the old index again.
    Document other = Document::new_default();
    other.diagrams.push_back(Diagram::make("Andere view"));
    app.install_document(std::move(other), std::nullopt);
    // Index 1 is valid again but holds a different view. The refusal below therefore depends on
    // the dialog remembering which view it was opened for, not its position.
    app.current_view = 1;
    h.frame();
    h.click("Bewaren");
    EXPECT_FALSE(app.save_template_dialog);
    EXPECT_TRUE(app.user_templates.empty());
    EXPECT_EQ(app.canvas.status, "De view bestaat niet meer: het sjabloon is niet bewaard.");
}

TEST(SaveTemplateDialog, TheCommandNeedsAnOpenView) {
    GuiHarness h;
    AppState& app = h.app();
    // The document keeps its view; just the tabs are emptied, so the command has to look at the
    // open views and not at the diagrams.
    app.open_views.clear();
    h.frames(2);
    h.choose(MenuAction::SaveViewAsTemplate);
    EXPECT_FALSE(app.save_template_dialog);
    EXPECT_EQ(app.canvas.status, "Open eerst de view die je als sjabloon wilt bewaren.");
}

}  // namespace
}  // namespace morvandel::testing
