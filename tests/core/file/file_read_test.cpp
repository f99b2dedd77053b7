// Opening something that is not a regular file: a FIFO would block for ever and a device
// such as /dev/zero never ends; both are refused at once with a clear reason.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file/file_read.hpp"
#include "core/file/model_file_reader.hpp"
#include "temp_dir.hpp"

namespace morvandel {
namespace {

namespace fs = std::filesystem;

TEST(FileRead, OnlyRegularFilesAreRead) {
    testing::TempDir dir;
    const fs::path fifo = dir / "x.pelladoc";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = dir / "nul.pelladoc";
    fs::create_symlink("/dev/zero", zero);
    const fs::path folder = dir / "map.pelladoc";
    fs::create_directory(folder);

    const struct {
        fs::path path;
        std::string why;
    } cases[] = {
        {fifo, "geen gewoon bestand"},
        {zero, "geen gewoon bestand"},
        {folder, "Is a directory"},
        {dir / "ontbreekt.pelladoc", "No such file or directory"},
    };
    for (const auto& c : cases) {
        auto read = read_regular_file(c.path);
        ASSERT_FALSE(read.ok()) << c.path;
        EXPECT_EQ(read.error(), c.why);
        auto opened = open_model_file(c.path);
        ASSERT_FALSE(opened.ok()) << c.path;
        EXPECT_EQ(opened.error(), "openen mislukt: " + c.why + " (" + c.path.string() + ")");
    }

    const fs::path file = dir / "a.txt";
    testing::write_file(file, std::string("met\0nul", 7));
    fs::create_symlink(file, dir / "link.txt");
    auto read = read_regular_file(dir / "link.txt");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, std::string("met\0nul", 7));
}

// A file of `size` bytes that takes no room on the disk.
void make_sparse(const fs::path& path, std::uint64_t size) {
    std::ofstream(path).close();
    fs::resize_file(path, size);
}

// A file far larger than the memory (a sparse one costs nothing on the disk) is refused from
// its length, before a byte is read; so is one just over the limit.
TEST(FileRead, AFileBeyondTheLimitIsRefusedBeforeReading) {
    testing::TempDir dir;
    const std::uint64_t gib = std::uint64_t{1} << 30;
    for (const std::uint64_t size : {std::uint64_t{1} << 40, 64 * gib, gib + 1}) {
        SCOPED_TRACE(size);
        const fs::path file = dir / "groot.pelladoc";
        make_sparse(file, size);
        auto read = read_regular_file(file);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), "bestand te groot, meer dan 1 GiB");
        auto opened = open_model_file(file);
        ASSERT_FALSE(opened.ok());
        EXPECT_EQ(opened.error(), "openen mislukt: bestand te groot, meer dan 1 GiB (" + file.string() + ")");
    }
}

// An address-space limit says nothing under the address sanitizer, which reserves far more.
#if defined(__SANITIZE_ADDRESS__)
#define MORVANDEL_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANDEL_UNDER_ASAN 1
#endif
#endif

#ifndef MORVANDEL_UNDER_ASAN
// The bytes of address space this process has mapped now.
std::uint64_t mapped_bytes() {
    std::uint64_t pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Opens `file` with 128 MiB of address space to spare, says on the error stream what came
// of it and ends the process: 0 when the open failed, 1 when it read the file.
[[noreturn]] void open_with_little_room(const fs::path& file) {
    rlimit room{};
    room.rlim_cur = mapped_bytes() + (std::uint64_t{128} << 20);
    room.rlim_max = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_AS, &room) != 0) std::_Exit(3);
    auto opened = open_model_file(file);
    std::fprintf(stderr, "%s\n", opened.ok() ? "gelezen" : opened.error().c_str());
    std::_Exit(opened.ok() ? 1 : 0);
}

// A file within the limit that the memory left cannot hold: the read fails with a message
// and the program goes on.
TEST(FileReadDeathTest, AFileLargerThanTheMemoryLeftFailsWithAMessage) {
    testing::TempDir dir;
    const fs::path file = dir / "groot.pelladoc";
    make_sparse(file, std::uint64_t{768} << 20);
    EXPECT_EXIT(open_with_little_room(file), ::testing::ExitedWithCode(0),
                "openen mislukt: onvoldoende geheugen \\(");
}
#endif

}  // namespace
}  // namespace morvandel
