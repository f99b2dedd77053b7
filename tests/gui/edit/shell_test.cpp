// The shell as a new user meets it: the application menu's standard items, Escape in an open
// menu, the width of "Over Morvandel" and the height of the import messages.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// These tests drive whole frames through the harness and judge the result by ImGui's own state, by
// the document or by calls recorded on the window. The two helpers read ImGui's internal context,
// so they need a current context and describe the frame drawn last. Tests therefore run a frame or
// more after changing something and before asking.
bool a_menu_is_open() { return !ImGui::GetCurrentContext()->OpenPopupStack.empty(); }

// Matches on a part of the name. ImGui keeps windows from earlier frames in its list, so the
// Active check is needed to pass over those no longer drawn; the first match wins, and null means
// none.
ImGuiWindow* window_named(std::string_view part) {
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->Active && std::string_view(w->Name).find(part) != std::string_view::npos) return w;
    return nullptr;
}

TEST(Shell, EscapeClosesAnOpenMenuAndHideIconifiesTheWindow) {
    GuiHarness h;
    h.frames(2);
    h.click("Bewerken");
    h.frame();
    ASSERT_TRUE(a_menu_is_open());
    h.press_key(GLFW_KEY_ESCAPE);
    h.frame();
    EXPECT_FALSE(a_menu_is_open());

    h.click("Morvandel");
    h.frame();
    h.click("Verberg Morvandel");
    EXPECT_EQ(h.window.minimize_calls, 1);
}

TEST(Shell, CtrlYRedoes) {
    GuiHarness h;
    h.frames(2);
    h.app().edit_document().model.name = "Gewijzigd";
    // The name was changed directly in the document. This key press and the frames after it come
    // first, because Ctrl+Z can only take the change back once it is an undo step.
    h.press_key(GLFW_KEY_LEFT_SHIFT);
    h.frames(2);
    h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    h.frames(2);
    // Without this check a dead Ctrl+Z would leave "Gewijzigd" in place and the redo check would
    // pass for nothing.
    EXPECT_NE(h.app().edit_document().model.name, "Gewijzigd");
    h.press_key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
    h.frames(2);
    EXPECT_EQ(h.app().edit_document().model.name, "Gewijzigd");
}

TEST(Shell, AboutShowsItsWholeTitleAndOneImportMessageNeedsNoScrollbar) {
    GuiHarness h;
    h.app().about_open = true;
    h.frames(3);
    const ImGuiWindow* about = window_named("Over Morvandel");
    ASSERT_TRUE(about);
    const ImGuiStyle& style = ImGui::GetStyle();
    // Title, the close button beside it and the paddings fit.
    EXPECT_GE(about->Size.x, ImGui::CalcTextSize("Over Morvandel").x + ImGui::GetFontSize() +
                                 style.FramePadding.x * 2 + style.WindowPadding.x * 2);
    h.app().about_open = false;

    h.app().import_messages = {
        "Het element \"Orderverwerking met een lange naam\" heeft een type dat ArchiMate 4 niet kent en is "
        "daarom overgeslagen, met al zijn relaties en de plaatsen waar het in een view stond."};
    h.frames(3);
    const ImGuiWindow* list = window_named("meldingen_");
    ASSERT_TRUE(list);
    // A scroll range of zero means that the wrapped message fits in full.
    EXPECT_EQ(list->ScrollMax.y, 0.0f);
    EXPECT_FALSE(list->ScrollbarY);

    h.app().import_messages.assign(40, "Een melding");
    h.frames(3);
    // Looked up again, so the checks use the window as drawn with the forty messages: its height
    // stops at 300 and the rest scrolls.
    list = window_named("meldingen_");
    ASSERT_TRUE(list);
    EXPECT_LE(list->Size.y, 300.0f);
    EXPECT_TRUE(list->ScrollbarY);
}

}  // namespace
}  // namespace morvandel::testing
