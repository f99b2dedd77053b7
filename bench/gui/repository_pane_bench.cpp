// The Repository pane's list in a headless ImGui frame, in a pane 300 × 700, over the generated
// models: every element's id goes into the visible order, but only the rows in sight are
// drawn (an idle frame with L within 2 ms). Arguments: 0 = M, 1 = L, 2 = XL.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <optional>
#include <unordered_set>
#include <vector>

#include "gui/headless_context.hpp"
#include "support/generated_model.hpp"
#include "ui/panes/repository_pane.hpp"

namespace {

using namespace morvandel;

const bench::ModelShape& shape(std::int64_t size) {
    static const bench::ModelShape shapes[] = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};
    return shapes[size];
}

void BM_RepositoryPaneFrame(benchmark::State& state) {
    const bench::HeadlessContext gui;
    const Document doc = bench::generate_document(shape(state.range(0)));
    CanvasState canvas;
    std::unordered_set<Id, IdHash> in_view;
    for (const Node& n : doc.diagrams[0].nodes) in_view.insert(n.element);
    const std::vector<Id> selected;
    std::size_t rows = 0;
    for (auto _ : state) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(300, 700));
        ImGui::Begin("Repository", nullptr, ImGuiWindowFlags_NoSavedSettings);
        std::vector<Id> visible_order;
        std::optional<Id> impact_request;
        std::optional<RepositoryClick> click;
        RepositoryPaneContext context{doc.model, Notation::ArchiMate, canvas,        nullptr,        in_view,
                                      selected,  gui.fonts(),         visible_order, impact_request, click};
        show_repository_tree(context);
        ImGui::End();
        ImGui::Render();
        rows = visible_order.size();
        benchmark::DoNotOptimize(click);
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_RepositoryPaneFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
