/*
 * Draws the BPMN rows of an element's properties and writes a newly picked shape straight into the
 * document. The combo only collects the choice; the node changes after the list has been drawn,
 * and the rows below already follow the new kind. The product row hangs on the service that the
 * row above it returns.
 */
#include "ui/bpmn/bpmn_properties.hpp"

#include <imgui.h>

#include <string>

#include "core/by_notation/tool_hints.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/widgets.hpp"

namespace morvandel {

void show_bpmn_section(PropertiesPaneContext& context, const Id& element) {
    auto& views = context.document.diagrams;
    if (context.current_view >= views.size()) return;
    Diagram& view = views[context.current_view];
    if (view.notation != Notation::Bpmn) return;
    const Node* node = view.node(element);
    if (!node || !node->bpmn) return;
    const BpmnKind current = *node->bpmn;
    BpmnKind kind = current;

    ImGui::Separator();
    const std::string face(bpmn_kind_label(current));
    if (ui::begin_combo("BPMN", face.c_str())) {
        // Only kinds of the same element type are offered, so picking one needs no change of the
        // element's type; a kind without a type leaves the list empty.
        if (const auto type = bpmn_kind_info(current).element_type) {
            const std::vector<BpmnKind> kinds = bpmn_kinds_of_element_type(*type);
            for (BpmnKind k : kinds) {
                const std::string label(bpmn_kind_label(k));
                if (ui::selectable(label.c_str(), k == current)) kind = k;
            }
        }
        ImGui::EndCombo();
    }
    if (kind != current) {
        // The element's or_junction is written only where the new kind has an answer for it;
        // otherwise the flag stays as it was.
        view.node_mut(element)->bpmn = kind;
        if (const auto or_junction = bpmn_gateway_or_junction(kind))
            if (Element* e = context.document.model.element_mut(element)) e->or_junction = *or_junction;
    }
    show_weak_text("ArchiMate: " + std::string(bpmn_shape_meaning(kind)));

    if (kind == BpmnKind::ServiceTask || kind == BpmnKind::ScriptTask)
        show_linked_element_row(context, element, ElementType::ApplicationComponent, RelationshipKind::Assignment,
                                false, "Uitgevoerd door applicatie");
    if (is_bpmn_activity(kind)) {
        const std::optional<Id> service = show_linked_element_row(context, element, ElementType::Service,
                                                                  RelationshipKind::Realization, true,
                                                                  "Realiseert service");
        // The product is linked to the service and not to the edited element, so without a service
        // there is nothing to show.
        if (service)
            show_linked_element_row(context, *service, ElementType::Product, RelationshipKind::Aggregation, false,
                                    "Service hoort bij product");
    }
}

}  // namespace morvandel
