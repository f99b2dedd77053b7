// Picture exports of a large view in a process whose address space is limited, as on a
// machine short of memory: each either gives its picture or fails with the memory reason, and
// the process goes on either way.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/export/view_export.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/document_builder.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define MORVANDEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANDEL_ADDRESS_SANITIZER 1
#endif
#endif

using namespace morvandel;

namespace {

// A view whose picture is some 20,000 by 3,000 pixels: 240 MB of pixels at once, 180 MB as
// the JPG encoder holds them, little more than the bands for a PNG.
Document wide_view() {
    morvandel::testing::DocumentBuilder b;
    const std::size_t v = b.view("Breed");
    b.place(v, b.element(ElementType::Process, "Begin"), Rect{{0, 0}, {140, 60}});
    b.place(v, b.element(ElementType::Process, "Eind"), Rect{{9860, 1440}, {140, 60}});
    return std::move(b.doc);
}

bool starts_as(const std::string& bytes, ExportFormat format) {
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    const std::string jpg("\xff\xd8\xff", 3);
    return bytes.rfind(format == ExportFormat::Png ? png : jpg, 0) == 0;
}

// Runs in the death test's process: the export under the limit, its outcome on standard
// error, and a normal end.
[[noreturn]] void export_under_limit(const Document& doc, ExportFormat format, rlim_t limit) {
    const rlimit as{limit, limit};
    if (setrlimit(RLIMIT_AS, &as) != 0) std::_Exit(2);
    const StbFontMetrics metrics;
    const auto bytes = export_view(doc, 0, format, metrics);
    const std::string outcome = !bytes ? bytes.error() : starts_as(*bytes, format) ? "beeld" : "geen beeld";
    std::fprintf(stderr, "\nuitkomst: %s\n", outcome.c_str());
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

TEST(ExportUnderMemoryLimit, GivesThePictureOrTheMemoryReasonAndTheProgramGoesOn) {
#ifdef MORVANDEL_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space: no process of this build runs "
                    "under a limit of the address space";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Document doc = wide_view();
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(export_format_extension(c.format)) + " under " + std::to_string(c.limit / kMb) +
                     " MB");
        EXPECT_EXIT(export_under_limit(doc, c.format, c.limit), ::testing::ExitedWithCode(0), c.outcome);
    }
#endif
}
