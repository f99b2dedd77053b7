// One frame of the dialog "Nieuwe view uit sjabloon" over a large model, as the frame update
// runs it: the combined list rebuilt, the default view name found among all views, the list,
// the description and the preview, which makes a scratch document with the chosen template's
// view and paints it.
//
// BM_TemplateDialogFrame/shape/entry: shape M, L; entry 0 = "Gelaagd overzicht", entry 1 = a
// user template captured from the largest view of the generated model (counter
// "template_elements"). Budget on L: a few ms of CPU.

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/view_commands.hpp"
#include "core/templates/view_templates.hpp"
#include "gui/headless_context.hpp"
#include "support/generated_model.hpp"
#include "ui/templates/template_dialogs.hpp"

namespace {

using namespace morvandel;

const bench::ModelShape kShapes[] = {bench::kShapeM, bench::kShapeL};

void BM_TemplateDialogFrame(benchmark::State& state) {
    const Document doc = bench::generate_document(kShapes[state.range(0)]);
    const auto largest = std::max_element(doc.diagrams.begin(), doc.diagrams.end(),
                                          [](const Diagram& a, const Diagram& b) { return a.nodes.size() < b.nodes.size(); });
    std::vector<Template> user_templates;
    for (int i = 0; i < 10; ++i) user_templates.push_back(builtin_templates()[5]);
    user_templates.push_back(template_from_view(doc, *largest, "Groot", "De grootste view van het model."));
    const std::size_t chosen = state.range(1) == 0 ? 1 : kBuiltinTemplateCount + user_templates.size() - 1;

    const bench::HeadlessContext gui(ImVec2(1600, 1000));
    std::string name = "Naam";
    std::size_t index = chosen;
    auto frame = [&] {
        ImGui::NewFrame();
        const std::vector<Template> templates = all_templates(user_templates);
        const std::string default_name = free_view_name(doc.diagrams);
        ImGui::SetNextWindowPos(ImVec2(300, 200));
        ImGui::Begin("sjablonen", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings |
                                               ImGuiWindowFlags_AlwaysAutoResize);
        const TemplateDialogRequest request =
            show_template_dialog_body(templates, index, name, default_name, gui.fonts());
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(request.create);
    };
    for (auto _ : state) frame();
    state.counters["template_elements"] = static_cast<double>(all_templates(user_templates)[chosen].elements.size());
    state.counters["views"] = static_cast<double>(doc.diagrams.size());
}
BENCHMARK(BM_TemplateDialogFrame)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
