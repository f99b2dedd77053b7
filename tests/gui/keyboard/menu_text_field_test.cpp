// The edit items of the menu, chosen with the pointer while a text field had the focus, act on
// that field as their shortcuts do: opening the menu takes the focus from the field, and the
// choice gives it back. The canvas behind stays as it was.
#include "keyboard_fixture.hpp"

namespace morvandel::testing {
namespace {

struct MenuFixture : KeyboardFixture {
    // Opens "Bewerken" with the pointer and chooses `item` there.
    void choose_in_menu(std::string_view item) {
        h.click("Bewerken");
        h.frame();
        h.click(item);
        h.frames(2);
    }
    bool enabled(std::string_view item) {
        const MenuBar& bar = *app().menu_bar;
        return bar.items[*bar.find({"Bewerken", item})].enabled;
    }
    const std::string& query() { return app().search->query; }
};

TEST(MenuEditCommands, ActOnTheTextFieldThatHadTheFocusWhenTheMenuOpened) {
    MenuFixture f;
    f.load();  // Klant selected on the canvas, nothing copied
    f.change_name("Gewijzigd");
    f.h.choose(MenuAction::Find);
    f.h.type_text("klant");
    f.h.frames(2);
    ASSERT_EQ(f.query(), "klant");

    // "Plakken" is offered for the field, though nothing was copied on the canvas.
    f.h.click("Bewerken");
    f.h.frame();
    EXPECT_TRUE(f.enabled("Plakken"));
    f.h.click("Knippen");
    f.h.frames(2);
    EXPECT_EQ(f.query(), "");
    EXPECT_STREQ(ImGui::GetClipboardText(), "klant");

    f.choose_in_menu("Plakken");
    EXPECT_EQ(f.query(), "klant");

    ImGui::SetClipboardText("iets anders");
    f.choose_in_menu("Kopiëren");
    EXPECT_STREQ(ImGui::GetClipboardText(), "klant");

    f.choose_in_menu("Alles selecteren");
    f.h.type_text("d");
    f.h.frames(2);
    EXPECT_EQ(f.query(), "d");

    f.choose_in_menu("Ongedaan maken");  // the field's own undo, not the document's
    EXPECT_NE(f.query(), "d");

    // The canvas and the document are as they were (the bar selects its hits as usual).
    EXPECT_EQ(f.view().nodes.size(), 2u);
    EXPECT_TRUE(f.app().canvas.extra_selected.empty());
    EXPECT_FALSE(f.app().clipboard);
    EXPECT_EQ(f.app().document().model.name, "Gewijzigd");
}

TEST(MenuEditCommands, WithoutAFocusedFieldActOnTheCanvas) {
    MenuFixture f;
    f.load();
    f.h.click_at(f.at(Point{110, 70}));  // Klant, on the canvas
    f.choose_in_menu("Knippen");
    EXPECT_FALSE(f.view().node(f.klant));
    ASSERT_TRUE(f.app().clipboard);
    f.choose_in_menu("Plakken");
    EXPECT_TRUE(f.view().node(f.klant));
}

}  // namespace
}  // namespace morvandel::testing
