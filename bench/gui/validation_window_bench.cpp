// The window "Modelvalidatie" with all three severities shown, in a headless ImGui frame: the
// whole frame (validation of the model and the window; validation of L within 10 ms, the window
// adding little), and the window alone over findings computed once, which stays flat from M to
// XL because only the rows in view are drawn. Arguments: 0 = M, 1 = L, 2 = XL.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <optional>
#include <vector>

#include "gui/headless_context.hpp"
#include "core/analysis/validation.hpp"
#include "support/generated_model.hpp"
#include "ui/analysis/validation_window.hpp"
#include "ui/widgets.hpp"

namespace {

using namespace morvandel;

const bench::ModelShape& shape(std::int64_t size) {
    static const bench::ModelShape shapes[] = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};
    return shapes[size];
}

// One frame with the window at its default size; `findings` null: validated in the frame.
void window_frame(const Document& doc, const std::vector<ValidationFinding>* findings,
                  SeverityFilters& filters) {
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(560, 380), ImGuiCond_Always);
    std::optional<ShowRequest> request;
    if (ImGui::Begin("Modelvalidatie")) {
        if (findings) {
            show_validation_window(*findings, filters, request);
        } else {
            const std::vector<ValidationFinding> fresh = validate_model(doc);
            show_validation_window(fresh, filters, request);
        }
    }
    ImGui::End();
    ImGui::Render();
    benchmark::DoNotOptimize(request);
}

// The rows drawn in one more frame, counted by their "Tonen" buttons.
double drawn_rows(const Document& doc, const std::vector<ValidationFinding>& findings,
                  SeverityFilters& filters) {
    WidgetLog log;
    set_widget_log(&log);
    window_frame(doc, &findings, filters);
    set_widget_log(nullptr);
    double rows = 0;
    for (const WidgetRecord& w : log.items) rows += w.kind == WidgetKind::Button && w.text == "Tonen";
    return rows;
}

void run(benchmark::State& state, bool validate) {
    const bench::HeadlessContext gui;
    const Document doc = bench::generate_document(shape(state.range(0)));
    const std::vector<ValidationFinding> findings = validate_model(doc);
    SeverityFilters filters;
    filters.shown = {true, true, true};
    for (int i = 0; i < 2; ++i) window_frame(doc, &findings, filters);  // the window settles
    for (auto _ : state) window_frame(doc, validate ? nullptr : &findings, filters);
    state.counters["findings"] = static_cast<double>(findings.size());
    state.counters["drawn_rows"] = drawn_rows(doc, findings, filters);
}

void BM_ValidationWindowFrame(benchmark::State& state) { run(state, true); }
void BM_ValidationWindowRowsOnly(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_ValidationWindowFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidationWindowRowsOnly)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
