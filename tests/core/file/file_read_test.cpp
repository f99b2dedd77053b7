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

#include "core/exchange/ameff_reader.hpp"
#include "core/file/file_read.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "support/memory_limit.hpp"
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
        {folder, "is een map"},
        {dir / "ontbreekt.pelladoc", "bestand of map bestaat niet"},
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
// Opens `file` with `room` bytes of address space to spare, says on the error stream what
// came of it and ends the process: 0 when the open failed, 1 when it read the file.
[[noreturn]] void open_with_little_room(const fs::path& file, std::uint64_t room) {
    rlimit limit{};
    limit.rlim_cur = testing::mapped_bytes() + room;
    limit.rlim_max = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
    auto opened = open_model_file(file);
    std::fprintf(stderr, "%s\n", opened.ok() ? "gelezen" : opened.error().c_str());
    std::_Exit(opened.ok() ? 1 : 0);
}

// The same for the import: reads `file` and takes it as an exchange file.
[[noreturn]] void import_with_little_room(const fs::path& file, std::uint64_t room) {
    rlimit limit{};
    limit.rlim_cur = testing::mapped_bytes() + room;
    limit.rlim_max = RLIM_INFINITY;
    if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
    auto text = read_regular_file(file);
    if (!text) {
        std::fprintf(stderr, "openen mislukt: %s\n", text.error().c_str());
        std::_Exit(0);
    }
    auto imported = read_ameff(*text);
    std::fprintf(stderr, "%s\n", imported.ok() ? "gelezen" : imported.error().c_str());
    std::_Exit(imported.ok() ? 1 : 0);
}

// A file within the limit that the memory left cannot hold, or whose document it cannot
// hold: the open fails with a message and the program goes on.
TEST(FileReadDeathTest, AFileLargerThanTheMemoryLeftFailsWithAMessage) {
    testing::TempDir dir;
    const std::uint64_t mib = std::uint64_t{1} << 20;
    const fs::path sparse = dir / "groot.pelladoc";
    make_sparse(sparse, 768 * mib);
    // A model whose name alone takes 64 MiB: the text fits in the room, the document read
    // from it does not.
    const fs::path named = dir / "lange-naam.pelladoc";
    Document doc = Document::new_default();
    doc.model.name = std::string(64 * mib, 'n');
    ASSERT_TRUE(write_model_file(named, doc).ok());
    doc = Document::new_default();

    const struct {
        fs::path file;
        std::uint64_t room;
    } cases[] = {{sparse, 128 * mib}, {named, 96 * mib}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EXIT(open_with_little_room(c.file, c.room), ::testing::ExitedWithCode(0),
                    "openen mislukt: onvoldoende geheugen \\(");
    }

    // An exchange file whose model name takes 64 MiB, imported: the text fits, its tree not.
    const fs::path exchange = dir / "lange-naam.xml";
    testing::write_file(exchange, "<model><name>" + std::string(64 * mib, 'n') + "</name></model>");
    EXPECT_EXIT(import_with_little_room(exchange, 96 * mib), ::testing::ExitedWithCode(0),
                "^openen mislukt: onvoldoende geheugen\n$");
}
#endif

}  // namespace
}  // namespace morvandel
