/*
 * Drives an InputLog through frames and checks both outputs: the events recorded since the last
 * start_frame, and the key events that start_frame returns because they were held over. The bool
 * from key tells whether an event goes on at once (true) or waits for the next frame (false).
 */
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/input_log.hpp"

namespace morvandel {
namespace {

TEST(InputLog, AKeyPressedAndReleasedInOneFrameReachesImGuiDownForThatFrame) {
    InputLog log;
    EXPECT_TRUE(log.start_frame().empty());
    const KeyEvent press{GLFW_KEY_ENTER, 36, GLFW_PRESS, 0};
    const KeyEvent release{GLFW_KEY_ENTER, 36, GLFW_RELEASE, 0};
    EXPECT_TRUE(log.key(press));
    EXPECT_FALSE(log.key(release));  // held back
    EXPECT_EQ(log.events().keys, (std::vector<KeyEvent>{press, release}));

    // The held release is handed over once and is not recorded again in the new frame.
    EXPECT_EQ(log.start_frame(), std::vector<KeyEvent>{release});
    EXPECT_TRUE(log.events().keys.empty());
    EXPECT_TRUE(log.start_frame().empty());
}

TEST(InputLog, AReleaseInALaterFrameGoesThroughAtOnce) {
    InputLog log;
    EXPECT_TRUE(log.key({GLFW_KEY_A, 38, GLFW_PRESS, GLFW_MOD_CONTROL}));
    EXPECT_TRUE(log.start_frame().empty());
    EXPECT_TRUE(log.key({GLFW_KEY_A, 38, GLFW_REPEAT, GLFW_MOD_CONTROL}));
    // With no press of B in this frame, its release has nothing to wait for.
    EXPECT_TRUE(log.key({GLFW_KEY_B, 56, GLFW_RELEASE, 0}));  // pressed before this run
    EXPECT_TRUE(log.key({GLFW_KEY_A, 38, GLFW_RELEASE, GLFW_MOD_CONTROL}));
    EXPECT_TRUE(log.start_frame().empty());
}

TEST(InputLog, KeepsCharactersButtonsAndDropsOfOneFrame) {
    InputLog log;
    log.character(U'é');
    log.button({GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0});
    log.dropped_file("/tmp/a.pelladoc");
    EXPECT_FALSE(log.events().empty());
    EXPECT_EQ(log.events().chars, std::vector<unsigned int>{U'é'});
    EXPECT_EQ(log.events().dropped_files, std::vector<std::string>{"/tmp/a.pelladoc"});
    log.start_frame();
    EXPECT_TRUE(log.events().empty());
}

}  // namespace
}  // namespace morvandel
