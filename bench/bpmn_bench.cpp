// BPMN views: the pool and lane layout that runs in every idle frame (budget well under 1 ms
// for 50 pools of 6 lanes with 1,000 flow nodes; a view already in shape costs a scan), and
// the BPMN 2.0 XML of a 2,000-node view (budget 20 ms), and of a view of sub-processes each
// inside the one before (linear in the depth: 20,000 levels within 100 ms; walks up the
// parents from every node took 12 s there).

#include <benchmark/benchmark.h>

#include "core/notations/bpmn/bpmn_layout.hpp"
#include "core/notations/bpmn/bpmn_xml.hpp"

namespace {

using namespace morvandel;

constexpr float kPoolWidth = 1600;

// `pools` pools of `lanes` lanes each, `flow_nodes` tasks, events and gateways spread over the
// lanes with a sequence flow from each to the next in its lane, and every fifth task reading
// a data object of its lane. Laid out once, so it is in shape.
Document make_bpmn_view(int pools, int lanes, int flow_nodes, int data_every = 5) {
    Document doc;
    Diagram view = Diagram::make("Processen");
    view.notation = Notation::Bpmn;
    Model& model = doc.model;
    auto node = [&](ElementType type, BpmnKind kind, Rect r, std::optional<Id> parent, std::optional<Id> nesting = {}) {
        const Id id = model.add_element(type, "Element " + std::to_string(model.elements.size()));
        view.nodes.push_back(Node{id, r, parent, nesting, kind, {}});
        return id;
    };
    std::vector<Id> lane_ids;
    float y = 0;
    for (int p = 0; p < pools; ++p) {
        const Id pool = node(ElementType::BusinessActor, BpmnKind::Pool, Rect{{0, y}, {kPoolWidth, y + lanes * 150.f}}, {});
        for (int l = 0; l < lanes; ++l) {
            const float top = y + static_cast<float>(l) * 150;
            lane_ids.push_back(node(ElementType::Role, BpmnKind::Lane, Rect{{30, top}, {kPoolWidth, top + 150}}, pool));
        }
        y += lanes * 150.f + 40;
    }
    const int per_lane = (flow_nodes + static_cast<int>(lane_ids.size()) - 1) / static_cast<int>(lane_ids.size());
    int made = 0;
    for (const Id& lane : lane_ids) {
        const float top = view.node(lane)->rect.min.y;
        std::optional<Id> previous;
        std::optional<Id> data;
        for (int i = 0; i < per_lane && made < flow_nodes; ++i, ++made) {
            const float x = 60 + static_cast<float>(i) * (kPoolWidth - 200) / static_cast<float>(per_lane);
            const BpmnKind kind = i == 0 ? BpmnKind::StartEvent : i % 4 == 3 ? BpmnKind::ExclusiveGateway : BpmnKind::UserTask;
            const ElementType type = i == 0 ? ElementType::Event : i % 4 == 3 ? ElementType::Junction : ElementType::Process;
            const Id id = node(type, kind, Rect{{x, top + 20}, {x + 40, top + 60}}, lane);
            if (previous)
                view.connections.push_back(Connection{
                    model.add_relationship(RelationshipType(RelationshipKind::Triggering), *previous, id).value(),
                    Routing::Orthogonal, {}});
            if (kind == BpmnKind::UserTask && made % data_every == 0) {
                if (!data) data = node(ElementType::BusinessObject, BpmnKind::DataObject, Rect{{x, top + 90}, {x + 40, top + 142}}, lane);
                view.connections.push_back(Connection{
                    model.add_relationship(RelationshipType::make_access(AccessKind::Read), id, *data).value(),
                    Routing::Orthogonal, {}});
            }
            previous = id;
        }
    }
    doc.diagrams.push_back(std::move(view));
    relayout_bpmn_pools(doc.diagrams[0], std::nullopt);
    return doc;
}

void BM_RelayoutPoolsInShape(benchmark::State& state) {
    Document doc = make_bpmn_view(50, 6, 1000);
    Diagram& view = doc.diagrams[0];
    for (auto _ : state) {
        relayout_bpmn_pools(view, std::nullopt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(view.nodes.size()));
}
BENCHMARK(BM_RelayoutPoolsInShape)->Unit(benchmark::kMicrosecond);

// After a drag: one lane out of place each frame, moved back with its content.
void BM_RelayoutPoolsAfterALaneMoved(benchmark::State& state) {
    Document doc = make_bpmn_view(50, 6, 1000);
    Diagram& view = doc.diagrams[0];
    Id lane;
    for (const Node& n : view.nodes)
        if (n.bpmn == BpmnKind::Lane) lane = n.element;
    for (auto _ : state) {
        view.move_subtree(lane, Point{20, 20});
        relayout_bpmn_pools(view, std::nullopt);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RelayoutPoolsAfterALaneMoved)->Unit(benchmark::kMicrosecond);

void BM_WriteBpmnXml(benchmark::State& state) {
    const Document doc = make_bpmn_view(10, 4, static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto xml = write_bpmn_xml(doc, 0);
        bytes = xml->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["nodes"] = static_cast<double>(doc.diagrams[0].nodes.size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteBpmnXml)->Arg(1940)->Unit(benchmark::kMillisecond);


// `depth` sub-processes each inside the one before, the innermost with two tasks and a flow.
void BM_WriteBpmnXmlDeepSubProcesses(benchmark::State& state) {
    Document doc;
    Diagram view = Diagram::make("Diep");
    view.notation = Notation::Bpmn;
    std::optional<Id> parent;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        const Id id = doc.model.add_element(ElementType::Process, "Sub " + std::to_string(i));
        view.nodes.push_back(Node{id, Rect{{0, 0}, {600, 400}}, parent, {}, BpmnKind::SubProcess, {}});
        parent = id;
    }
    const Id a = doc.model.add_element(ElementType::Process, "A");
    const Id b = doc.model.add_element(ElementType::Process, "B");
    view.nodes.push_back(Node{a, Rect{{10, 10}, {130, 80}}, parent, {}, BpmnKind::Task, {}});
    view.nodes.push_back(Node{b, Rect{{200, 10}, {320, 80}}, parent, {}, BpmnKind::Task, {}});
    view.connections.push_back(Connection{
        doc.model.add_relationship(RelationshipType(RelationshipKind::Triggering), a, b).value(), Routing::Orthogonal, {}});
    doc.diagrams.push_back(std::move(view));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto xml = write_bpmn_xml(doc, 0);
        bytes = xml->size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteBpmnXmlDeepSubProcesses)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
