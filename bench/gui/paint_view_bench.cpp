// A canvas frame of a large view painted through the ImGui draw-list back end in a headless
// ImGui frame, everything visible (budget: 2,000 nodes and 4,000 connections in at most
// 4 ms of CPU per frame). The frames of large views run twice: with the helper threads the
// machine offers, and on the calling thread alone ("OneThread"), which is what a frame costs
// on one processor. Views a file may hold that are hard on the painter (lines and nodes at the
// far ends of the coordinates, one line of 300,000 bendpoints spread far and wide, thousands of
// fills stacked under thousands of dashed lines) are painted on one thread (budget: 50 ms a
// frame and 300 MB of memory beyond the model).

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gui/headless_context.hpp"
#include "core/by_notation/view_painter.hpp"
#include "support/edge_views.hpp"
#include "support/large_view.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/imdrawlist_painter.hpp"

namespace {

using namespace morvandel;

long peak_resident_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Paints the view into a headless canvas window of 1920 × 1080 once per iteration, after three
// frames in which the draw list's buffers grow and keep their size afterwards, as in the running
// program; sets the counter of vertices of the last frame and of the growth of the process's
// peak memory (resident) over the frames, in megabytes.
void paint_frames(benchmark::State& state, const Document& doc, const Diagram& view, float zoom,
                  const PaintSelection& selection, unsigned helpers = kAutomaticHelpers,
                  Point offset = {10, 10}) {
    const bench::HeadlessContext gui;
    const CanvasFonts& fonts = gui.fonts();
    ImGuiIO& io = ImGui::GetIO();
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
            paint_view(back.painter(canvas), doc.model, view, {}, ViewTransform{zoom, offset},
                       theme_paint_style(ImGui::GetStyle(), zoom), selection, helpers);
        }
        vertices = list.VtxBuffer.Size;
        ImGui::End();
        ImGui::Render();
    };
    const long peak_before = peak_resident_kb();
    for (int i = 0; i < 3; ++i) frame();
    for (auto _ : state) frame();
    state.counters["vertices"] = vertices;
    state.counters["peak_growth_MB"] = static_cast<double>(peak_resident_kb() - peak_before) / 1024.0;
}

void canvas_frame(benchmark::State& state, unsigned helpers) {
    const bool searching = state.range(0) != 0;
    const auto large = bench::make_large_view(2000, 4000);

    // The zoom that fits the whole grid on the display.
    const float zoom = std::clamp(std::min(1900.f / large.width, 1060.f / large.height), 0.2f, 4.f);
    std::vector<Id> highlight;
    for (std::size_t i = 0; i < large.doc.model.elements.size(); i += 3)
        highlight.push_back(large.doc.model.elements[i].id);
    PaintSelection selection;
    selection.element = large.doc.model.elements[10].id;
    if (searching) selection.highlight = std::span<const Id>(highlight);
    paint_frames(state, large.doc, large.doc.diagrams[0], zoom, selection, helpers);
    state.counters["zoom"] = zoom;
}
void BM_CanvasFrame(benchmark::State& state) { canvas_frame(state, kAutomaticHelpers); }
BENCHMARK(BM_CanvasFrame)->Arg(0)->Arg(1)->ArgName("search")->Unit(benchmark::kMillisecond);
void BM_CanvasFrameOneThread(benchmark::State& state) { canvas_frame(state, 0); }
BENCHMARK(BM_CanvasFrameOneThread)->Arg(0)->Arg(1)->ArgName("search")->Unit(benchmark::kMillisecond);

// A canvas frame of 2,000 and of 8,000 nodes (with twice as many connections), both at the
// zoom that fits the larger grid on the display, so every node is in view and each is drawn
// alike: the larger view should cost about four times the smaller, not sixteen.
void BM_CanvasFrameNodes(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(0));
    const auto large = bench::make_large_view(nodes, 2 * nodes);
    const auto largest = bench::make_large_view(8000, 0);
    const float zoom = std::min(1900.f / largest.width, 1060.f / largest.height);
    paint_frames(state, large.doc, large.doc.diagrams[0], zoom, PaintSelection{});
    state.counters["zoom"] = zoom;
}
BENCHMARK(BM_CanvasFrameNodes)->Arg(2000)->Arg(8000)->ArgName("nodes")->Unit(benchmark::kMillisecond);

// The reference for BM_CanvasFrame on a loaded machine: copying the bytes the frame with the
// search highlight leaves in the draw list (its vertices and indices) with memcpy, measured
// in the same run. The ratio of the two moves far less with the machine's load than either.
void BM_CanvasFrameMemcpyReference(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    const Diagram& view = large.doc.diagrams[0];
    const bench::HeadlessContext gui;
    ImGuiIO& io = ImGui::GetIO();
    const float zoom = std::clamp(std::min(1900.f / large.width, 1060.f / large.height), 0.2f, 4.f);
    std::vector<Id> highlight;
    for (std::size_t i = 0; i < large.doc.model.elements.size(); i += 3)
        highlight.push_back(large.doc.model.elements[i].id);
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    {
        ImDrawListPainter back(list, gui.fonts());
        PaintSelection selection;
        selection.element = large.doc.model.elements[10].id;
        selection.highlight = std::span<const Id>(highlight);
        paint_view(back.painter(Rect{{0, 0}, {1920, 1080}}), large.doc.model, view, {},
                   ViewTransform{zoom, {10, 10}}, theme_paint_style(ImGui::GetStyle(), zoom), selection);
    }
    const std::size_t vtx_bytes = static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
    const std::size_t idx_bytes = static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
    std::vector<char> vtx(vtx_bytes), idx(idx_bytes);
    for (auto _ : state) {
        std::memcpy(vtx.data(), list.VtxBuffer.Data, vtx_bytes);
        std::memcpy(idx.data(), list.IdxBuffer.Data, idx_bytes);
        benchmark::DoNotOptimize(vtx.data());
        benchmark::DoNotOptimize(idx.data());
        benchmark::ClobberMemory();
    }
    ImGui::End();
    ImGui::Render();
    state.counters["bytes"] = static_cast<double>(vtx_bytes + idx_bytes);
}
BENCHMARK(BM_CanvasFrameMemcpyReference)->Unit(benchmark::kMillisecond);

// One connection with 300,000 bendpoints zig-zagging over a band 30,000 units wide, seen at
// zoom 1 in a 1920 × 1080 canvas (range 0: the view's left end, mostly visible parts;
// range 1: zoomed out to 0.2, more of it in view). Budget: one frame at 60 Hz.
void long_connection_frame(benchmark::State& state, unsigned helpers) {
    Document doc = Document::new_default();
    Model& m = doc.model;
    const Id a = m.add_element(ElementType::ApplicationComponent, "a");
    const Id b = m.add_element(ElementType::ApplicationComponent, "b");
    const Id ab = m.add_relationship(RelationshipKind::Serving, a, b).value();
    Diagram& view = doc.diagrams[0];
    view.nodes.push_back(Node{a, {{0, 0}, {140, 60}}, {}, {}, {}, {}});
    view.nodes.push_back(Node{b, {{30000, 0}, {30140, 60}}, {}, {}, {}, {}});
    Connection c{ab, Routing::Manual, {}};
    for (int i = 0; i < 300000; ++i)
        c.bendpoints.push_back(Point{static_cast<float>(i) * 0.1f, 100.0f + static_cast<float>(i % 2) * 400.0f});
    view.connections.push_back(std::move(c));

    const float zoom = state.range(0) != 0 ? 0.2f : 1.0f;
    paint_frames(state, doc, view, zoom, PaintSelection{}, helpers);
}
void BM_LongConnectionFrame(benchmark::State& state) { long_connection_frame(state, kAutomaticHelpers); }
BENCHMARK(BM_LongConnectionFrame)->Arg(0)->Arg(1)->ArgName("zoomed_out")->Unit(benchmark::kMillisecond);
void BM_LongConnectionFrameOneThread(benchmark::State& state) { long_connection_frame(state, 0); }
BENCHMARK(BM_LongConnectionFrameOneThread)->Arg(0)->Arg(1)->ArgName("zoomed_out")->Unit(benchmark::kMillisecond);

// Dashed lines between nodes near ±1e9 and ±2^31 crossing the canvas around the origin, at
// zoom 1 and zoomed out to 0.2.
void BM_FarLinesFrame(benchmark::State& state) {
    const Document doc = bench::make_far_lines_view();
    const float zoom = state.range(0) != 0 ? 0.2f : 1.0f;
    paint_frames(state, doc, doc.diagrams[0], zoom, PaintSelection{}, 0);
}
BENCHMARK(BM_FarLinesFrame)->Arg(0)->Arg(1)->ArgName("zoomed_out")->Unit(benchmark::kMillisecond);

// One Flow line of 300,000 bendpoints spread over ±1e8, at zoom 1 and zoomed out to 0.2.
void BM_FarBendpointLineFrame(benchmark::State& state) {
    const Document doc = bench::make_far_bendpoint_line(300000, 1e8f);
    const float zoom = state.range(0) != 0 ? 0.2f : 1.0f;
    paint_frames(state, doc, doc.diagrams[0], zoom, PaintSelection{}, 0);
}
BENCHMARK(BM_FarBendpointLineFrame)->Arg(0)->Arg(1)->ArgName("zoomed_out")->Unit(benchmark::kMillisecond);

// 3,000 light fills stacked on one spot under 2,000 dashed lines between them, at zoom 1.
void BM_StackedFillsFrame(benchmark::State& state) {
    const Document doc = bench::make_stacked_fills_view(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    paint_frames(state, doc, doc.diagrams[0], 1.0f, PaintSelection{}, 0);
}
BENCHMARK(BM_StackedFillsFrame)->Args({1000, 200})->Args({3000, 2000})->Unit(benchmark::kMillisecond);

}  // namespace
