// The pictures rendered in bands on worker threads against the picture rendered on one
// surface: the same pixels, whatever the band height and thread count, for shapes and texts
// that cross band edges; and the cut of the SVG into the parts each band needs.

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_truetype.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/export/svg_bands.hpp"
#include "core/export/svg_render.hpp"
#include "core/export/svg_writer.hpp"
#include "core/paint/fonts.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/export_samples.hpp"

using namespace morvandel;

namespace {

constexpr double kInf = INFINITY;

// Shapes of every kind the SVG writer gives, crossing rows all over, over a transparent
// background with translucent fills; texts with marks stacked on a letter, and a turned text.
const std::string kShapes =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"120\" height=\"60\" viewBox=\"0 0 120 60\">"
    "<rect x=\"3.3\" y=\"2.7\" width=\"50\" height=\"30.4\" rx=\"4\" fill=\"#3366cc\" fill-opacity=\"0.5\""
    " stroke=\"#000000\" stroke-width=\"1.5\"/>"
    "<circle cx=\"70\" cy=\"20.25\" r=\"13.1\" fill=\"#ffcc00\" fill-opacity=\"0.8\"/>"
    "<ellipse cx=\"95\" cy=\"40\" rx=\"20\" ry=\"9.6\" fill=\"none\" stroke=\"#aa0000\" stroke-width=\"2.5\"/>"
    "<line x1=\"0\" y1=\"59\" x2=\"119\" y2=\"1\" stroke=\"#008800\" stroke-width=\"0.7\"/>"
    "<path d=\"M10 50 C 30 10 60 70 90 25 Q 100 5 115 55 Z\" fill=\"#00aaaa\" fill-opacity=\"0.3\""
    " stroke=\"#222222\" stroke-width=\"1.3333334\" stroke-linejoin=\"round\"/>"
    "<path d=\"M5 5 L25 55 L45 6 \" fill=\"none\" stroke=\"#ff00ff\" stroke-width=\"3\"/>"
    "<text x=\"8\" y=\"45.3\" textLength=\"40\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"Ubuntu\""
    " font-weight=\"300\" font-size=\"11.5\" xml:space=\"preserve\" fill=\"#000000\">Gl&amp;ij</text>"
    "<text x=\"60\" y=\"50\" font-size=\"9\" fill=\"#000000\">A\xcc\x81\xcc\x81\xcc\x81\xcc\x81 y\xcc\xa7\xcc\xa7</text>"
    "<g transform=\"rotate(-90 110 50)\"><text x=\"110\" y=\"50\" font-size=\"8\" fill=\"#000000\">Zijkant</text></g>"
    "</svg>\n";

struct Decoded {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Decoded decode(const std::string& bytes) {
    Decoded d;
    int channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                              &d.width, &d.height, &channels, 4),
        stbi_image_free);
    if (px) d.rgba.assign(px.get(), px.get() + std::size_t(d.width) * d.height * 4);
    return d;
}

// The first pixel where the two pictures differ, as "x,y", or "" when they are the same.
std::string first_difference(const Decoded& a, const Decoded& b) {
    if (a.width != b.width || a.height != b.height) return "size";
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (a.rgba[i] != b.rgba[i])
            return std::to_string(i / 4 % a.width) + "," + std::to_string(i / 4 / a.width);
    return "";
}

// Every band height and thread count gives the single surface's PNG pixels and JPG bytes.
void expect_bands_match_single_surface(const std::string& svg, std::initializer_list<BandOptions> options) {
    const auto image = rasterize_svg(svg);
    ASSERT_TRUE(image) << image.error();
    const auto png = encode_png(*image);
    const auto jpg = encode_jpeg(*image);
    ASSERT_TRUE(png && jpg);
    const Decoded reference = decode(*png);
    ASSERT_FALSE(reference.rgba.empty());
    for (const BandOptions& o : options) {
        SCOPED_TRACE("rows " + std::to_string(o.band_rows) + ", threads " + std::to_string(o.threads));
        const auto banded = svg_to_png(svg, o);
        ASSERT_TRUE(banded) << banded.error();
        const Decoded got = decode(*banded);
        ASSERT_FALSE(got.rgba.empty()) << stbi_failure_reason();
        EXPECT_EQ(first_difference(got, reference), "");
        const auto banded_jpg = svg_to_jpeg(svg, o);
        ASSERT_TRUE(banded_jpg) << banded_jpg.error();
        EXPECT_TRUE(*banded_jpg == *jpg);
    }
}

}  // namespace

TEST(RasterBands, ShapesAndTextsAcrossBandEdgesMatchOneSurface) {
    ASSERT_TRUE(cut_svg(kShapes));  // rendered from cut parts
    expect_bands_match_single_surface(kShapes, {{1, 1}, {7, 3}, {16, 4}, {50, 2}, {0, 0}});
    // A picture the cut cannot read is rendered whole in every band, with the same pixels.
    std::string uncut = kShapes;
    uncut.insert(uncut.find("<circle"), "<polygon points=\"0,0 60,60 0,60\" fill=\"#cccccc\"/>");
    ASSERT_FALSE(cut_svg(uncut));
    expect_bands_match_single_surface(uncut, {{9, 3}});
}

TEST(RasterBands, EveryNotationsViewMatchesOneSurface) {
    const Document doc = samples::export_document();
    const StbFontMetrics metrics;
    for (std::size_t v = 0; v < 5; ++v) {  // the views of every notation with pictures
        SCOPED_TRACE(doc.diagrams[v].name);
        const auto svg = render_view_svg(doc, v, metrics);
        ASSERT_TRUE(svg);
        const auto cut = cut_svg(*svg);
        ASSERT_TRUE(cut);
        EXPECT_TRUE(cut->opaque_background);
        expect_bands_match_single_surface(*svg, {{5, 3}, {32, 2}});
    }
}

TEST(RasterBands, FailuresAreThoseOfOneSurface) {
    const auto bad = svg_to_png("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().rfind("SVG lezen mislukt: ", 0), 0u) << bad.error();
    // A part the cut takes but the reader refuses fails in the worker thread that reads its
    // band, and that failure is the answer, not a picture without the band.
    const std::string bad_part =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\" viewBox=\"0 0 40 40\">"
        "<rect x=\"0\" y=\"0\" width=\"40\" height=\"5\" fill=\"#ff0000\"/>"
        "<rect x=\"0\" y=\"30\" width=\"40\" height=\"5\" fill=\"&nothing;\"/></svg>\n";
    ASSERT_TRUE(cut_svg(bad_part));
    ASSERT_FALSE(rasterize_svg(bad_part));
    for (const auto& r : {svg_to_png(bad_part, BandOptions{8, 2}), svg_to_jpeg(bad_part, BandOptions{8, 2})}) {
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().rfind("SVG lezen mislukt: ", 0), 0u) << r.error();
    }
    const std::string wide =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20000\" height=\"10\" viewBox=\"0 0 20000 10\">"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/></svg>\n";
    for (const auto& r : {svg_to_png(wide), svg_to_jpeg(wide)}) {
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), "afbeelding te groot");
    }
}

TEST(SvgCut, PartsAndTheRowsTheyTouch) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>"
        "<rect x=\"10\" y=\"20\" width=\"5\" height=\"10\" fill=\"#ff0000\" stroke=\"#000000\" stroke-width=\"2\"/>"
        "<path d=\"M0 5 L10 30 Q 4 40 5 1 Z\" fill=\"#00ff00\"/>"
        "<circle cx=\"50\" cy=\"25\" r=\"3\" fill=\"none\" stroke=\"#000000\"/>"
        "<text x=\"1\" y=\"30\" font-size=\"10\" fill=\"#000000\">A\xc3\xa9</text>"
        "<g transform=\"rotate(90 5 5)\"><text x=\"1\" y=\"2\" font-size=\"10\">x</text></g>"
        // What the cut cannot bound touches every row.
        "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\" transform=\"scale(3)\"/>"
        "<path d=\"m0 5 l10 30\"/>"
        "<path d=\"M1.5.5 L2 2\"/>"
        "<rect x=\"1\" y=\"1\" width=\"2\" height=\"50%\"/>"
        "</svg>\n";
    const auto cut = cut_svg(svg);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 100);
    EXPECT_EQ(cut->height, 50);
    EXPECT_TRUE(cut->opaque_background);
    struct Rows {
        double top, bottom;
    };
    // Each widened by a pad of 1, a stroke by twice its width.
    const Rows expected[] = {
        {-kInf, kInf},                                       // the background
        {20 - 4 - 1, 30 + 4 + 1},                            // stroke 2
        {1 - 1, 40 + 1},                                     // control points bound the curve
        {22 - 2 - 1, 28 + 2 + 1},                            // default stroke width 1
        {30 - 10 * (1.5 + 1.5) - 1, 30 + 10 * (0.5 + 1.5) + 1},  // one non-ASCII letter
        {-kInf, kInf}, {-kInf, kInf}, {-kInf, kInf}, {-kInf, kInf}, {-kInf, kInf},
    };
    ASSERT_EQ(cut->parts.size(), std::size(expected));
    for (std::size_t i = 0; i < cut->parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(cut->parts[i].top, expected[i].top);
        EXPECT_DOUBLE_EQ(cut->parts[i].bottom, expected[i].bottom);
    }
    std::vector<std::uint32_t> parts;
    parts_touching(*cut, 42, 50, parts);  // below the red rectangle, the path and the circle
    EXPECT_EQ(parts, (std::vector<std::uint32_t>{0, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(svg_of_parts(svg, *cut, {0, 2}),
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">"
              "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>"
              "<path d=\"M0 5 L10 30 Q 4 40 5 1 Z\" fill=\"#00ff00\"/></svg>\n");
}

TEST(SvgCut, TextsItCannotReadSafelyAreNotCut) {
    const std::string head =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">";
    const std::string shape = "<rect x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>";
    ASSERT_TRUE(cut_svg(head + shape + "</svg>"));
    const std::string refused[] = {
        head + "<!-- note -->" + shape + "</svg>",
        head + "<style>rect { stroke-width: 40 }</style>" + shape + "</svg>",
        head + "<use href=\"#r\"/>" + shape + "</svg>",
        head + "<text x=\"1\" y=\"2\" font-size=\"3\">a<tspan dy=\"30\">b</tspan></text></svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 200 50\">" + shape +
            "</svg>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\" viewBox=\"0 0 100 50\" "
        "font-size=\"9\">" + shape + "</svg>",
        "<?xml version=\"1.0\"?>" + head + shape + "</svg>",
        head + shape + "</svg><svg/>",
        head + shape,
    };
    for (const std::string& svg : refused) EXPECT_FALSE(cut_svg(svg)) << svg;
}

// The text margins hold for every glyph of the embedded font.
TEST(SvgCut, TextMarginsCoverTheEmbeddedFont) {
    const auto font = ubuntu_light_font();
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetFontBoundingBox(&info, &x0, &y0, &x1, &y1);
    const double em = 1 / stbtt_ScaleForMappingEmToPixels(&info, 1);
    EXPECT_LE(y1 / em, kTextRiseEm);
    EXPECT_LE(-y0 / em, kTextDropEm);
    EXPECT_LE((y1 - y0) / em, kTextStackEm);
}
