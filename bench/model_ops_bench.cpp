// Costs of the document operations that touch the whole model: they must grow linearly
// (or n log n) with its size. Run with --benchmark_filter to pick one.

#include <benchmark/benchmark.h>

#include <random>

#include "core/model/document.hpp"
#include "support/generated_model.hpp"

using namespace morvandel;

namespace {

// Deleting a quarter of the elements of a model with twice as many relationships as
// elements (20,000 elements: 5,000 deleted).
void BM_DeleteElements(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const Document base = bench::generate_document({n, 2 * n, 50, 60, 80, 11});
    std::vector<Id> doomed;
    for (std::size_t i = 0; i < n; i += 4) doomed.push_back(base.model.elements[i].id);
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = base;
        state.ResumeTiming();
        doc.delete_elements(doomed);
        benchmark::DoNotOptimize(doc.model.elements.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteElements)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Normalising a document with n folders, in one chain (each inside the previous one) and as
// a flat list: the folder checks must stay linear.
void BM_NormalizeFolders(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const bool chain = state.range(1) != 0;
    Document base = Document::new_default();
    for (std::size_t i = 0; i < n; ++i)
        base.folders.push_back(Folder{Id::new_random(), "map " + std::to_string(i),
                                      chain && i > 0 ? std::optional<Id>{base.folders[i - 1].id} : std::nullopt});
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = base;
        state.ResumeTiming();
        doc.normalize();
        benchmark::DoNotOptimize(doc.folders.data());
    }
    state.SetLabel(chain ? "chain" : "flat");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NormalizeFolders)
    ->ArgsProduct({{12500, 25000, 50000}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Merging an element with 200 relationships (some of them copies of the kept element's)
// into another, in a model of n relationships.
void BM_MergeElements(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Document base = bench::generate_document({n * 2 / 5, n, 50, 60, 80, 12});
    Model& m = base.model;
    const Id keep = m.add_element(ElementType::ApplicationComponent, "keep");
    const Id drop = m.add_element(ElementType::ApplicationComponent, "drop");
    std::mt19937 rng(3);
    std::vector<Id> partners;
    for (int i = 0; i < 150; ++i) partners.push_back(m.add_element(ElementType::ApplicationComponent, "p"));
    for (int i = 0; i < 200; ++i) {
        const Id other = partners[rng() % partners.size()];
        const auto kind =
            i % 2 ? RelationshipType(RelationshipKind::Serving) : RelationshipType(RelationshipKind::Flow);
        (void)(i % 3 ? m.add_relationship(kind, drop, other) : m.add_relationship(kind, other, drop));
        if (i % 5 == 0) (void)m.add_relationship(kind, keep, other);
    }
    for (Diagram& d : base.diagrams) {
        d.nodes.push_back(Node{drop, Rect{{0, 0}, {100, 50}}, {}, {}, {}, {}});
        d.add_connections_for_element(m, drop, Routing::Straight);
    }
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = base;
        state.ResumeTiming();
        auto merged = doc.merge_elements(keep, drop);
        benchmark::DoNotOptimize(merged.ok());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MergeElements)->Arg(12500)->Arg(25000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

// The draw order of a view nested three deep, listed in shuffled order (500 nodes is the
// figure that matters; the others show the growth).
void BM_DrawOrder(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const Diagram view = bench::generate_nested_view(n, n / 10, 3, 5);
    for (auto _ : state) benchmark::DoNotOptimize(view.draw_order());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DrawOrder)
    ->Arg(125)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity();

}  // namespace
