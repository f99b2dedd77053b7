// The RACI editors over large models, in headless ImGui frames.
//
// BM_RaciViewFrame: one frame of the RACI view editor as the canvas pane draws it (axes, the
// cell index, the matrix in its scroll area) for a view of 300 activities x 60 performers
// added to the generated model, a quarter of the cells lettered; only the rows in view are
// drawn (counter "rows_drawn"). Budget: a few ms.
// BM_RaciMatrixWindowFrame: one frame of the window "RACI-matrix" over the whole repository
// (every Process and Function a row, every Business Actor and Role a column). Budget on L: a
// few ms; M and XL show the growth.
// BM_RaciCellIndex: the cell states of all 18,000 cells of the view through one index of the
// relationships, against the model size.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "core/notations/raci/raci_matrix.hpp"
#include "core/notations/raci/raci_window_state.hpp"
#include "gui/headless_context.hpp"
#include "support/generated_model.hpp"
#include "ui/raci/raci_matrix_window.hpp"
#include "ui/raci/raci_view.hpp"
#include "ui/widgets.hpp"

namespace {

using namespace morvandel;

const bench::ModelShape kShapes[] = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};

struct RaciSample {
    Document doc;
    std::size_t view = 0;
    std::vector<Id> activities, performers;
};

// The generated model plus a RACI view of new activities and performers, a letter (or an
// Assignment without one) in every fourth cell.
RaciSample make_sample(const bench::ModelShape& shape, std::size_t activities, std::size_t performers) {
    RaciSample s;
    s.doc = bench::generate_document(shape);
    Model& m = s.doc.model;
    Diagram view = Diagram::make("RACI groot");
    view.notation = Notation::Raci;
    for (std::size_t j = 0; j < performers; ++j) {
        s.performers.push_back(m.add_element(j % 2 ? ElementType::Role : ElementType::BusinessActor,
                                             "Uitvoerder " + std::to_string(j)));
        (void)add_to_raci_view(m, view, s.performers.back(), std::nullopt);
    }
    for (std::size_t i = 0; i < activities; ++i) {
        s.activities.push_back(m.add_element(i % 3 ? ElementType::Process : ElementType::Function,
                                             "Activiteit " + std::to_string(i)));
        (void)add_to_raci_view(m, view, s.activities.back(), std::nullopt);
    }
    const auto roles = all_values<RaciRole>();
    for (std::size_t i = 0; i < activities; ++i)
        for (std::size_t j = (i % 4); j < performers; j += 4) {
            const std::size_t k = (i + j) % 5;
            (void)s.doc.set_raci(s.performers[j], s.activities[i],
                                 k < roles.size() ? std::optional(roles[k]) : RaciRole::Responsible);
        }
    s.doc.diagrams.push_back(std::move(view));
    s.view = s.doc.diagrams.size() - 1;
    return s;
}

void BM_RaciViewFrame(benchmark::State& state) {
    RaciSample s = make_sample(kShapes[state.range(0)], 300, 60);
    const bench::HeadlessContext gui(ImVec2(1600, 1000));
    RaciRename rename;
    auto frame = [&] {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("Tekencanvas", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        const RaciAxes axes = raci_view_axes(s.doc.model, s.doc.diagrams[s.view]);
        const RaciCellIndex cells(s.doc.model);
        ImGui::BeginChild("raci-matrix-view", ImVec2(0, 0), false, ImGuiWindowFlags_HorizontalScrollbar);
        const RaciViewRequests req = show_raci_view(
            RaciViewInputs{s.doc.model, axes, cells, s.activities[3], rename, false}, gui.fonts());
        ImGui::EndChild();
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(req.row_rects.data());
    };
    for (auto _ : state) frame();

    WidgetLog log;
    set_widget_log(&log);
    frame();
    set_widget_log(nullptr);
    state.counters["headers_drawn"] = static_cast<double>(log.items.size());
    state.counters["relationships"] = static_cast<double>(s.doc.model.relationships.size());
}
BENCHMARK(BM_RaciViewFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RaciMatrixWindowFrame(benchmark::State& state) {
    const Document doc = bench::generate_document(kShapes[state.range(0)]);
    const bench::HeadlessContext gui(ImVec2(1600, 1000));
    RaciWindowState window;
    std::size_t rows = 0, columns = 0;
    auto frame = [&] {
        ImGui::NewFrame();
        const RaciCellIndex cells(doc.model);
        const RaciMatrixAxes axes = raci_matrix_axes(doc.model, cells, window.filter, window.hide_actors,
                                                     window.hide_roles, window.only_filled);
        rows = axes.rows.size();
        columns = axes.columns.size();
        RaciWindowRequests requests;
        ImGui::SetNextWindowPos(ImVec2(100, 100));
        ImGui::SetNextWindowSize(ImVec2(720, 440));
        ImGui::Begin("RACI-matrix", nullptr, ImGuiWindowFlags_NoSavedSettings);
        show_raci_matrix_window(window, axes, doc.model, cells, requests);
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(requests.export_csv);
    };
    for (auto _ : state) frame();
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["columns"] = static_cast<double>(columns);
}
BENCHMARK(BM_RaciMatrixWindowFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RaciCellIndex(benchmark::State& state) {
    const RaciSample s = make_sample(kShapes[state.range(0)], 300, 60);
    for (auto _ : state) {
        const RaciCellIndex cells(s.doc.model);
        std::size_t filled = 0;
        for (const Id& a : s.activities)
            for (const Id& p : s.performers) filled += cells.cell(p, a).tag != RaciCell::Tag::Empty;
        benchmark::DoNotOptimize(filled);
    }
}
BENCHMARK(BM_RaciCellIndex)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
