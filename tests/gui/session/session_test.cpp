// The runner's session: the settings writer every 30 seconds and at exit, and ImGui's own
// memory kept in the store beside the settings.
#include <gtest/gtest.h>

#include "app/settings.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

TEST(SettingsWriter, SavesEveryThirtySecondsAndAtExit) {
    GuiHarness h;
    h.frames(3);
    EXPECT_EQ(h.store.sets, 0);

    h.clock.advance(29.9);
    h.frame();
    EXPECT_EQ(h.store.sets, 0);
    h.clock.advance(0.1);
    h.frame();
    EXPECT_EQ(h.store.text(kSettingsKey), write_settings_stored(h.app().settings()));
    EXPECT_TRUE(h.store.texts.count(kImGuiMemoryKey));
    const int after_first = h.store.sets;

    h.clock.advance(29.0);
    h.frames(2);
    EXPECT_EQ(h.store.sets, after_first);
    h.clock.advance(1.0);
    h.frame();
    EXPECT_GT(h.store.sets, after_first);

    // The values in force at exit are what the save at exit writes.
    const int before_exit = h.store.sets;
    h.app().canvas.snap_to_grid = false;
    h.app().canvas.default_routing = Routing::Manual;
    h.clock.advance(5.0);
    h.request_close();
    h.frame();
    ASSERT_TRUE(h.closed());
    EXPECT_GT(h.store.sets, before_exit);
    auto stored = read_settings_stored(h.store.text(kSettingsKey));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->snap_to_grid);
    EXPECT_EQ(stored->default_routing, Routing::Manual);
}

TEST(SettingsWriter, AFailingStoreIsRetriedAtTheNextSave) {
    GuiHarness h;
    h.store.fail_sets = true;
    h.clock.advance(30);
    h.frame();
    EXPECT_TRUE(h.store.texts.empty());
    h.store.fail_sets = false;
    h.clock.advance(30);
    h.frame();
    EXPECT_TRUE(h.store.texts.count(kSettingsKey));
}

// A stand-in application that draws one window.
struct OneWindowApp : App {
    int saves = 0;
    ImVec2 pos;
    void update(FrameContext&) override {
        ImGui::Begin("Proef");
        pos = ImGui::GetWindowPos();
        ImGui::End();
    }
    void save(Store&) override { ++saves; }
};

TEST(GuiMemory, WindowPlacesComeBackFromTheStore) {
    FakeStore store;
    store.texts.emplace(kImGuiMemoryKey, "[Window][Proef]\nPos=123,45\nSize=300,200\nCollapsed=0\n\n");
    FakeClock clock;
    FakeFileDialogs dialogs;
    FakeClipboard clipboard;
    FakeWindow window;
    HeadlessGui gui;
    OneWindowApp app;
    Session session(app, &store, clock);
    auto run = [&] {
        gui.frame([&](const FrameEvents& events) {
            FrameContext frame{events, false, dialogs, clipboard, window};
            session.update(frame);
        });
    };
    run();
    EXPECT_EQ(app.pos.x, 123);
    EXPECT_EQ(app.pos.y, 45);

    ImGui::SetWindowPos("Proef", ImVec2(300, 310));
    run();
    session.finish();
    EXPECT_EQ(app.saves, 1);
    EXPECT_NE(store.text(kImGuiMemoryKey).find("Pos=300,310"), std::string::npos)
        << store.text(kImGuiMemoryKey);
}

// ImGui looks each record of its window memory up in a list while loading, so a memory of
// hundreds of thousands of windows takes minutes. One beyond the limit is not loaded but set
// aside, the status bar says so once, and the saves write this run's memory instead. When it
// cannot be set aside, it is not overwritten either.
TEST(GuiMemory, AMemoryBeyondTheLimitIsNotLoaded) {
    std::string huge;
    for (int i = 0; huge.size() <= kMaxWindowMemoryBytes; ++i)
        huge += "[Window][Venster " + std::to_string(i) + "]\nPos=60,60\nSize=400,300\nCollapsed=0\n\n";
    const std::string set_aside =
        "Het venstergeheugen (imgui.ini) in /nep/opslag was te groot en is opzij gezet: de vensters beginnen op "
        "hun standaardplaats.";
    const std::string not_kept =
        "Het venstergeheugen (imgui.ini) in /nep/opslag is onleesbaar of te groot en kon niet opzij worden gezet: "
        "in deze sessie wordt het niet bewaard.";
    for (const bool set_aside_fails : {false, true}) {
        SCOPED_TRACE(set_aside_fails ? "cannot be set aside" : "set aside");
        GuiHarness h({.stored = {{std::string(kImGuiMemoryKey), huge}}, .set_aside_fails = set_aside_fails});
        h.frame();
        EXPECT_EQ(std::string(ImGui::SaveIniSettingsToMemory()).find("Venster 7]"), std::string::npos);
        EXPECT_EQ(h.app().canvas.status, set_aside_fails ? not_kept : set_aside);
        EXPECT_EQ(h.store.set_aside_texts.count(kImGuiMemoryKey), set_aside_fails ? 0u : 1u);
        h.app().canvas.status.reset();
        h.save_and_close();
        EXPECT_EQ(h.app().canvas.status, std::nullopt);
        if (set_aside_fails) {
            EXPECT_TRUE(h.store.text(kImGuiMemoryKey) == huge);
        } else {
            EXPECT_TRUE(h.store.set_aside_texts[std::string(kImGuiMemoryKey)] == huge);
            EXPECT_LT(h.store.text(kImGuiMemoryKey).size(), 10000u);
        }
        EXPECT_TRUE(h.store.texts.count(kSettingsKey));  // the settings are saved as ever
    }
}

}  // namespace
}  // namespace morvandel::testing
