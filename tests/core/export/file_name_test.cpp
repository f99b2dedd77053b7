#include <gtest/gtest.h>

#include <string>

#include "core/file/file_name.hpp"

using namespace morvandel;

TEST(ExportFileStem, Cases) {
    struct Case {
        const char* name;
        const char* stem;
    };
    const Case cases[] = {
        {"  Proces: A/B..  ", "Proces- A-B"},
        {"...", "view"},
        {"   ", "view"},
        {"", "view"},
        {"a\"*/:<>?\\|b", "a---------b"},
        {"tab\there\x7f\xc2\x85\xc2\x9f", "tab-here---"},            // controls, U+0085 and U+009F included
        {"\xe2\x80\x83 . Kl\xc3\xa9 . \xe3\x80\x80", "Kl\xc3\xa9"},  // Unicode white space around dots
        {"v1.2", "v1.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(export_file_stem(c.name), c.stem);
    }
}

namespace {

std::string times(std::string_view piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
}

}  // namespace

// A name longer than a file name may be loses whole characters at its end, so that the stem
// and its tail take at most 255 bytes.
TEST(FitFileName, LongNamesLoseWholeCharactersAtTheEnd) {
    const std::string han = "\xe5\xad\x97";      // three bytes
    const std::string accented = "e\xcc\x81";     // e and a combining acute accent
    const std::string family = "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7";  // woman, joiner, girl
    struct Case {
        std::string stem;
        std::string tail;
        std::string name;
    };
    const Case cases[] = {
        {"Proces", ".png", "Proces.png"},
        {times("a", 251), ".png", times("a", 251) + ".png"},
        {times("a", 252), ".png", times("a", 251) + ".png"},
        {times(han, 100), ".png", times(han, 83) + ".png"},
        {times(han, 100), " (12).png", times(han, 82) + " (12).png"},
        {times(han, 100), "", times(han, 85)},
        {times(accented, 100), ".png", times(accented, 83) + ".png"},
        {times(family, 30), ".png", times(family, 22) + ".png"},
        {times("a", 248) + "   " + times("b", 20), ".png", times("a", 248) + ".png"},
        // One letter with more marks than fit: cut between code points.
        {"a" + times("\xcc\x81", 200), ".png", "a" + times("\xcc\x81", 125) + ".png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem.size());
        EXPECT_EQ(fit_file_name(c.stem, c.tail), c.name);
    }
    EXPECT_EQ(export_file_stem(" " + times(han, 100) + "."), times(han, 85));
}
