#pragma once
// The proportional font of the canvas in the GUI atlas: Ubuntu Light baked at a few sizes,
// each with DejaVu Sans merged in for the characters Ubuntu lacks. Text is drawn from the
// baked size nearest to the size asked for, so it stays sharp at every zoom.

#include <array>
#include <vector>

#include <imgui.h>

#include "core/paint/text_layout.hpp"

namespace morvandel {

inline constexpr std::array<float, 4> kCanvasFontSizes = {13.f, 20.f, 32.f, 52.f};

struct CanvasFonts {
    std::vector<ImFont*> fonts;  // one per entry of kCanvasFontSizes, smallest first

    // The baked font nearest to `size` (by ratio); null when none was added.
    ImFont* nearest(float size) const;
};

// Adds the canvas fonts to the atlas (before it is built). The first, 13 pixels, may serve as
// the GUI's default font when this is the first call that adds fonts.
CanvasFonts add_canvas_fonts(ImFontAtlas& atlas);

// The metrics of the baked fonts, for the shared text layout. The atlas must be built.
class ImGuiFontMetrics final : public FontMetrics {
public:
    explicit ImGuiFontMetrics(const CanvasFonts& fonts) : fonts_(&fonts) {}
    float advance(char32_t c, float size) const override;
    float ascent(float size) const override;
    float line_height(float size) const override { return size; }

private:
    const ImFont* font_for(float size) const;
    const CanvasFonts* fonts_;
    mutable float last_size_ = 0;
    mutable const ImFont* last_font_ = nullptr;
};

}  // namespace morvandel
