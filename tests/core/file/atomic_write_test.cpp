// Whole-file writes that never destroy the old file: the new bytes reach the target only by
// a rename, so a failure at any step leaves the old content byte for byte.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <ctime>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/file/atomic_write.hpp"
#include "core/file/model_file_writer.hpp"
#include "support/without_rights.hpp"
#include "temp_dir.hpp"

namespace morvandel {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

const std::string kOld = "het oude model\n";

TEST(AtomicWrite, CreatesOrReplacesTheWholeFile) {
    testing::TempDir dir;
    const fs::path file = dir / "a.pelladoc";
    ASSERT_TRUE(write_file_atomically(file, "eerste versie, lang genoeg").ok());
    EXPECT_EQ(testing::read_file(file), "eerste versie, lang genoeg");

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(write_file_atomically(file, "kort").ok());
    EXPECT_EQ(testing::read_file(file), "kort");
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // Through a link: the file it names gets the bytes, the link stays.
    fs::create_symlink(file, dir / "link.pelladoc");
    ASSERT_TRUE(write_file_atomically(dir / "link.pelladoc", "via de link").ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.pelladoc"));
    EXPECT_EQ(testing::read_file(file), "via de link");

    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"a.pelladoc", "link.pelladoc"}));
}

// The identity reported is that of the file now in place, as a look at the path (through a
// link too) gives it; every write puts another file there.
TEST(AtomicWrite, ReportsTheIdentityOfTheFileItPutInPlace) {
    testing::TempDir dir;
    const fs::path file = dir / "a.pelladoc";
    const fs::path link = dir / "link.pelladoc";
    fs::create_symlink(file, link);
    std::optional<FileIdentity> first, second;
    ASSERT_TRUE(write_file_atomically(link, "eerste versie", &first).ok());
    ASSERT_TRUE(first);
    EXPECT_EQ(file_identity(file), first);
    EXPECT_EQ(file_identity(link), first);
    EXPECT_EQ(first->size, 13u);

    ASSERT_TRUE(write_file_atomically(file, "tweede versie", &second).ok());
    EXPECT_EQ(file_identity(link), second);
    EXPECT_NE(second, first);
}

TEST(AtomicWrite, TargetThatIsAFolderIsLeftAlone) {
    testing::TempDir dir;
    const fs::path folder = dir / "map.pelladoc";
    fs::create_directory(folder);
    testing::write_file(folder / "binnen", kOld);
    auto saved = write_model_file(folder, Document::new_default());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "opslaan mislukt: is een map (" + folder.string() + ")");
    EXPECT_EQ(testing::read_file(folder / "binnen"), kOld);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"map.pelladoc"});
}

// A link is followed to the file it names, through a chain of links and relative to each
// link's own folder, also when that file does not exist yet; the links stay.
TEST(AtomicWrite, LinksAreFollowedToTheFileTheyName) {
    testing::TempDir dir;
    fs::create_directory(dir / "sub");
    fs::create_symlink("sub/doel.pelladoc", dir / "los.pelladoc");
    fs::create_symlink(dir / "sub" / "absoluut.pelladoc", dir / "abs.pelladoc");
    fs::create_symlink("los2.pelladoc", dir / "keten.pelladoc");
    fs::create_symlink("sub/eind.pelladoc", dir / "los2.pelladoc");
    fs::create_symlink("../boven.pelladoc", dir / "sub" / "terug.pelladoc");
    testing::write_file(dir / "sub" / "bestaand.pelladoc", kOld);
    fs::create_symlink("sub/bestaand.pelladoc", dir / "heel.pelladoc");

    const struct {
        fs::path link;
        fs::path file;
    } cases[] = {
        {dir / "los.pelladoc", dir / "sub" / "doel.pelladoc"},
        {dir / "abs.pelladoc", dir / "sub" / "absoluut.pelladoc"},
        {dir / "keten.pelladoc", dir / "sub" / "eind.pelladoc"},
        {dir / "sub" / "terug.pelladoc", dir / "boven.pelladoc"},
        {dir / "heel.pelladoc", dir / "sub" / "bestaand.pelladoc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        auto written = write_file_atomically(c.link, "via de link");
        ASSERT_TRUE(written.ok()) << written.error();
        EXPECT_TRUE(fs::is_symlink(c.link));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.file)));
        EXPECT_EQ(testing::read_file(c.file), "via de link");
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"abs.pelladoc", "boven.pelladoc", "heel.pelladoc",
                                                              "keten.pelladoc", "los.pelladoc", "los2.pelladoc",
                                                              "sub"}));

    // A link into a folder that does not exist, and a loop of links, fail and stay links.
    fs::create_symlink("ontbreekt/x.pelladoc", dir / "weg.pelladoc");
    fs::create_symlink("rond2.pelladoc", dir / "rond1.pelladoc");
    fs::create_symlink("rond1.pelladoc", dir / "rond2.pelladoc");
    for (const auto& [link, why] : {std::pair{dir / "weg.pelladoc", "bestand of map bestaat niet"},
                                    std::pair{dir / "rond1.pelladoc", "te veel niveaus van symbolische koppelingen"}}) {
        auto written = write_file_atomically(link, "nieuw");
        ASSERT_FALSE(written.ok()) << link;
        EXPECT_EQ(written.error(), std::string(why) + " (" + link.string() + ")");
        EXPECT_TRUE(fs::is_symlink(link)) << link;
    }
}

// A target whose name takes all 255 bytes a name may have: the temporary file beside it
// gets a shorter name, and nothing is left behind.
TEST(AtomicWrite, ANameOfTheFullLengthIsWritten) {
    testing::TempDir dir;
    std::string han;
    for (int i = 0; i < 85; ++i) han += "\xe5\xad\x97";
    for (const std::string& name : {std::string(255, 'a'), han}) {
        const fs::path file = dir / name;
        for (const char* bytes : {"eerste", "tweede"}) {
            auto written = write_file_atomically(file, bytes);
            ASSERT_TRUE(written.ok()) << written.error();
            EXPECT_EQ(testing::read_file(file), bytes);
        }
    }
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{std::string(255, 'a'), han}));
}

// A FIFO or a device, by name or behind a link, is never replaced by a file.
TEST(AtomicWrite, OnlyARegularFileIsReplaced) {
    testing::TempDir dir;
    const fs::path fifo = dir / "pijp.pelladoc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "naar-pijp.pelladoc");
    fs::create_symlink("/dev/null", dir / "naar-null.pelladoc");
    const std::vector<std::string> before = names_in(dir.path());

    for (const fs::path& path : {fifo, dir / "naar-pijp.pelladoc", dir / "naar-null.pelladoc"}) {
        auto saved = write_model_file(path, Document::new_default());
        ASSERT_FALSE(saved.ok()) << path;
        EXPECT_EQ(saved.error(), "opslaan mislukt: geen gewoon bestand (" + path.string() + ")");
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(dir / "naar-pijp.pelladoc"));
    EXPECT_TRUE(fs::is_symlink(dir / "naar-null.pelladoc"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(names_in(dir.path()), before);
}

// The disk fills up in the middle of the write (a file-size limit stands in for it): the
// write fails, the old file keeps its bytes and nothing is left beside it.
TEST(AtomicWrite, DiskFullInTheMiddleKeepsTheOldFile) {
    testing::TempDir dir;
    const fs::path file = dir / "a.pelladoc";
    testing::write_file(file, kOld);

    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto written = write_file_atomically(file, std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);

    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), "bestand te groot (" + file.string() + ")");
    EXPECT_EQ(testing::read_file(file), kOld);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.pelladoc"});
}

// The failure text of `write` run without special rights (see without_rights.hpp), or
// "(gelukt)" when the write succeeded.
template <class Write>
std::string failure_without_rights(Write write) {
    return testing::run_without_rights([&]() -> std::string {
        auto written = write();
        return written.ok() ? "(gelukt)" : written.error();
    });
}

// A folder the user may not write in. The superuser may write anywhere, so then the write
// runs in a child process that has given up its rights.
TEST(AtomicWrite, UnwritableFolderKeepsTheOldFile) {
    testing::TempDir dir;
    const fs::path folder = dir / "alleen-lezen";
    fs::create_directory(folder);
    const fs::path file = folder / "a.pelladoc";
    testing::write_file(file, kOld);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);

    const std::string error = failure_without_rights([&] { return write_file_atomically(file, "nieuw"); });
    EXPECT_EQ(error, "geen toegang (" + file.string() + ")");
    EXPECT_EQ(testing::read_file(file), kOld);
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"a.pelladoc"});
}

// A file the user made read-only in a folder they may write in: replacing it would go round
// the protection, so the write is refused as a plain write would be.
TEST(AtomicWrite, ReadOnlyFileIsNotReplaced) {
    testing::TempDir dir;
    const fs::path file = dir / "a.pelladoc";
    testing::write_file(file, kOld);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir.path(), fs::perms::all);  // anyone may make files in the folder

    const std::string error = failure_without_rights([&] { return write_model_file(file, Document::new_default()); });
    EXPECT_EQ(error, "opslaan mislukt: geen toegang (" + file.string() + ")");
    EXPECT_EQ(testing::read_file(file), kOld);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.pelladoc"});
}

// The replaced file's group goes to the new file (the superuser can pick any group).
TEST(AtomicWrite, KeepsTheGroupOfTheReplacedFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file any group";
    testing::TempDir dir;
    const fs::path file = dir / "a.pelladoc";
    testing::write_file(file, kOld);
    ASSERT_EQ(chown(file.c_str(), static_cast<uid_t>(-1), 65534), 0);
    ASSERT_TRUE(write_file_atomically(file, "nieuw").ok());
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(testing::read_file(file), "nieuw");
}

// A save killed while it writes leaves nothing beside the old file; what an older kill left
// under our own temporary names is cleared by the next save once it is stale, and nothing
// else is touched.
TEST(AtomicWrite, InterruptedSavesLeaveNothingBehind) {
    testing::TempDir dir;
    const fs::path file = dir / "a.pelladoc";
    testing::write_file(file, kOld);
    const std::string big(std::size_t{256} << 20, 'x');  // made before the fork: the child writes at once
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            (void)write_file_atomically(file, big);
            _exit(0);
        }
        usleep(20000 + 30000 * round);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.pelladoc"}) << "round " << round;
    }

    const std::string stale = ".a.pelladoc.0123456789abcdef.tmp";
    const std::string fresh = ".a.pelladoc.fedcba9876543210.tmp";
    for (const auto& name : {stale, fresh, std::string(".a.pelladoc.niet-van-ons.tmp"),
                             std::string(".b.pelladoc.0123456789abcdef.tmp")})
        testing::write_file(dir / name, "rest");
    for (const auto& name : {stale, std::string(".b.pelladoc.0123456789abcdef.tmp")}) {
        const timespec old_times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).c_str(), old_times, 0), 0);
    }
    ASSERT_TRUE(write_file_atomically(file, "nieuw").ok());
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{".a.pelladoc.fedcba9876543210.tmp", ".a.pelladoc.niet-van-ons.tmp",
                                        ".b.pelladoc.0123456789abcdef.tmp", "a.pelladoc"}));
}

}  // namespace
}  // namespace morvandel
