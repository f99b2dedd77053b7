/*
 * Draws the DMN part of the properties pane for one element of the current view. The pane's
 * context supplies the view, the model and the status text; a series of checks ends the drawing
 * early unless the element has a DMN node there. A new type goes straight to the model, while a
 * wish to open the decision table is only noted in the requests for the caller to act on.
 */
#include "ui/dmn/dmn_properties.hpp"

#include <imgui.h>

#include <array>
#include <optional>
#include <string>

#include "core/by_notation/tool_hints.hpp"
#include "core/notations/dmn/drd.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// The two ArchiMate types a shape may stand on, in the order offered; none for the others.
std::optional<std::array<ElementType, 2>> type_choices(DmnKind kind) {
    switch (kind) {
        case DmnKind::Decision:
            return std::array{ElementType::Process, ElementType::Function};
        case DmnKind::InputData:
            return std::array{ElementType::BusinessObject, ElementType::DataObject};
        case DmnKind::KnowledgeSource:
            return std::array{ElementType::Requirement, ElementType::Principle};
        default:
            return std::nullopt;
    }
}

}  // namespace

void show_dmn_section(PropertiesPaneContext& context, PropertiesPaneRequests& requests, const Id& element) {
    const auto& views = context.document.diagrams;
    if (context.current_view >= views.size()) return;
    const Diagram& view = views[context.current_view];
    if (view.notation != Notation::Dmn) return;
    const Node* node = view.node(element);
    if (!node || !node->dmn) return;
    const DmnKind kind = *node->dmn;
    Model& model = context.document.model;
    const Element* e = model.element(element);
    if (!e) return;

    ImGui::Separator();
    ui::text("DMN: " + std::string(dmn_shape_name(kind)));
    // Kinds for which type_choices returns none get no combo, only the lines below it.
    if (const auto choices = type_choices(kind)) {
        const ElementType current = e->kind;
        // Starts equal to the current type, so a closed list or a click on the type already set
        // leaves the model alone.
        ElementType chosen = current;
        const std::string face(display_name(current));
        if (ui::begin_combo("ArchiMate-type", face.c_str())) {
            for (ElementType type : *choices) {
                const std::string label(display_name(type));
                if (ui::selectable(label.c_str(), type == current)) chosen = type;
            }
            ImGui::EndCombo();
        }
        if (chosen != current) {
            const Result<void> changed = model.change_element_kind(element, chosen);
            // Success clears the status text, so the message of an earlier refusal does not
            // linger; a refusal leaves its reason there.
            if (changed)
                context.canvas.status.reset();
            else
                context.canvas.status = changed.error();
        }
    }
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ui::text("ArchiMate: " + std::string(dmn_shape_meaning(kind)));
    ImGui::PopStyleColor();

    if (kind == DmnKind::Decision) {
        // Looked up again because `e` was fetched before the type change above; the label thus
        // rests on the element as the model holds it now.
        const Element* now = model.element(element);
        const char* label = now && now->decision_table ? "Beslistabel bewerken…" : "Beslistabel maken…";
        if (ui::button(label)) requests.decision_table = element;
    }
}

}  // namespace morvandel
