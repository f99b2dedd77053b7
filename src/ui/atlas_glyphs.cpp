#include "ui/atlas_glyphs.hpp"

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
    {0x25B2, 0x25C0},                                      // triangles
    {0x26A0, 0x26A0}, {0x2713, 0x2717},                    // warning, check marks and crosses
    {0xFFFD, 0xFFFD},                                      // the fallback character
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
    if (c > 0xFFFF || seen_[c]) return;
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
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Plain ASCII is always baked.
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        note(decode_utf8(text, pos));
    }
}

const ImWchar* AtlasGlyphs::ranges() {
    if (ranges_stale_) {
        ranges_.clear();
        for (std::size_t c = 1; c <= 0xFFFF; ++c) {
            if (!wanted_[c]) continue;
            std::size_t last = c;
            while (last + 1 <= 0xFFFF && wanted_[last + 1]) ++last;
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
    if (!ImGui::GetCurrentContext()) return;
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    for (Entry& e : registry())
        if (e.atlas == atlas) return e.glyphs->note(text);
}

bool refresh_font_atlas() {
    if (!ImGui::GetCurrentContext()) return false;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    for (Entry& e : registry())
        if (e.atlas == atlas) return e.glyphs->refresh(*atlas);
    return false;
}

}  // namespace morvandel
