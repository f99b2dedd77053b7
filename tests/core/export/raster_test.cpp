/*
 * Checks the raster output by drawing SVG text into an image, encoding that image as PNG or JPG,
 * and decoding the bytes again with stb_image to compare pixels. The size rule is tested on its
 * own first, since it decides which pictures are refused. The last test feeds in broken and
 * oversized input and expects error texts instead of pictures, both from the single steps and
 * through the whole export of a view.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <memory>
#include <string>

#include "core/export/svg_render.hpp"
#include "core/export/view_export.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/document_builder.hpp"

using namespace morvandel;

namespace {

// At two pixels per unit the red rectangle covers x 40 to 440.4 and y 40 to 200, so the corners
// stay white and pixel (100, 100), which is SVG point (50, 50), is red.
const std::string kSvg241x120 =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"241\" height=\"120\" viewBox=\"0 0 241 120\">"
    "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>"
    "<rect x=\"20\" y=\"20\" width=\"200.2\" height=\"80\" rx=\"0\" fill=\"#ff0000\"/></svg>\n";

struct Decoded {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // Rows are packed without padding at 4 bytes per pixel, which holds because decode asks for 4
    // channels. There is no range check.
    const unsigned char* at(int x, int y) const { return pixels.get() + (y * width + x) * 4; }
};

Decoded decode(const std::string& bytes) {
    Decoded d;
    int channels = 0;
    // On bytes it cannot decode stb_image returns null, which leaves pixels empty.
    d.pixels.reset(stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &d.width, &d.height, &channels, 4));
    return d;
}

// PNG is lossless and is held to a tolerance of 0, while JPG may shift a channel slightly. JPG
// stores no alpha, so stb_image fills in 255.
void expect_white_corners(const Decoded& d, int tolerance) {
    ASSERT_TRUE(d.pixels);
    for (auto [x, y] : {std::pair{0, 0}, {d.width - 1, 0}, {0, d.height - 1}, {d.width - 1, d.height - 1}}) {
        const unsigned char* p = d.at(x, y);
        for (int c = 0; c < 3; ++c) EXPECT_GE(p[c], 255 - tolerance) << x << "," << y;
        EXPECT_EQ(p[3], 255);
    }
}

}  // namespace

TEST(RasterSize, TwiceTheRoundedSizeWithinTheLimits) {
    struct Case {
        double w, h;
        std::uint32_t pw, ph;  // 0: refused
    };
    // Sides are rounded before doubling, with at least one unit: 10.5 gives 11 and then 22, and
    // 0.4 still gives 2. At 4 bytes per pixel, 11584 squared takes 536,756,224 bytes, just under
    // the limit of 536,870,912.
    const Case cases[] = {
        {241, 120, 482, 240},    {0.4, 0.2, 2, 2},        {10.5, 3.49, 22, 6},
        {16383, 10, 32766, 20},  {16383.5, 10, 0, 0},     // 32768 pixels wide: past cairo's limit
        {5792, 5792, 11584, 11584}, {5793, 5793, 0, 0},   // 512 MB of pixels and just above
        {1e12, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        const auto size = raster_size(c.w, c.h);
        if (c.pw == 0) {
            ASSERT_FALSE(size);
            EXPECT_EQ(size.error(), "afbeelding te groot");
        } else {
            ASSERT_TRUE(size);
            EXPECT_EQ((*size)[0], c.pw);
            EXPECT_EQ((*size)[1], c.ph);
        }
    }
}

TEST(Raster, PngAndJpgAreTwiceTheSvgSizeOnWhite) {
    const auto image = rasterize_svg(kSvg241x120);
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width(), 482u);
    EXPECT_EQ(image->height(), 240u);
    EXPECT_EQ((image->rgba(0, 0)), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ((image->rgba(100, 100)), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));

    const auto png = encode_png(*image);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
    const Decoded p = decode(*png);
    EXPECT_EQ(p.width, 482);
    EXPECT_EQ(p.height, 240);
    expect_white_corners(p, 0);
    EXPECT_EQ(p.at(100, 100)[0], 255);
    EXPECT_EQ(p.at(100, 100)[1], 0);

    const auto jpg = encode_jpeg(*image);
    ASSERT_TRUE(jpg);
    const Decoded j = decode(*jpg);
    EXPECT_EQ(j.width, 482);
    EXPECT_EQ(j.height, 240);
    expect_white_corners(j, 3);
    EXPECT_GT(j.at(100, 100)[0], 240);
    EXPECT_LT(j.at(100, 100)[1], 15);
}

TEST(Raster, BadSvgAndTooLargePictures) {
    const auto bad = rasterize_svg("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    ASSERT_FALSE(bad);
    // Searching backwards from position 0 can only match at the start, so this tests the prefix
    // and leaves the parser's own detail free.
    EXPECT_EQ(bad.error().rfind("SVG lezen mislukt: ", 0), 0u) << bad.error();
    const auto pdf = convert_svg_to_pdf("no svg at all");
    ASSERT_FALSE(pdf);
    EXPECT_EQ(pdf.error().rfind("SVG lezen mislukt: ", 0), 0u) << pdf.error();

    // A very wide view is refused before any pixel memory is asked for; its SVG and PDF are
    // still made.
    morvandel::testing::DocumentBuilder b;
    const std::size_t v = b.view("Tijdlijn");
    b.place(v, b.element(ElementType::Process, "Begin"), Rect{{0, 0}, {140, 60}});
    // The content is 40,140 units wide, so 80,280 pixels before any margin.
    b.place(v, b.element(ElementType::Process, "Eind"), Rect{{40000, 0}, {40140, 60}});
    const StbFontMetrics metrics;
    for (ExportFormat f : {ExportFormat::Png, ExportFormat::Jpg}) {
        const auto r = export_view(b.doc, v, f, metrics);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), "afbeelding te groot");
    }
    const auto wide_pdf = export_view(b.doc, v, ExportFormat::Pdf, metrics);
    ASSERT_TRUE(wide_pdf) << wide_pdf.error();
    EXPECT_EQ(wide_pdf->rfind("%PDF-", 0), 0u);
}
