// Start-up with stored settings: applied whole, or refused whole and kept aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "app/platform/temp_dir.hpp"
#include "app/settings.hpp"
#include "platform/file_store.hpp"
#include "platform/storage_folder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

Settings stored_settings() {
    Settings s;
    s.dock = default_dock_layout();
    s.dock.surfaces[0].root->fraction = 0.3f;
    s.show_type_names = true;
    s.snap_to_grid = false;
    s.default_routing = Routing::Orthogonal;
    Template t = Template::make("Eigen", "Mijn sjabloon");
    t.elements.push_back(TemplateElement{ElementType::Goal, "Doel", Rect{{0, 0}, {140, 60}}, std::nullopt});
    s.templates = {t};
    s.export_dir = std::filesystem::path("/home/anna/export");
    return s;
}

TEST(StartUpSettings, AStoredRecordIsApplied) {
    const Settings stored = stored_settings();
    GuiHarness h({.stored = {{std::string(kSettingsKey), write_settings_stored(stored)}}});
    h.frame();
    const AppState& app = h.app();
    EXPECT_EQ(app.dock, stored.dock);
    EXPECT_TRUE(app.show_type_names);
    EXPECT_FALSE(app.canvas.snap_to_grid);
    EXPECT_EQ(app.canvas.default_routing, Routing::Orthogonal);
    EXPECT_EQ(app.user_templates, stored.templates);
    EXPECT_EQ(app.export_dir, stored.export_dir);
    EXPECT_TRUE(app.history.undo.empty());
    EXPECT_TRUE(app.history.redo.empty());
    EXPECT_EQ(app.settings(), stored);
    EXPECT_TRUE(h.store.set_aside_texts.empty());
}

TEST(StartUpSettings, AStoredLayoutTheDockCannotDrawGivesTheDefaultLayout) {
    Settings stored = stored_settings();
    stored.dock.surfaces[0].root->children[0].children[1].tabs = {Pane::Canvas};  // Canvas twice
    GuiHarness h({.stored = {{std::string(kSettingsKey), write_settings_stored(stored)}}});
    EXPECT_EQ(h.app().dock, default_dock_layout());
    EXPECT_FALSE(h.app().canvas.snap_to_grid);
    EXPECT_EQ(h.app().user_templates, stored.templates);
}

// A refused text leaves every default, is kept aside before anything can overwrite it, and the
// next save replaces it with a readable record.
TEST(StartUpSettings, ARefusedRecordIsKeptAsideAndReplacedByTheNextSave) {
    std::string text = write_settings_stored(stored_settings());
    text.replace(text.find("\"Orthogonal\""), 12, "\"orthogonal\"");
    GuiHarness h({.stored = {{std::string(kSettingsKey), text}}});
    h.frame();
    EXPECT_TRUE(h.app().canvas.snap_to_grid);
    EXPECT_EQ(h.app().canvas.default_routing, Routing::Straight);
    EXPECT_TRUE(h.app().user_templates.empty());
    EXPECT_EQ(h.app().dock, default_dock_layout());
    EXPECT_EQ(h.store.set_aside_texts[std::string(kSettingsKey)], text);
    EXPECT_EQ(h.store.text(kSettingsKey), text);  // still there until the next save

    h.clock.advance(30);
    h.frame();
    auto saved = read_settings_stored(h.store.text(kSettingsKey));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, h.app().settings());
}

// A refused text that cannot be kept aside either is never overwritten, so no settings are
// saved in this run: the status bar says so once, with the store's folder, also when a model
// file opened at start.
TEST(StartUpSettings, ARefusedRecordThatCannotBeKeptAsideIsNeverOverwritten) {
    const std::string text = "{\"dock\":";
    const std::string told =
        "De instellingen in /nep/opslag zijn onleesbaar en konden niet opzij worden gezet: in deze sessie "
        "worden geen instellingen bewaard.";
    {
        GuiHarness opened({.args = {"morvandel", "model.pelladoc"},
                           .stored = {{std::string(kSettingsKey), text}},
                           .open = [](const std::filesystem::path&, std::vector<std::string>*) -> Result<Document> {
                               return Document::new_default();
                           },
                           .set_aside_fails = true});
        opened.frame();
        EXPECT_EQ(opened.app().file_path, std::filesystem::path("model.pelladoc"));
        EXPECT_EQ(opened.app().canvas.status, told);
    }

    GuiHarness h({.stored = {{std::string(kSettingsKey), text}}, .set_aside_fails = true});
    h.frame();
    EXPECT_EQ(h.app().canvas.status, told);
    h.app().canvas.status.reset();
    h.clock.advance(30);
    h.frame();
    EXPECT_FALSE(h.app().canvas.status);
    h.request_close();
    h.frame();
    ASSERT_TRUE(h.closed());
    EXPECT_EQ(h.store.text(kSettingsKey), text);
    EXPECT_TRUE(h.store.texts.count(kImGuiMemoryKey));  // the rest of the store is still written
}

namespace fs = std::filesystem;

void write_file(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

// What stands at `path`, to see that it was left alone: its kind, size, modification time, the
// target of a link and the names in a folder.
std::string describe(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "nothing";
    std::string out = std::to_string(st.st_mode) + " " + std::to_string(st.st_size) + " " +
                      std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) out += " -> " + fs::read_symlink(path).string();
    if (S_ISDIR(st.st_mode))
        for (const auto& entry : fs::directory_iterator(path)) out += " " + entry.path().filename().string();
    return out;
}

// Something in the real per-user folder ($XDG_DATA_HOME/morvandel) that is no readable record:
// the program starts with its defaults, the status bar says once, naming the folder, that
// nothing of it is kept, and what stood there is left as it was through the saves of the run.
TEST(StartUpSettings, WhatCannotBeReadIsToldOnceAndLeftAlone) {
    using Make = std::function<void(const fs::path& folder)>;
    const std::string settings = std::string(kSettingsKey);
    const auto settings_text = [](const std::string& folder) { return settings_not_kept_text(folder); };
    const auto memory_text = [](const std::string& folder) {
        return "Het venstergeheugen (imgui.ini) in " + folder +
               " is onleesbaar of te groot en kon niet opzij worden gezet: in deze sessie wordt het niet bewaard.";
    };
    struct Case {
        const char* what;
        std::string name;  // what is made in the folder ("" for the folder itself)
        Make make;
        std::function<std::string(const std::string&)> told;
    };
    const std::vector<Case> cases = {
        {"a folder", settings,
         [&](const fs::path& f) {
             fs::create_directories(f / settings);
             write_file(f / settings / "binnen", "x");
         },
         settings_text},
        {"a FIFO", settings, [&](const fs::path& f) { ASSERT_EQ(::mkfifo((f / settings).c_str(), 0600), 0); },
         settings_text},
        {"a link to /dev/zero", settings, [&](const fs::path& f) { fs::create_symlink("/dev/zero", f / settings); },
         settings_text},
        {"a link to itself", settings, [&](const fs::path& f) { fs::create_symlink(f / settings, f / settings); },
         settings_text},
        {"a 2 GiB file", settings,
         [&](const fs::path& f) {
             write_file(f / settings, "{");
             fs::resize_file(f / settings, std::uintmax_t{2} << 30);  // sparse
         },
         settings_text},
        {"the store's folder is a file", "",
         [&](const fs::path& f) {
             fs::remove(f);
             write_file(f, "geen map");
         },
         settings_text},
        {"a FIFO as window memory", kImGuiMemoryKey,
         [&](const fs::path& f) { ASSERT_EQ(::mkfifo((f / kImGuiMemoryKey).c_str(), 0600), 0); }, memory_text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir data;
        ScopedEnv env("XDG_DATA_HOME", data.path().c_str());
        const fs::path folder = *storage_folder(kAppName);
        fs::create_directories(folder);
        c.make(folder);
        const fs::path target = c.name.empty() ? folder : folder / c.name;
        const std::string before = describe(target);
        FileStore store(folder);
        const std::string told = c.told(store.location());

        GuiHarness h({.other_store = &store});
        h.frame();
        EXPECT_EQ(h.app().canvas.status, told);
        EXPECT_TRUE(h.shows_text(told));
        h.app().canvas.status.reset();
        h.app().canvas.snap_to_grid = false;  // something to save
        h.save_and_close();
        EXPECT_EQ(h.app().canvas.status, std::nullopt);
        EXPECT_EQ(describe(target), before);
    }
}

// The store takes no text in this run (a full disk, say): the first save that fails says so
// once, naming the folder, and every later save tries again without saying it again.
TEST(StartUpSettings, AFailingWriteIsToldOnce) {
    GuiHarness h;
    h.store.fail_sets = true;
    h.frame();
    EXPECT_EQ(h.app().canvas.status, std::nullopt);
    h.clock.advance(30);
    h.frame();
    EXPECT_EQ(h.app().canvas.status,
              "De instellingen konden niet worden bewaard in /nep/opslag: schijf vol");
    h.app().canvas.status.reset();
    h.clock.advance(30);
    h.frame();
    h.save_and_close();
    EXPECT_EQ(h.app().canvas.status, std::nullopt);
}

}  // namespace
}  // namespace morvandel::testing
