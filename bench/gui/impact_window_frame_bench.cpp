// One frame of the impact window as the host draws it, in headless ImGui: the dependency
// graph, both sections, the body with both panels (summaries, step groups, rows with their
// inherited criticality) and the toolkit's own frame work. The analysed element is a hub with
// many results in both directions, and the display is tall enough that about 200 result rows
// are in view and drawn (counter "rows"); the rest are skipped by the clipper. Budget on L:
// 2 ms. M and XL show the growth.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "gui/headless_context.hpp"
#include "core/analysis/impact_window.hpp"
#include "support/generated_model.hpp"
#include "ui/analysis/impact_window.hpp"
#include "ui/widgets.hpp"

namespace {

using namespace morvandel;

const bench::ModelShape kShapes[] = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};

// A hub added to the model: it serves 120 elements spread over the model and is served by
// 120 others, so both directions hold well over 100 results at the default depth.
Id add_hub(Model& m) {
    const std::size_t n = m.elements.size();
    Element hub = Element::make(ElementType::ApplicationComponent, "Kernsysteem");
    hub.criticality = Criticality::High;
    m.append_element(hub);
    for (std::size_t i = 0; i < 120; ++i) {
        m.append_relationship(
            Relationship::make(RelationshipKind::Serving, hub.id, m.elements[(i * 83) % n].id));
        m.append_relationship(
            Relationship::make(RelationshipKind::Serving, m.elements[(i * 89 + 41) % n].id, hub.id));
    }
    return hub.id;
}

void frame(const Model& model, ImpactDialogState& dialog, const CanvasFonts& fonts) {
    ImGui::NewFrame();
    const Element element = *model.element(dialog.element);
    const DependencyGraph graph(model, dialog.settings);
    const auto sections = build_impact_sections(model, graph, dialog.element, dialog.min_criticality);
    ImpactWindowRequests requests;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
    ImGui::Begin("impactanalyse", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    show_impact_window(model, graph, element, sections, dialog, requests, fonts);
    ImGui::End();
    ImGui::Render();
    benchmark::DoNotOptimize(requests.close);
}

void BM_ImpactWindowFrame(benchmark::State& state) {
    Document doc = bench::generate_rated_document(kShapes[state.range(0)]);
    const Id hub = add_hub(doc.model);
    const Model& m = doc.model;
    const bench::HeadlessContext gui(ImVec2(1100, 2400));  // about 100 rows per column
    const CanvasFonts& fonts = gui.fonts();
    std::optional<ImpactDialogState> dialog;
    open_impact_window(dialog, hub);

    for (auto _ : state) frame(m, *dialog, fonts);

    // The rows one frame draws: the name links of both panels.
    WidgetLog log;
    set_widget_log(&log);
    frame(m, *dialog, fonts);
    set_widget_log(nullptr);
    std::size_t rows = 0;
    for (const WidgetRecord& w : log.items)
        if (w.kind == WidgetKind::Button && (w.window.find("/Downstream") != std::string::npos ||
                                             w.window.find("/Upstream") != std::string::npos))
            ++rows;
    state.counters["rows"] = static_cast<double>(rows);
    const auto sections = build_impact_sections(m, *dialog);
    state.counters["results"] = static_cast<double>(sections[0].results.size() + sections[1].results.size());
}
BENCHMARK(BM_ImpactWindowFrame)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
