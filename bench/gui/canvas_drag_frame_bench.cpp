// A whole canvas frame in headless ImGui while 2,000 selected nodes are dragged in a view of
// 2,000 nodes and 4,000 connections, all visible: input, moving and painting (budget: 16 ms).

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>

#include "gui/headless_context.hpp"
#include "support/large_view.hpp"
#include "ui/canvas/show_canvas.hpp"
#include "ui/canvas_fonts.hpp"

namespace {

using namespace morvandel;

void BM_CanvasDragFrame(benchmark::State& state) {
    auto large = bench::make_large_view(2000, 4000);
    Document& doc = large.doc;

    const bench::HeadlessContext gui;
    const CanvasFonts& fonts = gui.fonts();
    ImGuiIO& io = ImGui::GetIO();

    CanvasState s;
    s.zoom = std::clamp(std::min(1900.f / large.width, 1000.f / large.height), 0.2f, 4.f);
    s.pan = {10, 10};
    s.snap_to_grid = false;
    for (const Node& n : doc.diagrams[0].nodes) s.extra_selected.push_back(n.element);

    auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("Tekencanvas", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        show_canvas(s, doc, 0, fonts);
        ImGui::End();
        ImGui::Render();
    };
    // Press on the first node, then drag back and forth.
    const Rect& first = doc.diagrams[0].nodes.front().rect;
    io.MousePos = ImVec2(first.center().x * s.zoom + 18, first.center().y * s.zoom + 18);
    frame();
    io.MouseDown[0] = true;
    frame();
    float step = 8;
    int frames = 0;
    for (auto _ : state) {
        io.MousePos.x += step;
        if (++frames % 20 == 0) step = -step;
        frame();
    }
    io.MouseDown[0] = false;
    frame();
}
BENCHMARK(BM_CanvasDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace
