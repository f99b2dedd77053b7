// Opening something that is not a regular file: a FIFO would block for ever and a device
// such as /dev/zero never ends; both are refused at once with a clear reason.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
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

}  // namespace
}  // namespace morvandel
