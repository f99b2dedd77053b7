// Menu commands through whole frames: the guard before a document is discarded, the question
// about unsaved changes, saving, opening, importing, undo and redo, and the menu's marks.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "../../app/platform/temp_dir.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Reads in binary, so comparisons are byte for byte. A file that cannot be opened gives an empty
// string, not an error; a search for a name in it then finds nothing and the expectation fails.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is a temporary that is closed at the end of the
// statement, so the bytes are in the file before the test's next step reads or opens it.
void write_file(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A change that the snapshot check has recorded.
void change_name(GuiHarness& h, std::string name) {
    // Edits the model directly, without a widget or a command, so the application has to notice
    // the difference by itself.
    h.app().edit_document().model.name = std::move(name);
    // The modifier key alone gives the window input without choosing a command. Together with the
    // two frames it lets the undo history and the title catch up, and callers read both right
    // after this helper.
    h.press_key(GLFW_KEY_LEFT_SHIFT);
    h.frames(2);
}

// Looks the item up by its visible labels, from the top menu downwards. The path has to name an
// item that is in the menu, because the found index is used without a test; a changed label must
// be changed here too.
bool checked(GuiHarness& h, std::initializer_list<std::string_view> path) {
    const MenuBar& bar = *h.app().menu_bar;
    return bar.items[*bar.find(path)].checked;
}

TEST(MenuCommands, ViewTogglesAndPanesFollowInTheMenu) {
    GuiHarness h;
    h.frame();
    EXPECT_TRUE(checked(h, {"Venster", "Views"}));
    EXPECT_TRUE(checked(h, {"Weergave", "Lijnstijl voor nieuwe relaties", "Standaard"}));

    // The pane travels as the byte parameter of the menu entry. One action serves to hide and to
    // show: this first choice takes the pane out of the dock, the same choice below puts it back.
    h.choose(MenuAction::TogglePane, static_cast<std::uint8_t>(Pane::Views));
    EXPECT_FALSE(find_pane(h.app().dock, Pane::Views).has_value());
    EXPECT_FALSE(checked(h, {"Venster", "Views"}));
    EXPECT_TRUE(checked(h, {"Venster", "Repository"}));

    h.choose(MenuAction::TogglePane, static_cast<std::uint8_t>(Pane::Views));
    EXPECT_TRUE(checked(h, {"Venster", "Views"}));

    // The line styles behave as a group: choosing Manual must also take the mark away from the one
    // that had it, so both items are checked.
    h.choose(MenuAction::SetDefaultRouting, static_cast<std::uint8_t>(Routing::Manual));
    EXPECT_EQ(h.app().canvas.default_routing, Routing::Manual);
    EXPECT_FALSE(checked(h, {"Weergave", "Lijnstijl voor nieuwe relaties", "Standaard"}));
    EXPECT_TRUE(checked(h, {"Weergave", "Lijnstijl voor nieuwe relaties", "Handmatig"}));

    // Snapping starts switched on and type names start switched off, so one toggle each is
    // expected to give opposite marks.
    h.choose(MenuAction::ToggleSnapToGrid);
    EXPECT_FALSE(h.app().canvas.snap_to_grid);
    EXPECT_FALSE(checked(h, {"Weergave", "Uitlijnen op raster"}));
    h.choose(MenuAction::ToggleTypeNames);
    EXPECT_TRUE(checked(h, {"Weergave", "Typenamen in palet tonen"}));

    // Takes a pane out of the dock directly, so the layout is certain to differ from the default
    // and the reset has something to restore.
    remove_pane(h.app().dock, Pane::Tools);
    h.choose(MenuAction::ResetLayout);
    EXPECT_EQ(h.app().dock, default_dock_layout());
}

TEST(Guard, WithoutChangesTheActionRunsAtOnce) {
    GuiHarness h;
    h.frame();
    // A new document has the same default name as the old one, so the name cannot show that it was
    // replaced. The id of its first view can.
    const Id old_view = h.app().edit_document().diagrams.front().id;
    h.choose(MenuAction::New);
    EXPECT_EQ(h.app().pending_action, std::nullopt);
    EXPECT_NE(h.app().edit_document().diagrams.front().id, old_view);
    EXPECT_FALSE(h.shows_text("Wijzigingen opslaan?"));

    h.choose(MenuAction::Quit);
    EXPECT_TRUE(h.closed());
}

TEST(Guard, WithChangesAsksAndAnnulerenKeepsEverything) {
    GuiHarness h;
    h.frame();
    change_name(h, "Klanten");
    h.choose(MenuAction::New);
    // The chosen action waits here while the question is open. It is carried out or dropped
    // according to the button, and is empty again afterwards.
    EXPECT_EQ(h.app().pending_action, PendingAction::New);
    EXPECT_TRUE(h.shows_text("Wijzigingen opslaan?"));
    EXPECT_TRUE(h.shows_text("Opslaan"));
    EXPECT_TRUE(h.shows_text("Niet opslaan"));

    h.press_key(GLFW_KEY_ESCAPE);  // only its buttons end it
    EXPECT_TRUE(h.shows_text("Wijzigingen opslaan?"));

    h.click("Annuleren");
    h.frame();
    EXPECT_EQ(h.app().pending_action, std::nullopt);
    EXPECT_EQ(h.app().edit_document().model.name, "Klanten");
    EXPECT_FALSE(h.shows_text("Wijzigingen opslaan?"));
    EXPECT_EQ(h.window.titles.back(), "Naamloos (gewijzigd) - Morvandel");

    // The same question a second time, now answered by discarding. The default name and a title
    // without the mark show that the waiting action ran and that the fresh document counts as
    // unchanged.
    h.choose(MenuAction::New);
    h.click("Niet opslaan");
    EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
    EXPECT_EQ(h.window.titles.back(), "Naamloos - Morvandel");
}

TEST(Guard, ACancelledOrFailedSaveDropsTheQuitAndKeepsRunning) {
    TempDir dir;
    GuiHarness h;
    h.frame();
    change_name(h, "Klanten");

    h.choose(MenuAction::Quit);
    // The answer can be set after Quit is chosen, because the save dialog opens only once the
    // question is answered with saving. An empty optional stands for a cancelled dialog.
    h.dialogs.answers = {std::nullopt};  // the save dialog is cancelled
    h.click("Opslaan");
    EXPECT_FALSE(h.closed());
    EXPECT_EQ(h.app().pending_action, std::nullopt);
    EXPECT_FALSE(h.app().quit_confirmed);

    h.choose(MenuAction::Quit);
    // The folder does not exist, so the dialog succeeds and the write fails. This reaches the
    // second way a save can go wrong, and its outcome must be the same: no pending action and an
    // open window.
    h.dialogs.answers = {dir.path() / "bestaat-niet" / "Klanten.pelladoc"};
    h.click("Opslaan");
    EXPECT_FALSE(h.closed());
    EXPECT_EQ(h.app().pending_action, std::nullopt);
    ASSERT_TRUE(h.app().canvas.status.has_value());
    // rfind with position 0 matches only at the start, so this tests the prefix. What follows it
    // is left open, and the whole status is printed when the test fails.
    EXPECT_EQ(h.app().canvas.status->rfind("opslaan mislukt: ", 0), 0u) << *h.app().canvas.status;
    // A path is taken over only after a successful write; otherwise the document would seem to
    // belong to a file that was not made.
    EXPECT_EQ(h.app().file_path, std::nullopt);
}

TEST(Guard, SaveWithAKnownPathWritesThenQuits) {
    TempDir dir;
    const auto path = dir.path() / "Klanten.pelladoc";
    GuiHarness h;
    h.frame();
    h.dialogs.answers = {path};
    h.choose(MenuAction::Save);  // no path yet: as Save As
    ASSERT_EQ(h.app().file_path, path);
    // The first save has already named the model after the file. A different name makes the second
    // write recognisable in the bytes, since finding "Klanten" would prove nothing about it.
    change_name(h, "Anders");

    h.choose(MenuAction::Quit);
    h.click("Opslaan");
    EXPECT_TRUE(h.closed());
    EXPECT_NE(read_file(path).find("Anders"), std::string::npos);
}

TEST(Guard, ACloseRequestWithChangesTakesTheSameRoad) {
    GuiHarness h;
    h.frame();
    change_name(h, "Klanten");
    // Closing the window from outside must not bypass the guard. The first frame after the request
    // still has the window open, and the question is looked for two frames later.
    h.request_close();
    h.frame();
    EXPECT_FALSE(h.closed());
    h.frames(2);
    EXPECT_TRUE(h.shows_text("Wijzigingen opslaan?"));
    h.click("Niet opslaan");  // the quit runs and the window closes in that same frame
    EXPECT_TRUE(h.closed());
}

TEST(SaveAs, CompletesANameWithoutExtensionAndKeepsAnother) {
    TempDir dir;
    struct Case {
        std::string chosen;
        std::string written;
    };
    // Only a name without an extension is completed. Another extension stays as chosen, and the
    // program's own is recognised in capitals too, so "Klanten.PELLADOC" does not get a second
    // one.
    for (const Case& c : {Case{"Klanten", "Klanten.pelladoc"}, Case{"Klanten.xml", "Klanten.xml"},
                          Case{"Klanten.PELLADOC", "Klanten.PELLADOC"}}) {
        SCOPED_TRACE(c.chosen);
        GuiHarness h;
        h.frame();
        h.dialogs.answers = {dir.path() / c.chosen};
        h.choose(MenuAction::SaveAs);
        // The proposal is made before the save renames the model, so it still carries the default
        // name, although the model is called "Klanten" two checks later.
        EXPECT_EQ(h.dialogs.calls.back().proposed_name, "Nieuwe repository.pelladoc");
        EXPECT_EQ(h.app().file_path, dir.path() / c.written);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / c.written));
        EXPECT_EQ(h.app().edit_document().model.name, "Klanten");  // the first save names the model
        // The rename happens during the save itself. These frames let the title and the undo
        // history take it in before they are read.
        h.frames(3);
        EXPECT_EQ(h.window.titles.back(), c.written + " - Morvandel");
        EXPECT_EQ(h.app().history.undo.size(), 1u);  // the rename is an undo step
    }
}

// The proposed name is the model's name made into a file name: it names no other folder and
// fits the file system.
TEST(SaveAs, ProposesTheModelNameAsAFileName) {
    std::string long_name;
    // One hundred characters of three UTF-8 bytes each make 300 bytes, more than the 255 that
    // common Linux file systems allow for one name.
    for (int i = 0; i < 100; ++i) long_name += "\xe5\xad\x97";
    struct Case {
        std::string model;
        std::string proposed;
    };
    // Separators and the colon become dashes, and spaces at the ends and leading dots go:
    // "../../X" becomes "-..-X". A name of which nothing remains, such as "..", falls back to
    // "view". The long name keeps 246 bytes, because 246 plus the 9 of ".pelladoc" is 255; as 246
    // is 82 times 3, no character is cut in half.
    for (const Case& c : {Case{"../../ESCAPED_SAVEAS", "-..-ESCAPED_SAVEAS.pelladoc"},
                          Case{" Klant: A/B ", "Klant- A-B.pelladoc"}, Case{"..", "view.pelladoc"},
                          Case{long_name, long_name.substr(0, 246) + ".pelladoc"}}) {
        SCOPED_TRACE(c.model);
        GuiHarness h;
        h.frame();
        h.app().edit_document().model.name = c.model;
        h.choose(MenuAction::SaveAs);  // cancelled
        ASSERT_EQ(h.dialogs.calls.size(), 1u);
        EXPECT_EQ(h.dialogs.calls[0].proposed_name, c.proposed);
        EXPECT_EQ(h.app().file_path, std::nullopt);
    }
}

TEST(Open, AFileBeyondTheReadLimitIsRefusedOnEveryRoad) {
    TempDir dir;
    const auto model = dir.path() / "Groot.pelladoc";
    const auto exchange = dir.path() / "Groot.xml";
    for (const auto& path : {model, exchange}) {
        // resize_file works only on a file that exists, so an empty one is created and closed
        // first. It then grows to 1 TiB, 1024 times the limit in the message.
        std::ofstream(path).close();
        std::filesystem::resize_file(path, std::uintmax_t{1} << 40);  // sparse: no room on the disk
    }
    GuiHarness h;
    h.frame();
    h.dialogs.answers = {model};
    h.choose(MenuAction::Open);
    // Opening a model adds the path to the message, while the import below does not. Both compare
    // the whole text, so a change of wording on either road shows up here.
    EXPECT_EQ(h.app().canvas.status, "openen mislukt: bestand te groot, meer dan 1 GiB (" + model.string() + ")");
    h.dialogs.answers = {exchange};
    h.choose(MenuAction::ImportAmeff);
    EXPECT_EQ(h.app().canvas.status, "openen mislukt: bestand te groot, meer dan 1 GiB");
    EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
}

TEST(SaveAs, AnotherNameDoesNotRenameTheModelAgain) {
    TempDir dir;
    GuiHarness h;
    h.frame();
    // The answers are used in order, one for each dialog. The first save changes the default name
    // to "Eerste"; the second finds a model that already has a file and leaves its name alone.
    h.dialogs.answers = {dir.path() / "Eerste", dir.path() / "Tweede"};
    h.choose(MenuAction::SaveAs);
    h.choose(MenuAction::SaveAs);
    EXPECT_EQ(h.app().edit_document().model.name, "Eerste");
    EXPECT_EQ(h.app().file_path, dir.path() / "Tweede.pelladoc");
}

TEST(SaveAs, AsksBeforeReplacingAFileTheDialogDidNotConfirm) {
    TempDir dir;
    const auto existing = dir.path() / "Klanten.pelladoc";
    write_file(existing, "ander bestand");
    GuiHarness h;
    h.frame();
    // The dialog sees the name "Klanten", which does not exist, and has no reason to ask. Only
    // after the extension is added does the name meet an existing file, so the program has to ask
    // about it itself.
    h.dialogs.answers = {dir.path() / "Klanten"};
    h.dialogs.overwrite_answers = {false};
    h.choose(MenuAction::SaveAs);
    // The question names the completed path, the file that would really be lost, and not the name
    // as it was typed.
    EXPECT_EQ(h.dialogs.overwrite_questions, std::vector<std::filesystem::path>{existing});
    EXPECT_EQ(read_file(existing), "ander bestand");
    EXPECT_EQ(h.app().file_path, std::nullopt);

    h.dialogs.answers = {dir.path() / "Klanten"};
    h.dialogs.overwrite_answers = {true};
    h.choose(MenuAction::SaveAs);
    EXPECT_EQ(h.app().file_path, existing);
    EXPECT_NE(read_file(existing), "ander bestand");

    // A name the dialog confirmed itself is not asked about again.
    h.dialogs.answers = {existing};
    h.choose(MenuAction::SaveAs);
    // Still two, one for each of the earlier saves under the short name. The exact name added no
    // third question.
    EXPECT_EQ(h.dialogs.overwrite_questions.size(), 2u);
}

// A model of that name saved at `path`, as another window of the program saves it.
void write_model(const std::filesystem::path& path, std::string name) {
    Document doc = Document::new_default();
    doc.model.name = std::move(name);
    // A failed ASSERT returns from the current function only, so it ends this helper and not the
    // test that called it. It also requires the function to return void.
    ASSERT_TRUE(write_model_file(path, doc).ok());
}

bool asks_about_change(GuiHarness& h) { return h.shows_text("Bestand gewijzigd"); }

// What another program does to the file while the window has it open.
struct OtherProgram {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything; what they
    // need comes in through the path.
    void (*act)(const std::filesystem::path&);
    bool asks;  // Ctrl+S asks before replacing the file
};

// Each row is one full run of the test below. A deleted file does not lead to a question, because
// there are no bytes of another program left to replace.
const OtherProgram kOtherPrograms[] = {
    {"nothing", [](const std::filesystem::path&) {}, false},
    {"another window saves", [](const std::filesystem::path& p) { write_model(p, "Hun werk"); }, true},
    {"an editor writes in place",
     [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary | std::ios::app) << "\n"; }, true},
    {"only the time changes, by a nanosecond",
     [](const std::filesystem::path& p) {
         struct stat st {};
         ASSERT_EQ(::stat(p.c_str(), &st), 0);
         // The access time is passed back as it was, so the modification time is the only one this
         // row sets to a new value. Content and size stay equal, which means the check cannot rely
         // on those.
         timespec times[2] = {st.st_atim, st.st_mtim};
         // The nanoseconds have to stay below 1000000000 for utimensat to accept them. At
         // 999999999 the sum wraps to 0, which still differs from the old value, so the row works
         // for every starting time.
         times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
         ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
     },
     true},
    {"the file is deleted", [](const std::filesystem::path& p) { std::filesystem::remove(p); }, false},
};

TEST(Save, AsksBeforeReplacingAFileAnotherProgramChanged) {
    for (const OtherProgram& other : kOtherPrograms) {
        SCOPED_TRACE(other.what);
        TempDir dir;
        const auto path = dir.path() / "Gedeeld.pelladoc";
        write_model(path, "Gedeeld");
        GuiHarness h;
        h.frame();
        h.dialogs.answers = {path};
        // Opening comes before the other program acts: the state of the file at this moment is
        // what the later save is measured against.
        h.choose(MenuAction::Open);
        ASSERT_EQ(h.app().file_path, path);
        change_name(h, "Ons werk");
        other.act(path);
        // The row that deletes the file leaves nothing to read, and the copy of their bytes is
        // used only in rows where the question appears.
        const bool existed = std::filesystem::exists(path);
        const std::string theirs = existed ? read_file(path) : std::string();

        h.press_key(GLFW_KEY_S, GLFW_MOD_CONTROL);
        h.frames(2);
        EXPECT_EQ(asks_about_change(h), other.asks);
        if (other.asks) {
            EXPECT_TRUE(h.shows_text("Overschrijven"));
            h.click("Annuleren");  // their bytes stay, our change stays unsaved
            h.frame();
            EXPECT_FALSE(asks_about_change(h));
            EXPECT_EQ(read_file(path), theirs);
            EXPECT_EQ(h.window.titles.back(), "Gedeeld.pelladoc (gewijzigd) - Morvandel");

            // Cancelling does not count as accepting the other program's version: the same
            // shortcut must ask again, and only the overwrite button lets the save through.
            h.press_key(GLFW_KEY_S, GLFW_MOD_CONTROL);
            h.frames(2);
            ASSERT_TRUE(asks_about_change(h));
            h.click("Overschrijven");
            h.frame();
            EXPECT_FALSE(asks_about_change(h));
        }
        // Reached by every row. Without a question the shortcut itself has written the file; with
        // one, the overwrite button has. The result must be the same.
        EXPECT_NE(read_file(path).find("Ons werk"), std::string::npos);
        EXPECT_EQ(h.window.titles.back(), "Gedeeld.pelladoc - Morvandel");

        // What this window wrote itself is the file it knows: the next save does not ask.
        change_name(h, "Verder");
        h.press_key(GLFW_KEY_S, GLFW_MOD_CONTROL);
        h.frames(2);
        EXPECT_FALSE(asks_about_change(h));
        EXPECT_NE(read_file(path).find("Verder"), std::string::npos);
    }
}

// Saving before a quit asks the same; a cancelled overwrite cancels the quit as well.
TEST(Save, TheQuestionBeforeQuittingAsksBeforeReplacingAChangedFile) {
    TempDir dir;
    const auto path = dir.path() / "Gedeeld.pelladoc";
    write_model(path, "Gedeeld");
    // Passing the path as a program argument opens the file at startup, so no dialog answer is
    // needed.
    GuiHarness h({.args = {"morvandel", path.string()}});
    h.frame();
    ASSERT_EQ(h.app().file_path, path);
    change_name(h, "Ons werk");
    // Written after the window has read the file and has its own change, so both sides hold work
    // that the other lacks.
    write_model(path, "Hun werk");
    const std::string theirs = read_file(path);

    h.choose(MenuAction::Quit);
    h.click("Opslaan");
    h.frame();
    EXPECT_TRUE(asks_about_change(h));
    h.click("Annuleren");
    // Cancelling here has to undo two things at once, the save and the quit that waited for it. A
    // quit left pending or confirmed could close the window later with the change unsaved.
    h.frames(2);
    EXPECT_FALSE(h.closed());
    EXPECT_FALSE(h.app().pending_action);
    EXPECT_FALSE(h.app().quit_confirmed);
    EXPECT_FALSE(asks_about_change(h));
    EXPECT_EQ(read_file(path), theirs);

    h.choose(MenuAction::Quit);
    h.click("Opslaan");
    h.frame();
    ASSERT_TRUE(asks_about_change(h));
    h.click("Overschrijven");
    // No extra frame is run: answering the question writes the file and finishes the quit within
    // the click.
    EXPECT_TRUE(h.closed());
    EXPECT_NE(read_file(path).find("Ons werk"), std::string::npos);
}

// "Opslaan als…" names its file in the file dialog, which asks itself before replacing one: it
// never asks about another program's change, to another path or to the same one.
TEST(SaveAs, NeverAsksAboutAnotherProgramsChange) {
    TempDir dir;
    const auto path = dir.path() / "Gedeeld.pelladoc";
    const auto copy = dir.path() / "Kopie.pelladoc";
    write_model(path, "Gedeeld");
    GuiHarness h({.args = {"morvandel", path.string()}});
    h.frame();
    change_name(h, "Ons werk");
    write_model(path, "Hun werk");
    const std::string theirs = read_file(path);

    h.dialogs.answers = {copy};
    h.choose(MenuAction::SaveAs);
    EXPECT_FALSE(asks_about_change(h));
    EXPECT_EQ(h.app().file_path, copy);
    EXPECT_NE(read_file(copy).find("Ons werk"), std::string::npos);
    EXPECT_EQ(read_file(path), theirs);

    // The copy is now the window's own file, so this is the case in which a plain save would ask.
    // Choosing the same path through the dialog goes ahead without that question.
    write_model(copy, "Weer anders");
    h.dialogs.answers = {copy};
    h.choose(MenuAction::SaveAs);
    EXPECT_FALSE(asks_about_change(h));
    EXPECT_NE(read_file(copy).find("Ons werk"), std::string::npos);
}

TEST(Open, ReadsAModelAndAFailedReadKeepsTheCurrentOne) {
    TempDir dir;
    const auto good = dir.path() / "Goed.pelladoc";
    const auto bad = dir.path() / "Kapot.pelladoc";
    Document doc = Document::new_default();
    doc.model.name = "Opgeslagen";
    write_file(good, serialize_document(doc));
    // The text goes wrong at its third byte: the brace is at offset 0, the space at 1, and at 2
    // stands a letter where a quoted member name should begin. That is the offset expected in the
    // status.
    write_file(bad, "{ geen model");

    GuiHarness h;
    h.frame();
    change_name(h, "Werk");
    h.app().file_path.reset();
    h.dialogs.answers = {bad};
    h.choose(MenuAction::Open);
    // Agreeing to discard does not empty the document by itself. It is replaced only when the new
    // file has been read, so "Werk" survives the broken one.
    h.click("Niet opslaan");
    EXPECT_EQ(h.app().edit_document().model.name, "Werk");
    EXPECT_EQ(h.app().canvas.status, "ongeldig bestand: De naam van een objectlid ontbreekt. (offset 2)");

    h.dialogs.answers = {good};
    h.choose(MenuAction::Open);
    // The question comes again, which shows that the failed attempt did not mark the kept document
    // as saved.
    h.click("Niet opslaan");
    EXPECT_EQ(h.app().edit_document().model.name, "Opgeslagen");
    EXPECT_EQ(h.app().file_path, good);
    EXPECT_TRUE(h.app().history.undo.empty());
    EXPECT_EQ(h.window.titles.back(), "Goed.pelladoc - Morvandel");
    EXPECT_EQ(h.app().canvas.status, std::nullopt);

    // A cost beyond the range of numbers is left out, and the status bar says so.
    const auto costly = dir.path() / "Duur.pelladoc";
    doc.model.name = "Duur";
    doc.model.add_element(ElementType::Goal, "Winst");
    doc.model.elements.back().cost = 1.5;
    std::string text = serialize_document(doc);
    // The replaced piece is 10 characters long: 6 for the quoted key, 1 for the colon and 3 for
    // the number. The serializer must therefore write no space after the colon. 1.5e999 is valid
    // JSON but far beyond the largest double, about 1.8e308.
    text.replace(text.find(R"("cost":1.5)"), 10, R"("cost":1.5e999)");
    write_file(costly, text);
    h.dialogs.answers = {costly};
    h.choose(MenuAction::Open);
    h.frame();
    EXPECT_EQ(h.app().edit_document().model.name, "Duur");
    ASSERT_EQ(h.app().edit_document().model.elements.size(), 1u);
    EXPECT_EQ(h.app().edit_document().model.elements[0].cost, std::nullopt);
    EXPECT_EQ(h.app().canvas.status, "kosten van \"Winst\" overgeslagen (getal te groot)");
    EXPECT_TRUE(h.shows_text("kosten van \"Winst\" overgeslagen (getal te groot)"));
}

TEST(Import, ShowsItsMessagesAndAFailureLeavesTheModel) {
    TempDir dir;
    const auto broken = dir.path() / "kapot.xml";
    write_file(broken, "<model");
    const auto with_messages = dir.path() / "meldingen.xml";
    // The relationship points to "weg", which is not among the elements. The file is well-formed
    // XML and its element can be read, so the import succeeds and still has something to report.
    write_file(with_messages, R"(<?xml version="1.0" encoding="UTF-8"?>
<model xmlns="http://www.opengroup.org/xsd/archimate/3.0/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" identifier="m">
  <name xml:lang="nl">Ingelezen</name>
  <elements>
    <element identifier="e1" xsi:type="BusinessActor"><name>Klant</name></element>
  </elements>
  <relationships>
    <relationship identifier="r1" source="e1" target="weg" xsi:type="Association"/>
  </relationships>
</model>)");

    GuiHarness h;
    h.frame();
    h.dialogs.answers = {broken};
    h.choose(MenuAction::ImportAmeff);
    EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
    EXPECT_TRUE(h.app().canvas.status.has_value());

    h.dialogs.answers = {with_messages};
    h.choose(MenuAction::ImportAmeff);
    h.frame();
    EXPECT_EQ(h.app().edit_document().model.name, "Ingelezen");
    ASSERT_FALSE(h.app().import_messages.empty());
    EXPECT_TRUE(h.shows_text("Geïmporteerd, met meldingen"));
    EXPECT_TRUE(h.shows_text("• " + h.app().import_messages.front()));
    // An imported model has no model file of its own yet, so it is unnamed and counts as changed
    // straight away, unlike a document that was opened.
    EXPECT_EQ(h.window.titles.back(), "Naamloos (gewijzigd) - Morvandel");
    h.click("OK");
    h.frame();
    EXPECT_TRUE(h.app().import_messages.empty());
    EXPECT_FALSE(h.shows_text("Geïmporteerd, met meldingen"));
}

TEST(EditCommands, RefusalsGoToTheStatusBar) {
    struct Case {
        const char* what;
        EditCommand command;
        Notation notation;
        bool tab_open;
        std::optional<SelectionKind> selection;
        std::string status;
    };
    // A random id that belongs to nothing in the document. The refusal depends on the kind of
    // selection, so the relationship need not exist.
    const Id some = Id::new_random();
    const std::vector<Case> cases = {
        {"tab closed", EditCommand::SelectAll, Notation::ArchiMate, false, std::nullopt,
         "Open eerst een view"},
        {"relationship", EditCommand::Rename, Notation::ArchiMate, true, SelectionKind::relationship(some),
         "Wijzig de naam in Eigenschappen"},
        {"note", EditCommand::Rename, Notation::ArchiMate, true, SelectionKind::note(0),
         "Selecteer eerst één element"},
        {"raci select all", EditCommand::SelectAll, Notation::Raci, true, std::nullopt,
         "Kopiëren, plakken en dupliceren werken niet in een RACI-view"},
        {"raci rename", EditCommand::Rename, Notation::Raci, true, std::nullopt,
         "Selecteer eerst een kop in de matrix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuiHarness h;
        h.frame();
        // The view and the application each hold a notation, and the test sets both, so that they
        // agree when the command is chosen.
        h.app().edit_document().diagrams.front().notation = c.notation;
        h.app().notation = c.notation;
        if (!c.tab_open) h.app().open_views.clear();
        h.app().canvas.selection = c.selection;
        h.choose(MenuAction::Edit, static_cast<std::uint8_t>(c.command));
        EXPECT_EQ(h.app().canvas.status, c.status);
    }
}

TEST(ExportRepository, WritesTheExchangeFileAndRemembersItsFolder) {
    TempDir dir;
    GuiHarness h;
    h.frame();
    h.dialogs.answers = {dir.path() / "export.xml"};
    h.choose(MenuAction::ExportRepositoryAmeff);
    EXPECT_EQ(h.dialogs.calls.back().proposed_name, "Nieuwe repository.xml");
    EXPECT_NE(read_file(dir.path() / "export.xml").find("<model"), std::string::npos);
    EXPECT_EQ(h.app().export_dir, dir.path());
    EXPECT_EQ(h.app().canvas.status, std::nullopt);

    // The folder is missing, so the export fails. The folder remembered from the successful export
    // must stay and not be replaced by this one.
    h.dialogs.answers = {dir.path() / "ontbreekt" / "export.xml"};
    h.choose(MenuAction::ExportRepositoryAmeff);
    ASSERT_TRUE(h.app().canvas.status.has_value());
    EXPECT_EQ(h.app().canvas.status->rfind("exporteren mislukt: ", 0), 0u) << *h.app().canvas.status;
    EXPECT_EQ(h.app().export_dir, dir.path());
}

TEST(ExportView, TheWindowSaysItIsBusyBeforeTheExportRuns) {
    // The command's frame shows the busy status and asks for the next frame, which writes the
    // file: the text stands in the window while a slow picture is made.
    struct Case {
        MenuAction action;
        ExportFormat format;
        std::filesystem::path answer;  // the file, or the folder of every view
        std::filesystem::path written;
        std::string done;  // how the status starts afterwards
    };
    TempDir dir;
    const Case cases[] = {
        {MenuAction::ExportView, ExportFormat::Png, dir.path() / "proces.png", dir.path() / "proces.png",
         "View ge\u00ebxporteerd naar "},
        {MenuAction::ExportAllViews, ExportFormat::Svg, dir.path() / "alle", dir.path() / "alle" / "Proces.svg",
         "1 view ge\u00ebxporteerd naar "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.string());
        // The export of every view gets a folder as its answer, which has to be there. For the
        // first case it is harmless, and a second call leaves an existing folder as it is.
        std::filesystem::create_directories(dir.path() / "alle");
        GuiHarness h;
        DocumentBuilder b;
        const std::size_t v = b.view("Proces");
        b.place(v, b.element(ElementType::Process, "Aanvragen"), Rect{{0, 0}, {140, 60}});
        h.app().install_document(std::move(b.doc), std::nullopt);
        h.app().open_view(0);
        h.frame();
        h.dialogs.answers = {c.answer};
        // Taken before the command, so the later comparison counts only requests made from here
        // on.
        const int requests = h.window.frame_requests;
        // The event is posted by hand instead of through choose, after which other tests already
        // see the result of a command. Here the test has to stop between the two frames, so it
        // runs them itself. Action and parameter together pick the entry, because the format is in
        // the parameter.
        for (const MenuTableEntry& e : h.app().menu_bar->id_table)
            if (e.action == c.action && e.parameter == static_cast<std::uint8_t>(c.format))
                post_menu_event(h.app().menu_bar->sender(), e.id);
        h.frame();
        EXPECT_TRUE(h.shows_text("Bezig met exporteren\u2026"));
        // The file must not exist yet: if it did, the export would have run before the busy text
        // was on screen.
        EXPECT_FALSE(std::filesystem::exists(c.written));
        EXPECT_GT(h.window.frame_requests, requests);
        h.frame();
        EXPECT_TRUE(std::filesystem::exists(c.written));
        EXPECT_EQ(h.app().canvas.status.value_or("").rfind(c.done, 0), 0u) << h.app().canvas.status.value_or("");
    }
}

TEST(UndoRedo, StepsBackToTheSavedTextAndANewChangeEmptiesRedo) {
    GuiHarness h;
    h.frame();
    h.choose(MenuAction::Undo);  // nothing to undo: nothing changes
    EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");

    change_name(h, "Een");
    change_name(h, "Twee");
    EXPECT_EQ(h.app().history.undo.size(), 2u);
    EXPECT_EQ(h.window.titles.back(), "Naamloos (gewijzigd) - Morvandel");

    h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    EXPECT_EQ(h.app().edit_document().model.name, "Een");
    h.choose(MenuAction::Undo);
    EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
    // The mark disappears because the document is back at its starting text, not because anything
    // was saved. The two steps taken back are now both available to redo.
    EXPECT_EQ(h.window.titles.back(), "Naamloos - Morvandel");
    EXPECT_EQ(h.app().history.redo.size(), 2u);

    h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    EXPECT_EQ(h.app().edit_document().model.name, "Een");
    EXPECT_EQ(h.app().history.redo.size(), 1u);

    // After the redo there is one step on each side. The new change empties redo and adds to undo,
    // which gives 0 and 2.
    change_name(h, "Drie");
    EXPECT_TRUE(h.app().history.redo.empty());
    EXPECT_EQ(h.app().history.undo.size(), 2u);
}

TEST(UndoRedo, ADragIsOneStepWhenTheButtonIsReleased) {
    GuiHarness h;
    h.frame();
    h.gui.move_mouse(ImVec2(600, 400));
    h.gui.mouse_down();
    // Every pass gives the model another name while the button is down, so there are five separate
    // changes, "Stap 0" to "Stap 4", that could each have become a step.
    for (int i = 0; i < 5; ++i) {
        h.app().edit_document().model.name = "Stap " + std::to_string(i);
        h.gui.move_mouse(ImVec2(600.0f + 10.0f * static_cast<float>(i), 400));
        h.frame();
    }
    // Nothing is recorded while the button is held. Otherwise a single drag would fill the history
    // with positions in between.
    EXPECT_TRUE(h.app().history.undo.empty());
    h.gui.mouse_up();
    h.frames(4);
    EXPECT_EQ(h.app().history.undo.size(), 1u);
    h.choose(MenuAction::Undo);
    // One undo goes back past all five names to the state before the button went down, so the step
    // was measured from there and not from the last frame.
    EXPECT_EQ(h.app().edit_document().model.name, "Nieuwe repository");
}

}  // namespace
}  // namespace morvandel::testing
