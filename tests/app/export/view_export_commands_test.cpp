/*
 * Runs the export commands of the menu against a real AppState with fake dialogs, clipboard and
 * window, then checks the status text, the dialogs asked for and the files on disk. The views of
 * ExportApp are addressed by index: 0 is the ArchiMate view, 1 the RACI view and 2 the empty one.
 * An answer has to be queued before the command that opens the dialog; a dialog without one counts
 * as cancelled. Files go to a temporary folder that is removed when the test ends.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/app_state.hpp"
#include "support/document_builder.hpp"
#include "support/fakes.hpp"
#include "support/memory_limit.hpp"

namespace morvandel {
namespace {

namespace fs = std::filesystem;
using testing::FakeFileDialogs;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "export-commands-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable string, and creates the
        // folder itself.
        path = mkdtemp(templ.data());
    }
    // Also runs when an ASSERT fails, since that returns from the test body.
    ~TempDir() { fs::remove_all(path); }
};

// An app with an ArchiMate view "  Proces: A/B..  " (open and current), a RACI view and an
// empty view, and the menu command runner's context.
struct ExportApp {
    AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
    FakeFileDialogs dialogs;
    FrameEvents events;
    testing::FakeClipboard clipboard;
    testing::FakeWindow window;
    // Built from the members above, so it has to be declared after them.
    FrameContext frame{events, false, dialogs, clipboard, window};

    ExportApp() {
        morvandel::testing::DocumentBuilder b;
        // The name is awkward on purpose of the file name tests: the outer blanks and dots fall
        // away and ":" and "/" each become "-", which gives "Proces- A-B".
        const std::size_t v = b.view("  Proces: A/B..  ");
        b.place(v, b.element(ElementType::Process, "Aanvragen"), Rect{{0, 0}, {140, 60}});
        const std::size_t raci = b.view("Wie", Notation::Raci);
        b.place(raci, b.element(ElementType::Role, "Balie"), Rect{{0, 0}, {140, 60}});
        b.view("Leeg");
        s.install_document(std::move(b.doc), std::nullopt);
        s.open_view(0);
    }
    // The format travels as the command's numeric parameter. Commands with a fixed format, such as
    // QuickExportJpg, are run with the default Png and still export their own.
    void run(MenuAction action, ExportFormat format = ExportFormat::Png) {
        s.run_menu_command(MenuCommand{action, static_cast<std::uint8_t>(format)}, frame);
        s.carry_out_pending_export();  // the first step of the next frame
    }
    // No status and an empty status both give ""; a test that needs the difference looks at
    // canvas.status itself.
    std::string status() const { return s.canvas.status.value_or(""); }
};

TEST(ExportViewCommand, SaveDialogNamesTheFileAndWritesIt) {
    ExportApp app;
    TempDir dir;
    app.s.export_dir = dir.path;
    app.dialogs.answers.push_back(dir.path / "plaatje.png");
    app.run(MenuAction::ExportView, ExportFormat::Png);

    ASSERT_EQ(app.dialogs.calls.size(), 1u);
    const auto& call = app.dialogs.calls[0];
    EXPECT_EQ(call.kind, FakeFileDialogs::Kind::Save);
    EXPECT_EQ(call.proposed_name, "Proces- A-B.png");
    ASSERT_EQ(call.types.size(), 1u);
    EXPECT_EQ(call.types[0].label, "PNG-afbeelding");
    EXPECT_EQ(call.types[0].extensions, std::vector<std::string>{"png"});
    EXPECT_EQ(call.start_folder, dir.path);
    EXPECT_EQ(app.status(), "View ge\u00ebxporteerd naar " + (dir.path / "plaatje.png").string());
    // The size tells a written picture from a file that was merely created.
    EXPECT_GT(fs::file_size(dir.path / "plaatje.png"), 100u);

    // A cancelled dialog changes nothing.
    app.s.canvas.status.reset();
    // No answer is queued this time, which makes the dialog a cancelled one; the proposed name
    // still follows the format.
    app.run(MenuAction::ExportView, ExportFormat::Svg);
    EXPECT_EQ(app.dialogs.calls.back().proposed_name, "Proces- A-B.svg");
    EXPECT_FALSE(app.s.canvas.status);
}

TEST(ExportViewCommand, RefusalsAndClosedViewsOpenNoDialog) {
    ExportApp app;
    app.run(MenuAction::ExportView, ExportFormat::Sql);
    EXPECT_EQ(app.status(), "SQL kan alleen vanuit een ERD-view.");
    app.run(MenuAction::ExportView, ExportFormat::BpmnXml);
    EXPECT_EQ(app.status(), "BPMN 2.0 XML kan alleen vanuit een BPMN-view.");

    app.s.open_view(1);
    app.run(MenuAction::ExportView, ExportFormat::Svg);
    EXPECT_EQ(app.status(), "Een RACI-view exporteer je als CSV via Repository \u2192 RACI-matrix\u2026");

    // Views 0 and 1 are both open by now, so both tabs must be closed before there is no current
    // view left.
    app.s.close_view_tab(app.s.edit_document().diagrams[1].id);
    app.s.close_view_tab(app.s.edit_document().diagrams[0].id);
    app.run(MenuAction::ExportView, ExportFormat::Png);
    EXPECT_EQ(app.status(), "Open eerst de view die je wilt exporteren.");
    app.run(MenuAction::QuickExportJpg);
    EXPECT_EQ(app.status(), "Open eerst de view die je wilt exporteren.");
    // One check covers all five commands above.
    EXPECT_TRUE(app.dialogs.calls.empty());
}

// Every item of the menu that exports the current view, chosen in a RACI view, points to the
// RACI-matrix and asks for no file: each format of "Exporteer view als", and Ctrl+J with and
// without a remembered export folder.
TEST(ExportViewCommand, EveryViewExportItemInARaciViewPointsToTheRaciMatrix) {
    // Taken from the menu itself, so a format added there is tested without a change here.
    std::vector<MenuTableEntry> items;
    for (const MenuTableEntry& entry : build_menu_bar().id_table)
        if (entry.action == MenuAction::ExportView || entry.action == MenuAction::QuickExportJpg)
            items.push_back(entry);
    // One item for each export format plus the one for Ctrl+J; a format that has no menu item
    // fails here.
    ASSERT_EQ(items.size(), enum_count<ExportFormat>() + 1);
    for (const bool with_folder : {false, true}) {
        for (const MenuTableEntry& item : items) {
            SCOPED_TRACE(std::to_string(static_cast<int>(item.action)) + "/" + std::to_string(item.parameter) +
                         (with_folder ? " with an export folder" : ""));
            // A new app and folder for each round, so no status or dialog call carries over.
            ExportApp app;
            TempDir dir;
            if (with_folder) app.s.export_dir = dir.path;
            app.s.open_view(1);
            // Runs the entry's own action and parameter as the menu holds them, without converting
            // to an ExportFormat.
            app.s.run_menu_command(MenuCommand{item.action, item.parameter}, app.frame);
            app.s.carry_out_pending_export();
            EXPECT_EQ(app.status(), "Een RACI-view exporteer je als CSV via Repository \u2192 RACI-matrix\u2026");
            EXPECT_TRUE(app.dialogs.calls.empty());
            EXPECT_FALSE(app.s.pending_export);
            EXPECT_TRUE(fs::is_empty(dir.path));
        }
    }
}

TEST(ExportViewCommand, FailuresKeepTheExportFolder) {
    ExportApp app;
    TempDir dir;
    app.s.export_dir = dir.path;
    // An empty view.
    app.s.open_view(2);
    app.dialogs.answers.push_back(dir.path / "leeg.png");
    app.run(MenuAction::ExportView, ExportFormat::Png);
    EXPECT_EQ(app.status(), "Exporteren mislukt: de view is leeg");
    // A path below a file cannot be written.
    app.s.open_view(0);
    // The temporary stream closes at the end of the statement, so "bestand" is on disk as a
    // regular file before the export tries to use it as a folder.
    std::ofstream(dir.path / "bestand") << "x";
    app.dialogs.answers.push_back(dir.path / "bestand" / "x.png");
    app.run(MenuAction::ExportView, ExportFormat::Png);
    // Tests only the start of the message, as the reason after it comes from the failed write.
    EXPECT_EQ(app.status().rfind("Exporteren mislukt: ", 0), 0u) << app.status();
    // The last chosen path lies in dir.path / "bestand", so remembering the folder of a failed
    // export would show here.
    EXPECT_EQ(app.s.export_dir, dir.path);
}

// A FIFO at the chosen path is not replaced by the picture.
TEST(ExportViewCommand, AFifoAtTheChosenPathIsLeftAlone) {
    ExportApp app;
    TempDir dir;
    const fs::path fifo = dir.path / "pijp.png";
    // Nobody reads from this FIFO, so an export that opened it for writing in the ordinary way
    // would block and hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    app.dialogs.answers.push_back(fifo);
    app.run(MenuAction::ExportView, ExportFormat::Png);
    EXPECT_EQ(app.status(), "Exporteren mislukt: geen gewoon bestand (" + fifo.string() + ")");
    // Would fail if a finished picture had been renamed over the FIFO.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(QuickExportJpg, WritesIntoTheRememberedFolderElseAsks) {
    ExportApp app;
    app.run(MenuAction::QuickExportJpg);  // no folder yet: the JPG save dialog
    ASSERT_EQ(app.dialogs.calls.size(), 1u);
    EXPECT_EQ(app.dialogs.calls[0].proposed_name, "Proces- A-B.jpg");
    EXPECT_EQ(app.dialogs.calls[0].types[0].label, "JPG-afbeelding");

    TempDir dir;
    app.s.export_dir = dir.path / "weg";  // a folder that no longer exists
    // A remembered folder that is missing leads to the dialog again, which still starts from that
    // path. It is cancelled, so nothing is written.
    app.run(MenuAction::QuickExportJpg);
    EXPECT_EQ(app.dialogs.calls.size(), 2u);
    EXPECT_EQ(app.dialogs.calls[1].start_folder, dir.path / "weg");

    app.s.export_dir = dir.path;
    app.run(MenuAction::QuickExportJpg);
    app.run(MenuAction::QuickExportJpg);  // the same file again
    // Still 2, as both exports into the existing folder went ahead without asking.
    EXPECT_EQ(app.dialogs.calls.size(), 2u);
    const fs::path file = dir.path / "Proces- A-B.jpg";
    EXPECT_EQ(app.status(), "View ge\u00ebxporteerd naar " + file.string());
    std::ifstream in(file, std::ios::binary);
    char magic[3] = {};
    in.read(magic, 3);
    // JPEG data begins with the bytes FF D8 FF, so this checks the content and not just the
    // extension.
    EXPECT_EQ(std::string(magic, 3), "\xff\xd8\xff");
    // Two exports leave one file: the second replaced the first, and no temporary file stayed
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// Without the memory for its picture, the JPG fails with that reason in the status bar;
// nothing is written, and the model and the export folder stay as they were.
TEST(QuickExportJpg, WithoutTheMemoryForThePictureSaysSoAndKeepsTheModel) {
    if (testing::kAddressSanitizer) GTEST_SKIP() << testing::kNoLimitUnderAddressSanitizer;
    // In this style the child process runs the test again from its start, so it has an app and a
    // temporary folder of its own. That is why the block below removes the folder itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ExportApp app;
    app.s.install_document(testing::wide_view_document(), std::nullopt);
    app.s.open_view(0);
    TempDir dir;
    app.s.export_dir = dir.path;
    const std::string before = app.s.current_snapshot_text();
    // The limit of 250 << 20 is 262,144,000 bytes and holds only during the export; it is lifted
    // before the checks, which need memory too. The child can report only through its exit code
    // and stderr, so it prints the status and "ongemoeid" when snapshot, export folder and
    // directory are unchanged.
    EXPECT_EXIT(
        {
            testing::limit_address_space(250 << 20);
            app.run(MenuAction::QuickExportJpg);
            testing::lift_address_space_limit();
            const bool kept = app.s.current_snapshot_text() == before && app.s.export_dir == dir.path &&
                              fs::is_empty(dir.path);
            std::fprintf(stderr, "\nstatus: %s\n%s\n", app.status().c_str(), kept ? "ongemoeid" : "veranderd");
            fs::remove_all(dir.path);  // the death test's process leaves without destructors
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "\nstatus: Exporteren mislukt: onvoldoende geheugen\nongemoeid\n");
}

TEST(ExportAllViewsCommand, FolderDialogCountsAndRemembersTheFolder) {
    ExportApp app;
    TempDir dir;
    app.s.export_dir = dir.path / "vorige";
    app.run(MenuAction::ExportAllViews, ExportFormat::Svg);  // cancelled
    ASSERT_EQ(app.dialogs.calls.size(), 1u);
    EXPECT_EQ(app.dialogs.calls[0].kind, FakeFileDialogs::Kind::Folder);
    EXPECT_EQ(app.dialogs.calls[0].title, "Map voor alle views als SVG-afbeelding");
    EXPECT_EQ(app.dialogs.calls[0].start_folder, dir.path / "vorige");
    // Cancelling keeps the earlier folder; only the successful export further down replaces it.
    EXPECT_EQ(app.s.export_dir, dir.path / "vorige");

    app.dialogs.answers.push_back(dir.path);
    app.run(MenuAction::ExportAllViews, ExportFormat::Svg);
    // Of the three views only the ArchiMate one is exported; the RACI view and the empty view are
    // the 2 skipped.
    EXPECT_EQ(app.status(), "1 view ge\u00ebxporteerd naar " + dir.path.string() +
                                "; 2 overgeslagen (leeg of niet als SVG-afbeelding)");
    EXPECT_TRUE(fs::is_regular_file(dir.path / "Proces- A-B.svg"));
    EXPECT_EQ(app.s.export_dir, dir.path);
}

TEST(ExportRepositoryCommand, StartsInTheExportFolder) {
    ExportApp app;
    // The folder need not exist: no answer is queued, so the dialog is cancelled and only its
    // start folder matters.
    app.s.export_dir = "/ergens";
    app.run(MenuAction::ExportRepositoryAmeff);
    ASSERT_EQ(app.dialogs.calls.size(), 1u);
    EXPECT_EQ(app.dialogs.calls[0].start_folder, fs::path("/ergens"));
}

}  // namespace
}  // namespace morvandel
