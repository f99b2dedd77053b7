// The element part of the Eigenschappen pane and its criticality, owner and cost fields.
#include <imgui.h>

#include <string>
#include <vector>

#include "core/analysis/impact.hpp"
#include "core/model/relationship_rules.hpp"
#include "core/text/unicode.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/dmn/dmn_properties.hpp"
#include "ui/organigram/organigram_section.hpp"
#include "ui/bpmn/bpmn_properties.hpp"
#include "ui/erd/erd_section.hpp"
#include "ui/panes/properties_pane.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kCriticalityDot = 12.0f;

// {"A", "B"} becomes "A, B"; no names give an empty string, which the pane shows as standing in no
// view.
std::string join_names(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) {
        if (!joined.empty()) joined += ", ";
        joined += name;
    }
    return joined;
}

// Genest in {parent}, with the kind of the nesting relationship to choose.
void show_nesting_block(PropertiesPaneContext& context, const Id& element) {
    auto& views = context.document.diagrams;
    if (context.current_view >= views.size()) return;
    const Diagram& view = views[context.current_view];
    if (view.notation == Notation::Erd) return;
    const Node* node = view.node(element);
    // The block needs both a parent node and the relationship that justifies the nesting; a node
    // placed inside another without one shows nothing.
    if (!node || !node->parent || !node->nesting) return;
    Model& model = context.document.model;
    const Relationship* nesting = model.relationship(*node->nesting);
    const Element* parent = model.element(*node->parent);
    const Element* child = model.element(element);
    if (!nesting || !parent || !child) return;

    ImGui::Separator();
    ui::text("Genest in " + parent->name);
    // The id and kind are copied before the combo, so the change below does not lean on a pointer
    // into the model that it is modifying.
    const Id relationship_id = nesting->id;
    const RelationshipType current = nesting->kind;
    RelationshipType chosen = current;
    const std::string face(display_name(current));
    if (ui::begin_combo("via relatie", face.c_str())) {
        const std::vector<RelationshipType> kinds = nesting_relationship_kinds(parent->kind, child->kind);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            const std::string text(display_name(kinds[i]));
            if (ui::selectable(text.c_str(), kinds[i] == current)) chosen = kinds[i];
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    // Applied after the combo is closed, and only for a different kind. An error goes to the
    // canvas status, and the next frame reads the kind from the model again.
    if (!(chosen == current)) {
        auto changed = model.change_relationship_kind(relationship_id, chosen);
        if (!changed) context.canvas.status = changed.error().to_string();
    }
}

}  // namespace

void show_element_properties(PropertiesPaneContext& context, PropertiesPaneRequests& requests,
                             const Id& element) {
    Document& document = context.document;
    // Name, documentation and the facts grid write straight through this pointer. It is last used
    // for the grid: the sections after that can change the model, and the delete button removes
    // the element, so later code works from the id alone.
    Element* e = document.model.element_mut(element);
    if (!e) return;
    ElementFactsCache made;
    ElementFactsCache& facts = context.facts ? *context.facts : made;
    // Both the revision and the element must match for the facts to be reused, as they depend on
    // the whole model and would be costly to collect every frame. A context without a cache falls
    // back on the local object, which is filled anew each time.
    if (!context.facts || facts.revision != context.revision || facts.element != element) {
        facts.revision = context.revision;
        facts.element = element;
        facts.shown_in = join_names(names_of_views_showing(document.diagrams, element));
        facts.known_owners = sorted_known_owners(document.model.elements);
        facts.inherited = find_inherited_criticality(document.model, element, ImpactSettings{});
    }
    const std::string& shown_in = facts.shown_in;

    const std::string id_text = element.to_string();
    ImGui::PushID(id_text.c_str());
    show_element_type_header(e->kind, context.fonts);
    ui::text("Naam");
    ui::input_text("##naam", &e->name);
    ui::text("Documentatie");
    ui::input_text_multiline(
        "##documentatie", &e->documentation,
        ImVec2(0, ImGui::GetTextLineHeight() * 4 + ImGui::GetStyle().FramePadding.y * 2));

    const std::vector<std::string>& known_owners = facts.known_owners;
    const std::optional<InheritedCriticality>& inherited = facts.inherited;

    CostEditBuffer& cost = context.cost_edit;
    // The buffer is filled from the stored cost when another element comes into the pane or after
    // the field was left. In between, the typed text is kept, since formatting the number again
    // every frame would overwrite a half-typed value.
    if (!(cost.active && cost.element == element)) {
        cost.text = cost_field_text(e->cost);
        cost.active = true;
        cost.element = element;
    }
    show_element_facts_grid(*e, known_owners, cost);

    if (inherited) show_inherited_criticality(document.model, *inherited);
    if (ui::button("Impactanalyse…")) requests.impact = element;

    show_bpmn_section(context, element);
    show_erd_section(context, requests, element);
    show_dmn_section(context, requests, element);
    show_organigram_section(context, element);
    show_nesting_block(context, element);

    ImGui::Separator();
    ui::text(shown_in.empty() ? std::string("In geen enkele view") : "In views: " + shown_in);
    // Deletion stands after all fields and sections, so nothing drawn in this frame still needs
    // the element. The selection is cleared along with it, and the id scope is popped on either
    // path.
    if (ui::button("Verwijderen uit repository")) {
        document.delete_element(element);
        context.canvas.clear_selection();
    }
    if (ImGui::IsItemHovered())
        show_hover_text("Uit de repository en uit alle views. Delete haalt alleen uit deze view.");
    ImGui::PopID();
}

void show_element_facts_grid(Element& element, const std::vector<std::string>& known_owners,
                             CostEditBuffer& cost_edit) {
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(4, 2));  // 8 between columns, 4 between rows
    // EndTable belongs only to a table that was begun, while the style variable is popped in both
    // cases. The columns fit their content, so the fields set their own widths.
    if (ImGui::BeginTable("impact-eigenschappen", 2, ImGuiTableFlags_SizingFixedFit)) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ui::text("Kriticiteit");
        ImGui::TableNextColumn();
        show_criticality_field(element.id, element.criticality);

        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ui::text("Eigenaar");
        ImGui::TableNextColumn();
        show_owner_field(element.owner, known_owners);

        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::AlignTextToFramePadding();
        ui::text("Kosten");
        ImGui::TableNextColumn();
        show_cost_field(cost_edit, element.cost);
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

void show_criticality_field(const Id& element, std::optional<Criticality>& criticality) {
    const std::string id_text = element.to_string();
    ImGui::PushID("kriticiteit");
    // The element id is part of the scope, so an open combo of one element does not carry over to
    // the next one selected.
    ImGui::PushID(id_text.c_str());
    const std::string face(display_name(criticality));
    ImGui::SetNextItemWidth(120);
    if (ui::begin_combo("##kriticiteit", face.c_str())) {
        if (ui::selectable("onbekend", !criticality)) criticality.reset();
        for (Criticality c : all_values<Criticality>()) {
            const std::string text(display_name(c));
            if (ui::selectable(text.c_str(), criticality == c)) criticality = c;
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    ImGui::PopID();
    // Unknown criticality has no colour and so no dot. The id scopes are already popped here,
    // which lets this return leave the stack balanced.
    if (!criticality) return;
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The dummy reserves 12 by 12 pixels in the layout, because draw list calls take up no room.
    // At (100, 50) the circle is centred on (106, 56), and its radius of 5 leaves a margin of 1.
    ImGui::Dummy(ImVec2(kCriticalityDot, kCriticalityDot));
    const Rgb colour = criticality_colour(*criticality);
    ImGui::GetWindowDrawList()->AddCircleFilled(
        ImVec2(at.x + kCriticalityDot / 2, at.y + kCriticalityDot / 2), 5,
        IM_COL32(colour.r, colour.g, colour.b, 255));
}

void show_owner_field(std::string& owner, const std::vector<std::string>& known_owners) {
    ImGui::SetNextItemWidth(150);
    ui::input_text("##eigenaar", &owner);
    // The field edits the owner itself; only the text used for matching is trimmed and lowered.
    // With nothing to offer, both the button and the popup are left out.
    const std::string typed = to_lower(trim_white_space(owner));
    const std::vector<std::string> offered = matching_known_owners(known_owners, typed, owner);
    if (offered.empty()) return;
    ImGui::SameLine();
    // A popup's id depends on the id stack, so opening it and beginning it must happen at the same
    // level.
    if (ui::button("▾##eigenaren")) ImGui::OpenPopup("eigenaren");
    if (ImGui::IsItemHovered()) show_hover_text("Eigenaren die al in het model staan");
    if (ImGui::BeginPopup("eigenaren")) {
        show_owner_suggestion_menu(offered, owner);
        ImGui::EndPopup();
    }
}

void show_owner_suggestion_menu(const std::vector<std::string>& offered, std::string& owner) {
    for (std::size_t i = 0; i < offered.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        // All rows use the same button id, which the pushed index makes distinct. The popup is
        // closed from inside its own Begin and End, as ImGui requires.
        if (ui::text_button(offered[i], "##eigenaar")) {
            owner = offered[i];
            ImGui::CloseCurrentPopup();
        }
        ImGui::PopID();
    }
}

void show_cost_field(CostEditBuffer& cost_edit, std::optional<double>& cost) {
    ImGui::AlignTextToFramePadding();
    ui::text("€");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110);
    const bool changed = ui::input_text_with_hint("##kosten", "onbekend", &cost_edit.text);
    // Reads the state of the last item, so it must come before the text "per jaar" is submitted.
    const bool left = ImGui::IsItemDeactivated();
    ImGui::SameLine();
    show_weak_text("per jaar");
    // The cost follows each change of the text, not only the end of the edit. Leaving the field
    // clears the flag, and show_element_properties then loads the text from the stored cost again
    // in the next frame.
    if (changed) cost = cost_from_field_text(cost_edit.text);
    if (left) cost_edit.active = false;
}

}  // namespace morvandel
