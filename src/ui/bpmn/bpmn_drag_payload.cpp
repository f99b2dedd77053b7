/*
 * Carries a BPMN kind through ImGui's drag and drop as a single byte, its index, and turns the
 * byte back into a kind only after checking the payload's type, size and range.
 */
#include "ui/bpmn/bpmn_drag_payload.hpp"

#include <imgui.h>

#include <cstdint>

namespace morvandel {

void set_bpmn_kind_payload(BpmnKind kind) {
    const auto v = static_cast<std::uint8_t>(index_of(kind));
    ImGui::SetDragDropPayload(kPayloadBpmnKind, &v, sizeof v);
}

std::optional<BpmnKind> bpmn_kind_payload() {
    const ImGuiPayload* p = ImGui::GetDragDropPayload();
    if (!p || !p->IsDataType(kPayloadBpmnKind) || p->DataSize != 1) return std::nullopt;
    const auto i = *static_cast<const std::uint8_t*>(p->Data);
    // A byte past the last kind would give an enum value that stands for no kind, so it counts as
    // no payload.
    if (i >= enum_count<BpmnKind>()) return std::nullopt;
    return static_cast<BpmnKind>(i);
}

}  // namespace morvandel
