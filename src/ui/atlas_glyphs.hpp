#pragma once
// The glyphs baked into the GUI's font atlas grow with the texts shown. The atlas starts with
// the characters of the interface (Latin-1, Latin Extended-A, the punctuation and symbols of
// its texts); every text drawn through the canvas painter or the widgets, and the document's
// text (whole when it is opened, the part an edit, undo or redo changed), is noted here, and a
// character that an embedded font holds but the atlas lacks is baked at the next refresh,
// between two frames. Below U+3000 (alphabets) the 128 code points around it come along, so
// typing in a new script rebuilds the atlas once.
//
// Every code point up to U+10FFFF counts: the GUI library is built with 32-bit ImWchar, so a
// character beyond U+FFFF that a font holds (the emoticons of DejaVu Sans, say) is baked too.
//
// The same texts are noted every frame, so noting a text whose characters were all looked at
// before costs next to nothing: plain ASCII is passed over eight bytes at a time, and a
// character of two, three or four bytes by one look-up.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace morvandel {

static_assert(sizeof(ImWchar) == 4, "the GUI library is built with IMGUI_USE_WCHAR32 (cmake/gui.cmake)");

class AtlasGlyphs {
public:
    AtlasGlyphs();

    // Notes the characters of a UTF-8 text.
    void note(std::string_view text);
    // Notes the characters of `text` that have a byte in [begin, end): a character cut by
    // either end counts whole.
    void note(std::string_view text, std::size_t begin, std::size_t end);
    void note(char32_t c);
    // Whether noted characters wait to be baked.
    bool pending() const { return pending_; }
    // Whether the character is (or will be at the next refresh) in the atlas.
    bool wanted(char32_t c) const { return c < kCodePoints && wanted_[c]; }
    // The code point ranges to bake (pairs, then 0); valid until the next note.
    const ImWchar* ranges();

    // Rebuilds the atlas with the noted characters when some wait; true when it did. Call it
    // between frames (the atlas is locked during one). Every font of the atlas gets the ranges.
    bool refresh(ImFontAtlas& atlas);

    // Every Unicode code point, U+0000 to U+10FFFF.
    static constexpr std::size_t kCodePoints = 0x110000;

private:
    void want(char32_t c);
    std::bitset<kCodePoints> wanted_;
    std::bitset<kCodePoints> seen_;
    std::vector<ImWchar> ranges_;
    bool ranges_stale_ = true;
    bool pending_ = false;
};

// The glyph record of an atlas, made on first use (the fonts added to an atlas take their
// ranges from it); `forget_atlas_glyphs` drops it when the atlas goes away.
AtlasGlyphs& atlas_glyphs(const ImFontAtlas& atlas);
void forget_atlas_glyphs(const ImFontAtlas& atlas);

// Notes a text, or the characters of a text with a byte in [begin, end), for the current
// ImGui context's atlas.
void note_glyphs(std::string_view text);
void note_glyphs(std::string_view text, std::size_t begin, std::size_t end);

// Rebuilds the atlas of the current ImGui context when noted glyphs wait; true when it did.
bool refresh_font_atlas();

}  // namespace morvandel
