#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/atomic_file.hpp"
#include "platform/file_store.hpp"
#include "temp_dir.hpp"

namespace morvandel {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

std::string read(const fs::path& p) {
    auto text = read_whole_file(p);
    return text ? *text : "<unreadable: " + text.error() + ">";
}

// What `get` gave, as one text to compare.
constexpr const char* kNothing = "<nothing>";
constexpr const char* kUnreadable = "<unreadable>";
std::string got(const Result<std::optional<std::string>>& stored) {
    if (!stored) return kUnreadable;
    return *stored ? **stored : kNothing;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FileStore, KeepsTextUnderKeysInFilesOfAFolderMadeOnFirstSet) {
    TempDir tmp;
    FileStore store(tmp.path() / "data" / "morvandel");
    EXPECT_EQ(got(store.get("instellingen-v2")), kNothing);
    ASSERT_TRUE(store.set("instellingen-v2", std::string("{\"a\":1}\0x", 9)));
    ASSERT_TRUE(store.set("imgui.ini", "[Window]"));
    EXPECT_EQ(got(store.get("instellingen-v2")), std::string("{\"a\":1}\0x", 9));
    ASSERT_TRUE(store.set("instellingen-v2", ""));
    EXPECT_EQ(got(store.get("instellingen-v2")), "");
    EXPECT_EQ(names_in(store.folder()), (std::vector<std::string>{"imgui.ini", "instellingen-v2"}));

    FileStore again(store.folder());
    EXPECT_EQ(got(again.get("imgui.ini")), "[Window]");
}

TEST(FileStore, RefusesKeysThatAreNoPlainFileName) {
    TempDir tmp;
    FileStore store(tmp.path());
    for (std::string_view key :
         {std::string_view(""), std::string_view("."), std::string_view(".."), std::string_view("a/b"),
          std::string_view("../x"), std::string_view("a\0b", 3)}) {
        EXPECT_FALSE(store.set(key, "x")) << key;
        EXPECT_EQ(got(store.get(key)), kNothing) << key;
    }
    EXPECT_TRUE(names_in(tmp.path()).empty());
}

// A write that breaks off halfway (here: the file size limit) leaves the stored text whole and
// no temporary file behind.
TEST(FileStore, AWriteThatFailsHalfwayKeepsTheOldText) {
    TempDir tmp;
    FileStore store(tmp.path());
    const std::string old_text(300, 'o');
    ASSERT_TRUE(store.set("instellingen-v2", old_text));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = store.set("instellingen-v2", std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_FALSE(result);
    EXPECT_EQ(read(tmp.path() / "instellingen-v2"), old_text);
    EXPECT_EQ(names_in(tmp.path()), (std::vector<std::string>{"instellingen-v2"}));
    EXPECT_EQ(got(FileStore(tmp.path()).get("instellingen-v2")), old_text);
}

TEST(AtomicFile, FailsWithTheSystemTextWhenTheFolderIsMissing) {
    TempDir tmp;
    const auto target = tmp.path() / "nope" / "file";
    auto result = write_file_atomically(target, "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), "bestand of map bestaat niet (" + target.string() + ")");
}

TEST(FileStore, SetAsideKeepsEveryDistinctTextOnce) {
    TempDir tmp;
    FileStore store(tmp.path());
    EXPECT_TRUE(store.set_aside("instellingen-v2"));  // nothing stored: nothing to keep
    EXPECT_TRUE(names_in(tmp.path()).empty());

    ASSERT_TRUE(store.set("instellingen-v2", "first"));
    ASSERT_TRUE(store.set_aside("instellingen-v2"));
    ASSERT_TRUE(store.set_aside("instellingen-v2"));  // the same text again: no second copy
    ASSERT_TRUE(store.set("instellingen-v2", "second"));
    ASSERT_TRUE(store.set_aside("instellingen-v2"));

    EXPECT_EQ(names_in(tmp.path()), (std::vector<std::string>{"instellingen-v2", "instellingen-v2.onleesbaar",
                                                              "instellingen-v2.onleesbaar.2"}));
    EXPECT_EQ(read(tmp.path() / "instellingen-v2.onleesbaar"), "first");
    EXPECT_EQ(read(tmp.path() / "instellingen-v2.onleesbaar.2"), "second");
}

// Something stands under the key that cannot be read (here a folder): it is not a stored text,
// and the store never replaces what it could not see, nor pretends to have kept a copy of it.
TEST(FileStore, NeverOverwritesWhatItCouldNotRead) {
    TempDir tmp;
    fs::create_directory(tmp.path() / "instellingen-v2");
    std::ofstream(tmp.path() / "instellingen-v2" / "inside") << "x";
    FileStore store(tmp.path());
    EXPECT_EQ(got(store.get("instellingen-v2")), kUnreadable);
    EXPECT_FALSE(store.set("instellingen-v2", "new"));
    EXPECT_FALSE(store.set_aside("instellingen-v2"));
    EXPECT_TRUE(fs::is_regular_file(tmp.path() / "instellingen-v2" / "inside"));
    EXPECT_EQ(names_in(tmp.path()), (std::vector<std::string>{"instellingen-v2"}));
}

// A FIFO or a link to an endless device under the key is not read at all: reading would
// block the start for ever or fill the memory.
TEST(FileStore, ReadsNoFifoOrDevice) {
    TempDir tmp;
    ASSERT_EQ(mkfifo((tmp.path() / "instellingen-v2").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", tmp.path() / "vensters");
    FileStore store(tmp.path());
    EXPECT_EQ(got(store.get("instellingen-v2")), kUnreadable);
    EXPECT_EQ(got(store.get("vensters")), kUnreadable);
    EXPECT_TRUE(fs::is_fifo(tmp.path() / "instellingen-v2"));
}

// A file its user may not read. Root reads every file, so under root the store runs in a child
// process as the user "nobody"; the folder is open to everyone, so only the store's own rule
// keeps the file from being written over.
TEST(FileStore, AFileWithoutReadPermissionIsUnreadable) {
    TempDir tmp;
    const fs::path folder = tmp.path() / "morvandel";
    fs::create_directory(folder);
    fs::permissions(tmp.path(), fs::perms::all);
    fs::permissions(folder, fs::perms::all);
    std::ofstream(folder / "instellingen-v2") << "{}";
    fs::permissions(folder / "instellingen-v2", fs::perms::none);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        FileStore store(folder);
        int fault = 0;
        if (got(store.get("instellingen-v2")) != kUnreadable) fault |= 4;
        if (store.set("instellingen-v2", "new")) fault |= 8;
        if (store.set_aside("instellingen-v2")) fault |= 16;
        if (!store.set("imgui.ini", "[Window]")) fault |= 32;  // the folder itself takes texts
        ::_exit(fault);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(folder / "instellingen-v2"), "{}");
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"imgui.ini", "instellingen-v2"}));
}

}  // namespace
}  // namespace morvandel
