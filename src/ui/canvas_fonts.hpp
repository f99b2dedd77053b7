#pragma once
// The fonts of the GUI atlas: the interface's font (13 px) and the proportional font of the
// canvas baked at a few sizes; each is Ubuntu Light with DejaVu Sans and Droid Sans Fallback
// merged in for the characters it lacks, over the glyph ranges that `atlas_glyphs` keeps
// (only the characters in use are baked). Canvas text is drawn from the baked size nearest to
// the size asked for, so it stays sharp at every zoom.

#include <array>
#include <vector>

#include <imgui.h>

#include "core/paint/text_layout.hpp"

namespace morvandel {

inline constexpr float kGuiFontSize = 13.0f;
inline constexpr std::array<float, 4> kCanvasFontSizes = {13.f, 20.f, 32.f, 52.f};

struct CanvasFonts {
    std::vector<ImFont*> fonts;  // one per entry of kCanvasFontSizes, smallest first

    // The baked font nearest to `size` (by ratio); null when none was added.
    ImFont* nearest(float size) const;
};

// Adds the interface's font to the atlas (before it is built); added first, it is ImGui's
// default font.
void add_gui_font(ImFontAtlas& atlas);

// Adds the canvas fonts to the atlas (before it is built).
CanvasFonts add_canvas_fonts(ImFontAtlas& atlas);

// The metrics of the canvas text: those of the embedded font files, which the atlas bakes
// (so a text measures the same on screen and in every export); the ascent is the baked
// font's, as the atlas places its glyphs. The atlas must be built.
class ImGuiFontMetrics final : public FontMetrics {
public:
    explicit ImGuiFontMetrics(const CanvasFonts& fonts) : fonts_(&fonts) {}
    float advance(char32_t c, float size) const override;
    float ascent(float size) const override;
    float line_height(float size) const override { return size; }
    char32_t drawn(char32_t c) const override;

private:
    const ImFont* font_for(float size) const;
    const CanvasFonts* fonts_;
    mutable float last_size_ = 0;
    mutable const ImFont* last_font_ = nullptr;
};

}  // namespace morvandel
