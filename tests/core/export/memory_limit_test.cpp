// Picture exports of a large view in a process whose address space is limited, as on a
// machine short of memory: each either gives its picture or fails with the memory reason, and
// the process goes on either way.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/export/render_process.hpp"
#include "core/export/svg_writer.hpp"
#include "core/export/view_export.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/memory_limit.hpp"

using namespace morvandel;
using namespace morvandel::testing;

namespace {

bool starts_as(const std::string& bytes, ExportFormat format) {
    const std::string start = format == ExportFormat::Png   ? std::string("\x89PNG\r\n\x1a\n", 8)
                              : format == ExportFormat::Jpg ? std::string("\xff\xd8\xff", 3)
                                                            : std::string("%PDF-");
    return bytes.rfind(start, 0) == 0;
}

// Runs in the death test's process: the export under the limit, its outcome on standard
// error, and a normal end.
[[noreturn]] void export_under_limit(const Document& doc, ExportFormat format, rlim_t limit) {
    limit_address_space(limit);
    const StbFontMetrics metrics;
    const auto bytes = export_view(doc, 0, format, metrics);
    const std::string outcome = !bytes ? bytes.error() : starts_as(*bytes, format) ? "beeld" : "geen beeld";
    std::fprintf(stderr, "\nuitkomst: %s\n", outcome.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

TEST(ExportUnderMemoryLimit, GivesThePictureOrTheMemoryReasonAndTheProgramGoesOn) {
    if (kAddressSanitizer) GTEST_SKIP() << kNoLimitUnderAddressSanitizer;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Document doc = wide_view_document();
    constexpr rlim_t kMb = rlim_t{1} << 20;
    const char* const either = "\nuitkomst: (beeld|onvoldoende geheugen)\n";
    const char* const memory = "\nuitkomst: onvoldoende geheugen\n";
    const struct {
        ExportFormat format;
        rlim_t limit;
        const char* outcome;
    } cases[] = {
        // The JPG's image alone does not fit beside the program.
        {ExportFormat::Jpg, 250 * kMb, memory},
        {ExportFormat::Jpg, 450 * kMb, either},
        {ExportFormat::Jpg, 850 * kMb, either},
        {ExportFormat::Png, 250 * kMb, either},
        {ExportFormat::Png, 450 * kMb, either},
        {ExportFormat::Png, 850 * kMb, either},
        {ExportFormat::Pdf, 250 * kMb, either},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(export_format_extension(c.format)) + " under " + std::to_string(c.limit / kMb) +
                     " MB");
        EXPECT_EXIT(export_under_limit(doc, c.format, c.limit), ::testing::ExitedWithCode(0), c.outcome);
    }
}

// A render process that ended for want of memory is started again for the next picture.
TEST(RenderProcess, StartsAgainAfterRunningOutOfMemory) {
    if (kAddressSanitizer) GTEST_SKIP() << kNoLimitUnderAddressSanitizer;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const StbFontMetrics metrics;
    const auto wide = render_view_svg(wide_view_document(), 0, metrics);
    ASSERT_TRUE(wide);
    const std::string small =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\" viewBox=\"0 0 20 10\">"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/></svg>\n";
    EXPECT_EXIT(
        {
            RenderProcess renderer;
            limit_address_space(rlim_t{250} << 20);
            const auto refused = renderer.render(*wide, ExportFormat::Jpg);
            lift_address_space_limit();
            const auto drawn = renderer.render(small, ExportFormat::Png);
            std::fprintf(stderr, "\neerst: %s\ndan: %s\n", refused ? "beeld" : refused.error().c_str(),
                         drawn && starts_as(*drawn, ExportFormat::Png) ? "beeld" : "geen beeld");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "\neerst: onvoldoende geheugen\ndan: beeld\n");
}
