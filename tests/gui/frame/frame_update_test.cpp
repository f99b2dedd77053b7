// The frame update: the window title, the close request, the quit, and the undo snapshot check
// at the end of each frame.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

using Titles = std::vector<std::string>;

TEST(WindowTitle, IsSentOnceAndThenOnlyWhenItChanges) {
    GuiHarness h;
    h.frames(3);
    EXPECT_EQ(h.window.titles, Titles{"Naamloos - Morvandel"});

    h.app().file_path = "/modellen/Klanten.pelladoc";
    h.frames(2);
    h.app().history.current = "een latere stand";  // a change settled into the history
    h.frames(2);
    h.app().history.current = h.app().saved_snapshot;  // undone back to the saved text
    h.frames(2);
    EXPECT_EQ(h.window.titles,
              (Titles{"Naamloos - Morvandel", "Klanten.pelladoc - Morvandel",
                      "Klanten.pelladoc (gewijzigd) - Morvandel", "Klanten.pelladoc - Morvandel"}));
    EXPECT_EQ(h.app().last_title, "Klanten.pelladoc - Morvandel");
}

TEST(CloseRequest, WithChangesIsCancelledAndAsksFirst) {
    GuiHarness h;
    h.frame();
    h.app().saved_snapshot = "de stand bij het laatste bewaren";  // the document's text differs
    h.request_close();
    h.frame();
    EXPECT_FALSE(h.closed());
    EXPECT_EQ(h.window.cancel_calls, 1);
    EXPECT_EQ(h.app().pending_action, PendingAction::Quit);
}

TEST(CloseRequest, WithoutChangesClosesAtOnce) {
    GuiHarness h;
    h.frame();
    // The history's text does not decide here: the document is serialised afresh.
    h.app().history.current = "een oudere stand";
    h.request_close();
    h.frame();
    EXPECT_TRUE(h.closed());
    EXPECT_EQ(h.window.cancel_calls, 0);
    EXPECT_EQ(h.app().pending_action, std::nullopt);
}

TEST(CloseRequest, AConfirmedQuitClosesTheWindowAndAsksForAFrame) {
    GuiHarness h;
    h.frame();
    h.app().quit_confirmed = true;
    h.frame();
    EXPECT_TRUE(h.closed());
    EXPECT_EQ(h.window.close_calls, 1);
    EXPECT_GE(h.window.frame_requests, 1);
}

// The history's `current` is set apart from the document's text, so a check that compares them
// records the old text as an undo step.
TEST(SnapshotCheck, LooksAfterInputWhileNoButtonIsHeld) {
    GuiHarness h;
    h.frame();
    AppState& app = h.app();
    const std::string document_text = app.current_snapshot_text();
    app.history.current = "vorige stand";
    app.history.redo = {"ongedaan"};

    h.gui.move_mouse(ImVec2(600, 300));  // pointer movement alone starts nothing
    h.frames(2);
    EXPECT_EQ(app.snapshot_countdown, 0);
    EXPECT_EQ(app.history.current, "vorige stand");

    h.gui.mouse_down();
    h.frames(3);
    EXPECT_EQ(app.snapshot_countdown, 3);  // held while the button is down
    EXPECT_TRUE(app.history.undo.empty());

    h.gui.mouse_up();
    h.frame();  // the release's own frame compares
    EXPECT_EQ(app.snapshot_countdown, 2);
    ASSERT_EQ(app.history.undo.size(), 1u);
    EXPECT_EQ(app.history.undo.back(), "vorige stand");
    EXPECT_EQ(app.history.current, document_text);
    EXPECT_TRUE(app.history.redo.empty());

    h.frames(4);  // the same text again: nothing more
    EXPECT_EQ(app.snapshot_countdown, 0);
    EXPECT_EQ(app.history.undo.size(), 1u);

    app.history.current = "nog een stand";
    h.press_key(GLFW_KEY_A);  // key press and release frames
    EXPECT_EQ(app.snapshot_countdown, 2);
    EXPECT_EQ(app.history.undo.back(), "nog een stand");
}

}  // namespace
}  // namespace morvandel::testing
