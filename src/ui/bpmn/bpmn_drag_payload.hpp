#pragma once
// The drag-and-drop payload of a BPMN palette entry: the shape to place where it is dropped.

#include <optional>

#include "core/model/types.hpp"

namespace morvandel {

// One byte: the BpmnKind's index.
inline constexpr const char* kPayloadBpmnKind = "bpmn-soort";

void set_bpmn_kind_payload(BpmnKind kind);
// The BPMN kind being dragged now; none when another payload or none is held.
std::optional<BpmnKind> bpmn_kind_payload();

}  // namespace morvandel
