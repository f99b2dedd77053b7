#pragma once
// An ImGui context without a renderer: the canvas fonts baked into its atlas, a display
// size, and frames that are begun and rendered into draw data only.

#include <imgui.h>

#include "ui/atlas_glyphs.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel::testing {

class HeadlessImGui {
public:
    explicit HeadlessImGui(ImVec2 display = ImVec2(1600, 1000)) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        fonts_ = add_canvas_fonts(*io.Fonts);
        io.Fonts->Build();
        io.DisplaySize = display;
        io.DeltaTime = 1.f / 60.f;
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    }
    ~HeadlessImGui() {
        ImGui::SetCurrentContext(context_);
        forget_atlas_glyphs(*ImGui::GetIO().Fonts);
        ImGui::DestroyContext(context_);
    }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    const CanvasFonts& fonts() const { return fonts_; }

    // Runs one frame: `body` is called inside a window that covers the display, with its
    // draw list; the frame is rendered into draw data.
    template <class Body>
    ImDrawData* frame(Body&& body) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin(
            "canvas", nullptr,
            ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        body(*ImGui::GetWindowDrawList());
        ImGui::End();
        ImGui::Render();
        return ImGui::GetDrawData();
    }

    // Bakes the characters drawn so far that the atlas lacks, as the runner does between
    // frames; true when the atlas was rebuilt.
    bool refresh_fonts() { return refresh_font_atlas();
    }

private:
    ImGuiContext* context_ = nullptr;
    CanvasFonts fonts_;
};

}  // namespace morvandel::testing
