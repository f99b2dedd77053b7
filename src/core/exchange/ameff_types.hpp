#pragma once
// The xsi:type names of the ArchiMate exchange format, in both directions. The exchange
// schema has one type per layer ("BusinessProcess", "ApplicationProcess"); the model has one
// generic kind (Process) whose layer on writing follows from its neighbours.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/id.hpp"
#include "core/model/model.hpp"
#include "core/model/records.hpp"
#include "core/model/types.hpp"

namespace morvandel {

// "Business", "Application" or "Technology" for a Process, Function, Event, Service or
// Collaboration: "Application" when a Composition, Aggregation, Assignment or Realization
// links it with an application element, else "Technology" when one links it with a
// technology element, else "Business". Other relationship kinds do not count.
std::string_view ameff_layer_prefix(const Model& model, const Id& element);

// The same answer for every element at once, by position in the model's element list, from
// one pass over the relationships.
std::vector<std::string_view> ameff_layer_prefixes(const Model& model);

// The written type of an element ("BusinessRole", "OrJunction", "ApplicationProcess", ...).
std::string ameff_element_type_name(const Model& model, const Element& element);
// The same with the layer prefix already known (only used for the generic kinds).
std::string ameff_element_type_name(const Element& element, std::string_view layer_prefix);

// The written type of a relationship: its kind's name.
std::string_view ameff_relationship_type_name(RelationshipKind kind);
// The accessType value of an access kind; none for plain Access.
std::optional<std::string_view> ameff_access_type_name(AccessKind access);

// The kind a type text stands for, with whether it is an OR junction; none for a type the
// model's vocabulary lacks. Exact and case-sensitive.
std::optional<std::pair<ElementType, bool>> parse_ameff_element_type(std::string_view type);

// The relationship kind with its payload: accessType "Read", "Write" or "ReadWrite" gives
// that access kind (anything else plain Access); isDirected "true" or "1" makes an
// association directed.
std::optional<RelationshipType> parse_ameff_relationship_type(std::string_view type,
                                                              std::optional<std::string_view> access_type,
                                                              std::optional<std::string_view> is_directed);

}  // namespace morvandel
