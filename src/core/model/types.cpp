/*
 * Turns the model's enumeration values into labels, letters and layers, using the position of a
 * value as the index into constant text. Element types and layers have label tables of their own,
 * criticality and routing have Dutch ones, and the remaining kinds reuse their variant names. The
 * views returned point at constant text, so callers may keep them without copying.
 */
#include "core/model/types.hpp"

namespace morvandel {

namespace {

// The entries follow the declaration order of ElementType, since display_name indexes by position;
// swapping two entries would mislabel both types without a compile error.
constexpr std::array<std::string_view, kElementTypeCount> kElementLabels = {
    "Resource", "Capability", "Value Stream", "Course of Action",
    "Process", "Function", "Event", "Service", "Role", "Collaboration", "Path", "Grouping", "Location",
    "Business Actor", "Business Interface", "Business Object", "Product",
    "Application Component", "Application Interface", "Data Object",
    "Node", "Device", "System Software", "Technology Interface", "Communication Network",
    "Distribution Network", "Equipment", "Facility", "Artifact", "Material",
    "Stakeholder", "Driver", "Assessment", "Goal", "Outcome", "Principle", "Requirement", "Meaning", "Value",
    "Work Package", "Deliverable", "Plateau",
    "Junction",
};

// Each bound is the last position of a run, so the tests must stay in ascending order. Artifact at
// position 28 fails i <= 19 and passes i <= 29, which gives Technology.
constexpr Layer layer_at(std::size_t i) {
    if (i <= 3) return Layer::Strategy;
    if (i <= 12) return Layer::Common;
    if (i <= 16) return Layer::Business;
    if (i <= 19) return Layer::Application;
    if (i <= 29) return Layer::Technology;
    if (i <= 38) return Layer::Motivation;
    if (i <= 41) return Layer::ImplementationMigration;
    return Layer::Common;  // Junction
}

constexpr std::array<std::string_view, 7> kLayerLabels = {
    "Strategy", "Common", "Business", "Application", "Technology", "Motivation",
    "Implementation & Migration",
};

}  // namespace

std::string_view display_name(ElementType kind) { return kElementLabels[index_of(kind)]; }
Layer layer(ElementType kind) { return layer_at(index_of(kind)); }
std::string_view display_name(Layer l) { return kLayerLabels[index_of(l)]; }
std::string_view display_name(RelationshipKind kind) { return variant_name(kind); }
std::string_view display_name(RelationshipType kind) { return variant_name(kind.kind); }
char letter(RelationshipKind kind) { return kRelationshipLetters[index_of(kind)]; }

std::string_view display_name(Criticality c) {
    static constexpr std::array<std::string_view, 5> names = {"geen", "beperkt", "gemiddeld",
                                                              "hoog", "extreem"};
    return names[index_of(c)];
}
std::string_view display_name(std::optional<Criticality> c) {
    return c ? display_name(*c) : std::string_view("onbekend");
}
char letter(RaciRole role) { return "RACI"[index_of(role)]; }
std::string_view display_name(RaciRole role) { return variant_name(role); }
std::string_view display_name(Routing routing) {
    static constexpr std::array<std::string_view, 3> names = {"Standaard", "Metro", "Handmatig"};
    return names[index_of(routing)];
}
// substr on a string_view only narrows the view, so the letter still points into the static name:
// RuleOrder gives "R".
std::string_view display_name(HitPolicy policy) { return variant_name(policy).substr(0, 1); }

}  // namespace morvandel
