// View exports. Budgets: the SVG of a 2,000-node, 4,000-connection view ≤ 30 ms, its PNG
// (twice the size, 16,060 × 6,460 pixels) ≤ 1.5 s on a quiet 8-core machine, and every view
// of an L model as SVG files ≤ 10 s; M and XL show that the export of all views grows
// linearly.
//
// The PNG is rendered and compressed in bands on a thread per processor: its times are wall
// times with the CPU time of every thread beside them, and the machine's load average at the
// start. References in the same run: the same road on one thread, and the road of one
// surface (the whole picture rendered at once and written by cairo's encoder).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <string>

#include "core/export/svg_render.hpp"
#include "core/export/svg_writer.hpp"
#include "core/export/view_export.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/generated_model.hpp"
#include "support/large_view.hpp"

namespace {

using namespace morvandel;
namespace fs = std::filesystem;

const StbFontMetrics& metrics() {
    static const StbFontMetrics m;
    return m;
}

void BM_RenderViewSvg(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto svg = render_view_svg(large.doc, 0, metrics());
        bytes = svg->size();
        benchmark::DoNotOptimize(svg);
    }
    state.counters["svg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RenderViewSvg)->Unit(benchmark::kMillisecond);

void note_machine(benchmark::State& state) {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["loadavg"] = load[0];
    state.counters["processors"] = std::thread::hardware_concurrency();
}

// The whole PNG road: SVG text, rendering at scale 2 in bands, encoding.
void BM_ViewPng(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    note_machine(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto png = export_view(large.doc, 0, ExportFormat::Png, metrics());
        if (!png) {
            state.SkipWithError(png.error().c_str());
            return;
        }
        bytes = png->size();
    }
    const auto svg = render_view_svg(large.doc, 0, metrics());
    const auto size = svg_size(*svg);
    state.counters["width_px"] = 2 * (*size)[0];
    state.counters["height_px"] = 2 * (*size)[1];
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ViewPng)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime()->MeasureProcessCPUTime();

// Reference: the same road on one worker thread.
void BM_ViewPngOneThread(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    note_machine(state);
    for (auto _ : state) {
        const auto svg = render_view_svg(large.doc, 0, metrics());
        auto png = svg_to_png(*svg, BandOptions{0, 1});
        if (!png) {
            state.SkipWithError(png.error().c_str());
            return;
        }
    }
}
BENCHMARK(BM_ViewPngOneThread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

// The same road on a given number of worker threads and rows per band.
void BM_ViewPngThreads(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    note_machine(state);
    const BandOptions options{static_cast<std::uint32_t>(state.range(1)), static_cast<unsigned>(state.range(0))};
    for (auto _ : state) {
        const auto svg = render_view_svg(large.doc, 0, metrics());
        auto png = svg_to_png(*svg, options);
        if (!png) {
            state.SkipWithError(png.error().c_str());
            return;
        }
    }
}
BENCHMARK(BM_ViewPngThreads)
    ->ArgsProduct({{2, 4, 6, 8}, {0, 128, 512}})
    ->ArgNames({"threads", "band_rows"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// Reference: the whole picture on one surface, written by cairo's encoder.
void BM_ViewPngOneSurface(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    note_machine(state);
    for (auto _ : state) {
        const auto svg = render_view_svg(large.doc, 0, metrics());
        const auto image = rasterize_svg(*svg);
        if (!image) {
            state.SkipWithError(image.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(encode_png(*image));
    }
}
BENCHMARK(BM_ViewPngOneSurface)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->MeasureProcessCPUTime();

// The JPG of the same view: rendered in bands, encoded on one thread.
void BM_ViewJpg(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
    note_machine(state);
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto jpg = export_view(large.doc, 0, ExportFormat::Jpg, metrics());
        if (!jpg) {
            state.SkipWithError(jpg.error().c_str());
            return;
        }
        bytes = jpg->size();
    }
    state.counters["jpg_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ViewJpg)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->MeasureProcessCPUTime();

void BM_ExportAllViewsSvg(benchmark::State& state) {
    const bench::ModelShape shapes[] = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};
    const Document doc = bench::generate_document(shapes[state.range(0)]);
    std::string templ = (fs::temp_directory_path() / "export-all-bench-XXXXXX").string();
    const fs::path dir = mkdtemp(templ.data());
    std::size_t written = 0;
    for (auto _ : state) {
        const ExportAllOutcome out = export_all_views(doc, ExportFormat::Svg, dir, metrics());
        written = out.written;
    }
    fs::remove_all(dir);
    state.counters["views"] = static_cast<double>(written);
}
BENCHMARK(BM_ExportAllViewsSvg)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"M_L_XL"})->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
