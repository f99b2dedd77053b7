// View exports. Budgets: the SVG of a 2,000-node, 4,000-connection view ≤ 30 ms, its PNG
// (twice the size) ≤ 1.5 s, and every view of an L model as SVG files ≤ 10 s; M and XL show
// that the export of all views grows linearly.

#include <benchmark/benchmark.h>

#include <filesystem>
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

// The whole PNG road: SVG text, rendering at scale 2, encoding.
void BM_ViewPng(benchmark::State& state) {
    const auto large = bench::make_large_view(2000, 4000);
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
BENCHMARK(BM_ViewPng)->Unit(benchmark::kMillisecond)->Iterations(3);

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
