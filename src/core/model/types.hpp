/*
 * Ties each enumeration to a compile-time table of its variant names, from which generic helpers
 * derive the count, the index, the lookup by name and the list of values. A macro writes the
 * table's specialization directly after the enumeration it describes, and the helpers reach it
 * through their template parameter. Because values start at 0 and run without gaps, a cast
 * converts between variant and position in both directions. RelationshipType adds a payload to a
 * relationship kind, and the functions declared at the end map values to labels, letters and
 * layers.
 */
#pragma once
// The closed enumerations of the model, with their variant names, labels and layers.
// The position of a variant (from 0) is its value wherever an order or table index is needed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace morvandel {

// Variant names of every enumeration, in order; `EnumInfo<E>::names[i]` names variant i.
template <class E>
struct EnumInfo;

// Writes the EnumInfo specialization for E. The array length comes from the size of an
// initializer_list built from the same names, so no count is kept by hand. The names are typed
// separately from the enumerators and the compiler does not compare the two lists, so they must
// agree in number and order.
#define MORVANDEL_ENUM_INFO(E, ...)                                               \
    template <>                                                                   \
    struct EnumInfo<E> {                                                          \
        static constexpr std::array<std::string_view,                             \
                                    std::initializer_list<std::string_view>{      \
                                        __VA_ARGS__}                              \
                                        .size()>                                  \
            names{__VA_ARGS__};                                                   \
        static constexpr std::string_view type_name = #E;                         \
    };

template <class E>
constexpr std::size_t enum_count() {
    return EnumInfo<E>::names.size();
}
// No range check is made here or in variant_name, so a raw number has to be checked against
// enum_count before it is cast to E.
template <class E>
constexpr std::size_t index_of(E e) {
    return static_cast<std::size_t>(e);
}
template <class E>
constexpr std::string_view variant_name(E e) {
    return EnumInfo<E>::names[index_of(e)];
}
// The variant whose name equals `name` exactly (letter case included).
template <class E>
constexpr std::optional<E> variant_from_name(std::string_view name) {
    // A linear scan that casts the position of the first match. With ElementType, "DataObject"
    // matches at position 19 and "dataobject" matches nothing; with BpmnKind the same "DataObject"
    // matches at position 15.
    for (std::size_t i = 0; i < enum_count<E>(); ++i)
        if (EnumInfo<E>::names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}
// The values in declaration order. The array length follows enum_count, so a loop over the result
// picks up added variants by itself.
template <class E>
constexpr std::array<E, enum_count<E>()> all_values() {
    std::array<E, enum_count<E>()> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<E>(i);
    return out;
}

// Declaration order carries meaning: layer() compares positions with fixed bounds, and the label
// table in types.cpp is indexed the same way. A type inserted in the middle shifts the positions
// after it, so the bounds, the labels and the name list below must change with it.
enum class ElementType : std::uint8_t {
    Resource, Capability, ValueStream, CourseOfAction,
    Process, Function, Event, Service, Role, Collaboration, Path, Grouping, Location,
    BusinessActor, BusinessInterface, BusinessObject, Product,
    ApplicationComponent, ApplicationInterface, DataObject,
    Node, Device, SystemSoftware, TechnologyInterface, CommunicationNetwork,
    DistributionNetwork, Equipment, Facility, Artifact, Material,
    Stakeholder, Driver, Assessment, Goal, Outcome, Principle, Requirement, Meaning, Value,
    WorkPackage, Deliverable, Plateau,
    Junction,
};
MORVANDEL_ENUM_INFO(ElementType,
    "Resource", "Capability", "ValueStream", "CourseOfAction",
    "Process", "Function", "Event", "Service", "Role", "Collaboration", "Path", "Grouping", "Location",
    "BusinessActor", "BusinessInterface", "BusinessObject", "Product",
    "ApplicationComponent", "ApplicationInterface", "DataObject",
    "Node", "Device", "SystemSoftware", "TechnologyInterface", "CommunicationNetwork",
    "DistributionNetwork", "Equipment", "Facility", "Artifact", "Material",
    "Stakeholder", "Driver", "Assessment", "Goal", "Outcome", "Principle", "Requirement", "Meaning", "Value",
    "WorkPackage", "Deliverable", "Plateau",
    "Junction")
inline constexpr std::size_t kElementTypeCount = enum_count<ElementType>();

// These positions index the layer label table. Common holds two separate runs of element types:
// Process up to Location, and Junction at the very end.
enum class Layer : std::uint8_t {
    Strategy, Common, Business, Application, Technology, Motivation, ImplementationMigration,
};
MORVANDEL_ENUM_INFO(Layer, "Strategy", "Common", "Business", "Application", "Technology",
                    "Motivation", "ImplementationMigration")

enum class RelationshipKind : std::uint8_t {
    Composition, Aggregation, Assignment, Realization, Serving, Access,
    Influence, Triggering, Flow, Specialization, Association,
};
MORVANDEL_ENUM_INFO(RelationshipKind, "Composition", "Aggregation", "Assignment", "Realization",
                    "Serving", "Access", "Influence", "Triggering", "Flow", "Specialization",
                    "Association")

enum class AccessKind : std::uint8_t { Access, Read, Write, ReadWrite };
MORVANDEL_ENUM_INFO(AccessKind, "Access", "Read", "Write", "ReadWrite")

enum class Criticality : std::uint8_t { None, Limited, Medium, High, Extreme };
MORVANDEL_ENUM_INFO(Criticality, "None", "Limited", "Medium", "High", "Extreme")

enum class RaciRole : std::uint8_t { Responsible, Accountable, Consulted, Informed };
MORVANDEL_ENUM_INFO(RaciRole, "Responsible", "Accountable", "Consulted", "Informed")

enum class Multiplicity : std::uint8_t { ZeroOrOne, ExactlyOne, ZeroOrMany, OneOrMany };
MORVANDEL_ENUM_INFO(Multiplicity, "ZeroOrOne", "ExactlyOne", "ZeroOrMany", "OneOrMany")

enum class HitPolicy : std::uint8_t { Unique, Any, Priority, First, Collect, RuleOrder, OutputOrder };
// The seven names start with different letters, which display_name relies on when it returns just
// the first one; a new policy with a letter already taken could not be told apart by its label.
MORVANDEL_ENUM_INFO(HitPolicy, "Unique", "Any", "Priority", "First", "Collect", "RuleOrder",
                    "OutputOrder")

enum class CollectAggregation : std::uint8_t { List, Sum, Min, Max, Count };
MORVANDEL_ENUM_INFO(CollectAggregation, "List", "Sum", "Min", "Max", "Count")

enum class Notation : std::uint8_t { ArchiMate, Bpmn, Erd, Organigram, Dmn, Raci };
MORVANDEL_ENUM_INFO(Notation, "ArchiMate", "Bpmn", "Erd", "Organigram", "Dmn", "Raci")

enum class Routing : std::uint8_t { Straight, Orthogonal, Manual };
// These names are not the labels: Orthogonal is displayed as "Metro" and Manual as "Handmatig".
MORVANDEL_ENUM_INFO(Routing, "Straight", "Orthogonal", "Manual")

enum class BpmnKind : std::uint8_t {
    Pool, Lane, Task, UserTask, ManualTask, ServiceTask, ScriptTask, SubProcess, CallActivity,
    StartEvent, IntermediateEvent, EndEvent, ExclusiveGateway, ParallelGateway, InclusiveGateway,
    DataObject, DataStore, Message, Group, Annotation,
};
MORVANDEL_ENUM_INFO(BpmnKind, "Pool", "Lane", "Task", "UserTask", "ManualTask", "ServiceTask",
                    "ScriptTask", "SubProcess", "CallActivity", "StartEvent", "IntermediateEvent",
                    "EndEvent", "ExclusiveGateway", "ParallelGateway", "InclusiveGateway",
                    "DataObject", "DataStore", "Message", "Group", "Annotation")

// Tasks of every type, sub-processes and call activities.
constexpr bool is_bpmn_activity(BpmnKind k) {
    // The default covers pools, lanes, events, gateways and data, and also a variant added later
    // until it gets a case of its own.
    switch (k) {
        case BpmnKind::Task:
        case BpmnKind::UserTask:
        case BpmnKind::ManualTask:
        case BpmnKind::ServiceTask:
        case BpmnKind::ScriptTask:
        case BpmnKind::SubProcess:
        case BpmnKind::CallActivity:
            return true;
        default:
            return false;
    }
}

enum class DmnKind : std::uint8_t {
    Decision, InputData, KnowledgeModel, KnowledgeSource, DecisionService, Group, Annotation,
};
MORVANDEL_ENUM_INFO(DmnKind, "Decision", "InputData", "KnowledgeModel", "KnowledgeSource",
                    "DecisionService", "Group", "Annotation")

#undef MORVANDEL_ENUM_INFO

// A relationship kind with its payload: Access carries an AccessKind, Association its
// `directed` flag. Two values are equal when their kinds are equal and, for Access and
// Association, their payloads too.
struct RelationshipType {
    RelationshipKind kind = RelationshipKind::Association;
    AccessKind access = AccessKind::Access;  // meaningful for Access only
    bool directed = false;                   // meaningful for Association only

    constexpr RelationshipType() = default;
    // Not explicit, so a bare kind converts wherever a RelationshipType is expected. The payload
    // keeps its defaults: Access gets AccessKind::Access and Association is undirected.
    constexpr RelationshipType(RelationshipKind k) : kind(k) {}
    static constexpr RelationshipType make_access(AccessKind a) {
        RelationshipType t(RelationshipKind::Access);
        t.access = a;
        return t;
    }
    static constexpr RelationshipType make_association(bool is_directed) {
        RelationshipType t(RelationshipKind::Association);
        t.directed = is_directed;
        return t;
    }

    // Fields that a kind does not use are skipped, so a leftover access value cannot make two
    // Serving values differ, while Access with Read and Access with Write do differ.
    friend constexpr bool operator==(const RelationshipType& a, const RelationshipType& b) {
        if (a.kind != b.kind) return false;
        if (a.kind == RelationshipKind::Access) return a.access == b.access;
        if (a.kind == RelationshipKind::Association) return a.directed == b.directed;
        return true;
    }
};

// Labels and derived facts.
std::string_view display_name(ElementType kind);
Layer layer(ElementType kind);
std::string_view display_name(Layer layer);
// The variant name, whatever the payload ("Access", "Association").
std::string_view display_name(RelationshipType kind);
std::string_view display_name(RelationshipKind kind);
// The rule letter: the letter at the kind's position in "cgirvantfso".
char letter(RelationshipKind kind);
inline char letter(RelationshipType kind) { return letter(kind.kind); }
// "geen", "beperkt", "gemiddeld", "hoog", "extreem"; an unset criticality is "onbekend".
std::string_view display_name(Criticality c);
std::string_view display_name(std::optional<Criticality> c);
// R, A, C, I
char letter(RaciRole role);
std::string_view display_name(RaciRole role);
// "Standaard", "Metro", "Handmatig"
std::string_view display_name(Routing routing);
// "U", "A", "P", "F", "C", "R", "O"
std::string_view display_name(HitPolicy policy);

// One letter per RelationshipKind in declaration order, without repeats: Composition at position 0
// is c, Access at 5 is a, Association at 10 is o. A kind inserted in the middle needs its letter
// at the same position, or letter() would return the wrong one for the kinds after it.
inline constexpr std::string_view kRelationshipLetters = "cgirvantfso";

}  // namespace morvandel
