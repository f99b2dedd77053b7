// Editing at speed on the reference models: pasting a large selection, duplicating a deep chain
// of nested nodes, one keystroke of the search (every count and highlight a frame computes),
// and the clean-up candidates.

#include <benchmark/benchmark.h>

#include "core/edit/cleanup.hpp"
#include "core/edit/clipboard.hpp"
#include "core/edit/find_replace.hpp"
#include "support/generated_model.hpp"
#include "support/nested_chain.hpp"

using namespace morvandel;

namespace {

bench::ModelShape shape_of(int size) {
    switch (size) {
        case 0:
            return bench::kShapeM;
        case 1:
            return bench::kShapeL;
        default:
            return bench::kShapeXL;
    }
}

// A view of 500 neighbouring elements in a grid with up to 1,000 of the connections among them,
// copied whole.
ClipboardContent copy_of_500_nodes(const Document& doc) {
    Diagram source = Diagram::make("Bron");
    const std::size_t first = 1000;
    for (std::size_t i = 0; i < 500; ++i) {
        const float x = static_cast<float>(i % 25) * 180, y = static_cast<float>(i / 25) * 100;
        source.nodes.push_back(Node{doc.model.elements[first + i].id, Rect{{x, y}, {x + 140, y + 60}}, {}, {}, {}, {}});
    }
    for (const Relationship& r : doc.model.relationships) {
        if (source.connections.size() == 1000) break;
        if (source.node(r.source) && source.node(r.target))
            source.connections.push_back(Connection{r.id, Routing::Orthogonal, {{10, 10}}});
    }
    std::vector<Id> all;
    for (const Node& n : source.nodes) all.push_back(n.element);
    return *copy_selection(doc.model, source, all, {}, {});
}

// Paste into a view of the model: the same elements placed (reused), or copies made (when
// `copies`: the originals stand in the view already).
void paste_bench(benchmark::State& state, bool copies) {
    const Document base = bench::generate_document(bench::kShapeL);
    ClipboardContent content = copy_of_500_nodes(base);
    state.counters["connections"] = static_cast<double>(content.connections.size());
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = base;
        Diagram& view = doc.diagrams[0];
        if (copies)
            for (const Node& n : content.nodes) view.nodes.push_back(n);
        content.paste_counts.clear();
        state.ResumeTiming();
        const Point d = paste_offset(content, doc.model, view);
        const PasteResult r = paste_clipboard(doc.model, view, content, false, Routing::Straight, d.x, d.y);
        benchmark::DoNotOptimize(r.elements.data());
        state.PauseTiming();
        doc = Document{};  // freed outside the timing
        state.ResumeTiming();
    }
}
void BM_PasteReused(benchmark::State& state) { paste_bench(state, false); }
void BM_PasteCopies(benchmark::State& state) { paste_bench(state, true); }
BENCHMARK(BM_PasteReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCopies)->Unit(benchmark::kMillisecond);

// "Dupliceren" of a whole chain of nested nodes (each in the one before), everything selected:
// the copy, the paste of the copies with their nestings, and the painting order the next frame
// takes. The cost grows with the nodes, not with the square of the depth.
void BM_DuplicateNestedChain(benchmark::State& state) {
    const Document base = bench::make_nested_chain(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Document doc = base;
        Diagram& view = doc.diagrams[0];
        state.ResumeTiming();
        const std::vector<Id> all = view.draw_order();
        const auto copy = copy_selection(doc.model, view, all, {}, {});
        const PasteResult r = paste_clipboard(doc.model, view, *copy, true, Routing::Straight, 40, 40);
        const std::vector<Id> order = view.draw_order();
        benchmark::DoNotOptimize(r.elements.data());
        benchmark::DoNotOptimize(order.data());
        state.PauseTiming();
        doc = Document{};  // freed outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DuplicateNestedChain)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// What one frame computes after a keystroke in the search field: the Repository pane's count
// and its list filter, the canvas highlight, the bar's model count and the hits of the view.
void BM_SearchKeystroke(benchmark::State& state) {
    const Document doc = bench::generate_document(shape_of(static_cast<int>(state.range(0))));
    const SearchState search{"proc app", std::nullopt, 0, {}, false};
    for (auto _ : state) {
        std::size_t listed = 0;
        for (const Element& e : doc.model.elements) listed += element_matches_search(search, e);
        const auto highlight = collect_matching_element_ids(doc.model.elements, search);
        const std::size_t count = search_model_count(search, doc.model);
        const auto hits = search_hits(search, doc.model, &doc.diagrams[0]);
        benchmark::DoNotOptimize(listed + count + highlight.size() + hits.size());
    }
    state.SetComplexityN(static_cast<int64_t>(doc.model.elements.size()));
}
BENCHMARK(BM_SearchKeystroke)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CleanupCandidates(benchmark::State& state) {
    Document doc = bench::generate_document(shape_of(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const auto candidates = collect_cleanup_candidates(doc);
        benchmark::DoNotOptimize(candidates.data());
    }
    state.counters["candidates"] = static_cast<double>(collect_cleanup_candidates(doc).size());
    state.SetComplexityN(static_cast<int64_t>(doc.model.elements.size()));
}
BENCHMARK(BM_CleanupCandidates)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
