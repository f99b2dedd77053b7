// The Repository pane in its dock tab: the model's name, the count of search matches, the list
// in a scroll area, then the row click and the impact request it reported.

#include <imgui.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/app_state.hpp"
#include "core/canvas/repository_click.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/panes/repository_pane.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// A text in an emphasised style: drawn twice, one unit apart, as the toolkit has no bold face.
void show_strong_text(std::string_view text) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ui::text(text);
    const ui::ShownText shown(text);
    const std::string_view start = shown.view();
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1, at.y), ImGui::GetColorU32(ImGuiCol_Text),
                                        start.data(), start.data() + start.size());
}

}  // namespace

void AppState::show_repository_pane() {
    show_strong_text(document().model.name);
    const SearchState* active = search && search_is_active(*search) ? &*search : nullptr;
    if (active) {
        const std::size_t found = collect_matching_element_ids(document().model.elements, *active).size();
        show_weak_text("Gefilterd: " + std::to_string(found) + " gevonden");
    }

    std::unordered_set<Id, IdHash> in_view;
    if (current_view_is_shown())
        for (const Node& node : document().diagrams[current_view].nodes) in_view.insert(node.element);
    const std::vector<Id> selected = canvas.selected_items().elements;
    std::vector<Id> visible_order;
    std::optional<Id> impact_request;
    std::optional<RepositoryClick> click;
    RepositoryPaneContext context{document().model, notation,     canvas,        active,         in_view,
                                  selected,       canvas_fonts, visible_order, impact_request, click,
                                  &repository_order.groups(document().model.elements, notation, active,
                                                           document_revision_)};

    ImGui::BeginChild("repository-lijst", ImVec2(0, 0), false);
    show_repository_tree(context);
    ImGui::EndChild();

    if (click) apply_repository_click(canvas, repository_anchor, visible_order, *click);
    if (impact_request) open_impact_window(impact, *impact_request);
}

}  // namespace morvandel
