/*
 * Checks how an application name becomes a storage folder and how a folder under the former name
 * is moved to the current one. The move tests work on real files: the fixture points HOME at a
 * fresh temporary folder, a test lays out the old and new paths, calls the move and reads back
 * what is on disk.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/storage_folder.hpp"
#include "temp_dir.hpp"

namespace morvandel {
namespace {

using testing::ScopedEnv;
using testing::TempDir;
namespace fs = std::filesystem;

TEST(StorageFolder, IsTheLowerCasedNameWithoutBlanksUnderTheDataHome) {
    EXPECT_EQ(storage_folder_name("Morvandel"), "morvandel");
    EXPECT_EQ(storage_folder_name("Pellatorn Designer"), "pellatorndesigner");

    // Stays set for the whole test, while each XDG_DATA_HOME below is restored at the end of its
    // own block.
    ScopedEnv home("HOME", "/home/anna");
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(storage_folder("Morvandel"), fs::path("/home/anna/.local/share/morvandel"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/anna");
        EXPECT_EQ(storage_folder("Morvandel"), fs::path("/data/anna/morvandel"));
    }
    // An empty or relative value counts as unset, so the path falls back to HOME.
    for (const char* ignored : {"", "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(storage_folder("Morvandel"), fs::path("/home/anna/.local/share/morvandel")) << ignored;
    }
}

// The leading :: is needed because plain testing means morvandel::testing here.
class FolderMove : public ::testing::Test {
protected:
    // Order matters: the members below are built from tmp, and destruction in reverse restores the
    // environment before the folder is removed.
    TempDir tmp;
    ScopedEnv home{"HOME", tmp.path().c_str()};
    ScopedEnv xdg{"XDG_DATA_HOME", nullptr};
    fs::path share = tmp.path() / ".local" / "share";
    fs::path old_folder = share / "pellatorndesigner";
    fs::path new_folder = share / "morvandel";

    void SetUp() override { fs::create_directories(share); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // move runs.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(FolderMove, OnlyTheOldFolderIsMovedWithItsContent) {
    fs::create_directory(old_folder);
    write(old_folder / "instellingen-v2", "old settings");
    move_former_storage_folder();
    EXPECT_FALSE(fs::exists(old_folder));
    EXPECT_EQ(read(new_folder / "instellingen-v2"), "old settings");
}

TEST_F(FolderMove, BothPresentMovesNothing) {
    fs::create_directory(old_folder);
    fs::create_directory(new_folder);
    write(old_folder / "instellingen-v2", "old");
    write(new_folder / "instellingen-v2", "new");
    move_former_storage_folder();
    EXPECT_EQ(read(old_folder / "instellingen-v2"), "old");
    EXPECT_EQ(read(new_folder / "instellingen-v2"), "new");
}

TEST_F(FolderMove, NothingIsMovedOverAFileOrALinkAtTheNewPath) {
    fs::create_directory(old_folder);
    write(new_folder, "a file");
    move_former_storage_folder();
    EXPECT_TRUE(fs::is_directory(old_folder));
    EXPECT_EQ(read(new_folder), "a file");

    fs::remove(new_folder);
    // fs::exists follows links and reports false for this one, so the check below asks is_symlink
    // about the link itself.
    fs::create_symlink(share / "nowhere", new_folder);  // dangling
    move_former_storage_folder();
    EXPECT_TRUE(fs::is_directory(old_folder));
    EXPECT_TRUE(fs::is_symlink(new_folder));
}

TEST_F(FolderMove, AnOldFileOrNothingIsLeftAlone) {
    move_former_storage_folder();
    EXPECT_FALSE(fs::exists(new_folder));

    write(old_folder, "not a folder");
    move_former_storage_folder();
    EXPECT_EQ(read(old_folder), "not a folder");
    EXPECT_FALSE(fs::exists(new_folder));
}

TEST_F(FolderMove, AFailingRenameIsIgnored) {
    fs::create_directory(old_folder);
    int calls = 0;
    // The rename is passed in, so a failure can be forced without changing permissions. The count
    // shows it is tried once, with no second attempt.
    move_storage_folder(storage_folder(kFormerAppName), storage_folder(kAppName),
                        [&](const fs::path& from, const fs::path& to) {
                            ++calls;
                            EXPECT_EQ(from, old_folder);
                            EXPECT_EQ(to, new_folder);
                            return std::make_error_code(std::errc::permission_denied);
                        });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(fs::is_directory(old_folder));
    EXPECT_FALSE(fs::exists(new_folder));
}

TEST_F(FolderMove, AnUnknownFolderIsIgnored) {
    fs::create_directory(old_folder);
    move_storage_folder(std::nullopt, new_folder);
    move_storage_folder(old_folder, std::nullopt);
    EXPECT_TRUE(fs::is_directory(old_folder));
    EXPECT_FALSE(fs::exists(new_folder));
}

}  // namespace
}  // namespace morvandel
