#include "ui/atlas_glyphs.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/paint/stb_font_metrics.hpp"
#include "headless_imgui.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

using testing::HeadlessImGui;

// Greek and Cyrillic (Ubuntu Light), Hebrew and an emoji beyond U+FFFF (DejaVu Sans), Chinese
// (Droid Sans Fallback).
const std::u32string kLetters = U"ΩμέγαДмитрийשלום中文😀";
const std::string kText = "Ωμέγα Дмитрий שלום 中文 😀";

std::vector<ImFont*> every_font(const HeadlessImGui& gui) {
    std::vector<ImFont*> fonts = gui.fonts().fonts;
    fonts.push_back(ImGui::GetIO().Fonts->Fonts[0]);
    return fonts;
}

TEST(AtlasGlyphs, LettersDrawnOnTheCanvasAreBakedBetweenFramesAtTheirMeasuredWidth) {
    HeadlessImGui gui;
    const StbFontMetrics& file = embedded_font_metrics();
    // The atlas starts with the interface's characters only.
    for (ImFont* f : every_font(gui))
        for (char32_t c : kLetters) EXPECT_EQ(f->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr);

    auto draw = [&](const std::string& text) {
        gui.frame([&](ImDrawList& list) {
            ImDrawListPainter back(list, gui.fonts());
            const Painter painter = back.painter(Rect{{0, 0}, {800, 600}});
            painter.text({10, 10}, layout_text(painter.font_metrics(), text, 20), colors::kWhite);
        });
    };
    draw(kText);
    EXPECT_TRUE(gui.refresh_fonts());
    for (ImFont* f : every_font(gui)) {
        SCOPED_TRACE(f->FontSize);
        for (char32_t c : kLetters) {
            const ImFontGlyph* g = f->FindGlyphNoFallback(static_cast<ImWchar>(c));
            ASSERT_NE(g, nullptr) << static_cast<unsigned>(c);
            // Drawn as wide as the layout, and every export, measures it.
            EXPECT_NEAR(g->AdvanceX, file.advance(c, f->FontSize), 0.01f) << static_cast<unsigned>(c);
        }
        // The rest of a small alphabet comes along: typing Greek rebuilds the atlas once.
        EXPECT_NE(f->FindGlyphNoFallback(U'λ'), nullptr);
        EXPECT_NE(f->FindGlyphNoFallback(U'ю'), nullptr);
    }

    // Nothing new: no rebuild. A letter no embedded face holds (Thai, U+1D11E) stays the
    // fallback character and asks for no rebuild once it has been looked at.
    draw(kText);
    EXPECT_FALSE(gui.refresh_fonts());
    draw(kText + " \u0e01 𝄞");
    gui.refresh_fonts();
    draw(kText + " \u0e01 𝄞");
    EXPECT_FALSE(gui.refresh_fonts());
    EXPECT_EQ(gui.fonts().fonts[0]->FindGlyphNoFallback(0x0e01), nullptr);
    EXPECT_EQ(gui.fonts().fonts[0]->FindGlyphNoFallback(0x1D11E), nullptr);
    // Such a letter shows as the white square, as wide as the layouts and exports measure it,
    // never as the U+FFFD of malformed text.
    for (ImFont* f : every_font(gui)) {
        SCOPED_TRACE(f->FontSize);
        EXPECT_EQ(f->FallbackChar, static_cast<ImWchar>(kMissingGlyph));
        const ImFontGlyph* g = f->FindGlyph(static_cast<ImWchar>(0x1D11E));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->Codepoint, kMissingGlyph);
        EXPECT_NEAR(g->AdvanceX, file.advance(U'𝄞', f->FontSize), 0.01f);
    }
}

TEST(AtlasGlyphs, WidgetTextsAndFieldContentsAreNoted) {
    HeadlessImGui gui;
    std::string field = "Ἀθῆναι";  // Greek Extended, as typed or pasted into a field
    gui.frame([&](ImDrawList&) {
        ui::text("Дмитрий");
        ui::input_text("##naam", &field);
    });
    EXPECT_TRUE(gui.refresh_fonts());
    ImFont* gui_font = ImGui::GetIO().Fonts->Fonts[0];
    for (ImWchar c : {ImWchar(u'Д'), ImWchar(u'Ἀ'), ImWchar(u'ῆ')}) EXPECT_NE(gui_font->FindGlyphNoFallback(c), nullptr);
}

// Texts noted again every frame pass quickly over what was looked at before; a new character
// after such a stretch is still noted.
TEST(AtlasGlyphs, ANewCharacterAfterNotedOnesIsNoted) {
    struct Case {
        const char* what;
        std::string before, after;
        char32_t fresh;
    };
    const Case cases[] = {
        {"after plain ASCII longer than a word", "Klantdienst en betaling", "Klantdienst en betaling Ω", U'Ω'},
        {"after two-byte letters", "Ωμέγα", "Ωμέγα Дом", U'Д'},
        {"after three-byte letters", "中文", "中文人", U'人'},
        {"after four-byte letters", "😀 𝄞", "😀 𝄞😁", U'😁'},
        {"after a malformed byte", "a\xff", "a\xffשלום", U'ש'},
        {"a two-byte letter beside a three-byte one", "中", "中ש中", U'ש'},
    };
    for (const Case& c : cases) {
        AtlasGlyphs glyphs;
        glyphs.note(c.before);
        ASSERT_FALSE(glyphs.wanted(c.fresh)) << c.what;
        glyphs.note(c.after);
        EXPECT_TRUE(glyphs.wanted(c.fresh)) << c.what;
    }
}

// Part of a text, as an edit changed it: a character that any byte of the part belongs to is
// noted whole, also where the part is empty but the bytes around it now make a new character;
// the rest of the text is not read.
TEST(AtlasGlyphs, APartOfATextNotesEveryCharacterItTouches) {
    // 中 is E4 B8 AD, 人 E4 BA BA, Ω CE A9.
    struct Case {
        const char* what;
        std::string text;
        std::size_t begin, end;
        char32_t noted;
        char32_t not_noted;
    };
    const Case cases[] = {
        {"whole characters", "Ω中人", 2, 5, U'中', U'人'},
        {"starts after the lead byte", "Ω中人", 6, 8, U'人', U'中'},
        {"ends inside a character", "Ω中人", 0, 3, U'中', U'人'},
        {"nothing inserted, bytes joined", "Ω人", 3, 3, U'人', U'Ω'},
        {"past the end", "Ω人", 3, 99, U'人', U'Ω'},
    };
    for (const Case& c : cases) {
        AtlasGlyphs glyphs;
        glyphs.note(c.text, c.begin, c.end);
        EXPECT_TRUE(glyphs.wanted(c.noted)) << c.what;
        EXPECT_FALSE(glyphs.wanted(c.not_noted)) << c.what;
    }
}

}  // namespace
}  // namespace morvandel
