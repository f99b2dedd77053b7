// Start-up: the new model, the model file named on the command line, and what the status bar
// then shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/settings.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

namespace fs = std::filesystem;

// Stands in for the model file reader: answers a fixed two-view document and counts calls.
struct ScriptedOpener {
    // The paths asked for, in order, so a test can tell one call from none or from several.
    std::vector<fs::path> calls;
    // Built once per opener. The answers are copies of this one document, ids included, which is
    // why a test can compare the application's document and its open view with `doc`.
    Document doc = [] {
        Document d = Document::new_default();
        d.model.name = "Proefmodel";
        d.diagrams.front().name = "Processen";
        d.diagrams.front().notation = Notation::Bpmn;
        d.diagrams.push_back(Diagram::make("Tweede"));
        return d;
    }();
    // The function keeps a pointer to this opener, so the opener must outlive the harness that
    // holds it. The tests declare it before the harness, which destroys it after.
    DocumentOpener fn() {
        return [this](const fs::path& p, std::vector<std::string>*) -> Result<Document> {
            calls.push_back(p);
            return doc;
        };
    }
};

TEST(StartUp, WithoutArgumentsShowsTheNewModelUnmodified) {
    GuiHarness h;
    h.frames(2);
    const AppState& app = h.app();
    EXPECT_EQ(app.document().model.name, "Nieuwe repository");
    ASSERT_EQ(app.document().diagrams.size(), 1u);
    EXPECT_EQ(app.document().diagrams[0].name, "Standaardview");
    EXPECT_EQ(app.open_views, std::vector<Id>{app.document().diagrams[0].id});
    EXPECT_EQ(app.current_view, 0u);
    EXPECT_EQ(app.file_path, std::nullopt);
    // Unmodified means that the current history entry equals the snapshot taken as saved; the
    // empty undo list alone would not show that.
    EXPECT_EQ(app.history.current, app.saved_snapshot);
    EXPECT_TRUE(app.history.undo.empty());

    EXPECT_EQ(app.canvas.status, std::nullopt);
    EXPECT_EQ(app.canvas.pan, (Point{40, 40}));
    EXPECT_EQ(app.canvas.zoom, 1.0f);
    EXPECT_TRUE(app.canvas.snap_to_grid);
    EXPECT_EQ(app.canvas.default_routing, Routing::Straight);
    EXPECT_EQ(app.canvas.tool, CanvasTool::select());
    EXPECT_EQ(app.dock, default_dock_layout());
    EXPECT_FALSE(app.show_type_names);
    EXPECT_TRUE(app.user_templates.empty());
    EXPECT_EQ(app.export_dir, std::nullopt);
    EXPECT_EQ(h.store.sets, 0);  // nothing is written before the first save
}

TEST(StartUp, AModelFileArgumentIsOpenedAsTheUnmodifiedDocument) {
    // Each name has something before its last ".pelladoc": a plain stem, a stem with a dot of its
    // own in a folder with a dot, and in "..pelladoc" a single dot.
    for (std::string arg : {"model.pelladoc", "/a/b.c/naam.v2.pelladoc", "..pelladoc"}) {
        SCOPED_TRACE(arg);
        ScriptedOpener opener;
        // The third argument also names a model file, yet the check on `calls` expects just the
        // first to be opened.
        GuiHarness h({.args = {"morvandel", arg, "later.pelladoc"}, .open = opener.fn()});
        h.frame();
        const AppState& app = h.app();
        EXPECT_EQ(opener.calls, std::vector<fs::path>{arg});
        EXPECT_EQ(app.document(), opener.doc);
        EXPECT_EQ(app.file_path, fs::path(arg));
        // The opener's document has two views, but only the first is opened; "Tweede" stays
        // closed.
        EXPECT_EQ(app.open_views, std::vector<Id>{opener.doc.diagrams[0].id});
        EXPECT_EQ(app.current_view, 0u);
        // The notation follows the opened view, which the opener set to Bpmn.
        EXPECT_EQ(app.notation, Notation::Bpmn);
        EXPECT_EQ(app.history.current, app.saved_snapshot);
        EXPECT_EQ(app.canvas.status, std::nullopt);
    }
}

TEST(StartUp, OtherArgumentsAreIgnoredWithoutAMessage) {
    // What rules each out: capitals in the extension, a further extension, nothing before the dot,
    // no dot, another extension, a trailing slash, a first argument that is no model file although
    // the second is, and an empty text.
    const std::vector<std::vector<std::string>> cases = {
        {"morvandel", "model.PELLADOC"},
        {"morvandel", "model.Pelladoc"},
        {"morvandel", "model.pelladoc.bak"},
        {"morvandel", ".pelladoc"},
        {"morvandel", "pelladoc"},
        {"morvandel", "model.pdoc"},
        {"morvandel", "map.pelladoc/"},
        {"morvandel", "x.txt", "y.pelladoc"},
        {"morvandel", ""},
    };
    for (const auto& args : cases) {
        // Reads the argument after the program name, so a case needs at least two entries.
        SCOPED_TRACE(args[1]);
        ScriptedOpener opener;
        GuiHarness h({.args = args, .open = opener.fn()});
        h.frame();
        EXPECT_TRUE(opener.calls.empty());
        EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
        EXPECT_EQ(h.app().canvas.status, std::nullopt);
    }
}

TEST(StartUp, AFileThatCannotBeReadLeavesTheNewModelAndTheErrorInTheStatusBar) {
    const fs::path folder = fs::temp_directory_path();
    // A missing file in an existing folder, then a missing folder: both give the same message with
    // the full path. The names must not exist in the temporary folder.
    const std::vector<std::pair<fs::path, std::string>> cases = {
        {folder / "bestaat-niet-4711.pelladoc",
         "openen mislukt: bestand of map bestaat niet (" + (folder / "bestaat-niet-4711.pelladoc").string() + ")"},
        {folder / "bestaat-niet-4711" / "model.pelladoc",
         "openen mislukt: bestand of map bestaat niet (" + (folder / "bestaat-niet-4711" / "model.pelladoc").string() +
             ")"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        GuiHarness h({.args = {"morvandel", path.string()}});
        h.frames(2);
        EXPECT_EQ(h.app().canvas.status, message);
        EXPECT_TRUE(h.shows_text(message));
        EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
        EXPECT_EQ(h.app().file_path, std::nullopt);
        EXPECT_EQ(h.app().history.current, h.app().saved_snapshot);
    }
}

// A model file whose costs lie beyond the range of numbers opens without them, and the status
// bar says what was left out.
TEST(StartUp, CostsBeyondTheRangeAreLeftOutWithAMessage) {
    // The process id keeps test runs at the same time from writing and removing each other's file.
    const fs::path file = fs::temp_directory_path() / ("kosten-" + std::to_string(::getpid()) + ".pelladoc");
    const std::string big = "1" + std::string(10000, '0');  // 10,001 digits
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the harness opens it. The costs are 1e400, then minus 10^10000 written out in digits,
    // both beyond a double's largest value of about 1.8e308, and 12.5 as one that must survive.
    std::ofstream(file, std::ios::binary)
        << "{\"format\":\"pellatorn-designer\",\"version\":2}\n"
           "{\"type\":\"element\",\"id\":\"00000000-0000-4000-8000-000000000001\",\"kind\":\"BusinessActor\","
           "\"name\":\"Klant\",\"documentation\":\"\",\"criticality\":null,\"owner\":\"\",\"cost\":1e400}\n"
           "{\"type\":\"element\",\"id\":\"00000000-0000-4000-8000-000000000002\",\"kind\":\"Goal\","
           "\"name\":\"\",\"documentation\":\"\",\"criticality\":null,\"owner\":\"\",\"cost\":-"
        << big << "}\n"
           "{\"type\":\"element\",\"id\":\"00000000-0000-4000-8000-000000000003\",\"kind\":\"Goal\","
           "\"name\":\"Doel\",\"documentation\":\"\",\"criticality\":null,\"owner\":\"\",\"cost\":12.5}\n";
    GuiHarness h({.args = {"morvandel", file.string()}});
    h.frames(2);
    // Two costs are dropped, but the status bar has one line: it spells out the first, of "Klant",
    // and counts the other as "nog 1 melding".
    const std::string message = "kosten van \"Klant\" overgeslagen (getal te groot); en nog 1 melding";
    EXPECT_EQ(h.app().canvas.status, message);
    EXPECT_TRUE(h.shows_text(message));
    const Model& m = h.app().document().model;
    // Only the cost is left out, never its element, so all three are still there in file order.
    ASSERT_EQ(m.elements.size(), 3u);
    EXPECT_EQ(m.elements[0].cost, std::nullopt);
    EXPECT_EQ(m.elements[1].cost, std::nullopt);
    EXPECT_EQ(m.elements[2].cost, 12.5);
    EXPECT_EQ(h.app().file_path, file);
    fs::remove(file);
}

TEST(StartUp, WithoutAStoreTheDefaultsStayAndNothingIsSaved) {
    // The harness's `store` can still be inspected although the application runs without one, so
    // its count of writes shows that the exit, which otherwise saves, wrote nothing.
    GuiHarness h({.stored = {{"instellingen-v2", "ignored"}}, .with_store = false});
    h.frame();
    EXPECT_TRUE(h.app().canvas.snap_to_grid);
    h.request_close();
    h.frame();
    EXPECT_TRUE(h.closed());
    EXPECT_EQ(h.store.sets, 0);
}

}  // namespace
}  // namespace morvandel::testing
