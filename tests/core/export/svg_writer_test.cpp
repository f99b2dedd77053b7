#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/by_notation/view_painter.hpp"
#include "core/export/svg_render.hpp"
#include "core/export/svg_writer.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "core/paint/view_bounds.hpp"
#include "support/document_builder.hpp"
#include "support/sample_views.hpp"

using namespace morvandel;

namespace {

std::size_t count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The number after `name="` at or after `from`.
float number_after(const std::string& svg, std::string_view name, std::size_t from) {
    const std::size_t at = svg.find(std::string(name) + "=\"", from);
    return at == std::string::npos ? NAN : std::stof(svg.substr(at + name.size() + 2));
}

std::string svg_of(const Shape& shape) {
    std::string out;
    write_svg_shape(out, shape);
    return out;
}

const StbFontMetrics& metrics() {
    static const StbFontMetrics m;
    return m;
}

// The number that follows `key` in `text`, or NaN.
float number_after(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    return at == std::string::npos ? NAN : std::stof(text.substr(at + key.size()));
}

}  // namespace

TEST(SvgWriter, NumbersAreShortestFloatTextsWithoutExponent) {
    const std::pair<float, const char*> cases[] = {
        {20.f, "20"},          {0.5f, "0.5"},   {128.f / 255.f, "0.5019608"}, {-0.f, "0"},
        {-12.25f, "-12.25"},   {1e-7f, "0.0000001"}, {16777216.f, "16777216"},
        {170.2f, "170.2"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_svg_number(value), text) << value;
}

TEST(SvgWriter, FillAndStrokeAttributes) {
    // Colours are kept straight: the premultiplied (64, 0, 0, 128) is (128, 0, 0, 128) here.
    EXPECT_EQ(format_svg_fill(Color{128, 0, 0, 128}), " fill=\"#800000\" fill-opacity=\"0.5019608\"");
    EXPECT_EQ(format_svg_fill(Color::rgb(0x3080ff)), " fill=\"#3080ff\"");
    EXPECT_EQ(format_svg_fill(Color{10, 20, 30, 0}), " fill=\"none\"");
    EXPECT_EQ(format_svg_stroke(Stroke{1.3f, Color::rgb(0x000000)}), " stroke=\"#000000\" stroke-width=\"1.3\"");
    EXPECT_EQ(format_svg_stroke(Stroke{2, Color{255, 0, 0, 51}}),
              " stroke=\"#ff0000\" stroke-width=\"2\" stroke-opacity=\"0.2\"");
    EXPECT_EQ(format_svg_stroke(Stroke{0, Color::rgb(0)}), "");
    EXPECT_EQ(format_svg_stroke(Stroke{2, Color{0, 0, 0, 0}}), "");
}

TEST(SvgWriter, ShapeElements) {
    const Color red = Color::rgb(0xff0000);
    const Stroke black{2, colors::kBlack};
    struct Case {
        Shape shape;
        const char* svg;
    };
    const Case cases[] = {
        {RectShape{Rect{{0, 0}, {100, 50}}, CornerRadii{6, 1, 2, 3}, red, black, StrokePlacement::Inside},
         "<rect x=\"1\" y=\"1\" width=\"98\" height=\"48\" rx=\"6\" fill=\"#ff0000\" stroke=\"#000000\" "
         "stroke-width=\"2\"/>"},
        {RectShape{Rect{{0, 0}, {100, 50}}, {}, Color{}, black, StrokePlacement::Outside},
         "<rect x=\"-1\" y=\"-1\" width=\"102\" height=\"52\" rx=\"0\" fill=\"none\" stroke=\"#000000\" "
         "stroke-width=\"2\"/>"},
        {RectShape{Rect{{0, 0}, {100, 50}}, {}, red, black, StrokePlacement::Centered},
         "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" rx=\"0\" fill=\"#ff0000\" stroke=\"#000000\" "
         "stroke-width=\"2\"/>"},
        {CircleShape{{5, 6}, 7.5f, red, Stroke{}}, "<circle cx=\"5\" cy=\"6\" r=\"7.5\" fill=\"#ff0000\"/>"},
        {EllipseShape{{5, 6}, {7, 8}, Color{}, black},
         "<ellipse cx=\"5\" cy=\"6\" rx=\"7\" ry=\"8\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\"/>"},
        {LineSegmentShape{{1, 2}, {3, 4}, black},
         "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"#000000\" stroke-width=\"2\"/>"},
        // An open polyline has no fill whatever its colour, and a blank after every point.
        {PathShape{{{10, 20}, {30, 40}}, false, red, black},
         "<path d=\"M10 20 L30 40 \" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" "
         "stroke-linejoin=\"round\"/>"},
        {PathShape{{{10, 20}, {30, 40}, {0, 40}}, true, red, Stroke{}},
         "<path d=\"M10 20 L30 40 L0 40 Z\" fill=\"#ff0000\" stroke-linejoin=\"round\"/>"},
        {PathShape{{}, false, red, black},
         "<path d=\"\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" stroke-linejoin=\"round\"/>"},
        {QuadraticBezierShape{{Point{0, 0}, Point{5, 10}, Point{10, 0}}, false, red, black},
         "<path d=\"M0 0 Q5 10 10 0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"2\" "
         "stroke-linejoin=\"round\"/>"},
        {CubicBezierShape{{Point{0, 0}, Point{1, 2}, Point{3, 4}, Point{5, 6}}, true, red, Stroke{}},
         "<path d=\"M0 0 C1 2 3 4 5 6Z\" fill=\"#ff0000\" stroke-linejoin=\"round\"/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(svg_of(c.shape), c.svg);
}

TEST(SvgWriter, TextRowsBaselinesBlankRowsAndTurns) {
    const TextLayout layout = layout_text(metrics(), "  \n a < b \n\"x\"", 13);
    ASSERT_EQ(layout.rows.size(), 3u);
    const std::string svg = svg_of(TextShape{{100, 50}, 0, Color::rgb(0x102030), layout});

    // The blank first row is left out; the second keeps its blanks and escapes the sign.
    EXPECT_EQ(svg.find("<text"), svg.rfind("<text", svg.find("&lt;")));
    EXPECT_NE(svg.find("xml:space=\"preserve\" fill=\"#102030\"> a &lt; b </text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(">&quot;x&quot;</text>"), std::string::npos) << svg;
    EXPECT_EQ(svg.find("<g "), std::string::npos);

    // x is the anchor plus the row and first glyph; y the baseline; the length runs to the end
    // of the last glyph.
    const TextRow& row = layout.rows[1];
    const auto glyphs = layout.row_glyphs(row);
    const std::string expected =
        "<text x=\"" + format_svg_number(100 + row.pos.x + glyphs.front().x) + "\" y=\"" +
        format_svg_number(50 + row.pos.y + glyphs.front().y) + "\" textLength=\"" +
        format_svg_number(glyphs.back().x + glyphs.back().advance - glyphs.front().x) +
        "\" lengthAdjust=\"spacingAndGlyphs\" font-family=\"Ubuntu, 'Helvetica Neue', Arial, sans-serif\" "
        "font-weight=\"300\" font-size=\"" +
        format_svg_number(svg_font_size(13)) + "\"";
    EXPECT_EQ(svg.substr(0, expected.size()), expected);

    // A turned label gets its group even when all its rows are blank.
    const TextLayout blank = layout_text(metrics(), "   ", 13);
    EXPECT_EQ(svg_of(TextShape{{10, 20}, -1.5707964f, colors::kBlack, blank}),
              "<g transform=\"rotate(-90 10 20)\"></g>");
    EXPECT_EQ(svg_of(TextShape{{10, 20}, 0, colors::kBlack, layout_text(metrics(), "", 13)}), "");
}

TEST(SvgWriter, FontSizeIsTheEmSizeOfTheLaidOutHeight) {
    // Ubuntu Light: 1000 units to the em, 932 above and 189 below the baseline.
    EXPECT_NEAR(svg_font_size(1121), 1000, 0.01);
}

TEST(RenderViewSvg, EmptyViewGivesNothing) {
    morvandel::testing::DocumentBuilder b;
    const std::size_t v = b.view("Leeg");
    EXPECT_FALSE(render_view_svg(b.doc, v, metrics()));
    EXPECT_FALSE(render_view_svg(b.doc, v + 1, metrics()));
}

TEST(RenderViewSvg, ContentMovesToTheMarginAndSizesThePicture) {
    morvandel::testing::DocumentBuilder b;
    const std::size_t v = b.view("Klanten");
    const Id actor = b.element(ElementType::BusinessActor, "Klant <A>");
    b.place(v, actor, Rect{{-30, 10}, {170.2f, 90}});
    const auto svg = render_view_svg(b.doc, v, metrics());
    ASSERT_TRUE(svg);
    EXPECT_EQ(svg->rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"241\" height=\"120\" "
                         "viewBox=\"0 0 241 120\"><rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>",
                         0),
              0u)
        << *svg;
    EXPECT_NE(svg->find("<rect x=\"20\" y=\"20\" width=\"200.2\" height=\"80\""), std::string::npos) << *svg;
    EXPECT_NE(svg->find(">Klant &lt;A&gt;</text>"), std::string::npos);
    EXPECT_EQ(svg->substr(svg->size() - 7), "</svg>\n");
    EXPECT_EQ(svg->find('\n'), svg->size() - 1);
}

TEST(RenderViewSvg, WritesEveryRecordedShapeInPaintOrder) {
    // The SVG holds exactly what the view painter records for the view, shape by shape.
    const Document doc = samples::sample_document();
    for (std::size_t v = 0; v < doc.diagrams.size(); ++v) {
        const auto svg = render_view_svg(doc, v, metrics());
        ASSERT_TRUE(svg);
        const Rect bounds = *view_content_bounds(doc.model, doc.diagrams[v]);
        RecordingPainter recording(metrics(), DashedLines::Whole);
        paint_view(recording.painter(), doc.model, doc.diagrams[v], collect_view_names(doc.diagrams),
                   ViewTransform{1, {20 - bounds.min.x, 20 - bounds.min.y}}, PaintStyle{}, PaintSelection{});
        std::string body;
        for (const PaintedShape& s : recording.shapes()) write_svg_shape(body, s.shape);
        ASSERT_GT(recording.shapes().size(), 50u);
        const std::string background = "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>";
        const std::size_t start = svg->find(background);
        ASSERT_NE(start, std::string::npos);
        EXPECT_EQ(svg->substr(start + background.size()), body + "</svg>\n");
    }
}

TEST(RenderViewSvg, ADashedOutlineIsOnePathWhateverItsLengthAndIsRenderedDashed) {
    auto grouping_svg = [](float w, float h) {
        morvandel::testing::DocumentBuilder b;
        const std::size_t v = b.view("Groepen");
        b.place(v, b.element(ElementType::Grouping, "Groep"), Rect{{0, 0}, {w, h}});
        return *render_view_svg(b.doc, v, metrics());
    };
    const std::string small = grouping_svg(200, 120);
    const std::string large = grouping_svg(20000, 12000);  // an outline 100 times as long
    EXPECT_EQ(count(small, "stroke-dasharray=\"6 4\""), 1u) << small;
    EXPECT_EQ(count(large, "stroke-dasharray=\"6 4\""), 1u);
    EXPECT_LT(large.size(), small.size() + 64);

    // The renderer draws the pattern: along the top edge (y 20, row 40 at scale 2) dashes of
    // 6 and gaps of 4 from x 20, that is 20 dashes of 12 pixels before the right edge at 220.
    const auto image = rasterize_svg(small);
    ASSERT_TRUE(image) << image.error();
    int dashes = 0;
    bool dark = false;
    for (std::uint32_t x = 40; x < 436; ++x) {
        const bool now = image->rgba(x, 40)[0] < 128;
        dashes += now && !dark;
        dark = now;
    }
    EXPECT_EQ(dashes, 20);
    EXPECT_LT(image->rgba(40 + 6, 40)[0], 128);   // inside the first dash
    EXPECT_GT(image->rgba(40 + 16, 40)[0], 200);  // inside the first gap
}

TEST(RenderViewSvg, ErdCardTextsStayOnTheirCard) {
    // A table named with a long name that ends in 5,000 combining marks: its label is cut to
    // the card, so no text reaches past the card's edges at (20, 220).
    std::string name;
    for (int i = 0; i < 40; ++i) name += "Klantenbestand ";
    name += "K";
    for (int i = 0; i < 5000; ++i) name += "\u0301";
    morvandel::testing::DocumentBuilder b;
    const std::size_t v = b.view("Data", Notation::Erd);
    b.place(v, b.element(ElementType::Artifact, name), Rect{{0, 0}, {200, 100}});
    const auto svg = render_view_svg(b.doc, v, metrics());
    ASSERT_TRUE(svg);
    std::size_t texts = 0;
    for (std::size_t at = svg->find("<text "); at != std::string::npos; at = svg->find("<text ", at + 1)) {
        ++texts;
        const float x = number_after(*svg, "x", at);
        const float length = number_after(*svg, "textLength", at);
        EXPECT_GE(x, 20.f);
        EXPECT_LE(x + length, 220.f);
    }
    EXPECT_GE(texts, 1u);
    EXPECT_LT(svg->size(), 4000u);
}

TEST(SvgWriter, TextOfEveryScriptIsWrittenInTheFaceThatHoldsItAtItsMeasuredWidth) {
    // Greek and Cyrillic (Ubuntu Light), Hebrew (DejaVu Sans), Chinese (Droid Sans Fallback), a
    // Thai letter no face holds, an emoji beyond U+FFFF (DejaVu Sans) and U+1D11E, held by none.
    // The two no face holds are written as the white square of a missing glyph (DejaVu Sans).
    const TextLayout layout = layout_text(metrics(), "Ωμέγα Дмитрий שלום中文\u0e01😀𝄞", 13);
    const std::string svg = svg_of(TextShape{{0, 0}, 0, colors::kBlack, layout});
    struct Run {
        const char* text;
        const char* family;
        float font_size;
    };
    const Run runs[] = {
        {"Ωμέγα Дмитрий ", "Ubuntu, 'Helvetica Neue', Arial, sans-serif", svg_font_size(13, 0)},
        {"שלום", "'DejaVu Sans', Verdana, sans-serif", svg_font_size(13, 1)},
        {"中文", "'Droid Sans Fallback', sans-serif", svg_font_size(13, 2)},
        {"□😀□", "'DejaVu Sans', Verdana, sans-serif", svg_font_size(13, 1)},
    };
    // Each run's length is the sum of its own characters' advances, so no run is stretched to
    // another character's width.
    std::size_t from = 0;
    float x = 0;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.text);
        const std::size_t at = svg.find(std::string(">") + r.text + "</text>", from);
        ASSERT_NE(at, std::string::npos) << svg;
        const std::size_t open = svg.rfind("<text", at);
        const std::string element = svg.substr(open, at - open);
        float width = 0;
        std::size_t pos = 0;
        const std::string text = r.text;
        while (pos < text.size()) width += metrics().advance(decode_utf8(text, pos), 13);
        EXPECT_NE(element.find("font-family=\"" + std::string(r.family) + "\""), std::string::npos) << element;
        EXPECT_NE(element.find("font-size=\"" + format_svg_number(r.font_size) + "\""), std::string::npos)
            << element;
        EXPECT_NEAR(number_after(element, " x=\""), x, 1e-3f) << element;
        EXPECT_NEAR(number_after(element, "textLength=\""), width, 1e-3f) << element;
        x += width;
        from = at;
    }
    // The faces differ in their proportions, so each has its own em size.
    EXPECT_NE(svg_font_size(13, 0), svg_font_size(13, 2));
}
