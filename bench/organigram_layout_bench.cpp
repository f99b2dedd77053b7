// Laying out an organigram view (budget: 2,000 departments and functions in one tree, or in 50
// trees, in at most 10 ms), at growing sizes to show the cost grows linearly with the nodes.

#include <benchmark/benchmark.h>

#include <random>

#include "core/model/document.hpp"
#include "core/notations/organigram/org_layout.hpp"

namespace {

using namespace morvandel;

// `nodes` departments and functions in `trees` trees: each department in turn gets two
// functions and three sub-departments until the tree is full. Nodes stand at random places
// and the lines come in the order they were made.
Document make_chart(int nodes, int trees) {
    Document doc = Document::new_default();
    Diagram& view = doc.diagrams[0];
    view.notation = Notation::Organigram;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(0, 20000);
    auto add = [&](ElementType kind) {
        const Id id = doc.model.add_element(kind, kind == ElementType::Role ? "Functie" : "Afdeling");
        Node n;
        n.element = id;
        const float x = place(random), y = place(random);
        n.rect =
            kind == ElementType::Role ? Rect{{x, y}, {x + 140, y + 40}} : Rect{{x, y}, {x + 160, y + 60}};
        view.nodes.push_back(n);
        return id;
    };
    auto hang = [&](const Id& parent, const Id& child, RelationshipKind kind) {
        Relationship r = Relationship::make(kind, parent, child);
        view.connections.push_back(Connection{r.id, Routing::Straight, {}});
        doc.model.append_relationship(std::move(r));
    };
    for (int t = 0; t < trees; ++t) {
        const int size = nodes / trees + (t < nodes % trees ? 1 : 0);
        std::vector<Id> departments{add(ElementType::BusinessActor)};
        int made = 1;
        for (std::size_t next = 0; made < size && next < departments.size(); ++next) {
            const Id d = departments[next];
            for (int k = 0; k < 2 && made < size; ++k, ++made)
                hang(d, add(ElementType::Role), RelationshipKind::Assignment);
            for (int k = 0; k < 3 && made < size; ++k, ++made) {
                const Id sub = add(ElementType::BusinessActor);
                hang(d, sub, RelationshipKind::Composition);
                departments.push_back(sub);
            }
        }
    }
    return doc;
}

void BM_ArrangeOrganigram(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    Document doc = make_chart(nodes, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        arrange_organigram(doc.model, doc.diagrams[0]);
        benchmark::ClobberMemory();
    }
    state.SetComplexityN(nodes);
    state.SetItemsProcessed(state.iterations() * nodes);
}
BENCHMARK(BM_ArrangeOrganigram)
    ->ArgNames({"nodes", "trees"})
    ->ArgsProduct({{500, 1000, 2000, 4000, 8000, 16000}, {1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArrangeOrganigram)
    ->ArgNames({"nodes", "trees"})
    ->ArgsProduct({{500, 1000, 2000, 4000, 8000, 16000}, {50}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
