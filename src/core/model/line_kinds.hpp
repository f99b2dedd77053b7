#pragma once
// The kinds of line a user draws in the BPMN, DMN and ERD views: the payloads of their
// connect tools, which the canvas state holds and the notations turn into relationships.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/model/types.hpp"

namespace morvandel {

// A BPMN flow: the payload of the BPMN connect tool.

enum class BpmnFlowKind : std::uint8_t { SequenceFlow, MessageFlow, DataAssociation, Association };
template <>
struct EnumInfo<BpmnFlowKind> {
    static constexpr std::array<std::string_view, 4> names{"SequenceFlow", "MessageFlow", "DataAssociation",
                                                           "Association"};
    static constexpr std::string_view type_name = "BpmnFlowKind";
};

// "Sequence flow", "Message flow", "Data-associatie", "Associatie".
constexpr std::string_view bpmn_flow_label(BpmnFlowKind kind) {
    constexpr std::array<std::string_view, 4> labels{"Sequence flow", "Message flow", "Data-associatie",
                                                     "Associatie"};
    return labels[static_cast<std::size_t>(kind)];
}

// What the flow becomes in ArchiMate, for the palette's hover text and the tool hint.
constexpr std::string_view bpmn_flow_meaning(BpmnFlowKind kind) {
    constexpr std::array<std::string_view, 4> meanings{
        "Triggering: volgorde van gedrag", "Flow: tussen processen of actoren",
        "Access: naar het data-object is write, ervandaan read", "Association"};
    return meanings[static_cast<std::size_t>(kind)];
}

// A requirement of a decision requirement diagram: the payload of the DMN connect tool.
enum class DrdRequirementKind { Information, Knowledge, Authority, Association };

// The cardinality a new ERD relation starts with: the payload of the canvas's relation tool
// and of the quick buttons of the properties pane.
enum class ErdCardinalityPreset : std::uint8_t { OneToOne, OneToMany, ManyToMany };

}  // namespace morvandel
