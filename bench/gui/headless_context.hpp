#pragma once
// An ImGui context without a renderer or a window, for benchmarks of whole frames: the font
// atlas is built (with the canvas fonts), the display has the given size and every frame lasts
// 1/60 s. One at a time: ImGui has one current context.

#include <imgui.h>

#include "ui/atlas_glyphs.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel::bench {

class HeadlessContext {
public:
    explicit HeadlessContext(ImVec2 display_size = ImVec2(1920, 1080)) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        fonts_ = add_canvas_fonts(*io.Fonts);
        io.Fonts->Build();
        io.DisplaySize = display_size;
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    }
    ~HeadlessContext() {
        ImGui::SetCurrentContext(context_);
        forget_atlas_glyphs(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext(context_);
    }
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    const CanvasFonts& fonts() const { return fonts_; }

private:
    ImGuiContext* context_;
    CanvasFonts fonts_{};
};

}  // namespace morvandel::bench
