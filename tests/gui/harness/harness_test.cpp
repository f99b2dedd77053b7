// The headless harness itself: clicks land where ImGui put the widget, modal overlays block
// what lies under them, keys and text reach ImGui and the event log.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/headless_gui.hpp"

namespace morvandel::testing {
namespace {

// Counters rather than flags, so that a click answered twice over several frames differs from one
// answered once.
struct Pressed {
    int first = 0;
    int second = 0;
};

// The part of a label after "##" belongs to ImGui's id and is not shown, so the second button is
// found as "Tweede".
void two_buttons(Pressed& p) {
    ImGui::SetNextWindowPos(ImVec2(100, 100));
    ImGui::Begin("proef");
    if (ui::button("Eerste")) ++p.first;
    ImGui::SameLine();
    if (ui::button("Tweede##b")) ++p.second;
    ImGui::End();
}

// The position comes from the frame drawn last, so the widget must already have been drawn.
// Moving, pressing and releasing each get their own frame, because ImGui works on the input of one
// frame at a time and a button answers on release. A failed ASSERT leaves only this helper; the
// test itself runs on.
void click(HeadlessGui& gui, const std::function<void()>& body, std::string_view text) {
    auto w = gui.find(text);
    ASSERT_TRUE(w) << text;
    gui.move_mouse(ImVec2((w->min.x + w->max.x) / 2, (w->min.y + w->max.y) / 2));
    gui.frame(body);
    gui.mouse_down();
    gui.frame(body);
    gui.mouse_up();
    gui.frame(body);
}

// Both counters are checked after each click, so a press that reaches the wrong button shows as
// well as one that is lost.
TEST(HeadlessGui, AClickByTextPressesThatButtonOnce) {
    HeadlessGui gui;
    Pressed p;
    auto body = [&] { two_buttons(p); };
    gui.frame(body);
    gui.frame(body);

    auto second = gui.find("Tweede", WidgetKind::Button);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->window, "proef");
    EXPECT_GT(second->max.x, second->min.x);

    click(gui, body, "Tweede");
    EXPECT_EQ(p.first, 0);
    EXPECT_EQ(p.second, 1);
    click(gui, body, "Eerste");
    EXPECT_EQ(p.first, 1);
    EXPECT_EQ(p.second, 1);
}

TEST(HeadlessGui, AModalKeepsTheWindowBelowFromResponding) {
    HeadlessGui gui;
    Pressed p;
    int closed = 0;
    bool open_modal = true;
    auto body = [&] {
        two_buttons(p);
        // OpenPopup runs in the first frame only; called every frame, it would bring the popup
        // back after "Sluiten" closed it.
        if (open_modal) ImGui::OpenPopup("vraag");
        open_modal = false;
        ImGui::SetNextWindowPos(ImVec2(600, 400));
        if (ImGui::BeginPopupModal("vraag", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            if (ui::button("Sluiten")) {
                ++closed;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    };
    gui.frame(body);
    gui.frame(body);
    gui.frame(body);

    // The modal stands at (600, 400), away from the buttons, so it is the modal's blocking and not
    // its area that keeps this click from counting.
    click(gui, body, "Eerste");
    EXPECT_EQ(p.first, 0);
    click(gui, body, "Sluiten");
    EXPECT_EQ(closed, 1);
    // The frame that handled the click still drew "Sluiten"; only the next one is without it.
    gui.frame(body);
    EXPECT_FALSE(gui.find("Sluiten"));
    click(gui, body, "Eerste");
    EXPECT_EQ(p.first, 1);
}

TEST(HeadlessGui, KeysAndTextReachImGuiAndTheEventLog) {
    HeadlessGui gui;
    std::string name = "ab";
    std::vector<FrameEvents> logs;
    bool escape_seen = false;
    auto body = [&](const FrameEvents& events) {
        logs.push_back(events);
        ImGui::Begin("proef");
        if (gui.frame_count() == 0) ImGui::SetKeyboardFocusHere();
        ui::input_text("Naam", &name);
        escape_seen = escape_seen || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
        ImGui::End();
    };
    gui.frame(body);
    gui.frame(body);
    gui.key_down(GLFW_KEY_END);  // the focused field starts with its text selected
    gui.frame(body);
    gui.key_up(GLFW_KEY_END);
    gui.frame(body);
    gui.type_text("cé");
    gui.frame(body);
    gui.key_down(GLFW_KEY_BACKSPACE);
    gui.frame(body);
    gui.key_up(GLFW_KEY_BACKSPACE);
    gui.frame(body);
    // "ab" with "cé" typed at its end is "abcé"; one Backspace removes the é as a whole character.
    EXPECT_EQ(name, "abc");
    // One log per frame: two to start, End down and up, the text, Backspace down and up. So index
    // 4 is the text's frame, and 5 and 6 are Backspace's.
    ASSERT_EQ(logs.size(), 7u);
    // Characters are logged as code points: é is the single value 0xE9, not its two UTF-8 bytes.
    EXPECT_EQ(logs[4].chars, (std::vector<unsigned int>{'c', 0xE9}));
    EXPECT_EQ(logs[5].keys, (std::vector<KeyEvent>{{GLFW_KEY_BACKSPACE, 0, GLFW_PRESS, 0}}));
    EXPECT_EQ(logs[6].keys, (std::vector<KeyEvent>{{GLFW_KEY_BACKSPACE, 0, GLFW_RELEASE, 0}}));
    EXPECT_TRUE(logs[6].chars.empty());

    gui.key_down(GLFW_KEY_ESCAPE);
    gui.frame(body);
    EXPECT_TRUE(escape_seen);
}

TEST(HeadlessGui, TextsAreFoundAndAnAmbiguousTextFailsTheTest) {
    HeadlessGui gui;
    gui.frame([] {
        ImGui::Begin("proef");
        ui::text("openen mislukt: %s");  // never a format string
        ui::text("dubbel");
        ui::text("dubbel");
        ImGui::End();
    });
    EXPECT_TRUE(gui.find("openen mislukt: %s", WidgetKind::Text));
    // A text is found only when whole; its beginning is not enough.
    EXPECT_FALSE(gui.find("openen mislukt"));
    // The failure that `find` reports is caught here and expected, so it does not fail this test.
    EXPECT_NONFATAL_FAILURE((void)gui.find("dubbel"), "more than one widget");
}

}  // namespace
}  // namespace morvandel::testing
