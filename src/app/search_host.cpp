// The find and replace bar in the canvas pane: the hits of the current view and the model count
// handed to its rows, then what the rows asked for.
#include <imgui.h>

#include "app/app_state.hpp"
#include "ui/search/search_bar.hpp"

namespace morvandel {

void AppState::show_search_bar() {
    if (!search) return;
    const std::optional<std::size_t> view =
        current_view_is_shown() ? std::optional<std::size_t>(current_view) : std::nullopt;
    std::vector<Id> hits = search_hits(*search, document().model, view ? &document().diagrams[*view] : nullptr);
    const std::size_t model_count = search_model_count(*search, document().model);

    SearchBarOutcome outcome;
    show_search_row(*search, outcome, hits, model_count);
    if (search->replacement) show_replace_row(*search->replacement, *search, outcome, hits, model_count);
    ImGui::Separator();
    apply_search_bar_outcome(search, outcome, document_for_widgets(), view, canvas, std::move(hits));
}

}  // namespace morvandel
