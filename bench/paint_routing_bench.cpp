// Routing every connection of a large view, as the view painter does once per frame
// (budget: 4,000 connections in at most 0.5 ms), and painting the same view into the
// recording back end the painters are tested with.

#include <benchmark/benchmark.h>

#include "core/by_notation/view_painter.hpp"
#include "core/paint/recording_painter.hpp"
#include "core/paint/routing.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "core/paint/view_bounds.hpp"
#include "support/large_view.hpp"

namespace {

using namespace morvandel;

void BM_RouteAllConnections(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, static_cast<int>(state.range(0)));
    const Model& model = large.doc.model;
    const Diagram& view = large.doc.diagrams[0];
    RelationshipType kind;
    std::vector<Point> route;
    for (auto _ : state) {
        const ViewRouter router(model, view);
        std::size_t points = 0;
        for (const Connection& c : view.connections)
            if (router.route(c, kind, route)) points += route.size();
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RouteAllConnections)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_ViewContentBounds(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    for (auto _ : state)
        benchmark::DoNotOptimize(view_content_bounds(large.doc.model, large.doc.diagrams[0]));
}
BENCHMARK(BM_ViewContentBounds)->Unit(benchmark::kMicrosecond);

void paint_view_recorded(benchmark::State& state, unsigned helpers) {
    const auto large = bench::make_large_view(2000, 4000);
    const StbFontMetrics metrics;
    RecordingPainter rec(metrics);
    std::size_t shapes = 0;
    for (auto _ : state) {
        rec.clear();
        paint_view(rec.painter(), large.doc.model, large.doc.diagrams[0], {}, ViewTransform{1, {20, 20}},
                   PaintStyle{}, PaintSelection{}, helpers);
        shapes = rec.shapes().size();
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
void BM_PaintViewRecorded(benchmark::State& state) { paint_view_recorded(state, kAutomaticHelpers); }
BENCHMARK(BM_PaintViewRecorded)->Unit(benchmark::kMillisecond);
// The same on the calling thread alone.
void BM_PaintViewRecordedOneThread(benchmark::State& state) { paint_view_recorded(state, 0); }
BENCHMARK(BM_PaintViewRecordedOneThread)->Unit(benchmark::kMillisecond);

}  // namespace
