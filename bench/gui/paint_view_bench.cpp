// A canvas frame of a large view painted through the ImGui draw-list back end in a headless
// ImGui frame, everything visible (budget: 2,000 nodes and 4,000 connections in at most
// 4 ms of CPU per frame).

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>

#include "gui/headless_context.hpp"
#include "core/paint/view_painter.hpp"
#include "support/large_view.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/imdrawlist_painter.hpp"

namespace {

using namespace morvandel;

void BM_CanvasFrame(benchmark::State& state) {
    const bool searching = state.range(0) != 0;
    const auto large = bench::make_large_view(2000, 4000);
    const Diagram& view = large.doc.diagrams[0];

    const bench::HeadlessContext gui;
    const CanvasFonts& fonts = gui.fonts();
    ImGuiIO& io = ImGui::GetIO();

    // The zoom that fits the whole grid on the display.
    const float zoom = std::clamp(std::min(1900.f / large.width, 1060.f / large.height), 0.2f, 4.f);
    std::vector<Id> highlight;
    for (std::size_t i = 0; i < large.doc.model.elements.size(); i += 3)
        highlight.push_back(large.doc.model.elements[i].id);
    const Rect canvas{{0, 0}, {1920, 1080}};

    int vertices = 0;
    auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ImDrawList& list = *ImGui::GetWindowDrawList();
        {
            ImDrawListPainter back(list, fonts);
            PaintSelection selection;
            selection.element = large.doc.model.elements[10].id;
            if (searching) selection.highlight = std::span<const Id>(highlight);
            paint_view(back.painter(canvas), large.doc.model, view, {}, ViewTransform{zoom, {10, 10}},
                       theme_paint_style(ImGui::GetStyle(), zoom), selection);
        }
        vertices = list.VtxBuffer.Size;
        ImGui::End();
        ImGui::Render();
    };
    // The draw list's buffers grow in the first frames and keep their size afterwards, as in
    // the running program.
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    state.counters["zoom"] = zoom;
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_CanvasFrame)->Arg(0)->Arg(1)->ArgName("search")->Unit(benchmark::kMillisecond);

}  // namespace
