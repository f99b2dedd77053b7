// Modal dialogs of our own: several stand at once, the later above the earlier, and only the
// topmost responds, also above windows drawn between them.
#include <gtest/gtest.h>

#include <imgui_internal.h>

#include "support/headless_gui.hpp"
#include "ui/modal_layer.hpp"

namespace morvandel::testing {
namespace {

// A window with a button and a text field, dialog A (large, so its button lies outside dialog B),
// a plain window, then dialog B with a button that opens a popup.
struct Scene {
    ui::ModalLayer modals;
    bool show_a = false;
    bool show_b = false;
    bool show_between = true;
    int below = 0, a = 0, between = 0, b = 0, picked = 0;
    std::string typed;

    void draw() {
        modals.begin_frame();
        ImGui::SetNextWindowPos(ImVec2(20, 20));
        ImGui::SetNextWindowSize(ImVec2(300, 200));
        ImGui::Begin("onder");
        if (ui::button("Onder")) ++below;
        ui::input_text("Veld", &typed);
        ImGui::End();
        if (show_a) {
            if (modals.begin("dialoog-a", {ImVec2(500, 300)}))
                if (ui::button("Knop A")) ++a;
            modals.end();
        }
        if (show_between) {
            ImGui::SetNextWindowPos(ImVec2(900, 50));
            ImGui::Begin("tussen");
            if (ui::button("Tussen")) ++between;
            ImGui::End();
        }
        if (show_b) {
            if (modals.begin("dialoog-b")) {
                if (ui::button("Knop B")) ++b;
                if (ui::button("Menu")) ImGui::OpenPopup("keuzes");
                if (ImGui::BeginPopup("keuzes")) {
                    if (ui::selectable("Keuze", false)) ++picked;
                    ImGui::EndPopup();
                }
            }
            modals.end();
        }
        modals.end_frame();
    }
};

class ModalLayerTest : public ::testing::Test {
protected:
    HeadlessGui gui;
    Scene scene;

    void frames(int n) {
        for (int i = 0; i < n; ++i) gui.frame([&] { scene.draw(); });
    }
    void click(std::string_view text) {
        auto w = gui.find(text);
        ASSERT_TRUE(w) << text;
        gui.move_mouse(ImVec2((w->min.x + w->max.x) / 2, (w->min.y + w->max.y) / 2));
        frames(1);
        gui.mouse_down();
        frames(1);
        gui.mouse_up();
        frames(1);
    }
    std::vector<int> counts() const { return {scene.below, scene.a, scene.between, scene.b}; }
    // The shown top-level windows from back to front.
    static std::vector<std::string> display_order() {
        std::vector<std::string> names;
        for (const ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (w->WasActive && !(w->Flags & ImGuiWindowFlags_ChildWindow)) names.emplace_back(w->Name);
        return names;
    }
};

TEST_F(ModalLayerTest, OnlyTheTopmostDialogResponds) {
    scene.show_a = scene.show_b = true;
    frames(3);
    EXPECT_TRUE(scene.modals.is_topmost("dialoog-b"));
    EXPECT_FALSE(scene.modals.is_topmost("dialoog-a"));
    for (auto text : {"Onder", "Knop A", "Tussen"}) click(text);
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0}));
    click("Knop B");
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 1}));

    scene.show_b = false;
    frames(1);
    EXPECT_TRUE(scene.modals.is_topmost("dialoog-a"));
    for (auto text : {"Onder", "Tussen", "Knop A"}) click(text);
    EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0, 1}));

    scene.show_a = false;
    frames(1);
    EXPECT_FALSE(scene.modals.is_topmost("dialoog-a"));
    for (auto text : {"Onder", "Tussen"}) click(text);
    EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
}

// Windows that appear later lie above the older ones unless the layer orders them.
TEST_F(ModalLayerTest, TheOrderOfTheFrameHoldsForDialogsAndWindowsThatAppearLater) {
    scene.show_b = true;
    scene.show_between = false;
    frames(3);
    scene.show_a = true;
    scene.show_between = true;
    frames(3);
    EXPECT_EQ(display_order(), (std::vector<std::string>{"onder", "tussen", "##dimmen-dialoog-a", "dialoog-a",
                                                         "##dimmen-dialoog-b", "dialoog-b"}));
    // The dialog on top keeps the keyboard, though the window "tussen" took it on appearing.
    EXPECT_STREQ(ImGui::GetCurrentContext()->NavWindow->Name, "dialoog-b");
    for (auto text : {"Knop A", "Tussen"}) click(text);
    click("Knop B");
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 1}));
}

TEST_F(ModalLayerTest, APopupOfTheTopmostDialogStaysAboveIt) {
    scene.show_a = scene.show_b = true;
    frames(3);
    click("Menu");
    frames(1);
    click("Keuze");
    EXPECT_EQ(scene.picked, 1);
}

TEST_F(ModalLayerTest, ADialogTakesTheKeyboardFromTheWindowBelow) {
    frames(2);
    click("Veld");
    gui.type_text("ab");
    frames(1);
    EXPECT_EQ(scene.typed, "ab");
    scene.show_a = true;
    frames(2);
    gui.type_text("cd");
    frames(2);
    EXPECT_EQ(scene.typed, "ab");
}

}  // namespace
}  // namespace morvandel::testing
