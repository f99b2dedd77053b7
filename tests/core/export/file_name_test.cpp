#include <gtest/gtest.h>

#include "core/export/file_name.hpp"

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
