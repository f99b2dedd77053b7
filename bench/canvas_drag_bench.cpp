// Moving a large multi-selection on the canvas: one frame of a drag of 2,000 selected nodes
// in a view of 4,000 nodes and 8,000 connections (budget: a whole frame within 16 ms, painting
// included, see bench/gui), and the drop that nests all 2,000 (budget: 100 ms once). Which
// nodes of a selection move on their own, for a chain of nodes each inside the one before, all
// selected: linear in the depth (50,000 within a few milliseconds).

#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/by_notation/canvas_frame.hpp"
#include "core/by_notation/nesting.hpp"
#include "core/canvas/move_ops.hpp"
#include "support/large_view.hpp"

namespace {

using namespace morvandel;

constexpr int kNodes = 4000;
constexpr int kSelected = 2000;  // the first 40 rows of 50 nodes

CanvasState selecting_first_half(const Diagram& view) {
    CanvasState s;
    s.pan = {0, 0};
    for (int i = 0; i < kSelected; ++i)
        s.extra_selected.push_back(view.nodes[static_cast<std::size_t>(i)].element);
    return s;
}

void BM_DragFrame(benchmark::State& state) {
    auto large = bench::make_large_view(kNodes, 2 * kNodes);
    Document& doc = large.doc;
    CanvasState s = selecting_first_half(doc.diagrams[0]);
    // Pressed on the first node; the drag is under way.
    CanvasInput in;
    in.canvas = Rect{{0, 0}, {1920, 1080}};
    in.hovered = true;
    in.pointer = Point{70, 30};
    in.primary = {true, false, true};
    in.any_down = true;
    run_canvas_frame(s, doc, 0, in);
    in.primary.pressed = false;
    float step = 3;
    for (auto _ : state) {
        // Back and forth, so the selection stays in place over the iterations.
        in.pointer = Point{in.pointer->x + step, in.pointer->y};
        in.delta = {step, 0};
        step = in.pointer->x > 400 || in.pointer->x < 70 ? -step : step;
        benchmark::DoNotOptimize(run_canvas_frame(s, doc, 0, in));
    }
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

void BM_DropNesting(benchmark::State& state) {
    const auto large = bench::make_large_view(kNodes, 2 * kNodes);
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = large.doc;
        Diagram& view = doc.diagrams[0];
        CanvasState s = selecting_first_half(view);
        // Moved 40 rows down: every moved node's centre lies on a node that is not moved.
        for (int i = 0; i < kSelected; ++i) {
            Rect& r = view.nodes[static_cast<std::size_t>(i)].rect;
            r = r.translated(0, 40 * 80);
        }
        state.ResumeTiming();
        drop_nodes(s, doc.model, view, view.nodes.front().element, {0, 0}, {});
        benchmark::DoNotOptimize(view.nodes.data());
    }
}
BENCHMARK(BM_DropNesting)->Unit(benchmark::kMillisecond);


void BM_TopLevelMovedDeepChain(benchmark::State& state) {
    Diagram view = Diagram::make("Keten");
    std::vector<Id> selected;
    std::optional<Id> parent;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        const Id id = Id::new_random();
        view.nodes.push_back(Node{id, Rect{{0, 0}, {40, 30}}, parent, {}, {}, {}});
        selected.push_back(id);
        parent = id;
    }
    std::reverse(selected.begin(), selected.end());  // the deepest first
    for (auto _ : state) benchmark::DoNotOptimize(collect_top_level_moved(selected, view));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TopLevelMovedDeepChain)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
