// The text at the last save while later edits follow it: held as its difference from the present
// text (its memory then serves the next snapshot), still told apart from the present text exactly
// by the title and the close request, and whole again once an undo comes back to it.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

TEST(SavedText, EditsAfterTheSaveKeepNoWholeCopyAndUndoFindsItAgain) {
    GuiHarness h;
    h.frame();
    AppState& app = h.app();
    const std::string start = app.history.current;  // a copy: the held text stays free
    const char* const start_memory = app.history.current.str().data();
    auto rename = [&](const char* name) {
        app.edit_document().model.name = name;
        h.press_key(GLFW_KEY_A);
        h.frames(4);
    };
    auto undo = [&] {
        h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
        h.frames(4);
    };
    const auto modified = [&] { return app.last_title.find("(gewijzigd)") != std::string::npos; };

    rename("Een");
    rename("Twee");
    // The second change is written into the memory of the starting text, which the save no
    // longer holds whole.
    EXPECT_EQ(app.history.current.str().data(), start_memory);
    EXPECT_NE(app.history.current.str().find("\"Twee\""), std::string::npos);
    EXPECT_TRUE(modified());
    h.request_close();
    h.frame();
    EXPECT_FALSE(h.closed());
    EXPECT_EQ(app.pending_action, PendingAction::Quit);
    app.pending_action.reset();

    // The same text as at the start, reached by an edit instead of an undo.
    rename("Nieuwe repository");
    EXPECT_FALSE(modified());
    rename("Drie");
    EXPECT_TRUE(modified());

    undo();
    EXPECT_FALSE(modified());
    EXPECT_EQ(app.history.current, start);
    undo();
    undo();
    EXPECT_TRUE(modified());
    undo();
    EXPECT_EQ(app.history.current, start);
    EXPECT_EQ(app.saved_snapshot, start);
    EXPECT_FALSE(modified());
    h.request_close();
    h.frame();
    EXPECT_TRUE(h.closed());
}

}  // namespace
}  // namespace morvandel::testing
