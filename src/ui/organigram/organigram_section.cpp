/*
 * Lets the user pick the parent of a department or function in the current organigram view. The
 * present parent and the candidates are read from the model every frame, and the combo only
 * records a choice. That choice is then compared with the parent found at the start, and only a
 * difference goes on to the model. A refusal ends in the canvas status; a success rearranges the
 * view and clears the status.
 */
#include "ui/organigram/organigram_section.hpp"

#include <imgui.h>

#include <algorithm>

#include "core/by_notation/canvas_frame.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"
#include "core/notations/organigram/org_layout.hpp"
#include "core/text/unicode.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

void show_organigram_section(PropertiesPaneContext& context, const Id& element) {
    Document& document = context.document;
    if (context.current_view >= document.diagrams.size()) return;
    Diagram& view = document.diagrams[context.current_view];
    Model& model = document.model;
    const Element* e = model.element(element);
    if (view.notation != Notation::Organigram || !e || !view.node(element)) return;
    const bool function = e->kind == ElementType::Role;
    if (!function && e->kind != ElementType::BusinessActor) return;

    ImGui::Separator();
    show_weak_text(function ? "Functie: Business Role; assignment vanuit de afdeling erboven"
                            : "Afdeling: Business Actor; composition vanuit de afdeling erboven");

    const std::optional<OrgParent> current = find_org_parent(model, view, element);
    std::vector<std::pair<Id, std::string>> candidates = org_parent_candidates(model, view.nodes, element);
    // Sorts positions instead of the candidates, so each name is lowered once and equal names keep
    // their order. "Zorg" and "advies" give the keys ("zorg", 0) and ("advies", 1), so the list
    // shows candidate 1 and then candidate 0.
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) keys.emplace_back(to_lower(candidates[i].second), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    std::string face = "(geen)";
    if (current)
        for (const auto& [id, name] : candidates)
            if (id == current->parent) face = name;

    std::optional<Id> chosen = current ? std::optional<Id>(current->parent) : std::nullopt;
    ui::text("Valt onder");
    ImGui::PushID("valt-onder");
    const std::string id_text = element.to_string();
    ImGui::PushID(id_text.c_str());
    if (ui::begin_combo("##valt-onder", face.c_str())) {
        if (ui::selectable("(geen)", !current)) chosen.reset();
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const auto& [id, name] = candidates[keys[k].second];
            // Two departments can share a name; the row number keeps their ImGui ids apart.
            ImGui::PushID(static_cast<int>(k));
            if (ui::selectable_text(name, current && current->parent == id)) chosen = id;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::PopID();

    const std::optional<Id> before = current ? std::optional<Id>(current->parent) : std::nullopt;
    // None against none is equal too, so an element without a parent causes no work in frames
    // where nothing is picked.
    if (chosen == before) return;
    const std::vector<Id> kept = collect_relationship_ids_in_other_views(document, context.current_view);
    if (auto refused = set_org_parent(model, view, element, chosen, kept)) {
        context.canvas.status = std::move(refused);
        return;
    }
    arrange_organigram(model, view);
    context.canvas.status.reset();
}

}  // namespace morvandel
