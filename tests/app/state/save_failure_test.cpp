// Saves the system refuses, chosen through "Opslaan als…": the status bar says why in Dutch,
// with the path, and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../platform/temp_dir.hpp"
#include "app/app_state.hpp"
#include "support/fakes.hpp"
#include "support/without_rights.hpp"

namespace morvandel {
namespace {

namespace fs = std::filesystem;

// The status text after "Opslaan als…" answered with `path`, saved without special rights.
std::string status_after_save_as(const fs::path& path) {
    // A privileged user may write regardless of permission bits, and the read-only case would then
    // succeed. The state lives inside the lambda, so the status is returned as a string of its
    // own.
    return testing::run_without_rights([&] {
        AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
        testing::FakeFileDialogs dialogs;
        FrameEvents events;
        testing::FakeClipboard clipboard;
        testing::FakeWindow window;
        FrameContext frame{events, false, dialogs, clipboard, window};
        // Queued before the command runs, because the dialog is answered from this list.
        dialogs.answers.push_back(path);
        s.run_menu_command(MenuCommand{MenuAction::SaveAs}, frame);
        return s.canvas.status.value_or("");
    });
}

TEST(SaveFailure, TheStatusBarSaysWhyInDutch) {
    testing::TempDir dir;
    // Lets other users pass through the folder; without that, the paths below could fail for lack
    // of access before reaching their own error.
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    fs::create_directory(dir.path() / "map.pelladoc");
    // The temporary stream closes at the end of the statement, so the file exists before any save.
    std::ofstream(dir.path() / "bestand") << "x";
    const fs::path read_only = dir.path() / "alleen-lezen";
    fs::create_directory(read_only);
    // Replaces the permissions: nobody may write, but reading stays allowed for the emptiness
    // check at the end.
    fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const struct {
        fs::path path;
        std::string reason;
    } cases[] = {
        {dir.path() / "map.pelladoc", "is een map"},
        {read_only / "model.pelladoc", "geen toegang"},
        {dir.path() / "bestand" / "model.pelladoc", "een deel van het pad is geen map"},
        {dir.path() / (std::string(300, 'a') + ".pelladoc"), "bestandsnaam te lang"},
    };
    // The last name has 309 characters, beyond the usual limit of 255 bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        EXPECT_EQ(status_after_save_as(c.path), "opslaan mislukt: " + c.reason + " (" + c.path.string() + ")");
    }
    // Also catches a partly written or temporary file left behind.
    EXPECT_TRUE(fs::is_empty(dir.path() / "map.pelladoc"));
    EXPECT_TRUE(fs::is_empty(read_only));
}

}  // namespace
}  // namespace morvandel
