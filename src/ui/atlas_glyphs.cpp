#include "ui/atlas_glyphs.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "core/paint/stb_font_metrics.hpp"
#include "core/paint/text_layout.hpp"

namespace morvandel {
namespace {

// The characters of the interface's own texts.
constexpr std::pair<char32_t, char32_t> kInterfaceRanges[] = {
    {0x0020, 0x007E}, {0x00A0, 0x017F},  // Latin-1, Latin Extended-A
    {0x2013, 0x2014}, {0x2018, 0x201E}, {0x2022, 0x2022}, {0x2026, 0x2026}, {0x2039, 0x203A},  // punctuation
    {0x20AC, 0x20AC},                                                                          // euro
    {0x2190, 0x2193}, {0x21A9, 0x21A9}, {0x21E7, 0x21E7},  // arrows, return, shift
    {0x2212, 0x2212}, {0x2264, 0x2265},                    // minus, ≤ ≥
    {0x232B, 0x232B},                                      // erase to the left
    {0x25A1, 0x25A1},                                      // the mark of a missing glyph
    {0x25B2, 0x25C0},                                      // triangles
    {0x26A0, 0x26A0}, {0x2713, 0x2717},                    // warning, check marks and crosses
    {0xFFFD, 0xFFFD},                                      // malformed text
};

constexpr char32_t kAlphabetsEnd = 0x3000;

struct Entry {
    const ImFontAtlas* atlas;
    std::unique_ptr<AtlasGlyphs> glyphs;
};
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

// The glyph record of the current ImGui context's atlas, if it has one.
AtlasGlyphs* current_glyphs() {
    if (!ImGui::GetCurrentContext()) return nullptr;
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    for (Entry& e : registry())
        if (e.atlas == atlas) return e.glyphs.get();
    return nullptr;
}

// The first byte at or after `p` that is not plain ASCII, or `end`; eight bytes at a time.
const char* skip_ascii(const char* p, const char* end) {
    constexpr std::uint64_t kHighBits = 0x8080808080808080u;
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word & kHighBits) break;
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) < 0x80) ++p;
    return p;
}

bool is_continuation_byte(char b) { return (static_cast<unsigned char>(b) & 0xC0) == 0x80; }

}  // namespace

AtlasGlyphs::AtlasGlyphs() {
    const StbFontMetrics& faces = embedded_font_metrics();
    for (auto [first, last] : kInterfaceRanges)
        for (char32_t c = first; c <= last; ++c) {
            seen_[c] = true;
            if (faces.holds(c)) wanted_[c] = true;
        }
    for (char32_t c = 0; c < 0x20; ++c) seen_[c] = true;
}

void AtlasGlyphs::want(char32_t c) {
    if (!wanted_[c]) {
        wanted_[c] = true;
        pending_ = true;
        ranges_stale_ = true;
    }
}

void AtlasGlyphs::note(char32_t c) {
    if (c >= kCodePoints || seen_[c]) return;
    const StbFontMetrics& faces = embedded_font_metrics();
    if (c < kAlphabetsEnd) {
        // The whole neighbourhood: the letters of an alphabet lie together.
        const char32_t first = c & ~char32_t{0x7F};
        for (char32_t k = first; k < first + 0x80; ++k) {
            if (seen_[k]) continue;
            seen_[k] = true;
            if (faces.holds(k)) want(k);
        }
        return;
    }
    seen_[c] = true;
    if (faces.holds(c)) want(c);
}

void AtlasGlyphs::note(std::string_view text) {
    const char* const start = text.data();
    const char* const end = start + text.size();
    const std::bitset<kCodePoints>& seen = seen_;
    // Plain ASCII is always baked.
    for (const char* p = skip_ascii(start, end); p != end; p = skip_ascii(p, end)) {
        // A character of two, three or four bytes looked at before is passed by one look-up;
        // every other one (a malformed one among them) is decoded in full.
        const auto* b = reinterpret_cast<const unsigned char*>(p);
        const std::ptrdiff_t left = end - p;
        if (b[0] >= 0xC2 && b[0] < 0xE0 && left >= 2 && (b[1] & 0xC0) == 0x80 &&
            seen[(char32_t{b[0] & 0x1Fu} << 6) | (b[1] & 0x3Fu)]) {
            p += 2;
            continue;
        }
        if ((b[0] & 0xF0) == 0xE0 && left >= 3 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80 &&
            seen[(char32_t{b[0] & 0x0Fu} << 12) | (char32_t{b[1] & 0x3Fu} << 6) | (b[2] & 0x3Fu)]) {
            p += 3;
            continue;
        }
        if (b[0] >= 0xF0 && b[0] < 0xF5 && left >= 4 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80 &&
            (b[3] & 0xC0) == 0x80) {
            const char32_t c = (char32_t{b[0] & 0x07u} << 18) | (char32_t{b[1] & 0x3Fu} << 12) |
                               (char32_t{b[2] & 0x3Fu} << 6) | (b[3] & 0x3Fu);
            if (c < kCodePoints && seen[c]) {
                p += 4;
                continue;
            }
        }
        auto pos = static_cast<std::size_t>(p - start);
        note(decode_utf8(text, pos));
        p = start + pos;
    }
}

void AtlasGlyphs::note(std::string_view text, std::size_t begin, std::size_t end) {
    end = std::min(end, text.size());
    begin = std::min(begin, end);
    // Out to whole characters: a character may also be new where a change only removed bytes,
    // when the bytes before and after the removed ones now make it.
    for (int i = 0; i < 3 && begin > 0 && begin < text.size() && is_continuation_byte(text[begin]); ++i) --begin;
    for (int i = 0; i < 3 && end < text.size() && is_continuation_byte(text[end]); ++i) ++end;
    note(text.substr(begin, end - begin));
}

const ImWchar* AtlasGlyphs::ranges() {
    if (ranges_stale_) {
        ranges_.clear();
        for (std::size_t c = 1; c < kCodePoints; ++c) {
            if (!wanted_[c]) continue;
            std::size_t last = c;
            while (last + 1 < kCodePoints && wanted_[last + 1]) ++last;
            ranges_.push_back(static_cast<ImWchar>(c));
            ranges_.push_back(static_cast<ImWchar>(last));
            c = last;
        }
        ranges_.push_back(0);
        ranges_stale_ = false;
    }
    return ranges_.data();
}

bool AtlasGlyphs::refresh(ImFontAtlas& atlas) {
    if (!pending_) return false;
    pending_ = false;
    const ImWchar* r = ranges();
    for (ImFontConfig& cfg : atlas.ConfigData) cfg.GlyphRanges = r;
    atlas.ClearTexData();
    atlas.Build();
    return true;
}

AtlasGlyphs& atlas_glyphs(const ImFontAtlas& atlas) {
    for (Entry& e : registry())
        if (e.atlas == &atlas) return *e.glyphs;
    registry().push_back(Entry{&atlas, std::make_unique<AtlasGlyphs>()});
    return *registry().back().glyphs;
}

void forget_atlas_glyphs(const ImFontAtlas& atlas) {
    auto& entries = registry();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].atlas == &atlas) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void note_glyphs(std::string_view text) {
    if (AtlasGlyphs* glyphs = current_glyphs()) glyphs->note(text);
}

void note_glyphs(std::string_view text, std::size_t begin, std::size_t end) {
    if (AtlasGlyphs* glyphs = current_glyphs()) glyphs->note(text, begin, end);
}

bool refresh_font_atlas() {
    if (!ImGui::GetCurrentContext()) return false;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    for (Entry& e : registry())
        if (e.atlas == atlas) return e.glyphs->refresh(*atlas);
    return false;
}

}  // namespace morvandel
