// Escape closes one thing per press, the topmost: an open popup (a context menu, a list of the
// impact analysis), the relationship chooser, a tool window or "Over Morvandel" that has the
// focus; only then do the search bar and the canvas see it. Popups also close when the window
// changes its size.
#include <imgui_internal.h>

#include <functional>

#include "keyboard_fixture.hpp"

namespace morvandel::testing {
namespace {

bool a_popup_is_open() { return !ImGui::GetCurrentContext()->OpenPopupStack.empty(); }

// Right-clicks the node of Klant: its context menu opens.
void open_node_menu(KeyboardFixture& f) {
    f.h.gui.move_mouse(f.at(Point{110, 70}));
    f.h.frame();
    f.h.gui.mouse_down(ImGuiMouseButton_Right);
    f.h.frame();
    f.h.gui.mouse_up(ImGuiMouseButton_Right);
    f.h.frames(2);
}

TEST(Escape, ClosesTheNodesContextMenuAndNothingElse) {
    KeyboardFixture f;
    f.load();
    f.h.choose(MenuAction::Find);
    f.app().canvas.status = "Melding";
    open_node_menu(f);
    ASSERT_TRUE(f.app().canvas.context_menu);
    ASSERT_TRUE(a_popup_is_open());

    f.h.press_key(GLFW_KEY_ESCAPE);
    f.h.frame();
    EXPECT_FALSE(a_popup_is_open());
    EXPECT_FALSE(f.app().canvas.context_menu);
    EXPECT_TRUE(f.app().search);
    EXPECT_EQ(f.app().canvas.status, "Melding");

    f.h.press_key(GLFW_KEY_ESCAPE);  // the next press is for the bar and the canvas
    f.h.frame();
    EXPECT_FALSE(f.app().search);
    EXPECT_FALSE(f.app().canvas.status);
}

TEST(Escape, ClosesTheRelationshipChooserAlone) {
    KeyboardFixture f;
    f.load();
    f.h.choose(MenuAction::Find);
    const ImVec2 at = f.at(Point{300, 200});
    f.app().canvas.chooser = RelationshipChooser{{RelationshipKind::Serving}, f.dienst, f.klant, {at.x, at.y}, 5};
    f.h.frames(2);
    ASSERT_TRUE(f.h.shows_text("Dienst naar Klant"));

    f.h.press_key(GLFW_KEY_ESCAPE);
    f.h.frame();
    EXPECT_FALSE(f.app().canvas.chooser);
    EXPECT_TRUE(f.app().search);
}

TEST(Escape, ClosesTheImpactAnalysisOnlyAfterItsOpenList) {
    KeyboardFixture f;
    f.load();
    f.h.choose(MenuAction::ImpactAnalysis);
    f.h.click("Relatietypen…");
    f.h.frame();
    ASSERT_TRUE(a_popup_is_open());

    f.h.press_key(GLFW_KEY_ESCAPE);
    f.h.frame();
    EXPECT_FALSE(a_popup_is_open());
    EXPECT_TRUE(f.app().impact);

    f.h.press_key(GLFW_KEY_ESCAPE);
    f.h.frame();
    EXPECT_FALSE(f.app().impact);
}

struct WindowCase {
    const char* title;
    std::function<void(KeyboardFixture&)> open;
    std::function<bool(KeyboardFixture&)> is_open;
};

// A point of the canvas that `window` does not cover.
ImVec2 canvas_point_beside(const Rect& canvas, const ImGuiWindow& window) {
    const ImRect covered = window.Rect();
    for (ImVec2 p : {ImVec2(canvas.min.x + 10, canvas.min.y + 10), ImVec2(canvas.max.x - 10, canvas.max.y - 10),
                     ImVec2(canvas.max.x - 10, canvas.min.y + 10), ImVec2(canvas.min.x + 10, canvas.max.y - 10)})
        if (!covered.Contains(p)) return p;
    ADD_FAILURE() << "the window covers the whole canvas";
    return ImVec2(canvas.min.x + 10, canvas.min.y + 10);
}

TEST(Escape, ClosesAToolWindowOrAboutWhileItHasTheFocus) {
    const WindowCase windows[] = {
        {"Modelvalidatie", [](KeyboardFixture& f) { f.h.choose(MenuAction::ValidateModel); },
         [](KeyboardFixture& f) { return f.app().validation_open; }},
        {"RACI-matrix", [](KeyboardFixture& f) { f.h.choose(MenuAction::RaciMatrix); },
         [](KeyboardFixture& f) { return f.app().raci_window.has_value(); }},
        {"###beslistabel-venster",
         [](KeyboardFixture& f) {
             open_decision_table_window(f.app().edit_document().model, f.klant, f.app().decision_table_window);
         },
         [](KeyboardFixture& f) { return f.app().decision_table_window.has_value(); }},
        {"Over Morvandel", [](KeyboardFixture& f) { f.app().about_open = true; },
         [](KeyboardFixture& f) { return f.app().about_open; }},
    };
    for (const WindowCase& w : windows) {
        SCOPED_TRACE(w.title);
        KeyboardFixture f;
        f.load();
        f.app().canvas.status = "Melding";
        w.open(f);
        f.h.frames(2);
        ASSERT_TRUE(w.is_open(f));

        // Opened, it has the focus: Escape closes it and nothing else.
        f.h.press_key(GLFW_KEY_ESCAPE);
        f.h.frame();
        EXPECT_FALSE(w.is_open(f));
        EXPECT_EQ(f.app().canvas.status, "Melding");

        // With the focus on the canvas, Escape is the canvas's and the window stays.
        w.open(f);
        f.h.frames(2);
        const ImGuiWindow* shown = ImGui::FindWindowByName(w.title);
        ASSERT_TRUE(shown);
        f.h.click_at(canvas_point_beside(f.app().canvas.canvas_rect, *shown));
        f.app().canvas.status = "Melding";
        f.h.press_key(GLFW_KEY_ESCAPE);
        f.h.frame();
        EXPECT_TRUE(w.is_open(f));
        EXPECT_FALSE(f.app().canvas.status);
    }
}

TEST(Escape, PopupsCloseWhenTheWindowChangesSize) {
    KeyboardFixture f;
    f.load();
    open_node_menu(f);
    ASSERT_TRUE(f.app().canvas.context_menu);
    ImGui::GetIO().DisplaySize = ImVec2(1000, 700);
    f.h.frames(2);
    EXPECT_FALSE(a_popup_is_open());
    EXPECT_FALSE(f.app().canvas.context_menu);

    f.app().canvas.chooser = RelationshipChooser{{RelationshipKind::Serving}, f.dienst, f.klant, {500, 300}, 5};
    f.h.frames(2);
    ASSERT_TRUE(f.h.shows_text("Dienst naar Klant"));
    ImGui::GetIO().DisplaySize = ImVec2(1200, 800);
    f.h.frames(2);
    EXPECT_FALSE(f.app().canvas.chooser);
}

}  // namespace
}  // namespace morvandel::testing
