// Typing into a text field is recorded as one undo step, when the field gives up the focus.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "support/fakes.hpp"
#include "support/headless_gui.hpp"
#include "ui/widgets.hpp"

namespace morvandel::testing {
namespace {

TEST(UndoHistory, TypingIsOneStepWhenTheFieldLosesFocus) {
    HeadlessGui gui;
    FakeFileDialogs dialogs;
    FakeClipboard clipboard;
    FakeWindow window;
    AppState app = AppState::make(CreationContext{nullptr, {"morvandel"}});
    ImVec2 field_centre;
    const auto frame = [&] {
        gui.frame([&](const FrameEvents& events) {
            // A field that edits the model's name, standing in for the Properties pane.
            ImGui::SetNextWindowPos(ImVec2(900, 600));
            ImGui::Begin("veld", nullptr,
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize);
            ui::input_text("##naam", &app.edit_document().model.name);
            field_centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                                  (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
            ImGui::End();
            FrameContext context{events, false, dialogs, clipboard, window};
            app.update(context);
        });
    };
    frame();
    gui.move_mouse(field_centre);
    frame();
    gui.mouse_down();
    frame();
    gui.mouse_up();
    frame();
    ASSERT_TRUE(text_field_has_focus());
    for (const char* piece : {"K", "l", "a", "n", "t"}) {
        gui.type_text(piece);
        frame();
    }
    frame();
    EXPECT_EQ(app.edit_document().model.name.size(), std::string("Nieuwe repository").size() + 5);
    EXPECT_TRUE(app.history.undo.empty());

    gui.key_down(GLFW_KEY_ENTER);  // a single-line field gives up the focus on Enter
    frame();
    gui.key_up(GLFW_KEY_ENTER);
    frame();
    frame();
    frame();
    EXPECT_FALSE(text_field_has_focus());
    EXPECT_EQ(app.history.undo.size(), 1u);
}

}  // namespace
}  // namespace morvandel::testing
