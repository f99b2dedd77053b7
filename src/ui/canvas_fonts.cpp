#include "ui/canvas_fonts.hpp"

#include <cmath>

#include "core/paint/fonts.hpp"

namespace morvandel {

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

CanvasFonts add_canvas_fonts(ImFontAtlas& atlas) {
    static_assert(sizeof(ImWchar) == sizeof(std::uint16_t));
    const auto ranges = reinterpret_cast<const ImWchar*>(text_glyph_ranges().data());
    const auto ubuntu = ubuntu_light_font();
    const auto dejavu = dejavu_sans_font();
    CanvasFonts out;
    for (float size : kCanvasFontSizes) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;  // the data is part of the program
        cfg.OversampleH = 2;
        ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(ubuntu.data()),
                                                  static_cast<int>(ubuntu.size()), size, &cfg, ranges);
        ImFontConfig merge;
        merge.FontDataOwnedByAtlas = false;
        merge.MergeMode = true;
        merge.OversampleH = 2;
        atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(dejavu.data()), static_cast<int>(dejavu.size()),
                                   size, &merge, ranges);
        out.fonts.push_back(font);
    }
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

float ImGuiFontMetrics::advance(char32_t c, float size) const {
    const ImFont* f = font_for(size);
    const ImWchar w = c > 0xFFFF ? static_cast<ImWchar>(0xFFFD) : static_cast<ImWchar>(c);
    return f->GetCharAdvance(w) * size / f->FontSize;
}

float ImGuiFontMetrics::ascent(float size) const {
    const ImFont* f = font_for(size);
    // Glyphs are placed below the row's top by the rounded ascent of the baked size.
    return std::round(f->Ascent) * size / f->FontSize;
}

}  // namespace morvandel
