#pragma once
// Decision requirement diagrams on the ArchiMate repository: which relationship a drawn
// requirement becomes, the connections a DMN view shows for a placed element, nesting into
// groups and decision services, and the inputs of a decision.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/line_kinds.hpp"
#include "core/model/model.hpp"
#include "core/result.hpp"

namespace morvandel {

// "Information requirement", "Knowledge requirement", "Authority requirement", "Associatie".
std::string_view display_name(DrdRequirementKind kind);

// The relationship that expresses a requirement; `reversed` when its source is the element
// the user drew to.
struct DrdRelationship {
    RelationshipType kind;
    bool reversed = false;
    friend bool operator==(const DrdRelationship&, const DrdRelationship&) = default;
};

// The relationship for a requirement drawn from an element of kind `from` to one of kind
// `to`, or the message why it may not be drawn.
Result<DrdRelationship> drd_requirement_rule(DrdRequirementKind kind, ElementType from, ElementType to);
bool drd_requirement_allowed(DrdRequirementKind kind, ElementType from, ElementType to);

// Makes the relationship for a requirement drawn from element `from` to element `to`, or
// reuses one with the same ends and kind (an Access then gains reading). Answers its id or
// the message why nothing was made. The caller adds the view's connection.
Result<Id> add_drd_requirement(Model& model, DrdRequirementKind kind, const Id& from, const Id& to);

// Adds to the view a connection (no bend points, the given routing) for every relationship
// of the element that a decision requirement diagram shows and whose other end has a node
// in the view, unless the view shows it already or it expresses a nesting of either node.
void add_drd_connections(const Model& model, Diagram& view, const Id& element, Routing routing);

// After the element's node was dropped: nests it into `new_parent` when that is a group or
// a decision service (expressed by an Aggregation from the group, or a Realization of the
// service by a decision), or else takes it out of its parent. The relationship of a former
// nesting loses its connection here and is removed from the model unless `keep` holds it.
// Answers the message of a nesting relationship the model refused. `new_parent` must not lie
// inside the dropped node's own subtree.
std::optional<std::string> apply_dmn_nesting(Model& model, Diagram& view, const Id& element,
                                             const std::optional<Id>& new_parent,
                                             const std::vector<Id>& keep);

// The names of the input data and decisions that reach the decision through an information
// requirement, in model order, each name once.
std::vector<std::string> decision_input_names(const Model& model, const Id& element);

// The name of a DMN shape and what it stands for in ArchiMate.
std::string_view dmn_shape_name(DmnKind kind);
std::string_view dmn_shape_meaning(DmnKind kind);

}  // namespace morvandel
