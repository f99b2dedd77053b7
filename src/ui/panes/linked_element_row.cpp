// A row that links an element to one element of a fixed kind by a fixed relationship kind.
#include <imgui.h>

#include <string>
#include <vector>

#include "core/model/relationship_rules.hpp"
#include "core/text/unicode.hpp"
#include "ui/panes/properties_pane.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

// Draws the row and applies its outcome in one go: the combo and the add button both only set a
// choice, which is then checked, and the old link is replaced by the new one. Returns the element
// linked afterwards; none means that there is no link or that the new one was refused.
std::optional<Id> show_linked_element_row(PropertiesPaneContext& context, const Id& element,
                                          ElementType linked_kind, RelationshipKind kind,
                                          bool element_is_source, const std::string& label) {
    Document& document = context.document;
    Model& model = document.model;
    const std::optional<ElementLink> current =
        find_element_link(model, element, linked_kind, kind, element_is_source);
    std::vector<std::pair<Id, std::string>> candidates =
        elements_of_kind_with_names(model.elements, linked_kind);
    sort_by_lowercase_name(candidates);

    const std::string id_text = element.to_string();
    ui::text(label);
    ImGui::PushID(label.c_str(), label.c_str() + label.size());
    ImGui::PushID(id_text.c_str());
    std::optional<Id> choice = current ? std::optional<Id>(current->linked) : std::nullopt;
    // Stays "(geen)" when nothing is linked.
    std::string face = "(geen)";
    for (const auto& [id, name] : candidates)
        if (current && id == current->linked) face = name;
    if (ui::begin_combo("##gekoppeld", face.c_str())) {
        if (ui::selectable("(geen)", !choice)) choice.reset();
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            ImGui::PushID(static_cast<int>(i));
            if (ui::selectable_text(candidates[i].second, choice == candidates[i].first))
                choice = candidates[i].first;
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }

    // The new-name text, shared by rows of the same label and element.
    std::string& text = context.linked_row_texts["nieuw-gekoppeld\x1f" + label + "\x1f" + id_text];
    const std::string hint = "nieuwe " + std::string(display_name(linked_kind));
    ImGui::SetNextItemWidth(150);
    ui::input_text_with_hint("##nieuw", hint.c_str(), &text);
    ImGui::SameLine();
    const std::string_view trimmed = trim_white_space(text);
    ImGui::BeginDisabled(trimmed.empty());
    const bool add = ui::button("Toevoegen");
    ImGui::EndDisabled();
    if (add && !trimmed.empty()) {
        // The trimmed view points into the text, so the name is copied out before the text is
        // cleared.
        choice = model.add_element(linked_kind, std::string(trimmed));
        text.clear();
    }
    ImGui::PopID();
    ImGui::PopID();

    // Without a current link this is true in every frame, but the steps below also ask for a
    // choice or a current link, so an empty row does nothing. With A linked, choosing "(geen)"
    // only removes, choosing B removes and adds, and keeping A does neither.
    const bool changed = !current || choice != current->linked;
    // A new link the rules refuse is reported before anything changes: the old link stays.
    if (choice && changed) {
        // Looked up only now, because adding an element above may have moved the others in memory.
        const Element* self = model.element(element);
        const Element* other = model.element(*choice);
        if (self && other) {
            // The rules depend on direction: when the element is not the source, the linked
            // element's kind comes first.
            const ElementType source = element_is_source ? self->kind : other->kind;
            const ElementType target = element_is_source ? other->kind : self->kind;
            if (!relationship_allowed(RelationshipType(kind), source, target)) {
                context.canvas.status =
                    RelationshipError::not_allowed(source, target, RelationshipType(kind)).to_string();
                return std::nullopt;
            }
        }
    }
    // The old relationship goes, and the document is normalised, before the new one is added, so
    // the row does not build up a second link.
    if (current && changed) {
        model.remove_relationship(current->relationship);
        document.normalize();
    }
    if (choice && changed) {
        const Id& source = element_is_source ? element : *choice;
        const Id& target = element_is_source ? *choice : element;
        auto added = model.add_relationship(RelationshipType(kind), source, target);
        if (!added) {
            context.canvas.status = added.error().to_string();
            return std::nullopt;
        }
    }
    return choice;
}

}  // namespace morvandel
