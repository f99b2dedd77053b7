#include "ui/canvas_fonts.hpp"

#include <cmath>

#include "core/paint/fonts.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "ui/atlas_glyphs.hpp"

namespace morvandel {
namespace {

// One face per font file, merged behind the first; all over the atlas's glyph ranges.
ImFont* add_font(ImFontAtlas& atlas, float size, int oversample_h) {
    const ImWchar* ranges = atlas_glyphs(atlas).ranges();
    ImFont* font = nullptr;
    for (const auto& data : embedded_fonts()) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;  // the data is part of the program
        cfg.OversampleH = oversample_h;
        cfg.MergeMode = font != nullptr;
        ImFont* added = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(data.data()),
                                                   static_cast<int>(data.size()), size, &cfg, ranges);
        if (!font) font = added;
    }
    // A character the faces lack shows as the same mark as in the layouts and exports.
    if (font) font->FallbackChar = static_cast<ImWchar>(embedded_font_metrics().missing_glyph());
    return font;
}

}  // namespace

ImFont* CanvasFonts::nearest(float size) const {
    // By ratio: the larger of size / baked and baked / size is smallest.
    ImFont* best = nullptr;
    float best_ratio = 0;
    for (ImFont* f : fonts) {
        const float ratio = size > f->FontSize ? size / f->FontSize : f->FontSize / size;
        if (!best || ratio < best_ratio) best = f, best_ratio = ratio;
    }
    return best;
}

void add_gui_font(ImFontAtlas& atlas) { add_font(atlas, kGuiFontSize, 3); }

CanvasFonts add_canvas_fonts(ImFontAtlas& atlas) {
    CanvasFonts out;
    // Horizontal oversampling sharpens small sizes; the large ones need none.
    for (float size : kCanvasFontSizes) out.fonts.push_back(add_font(atlas, size, size < 30 ? 2 : 1));
    return out;
}

const ImFont* ImGuiFontMetrics::font_for(float size) const {
    // A layout asks for one size many times over.
    if (size != last_size_ || !last_font_) {
        const ImFont* f = fonts_->nearest(size);
        last_font_ = f ? f : ImGui::GetFont();
        last_size_ = size;
    }
    return last_font_;
}

float ImGuiFontMetrics::advance(char32_t c, float size) const { return embedded_font_metrics().advance(c, size); }

char32_t ImGuiFontMetrics::drawn(char32_t c) const { return embedded_font_metrics().drawn(c); }

float ImGuiFontMetrics::ascent(float size) const {
    const ImFont* f = font_for(size);
    // Glyphs are placed below the row's top by the rounded ascent of the baked size.
    return std::round(f->Ascent) * size / f->FontSize;
}

}  // namespace morvandel
