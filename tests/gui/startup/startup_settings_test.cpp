// Start-up with stored settings: applied whole, or refused whole and kept aside.
#include <gtest/gtest.h>

#include "app/settings.hpp"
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

}  // namespace
}  // namespace morvandel::testing
