// Model validation and impact analysis run every frame while their window is open:
// validation of L within 10 ms; both impact directions with the inherited criticality of
// 200 shown rows within 2 ms. M and XL show the growth.

#include <benchmark/benchmark.h>


#include "core/analysis/impact_window.hpp"
#include "core/analysis/validation.hpp"
#include "support/generated_model.hpp"

using namespace morvandel;

namespace {

const bench::ModelShape kShapes[] = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};

void BM_ValidateModel(benchmark::State& state) {
    const Document doc = bench::generate_rated_document(kShapes[state.range(0)]);
    std::size_t findings = 0;
    for (auto _ : state) {
        const auto result = validate_model(doc);
        findings = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["findings"] = static_cast<double>(findings);
    state.counters["elements"] = static_cast<double>(doc.model.elements.size());
}
BENCHMARK(BM_ValidateModel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// One frame of the impact window: the dependency graph, both sections, their summaries and
// the inherited criticality of 200 rows (about what a window shows at once). The start is
// the element with the most results; when the sections hold fewer than 200 rows, further
// elements of the model stand in for the missing rows. Arguments: model size, depth.
void BM_ImpactFrame(benchmark::State& state) {
    const Document doc = bench::generate_rated_document(kShapes[state.range(0)]);
    const Model& m = doc.model;
    ImpactDialogState dialog;
    dialog.settings.max_depth = static_cast<std::uint32_t>(state.range(1));
    std::size_t most = 0;
    {
        const DependencyGraph graph(m, dialog.settings);
        for (std::size_t i = 0; i < m.elements.size(); i += 7) {
            const auto sections = build_impact_sections(m, graph, m.elements[i].id, kAllCriticalities);
            const std::size_t n = sections[0].results.size() + sections[1].results.size();
            if (n > most) {
                most = n;
                dialog.element = m.elements[i].id;
            }
        }
    }
    for (auto _ : state) {
        const DependencyGraph graph(m, dialog.settings);
        const auto sections = build_impact_sections(m, graph, dialog.element, dialog.min_criticality);
        std::size_t rows = 0;
        for (const ImpactSection& s : sections) {
            const ImpactSummary summary = summarize_impact(m, s.results);
            benchmark::DoNotOptimize(summary.total_cost);
            for (const ImpactResult& r : s.results) {
                if (rows == 200) break;
                benchmark::DoNotOptimize(graph.inherited_criticality(r.element));
                ++rows;
            }
        }
        for (std::size_t i = 0; rows < 200; ++rows, i += 13)
            benchmark::DoNotOptimize(graph.inherited_criticality(m.elements[i % m.elements.size()].id));
    }
    state.counters["results"] = static_cast<double>(most);
}
BENCHMARK(BM_ImpactFrame)
    ->ArgsProduct({{0, 1, 2}, {3, 5}})
    ->ArgNames({"size", "depth"})
    ->Unit(benchmark::kMicrosecond);

// The graph alone: what every frame pays before any walk.
void BM_DependencyGraph(benchmark::State& state) {
    const Document doc = bench::generate_rated_document(kShapes[state.range(0)]);
    const ImpactSettings settings;
    for (auto _ : state) {
        const DependencyGraph graph(doc.model, settings);
        benchmark::DoNotOptimize(&graph);
    }
}
BENCHMARK(BM_DependencyGraph)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
