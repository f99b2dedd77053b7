#include "core/paint/text_layout.hpp"

#include <gtest/gtest.h>

#include "core/paint/stb_font_metrics.hpp"
#include "paint_fixture.hpp"

namespace morvandel {
namespace {

// Every character is size/2 wide, so a row of k characters at size 20 is 10·k wide.
class FixedMetrics final : public FontMetrics {
public:
    float advance(char32_t, float size) const override { return size / 2; }
    float ascent(float size) const override { return 0.8f * size; }
    float line_height(float size) const override { return size; }
};

std::vector<std::string> rows(const TextLayout& t) {
    std::vector<std::string> out;
    for (const auto& r : t.rows) out.emplace_back(t.row_text(r));
    return out;
}

TEST(TextLayout, WrapsAtBlanksBreaksLongWordsAndKeepsLineFeeds) {
    const FixedMetrics m;
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"aaa bbb", 70, {"aaa bbb"}},     // fits exactly (70)
        {"aaa bbb", 60, {"aaa", "bbb"}},  // the blank at the break is dropped
        {"aaa   bbb ccc", 80, {"aaa", "bbb ccc"}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},  // a word wider than the row
        {"ab abcdefgh", 30, {"ab", "abc", "def", "gh"}},
        {"  ab cd", 40, {"  ab", "cd"}},  // leading blanks are kept, never a break
        {"a\nb\n", kNoWrap, {"a", "b", ""}},
        {"a\r\nb", kNoWrap, {"a\r", "b"}},  // a carriage return draws nothing
        {"x", 1, {"x"}},                    // at least one character per row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rows(layout_text(m, c.text, 20, c.wrap)), c.rows);
    }
}

TEST(TextLayout, RowsAreAlignedInsideTheBlockAndGlyphsSitOnTheBaseline) {
    const FixedMetrics m;
    const TextLayout t = layout_text(m, "aaaa bb", 20, 45, TextAlign::Center);
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_FLOAT_EQ(t.size.x, 40);
    EXPECT_FLOAT_EQ(t.size.y, 40);
    EXPECT_FLOAT_EQ(t.rows[0].pos.x, 0);
    EXPECT_FLOAT_EQ(t.rows[1].pos.x, 10);
    EXPECT_FLOAT_EQ(t.rows[1].pos.y, 20);
    const auto g = t.row_glyphs(t.rows[1]);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[0].x, 0);  // positions restart in every row
    EXPECT_FLOAT_EQ(g[1].x, 10);
    EXPECT_FLOAT_EQ(g[1].y, 16);
    EXPECT_FLOAT_EQ(g[1].advance, 10);

    const TextLayout right = layout_text(m, "aaaa bb", 20, 45, TextAlign::Right);
    EXPECT_FLOAT_EQ(right.rows[1].pos.x, 20);
}

TEST(TextLayout, TrailingBlanksDoNotWidenARowAndEmptyTextHasNoRows) {
    const FixedMetrics m;
    EXPECT_FLOAT_EQ(layout_text(m, "ab  ", 20).rows[0].width, 20);
    const TextLayout empty = layout_text(m, "", 20);
    EXPECT_TRUE(empty.empty());
    EXPECT_FLOAT_EQ(empty.size.x, 0);
}

TEST(TextLayout, MultiByteCharactersKeepTheirBytesInTheirRow) {
    const FixedMetrics m;
    const TextLayout t = layout_text(m, "één twee", 20, 40);
    ASSERT_EQ(rows(t), (std::vector<std::string>{"één", "twee"}));
    EXPECT_EQ(t.row_glyphs(t.rows[0])[0].ch, U'é');
    EXPECT_EQ(t.row_glyphs(t.rows[0]).size(), 3u);
}

// A name of megabytes from a file: only its start is laid out, cut between whole characters,
// so a shape's label costs the same in every frame whatever the file holds.
TEST(TextLayout, OnlyTheStartOfAVeryLongTextIsLaidOut) {
    const FixedMetrics m;
    std::string long_text;
    for (int i = 0; i < 200000; ++i) long_text += "é ";  // two-byte characters
    const TextLayout t = layout_text(m, long_text, 20, 400);
    ASSERT_FALSE(t.rows.empty());
    EXPECT_LE(t.text.size(), kMaxLaidOutBytes);
    EXPECT_GE(t.text.size(), kMaxLaidOutBytes - 3);
    EXPECT_EQ(long_text.compare(0, t.text.size(), t.text), 0);
    for (const LaidOutGlyph& g : t.glyphs) ASSERT_NE(g.ch, U'\uFFFD') << "the cut never splits a character";
    EXPECT_EQ(t.rows.back().byte_end, t.text.size());
}

TEST(TextLayout, FittedRowsAreCutBeforeAnEllipsisWithinTheWidth) {
    const FixedMetrics m;  // 10 per character at size 20, the ellipsis too
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"abcdef", 60, {"abcdef"}},                      // fits exactly: as it is
        {"abcdefg", 60, {"abcde\u2026"}},                // five characters and the ellipsis
        {"abc\nabcdefgh", 40, {"abc", "abc\u2026"}},    // each row on its own
        {"ab\rcdefg", 40, {"ab\rc\u2026"}},             // a carriage return has no glyph
        {"\u00e9\u00e9\u00e9\u00e9\u00e9", 30, {"\u00e9\u00e9\u2026"}},  // whole characters
        {"abcdef", 15, {"\u2026"}},                      // no character fits beside it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextLayout t = layout_text_fitted(m, c.text, 20, c.width, TextAlign::Center);
        EXPECT_EQ(rows(t), c.rows);
        if (c.width >= 20) {
            for (const TextRow& r : t.rows) EXPECT_LE(r.width, c.width);
        }
    }
}

TEST(TextLayout, DecodingRefusesMalformedCodePointsAsTheGuiDoes) {
    struct Case {
        std::string bytes;
        char32_t first;
        std::size_t consumed;
    };
    const Case cases[] = {
        {"A", U'A', 1},
        {"\xc3\xa9", U'é', 2},
        {"\xe2\x86\x92", U'→', 3},
        {"\xf0\x9f\x98\x80", U'\U0001F600', 4},
        {"\xf0\xa0\xae\xb7", U'\U00020BB7', 4},
        {"\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4},
        {"\xf4\x90\x80\x80", U'\uFFFD', 4},  // beyond U+10FFFF
        {"\xc3", U'\uFFFD', 1},              // cut short
        {"\xc0\xaf", U'\uFFFD', 2},          // overlong
        {"\xed\xa0\x80", U'\uFFFD', 3},      // a surrogate
        {"\x80", U'\uFFFD', 1},
        {"\xe2\x28\xa1", U'\uFFFD', 3},  // a bad sequence is one character
        {std::string("\xe2\x82\0z", 4), U'\uFFFD', 3},
        {"\xc3"
         "AB",
         U'\uFFFD', 2},  // the byte after a cut sequence goes with it
    };
    for (const auto& c : cases) {
        std::size_t pos = 0;
        EXPECT_EQ(decode_utf8(c.bytes, pos), c.first) << c.bytes;
        EXPECT_EQ(pos, c.consumed) << c.bytes;
    }
}

TEST(StbFontMetrics, MeasuresTheEmbeddedFaceLikeTheGuiAtlas) {
    const StbFontMetrics& m = testing::test_metrics();
    EXPECT_GT(m.advance(U'W', 13), m.advance(U'i', 13));
    EXPECT_FLOAT_EQ(m.advance(U'W', 26), 2 * m.advance(U'W', 13));
    EXPECT_FLOAT_EQ(m.advance(U'\t', 13), 4 * m.advance(U' ', 13));
    EXPECT_GT(m.advance(U'→', 13), 0);
    EXPECT_GT(m.ascent(13), 0.6f * 13);
    EXPECT_LT(m.ascent(13), 13);
    // Characters no embedded face holds (Thai, a musical symbol, CJK Extension B, control
    // characters) measure as the missing-glyph square and are drawn as it, never as U+FFFD.
    ASSERT_TRUE(m.holds(kMissingGlyph));
    for (char32_t c : {U'\u0e01', U'\U0001D11E', U'\U00020BB7', U'\x01'}) {
        SCOPED_TRACE(static_cast<unsigned>(c));
        EXPECT_FLOAT_EQ(m.advance(c, 13), m.advance(kMissingGlyph, 13));
        EXPECT_EQ(m.drawn(c), kMissingGlyph);
    }
}

TEST(StbFontMetrics, MeasuresEveryScriptTheEmbeddedFacesHoldByItsOwnGlyphs) {
    const StbFontMetrics& m = testing::test_metrics();
    // Greek and Cyrillic from Ubuntu Light, Hebrew, Arabic and emoticons beyond U+FFFF from
    // DejaVu Sans, Chinese, Japanese and Korean from Droid Sans Fallback.
    struct Case {
        char32_t c;
        int face;
    };
    const Case cases[] = {{U'Ω', 0}, {U'μ', 0}, {U'έ', 0}, {U'Д', 0}, {U'ж', 0},     {U'ש', 1},
                          {U'ם', 1}, {U'ب', 1}, {U'中', 2}, {U'文', 2}, {U'\u3042', 2}, {U'\uAC00', 2},
                          {U'\U0001F600', 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<unsigned>(k.c));
        EXPECT_EQ(m.face_of(k.c), k.face);
        EXPECT_EQ(m.drawn(k.c), k.c);
        EXPECT_GT(m.advance(k.c, 13), 0.f);
    }
    // Their widths are their own: a narrow ι and a wide Ш are not both the fallback's width.
    EXPECT_LT(m.advance(U'ι', 13), 0.5f * m.advance(U'Ш', 13));
    EXPECT_NE(m.advance(U'Ω', 13), m.advance(kMissingGlyph, 13));
    // A wide character measures about one em, twice a Latin letter.
    EXPECT_GT(m.advance(U'中', 13), 1.5f * m.advance(U'n', 13));
    // Beyond U+FFFF a character no face holds (U+1D11E, U+20BB7) is one missing-glyph square.
    const TextLayout t = layout_text(m, "Ωμέγα Дмитрий שלום 中文 \u0e01 😀 𝄞 𠮷", 13);
    std::u32string drawn;
    for (const LaidOutGlyph& g : t.glyphs) drawn += g.ch;
    EXPECT_EQ(drawn, U"Ωμέγα Дмитрий שלום 中文 □ 😀 □ □");
}

}  // namespace
}  // namespace morvandel
