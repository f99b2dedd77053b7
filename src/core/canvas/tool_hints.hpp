#pragma once
// The status bar's hint for the current canvas tool, shown while no status message is set.

#include <string>
#include <string_view>

#include "core/canvas/canvas_state.hpp"

namespace morvandel {

// What a click or drag does with the current tool and how to leave it.
std::string tool_hint_text(const CanvasState& state);

// The name of a BPMN shape and what it stands for in ArchiMate.
std::string_view bpmn_shape_name(BpmnKind kind);
std::string_view bpmn_shape_meaning(BpmnKind kind);
// The name of a DMN shape and what it stands for in ArchiMate.
std::string_view dmn_shape_name(DmnKind kind);
std::string_view dmn_shape_meaning(DmnKind kind);
// "Relatie 1 : 1", "Relatie 1 : N", "Relatie N : M", and the same in lower case for the hint.
std::string_view erd_relation_label(ErdCardinalityPreset preset);
std::string_view erd_relation_hint_name(ErdCardinalityPreset preset);

}  // namespace morvandel
