#pragma once
// The ArchiMate relationship table: which relationship kinds may run from one element type
// to another.

#include <span>
#include <string_view>
#include <vector>

#include "core/model/types.hpp"

namespace morvandel {

// The rule letters allowed from `source` to `target`, in alphabetical order ("o" at least).
std::string_view allowed_relationship_letters(ElementType source, ElementType target);

// Whether the kind's rule letter is in the cell; the payload plays no part.
bool relationship_allowed(RelationshipType kind, ElementType source, ElementType target);

// The candidates, in their order and with their payloads, that the table allows.
std::vector<RelationshipType> allowed_kinds_for_pair(std::span<const RelationshipType> candidates,
                                                     ElementType source, ElementType target);

// All allowed kinds in the order of RelationshipKind, Access carrying AccessKind::Access and
// Association undirected. Never empty.
std::vector<RelationshipType> allowed_relationship_kinds(ElementType source, ElementType target);

// The kinds a nesting of `child` in `parent` may express, from the parent to the child, in
// the order they are tried. May be empty.
std::vector<RelationshipType> nesting_relationship_kinds(ElementType parent, ElementType child);

// Whether a relationship of this kind can express the nesting of one node in another
// (Composition, Aggregation, Assignment, Realization, Access, Specialization).
bool is_nesting_kind(RelationshipKind kind);

}  // namespace morvandel
