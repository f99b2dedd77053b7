// One frame of the decision-table window over a table of 16 input and 4 output columns and
// 500 rules, in a headless ImGui frame: the checks and the test run cover every rule, while
// only the rows and columns in view are drawn (a few milliseconds of CPU in all).

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "core/model/records.hpp"
#include "core/notations/dmn/decision_table_ops.hpp"
#include "gui/headless_context.hpp"
#include "ui/dmn/decision_table_panel.hpp"
#include "ui/widgets.hpp"

namespace {

using namespace morvandel;

// Columns are set up before any rule is added, because the loop below indexes each rule's cells up
// to the column counts and relies on add_rule having sized them.
DecisionTable large_table(std::size_t inputs, std::size_t outputs, std::size_t rules) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < inputs; ++i) names.push_back("Invoer " + std::to_string(i + 1));
    DecisionTable t = new_decision_table_for_decision("Uitkomst", names);
    // Starts at 1 because the new table already brings its first output column.
    for (std::size_t o = 1; o < outputs; ++o) add_output_clause(t);
    t.rules.clear();
    const char* patterns[] = {"<", ">=", "[", "\"", "not("};
    for (std::size_t r = 0; r < rules; ++r) {
        add_rule(t);
        Rule& rule = t.rules.back();
        for (std::size_t c = 0; c < inputs; ++c) {
            const std::string n = std::to_string(r + c);
            // The form of a cell follows r + c, so neighbours in a row and in a column differ:
            // rule 0 starts with <0, >=1, [2..12], "3", not(4), and rule 1 starts with >=1.
            switch ((r + c) % 5) {
                case 0: rule.inputs[c] = patterns[0] + n; break;
                case 1: rule.inputs[c] = patterns[1] + n; break;
                case 2: rule.inputs[c] = patterns[2] + n + ".." + std::to_string(r + c + 10) + "]"; break;
                case 3: rule.inputs[c] = patterns[3] + n + "\""; break;
                default: rule.inputs[c] = patterns[4] + n + ")"; break;
            }
        }
        // With fewer than ten outputs every value is unique: rule 3, output 2 gives 32.
        for (std::size_t o = 0; o < outputs; ++o) rule.outputs[o] = std::to_string(r * 10 + o);
    }
    return t;
}

// ImGui takes the window's identity from the part after ###. End runs even when Begin returns
// false, as ImGui requires.
void window_frame(const Id& element, DecisionTable& table, DecisionTableTestValues& values) {
    ImGui::NewFrame();
    ImGui::SetNextWindowSize(ImVec2(760, 600), ImGuiCond_Always);
    bool removed = false;
    if (ImGui::Begin("Beslistabel: Uitkomst###beslistabel-venster"))
        removed = show_decision_table_panel(element, table, {}, values);
    ImGui::End();
    ImGui::Render();
    benchmark::DoNotOptimize(removed);
}

void BM_DecisionTableWindowFrame(benchmark::State& state) {
    // Must come first: window_frame needs a current ImGui context.
    const bench::HeadlessContext gui;
    const Id element = Id::new_random();
    DecisionTable table = large_table(16, 4, 500);
    // One test value for each of the 16 input columns.
    DecisionTableTestValues values(16, "12");
    for (int i = 0; i < 2; ++i) window_frame(element, table, values);  // the window settles
    for (auto _ : state) window_frame(element, table, values);

    // Logged in one extra frame after the timed loop, so that recording stays out of the
    // measurement. The log is local, hence the reset to null before it goes away.
    WidgetLog log;
    set_widget_log(&log);
    window_frame(element, table, values);
    set_widget_log(nullptr);
    double rows = 0;
    double cells = 0;
    for (const WidgetRecord& w : log.items) {
        // Each comparison adds 0 or 1; a row is recognised by its "op" button.
        rows += w.kind == WidgetKind::Button && w.text == "op";
        cells += w.kind == WidgetKind::InputText;
    }
    state.counters["drawn_rows"] = rows;
    state.counters["drawn_fields"] = cells;
}
BENCHMARK(BM_DecisionTableWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace
