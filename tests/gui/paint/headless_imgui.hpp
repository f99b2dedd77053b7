#pragma once
// An ImGui context without a renderer: the canvas fonts baked into its atlas, a display
// size, and frames that are begun and rendered into draw data only.

#include <imgui.h>

#include <cstdio>
#include <string>
#include <vector>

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

// What a draw list draws, in order: per index, the command's clip rectangle and texture and
// the vertex it names (however the triangles are split into commands).
inline std::vector<std::string> drawn(const ImDrawList& list) {
    std::vector<std::string> out;
    for (const ImDrawCmd& c : list.CmdBuffer) {
        char head[96];
        std::snprintf(head, sizeof head, "%g %g %g %g %p|", c.ClipRect.x, c.ClipRect.y, c.ClipRect.z, c.ClipRect.w,
                      static_cast<void*>(c.TextureId));
        for (unsigned i = 0; i < c.ElemCount; ++i) {
            const ImDrawVert& v = list.VtxBuffer[static_cast<int>(c.VtxOffset + list.IdxBuffer[static_cast<int>(c.IdxOffset + i)])];
            char vert[96];
            std::snprintf(vert, sizeof vert, "%a %a %a %a %08x", v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.col);
            out.push_back(std::string(head) + vert);
        }
    }
    return out;
}

}  // namespace morvandel::testing
