#pragma once
// What the Eigenschappen pane decides without drawing: the views that show an element, the
// known owners and which of them to offer, the cost as text, the elements of one kind, the
// current link of a linked element row, cardinality texts and snapped conversion points.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/geometry.hpp"
#include "core/model/records.hpp"
#include "core/model/types.hpp"

namespace morvandel {

class Model;

// The text of the cost field while it is being edited, so that a half-typed amount is not
// rewritten from the stored number. Lives for the whole run.
struct CostEditBuffer {
    bool active = false;
    Id element;
    std::string text;
};

// The names of the views, in view order, that hold a node of the element.
std::vector<std::string> names_of_views_showing(std::span<const Diagram> views, const Id& element);

// The owner of every element, trimmed of white space at both ends, leaving out the empty ones,
// in element order.
std::vector<std::string> collect_known_owners(std::span<const Element> elements);
// collect_known_owners sorted by lower-cased text, then by the text itself (both bytewise), each
// entry exactly equal to the one before it dropped; entries that differ in letter case all stay.
std::vector<std::string> sorted_known_owners(std::span<const Element> elements);

// A known owner is offered when its lower-cased text holds `typed` (already trimmed and
// lower-cased) and it differs, trimmed, from the trimmed owner (exact comparison).
bool owner_suggestion_matches(std::string_view typed, std::string_view owner, std::string_view known);
// The known owners, in their order, that owner_suggestion_matches offers.
std::vector<std::string> matching_known_owners(std::span<const std::string> known, std::string_view typed,
                                               std::string_view owner);

// The cost the way the cost field shows it: the shortest decimal text that reads back as the
// same number, no exponent, no thousands separators, a decimal comma (1234,5); empty without a
// cost or for a number that is not finite.
std::string cost_field_text(std::optional<double> cost);
// The cost the field's text stands for: parse_decimal of the whole text, none when that fails
// or gives a number that is not finite (a file could not keep it).
std::optional<double> cost_from_field_text(std::string_view text);

// The (id, name) pairs of the elements of the kind, in element order.
std::vector<std::pair<Id, std::string>> elements_of_kind_with_names(std::span<const Element> elements,
                                                                    ElementType kind);
// The pairs sorted stably by lower-cased name (bytewise).
void sort_by_lowercase_name(std::vector<std::pair<Id, std::string>>& pairs);

// The current link of a row: the first relationship, in model order, whose variant is `kind`,
// whose end on the element's side (source when `element_is_source`, else target) is the
// element and whose other end exists and is of `linked_kind`.
struct ElementLink {
    Id relationship;
    Id linked;
};
std::optional<ElementLink> find_element_link(const Model& model, const Id& element, ElementType linked_kind,
                                             RelationshipKind kind, bool element_is_source);

// "0..1 (hooguit één)", "1 (precies één)", "0..* (nul of meer)", "1..* (één of meer)".
std::string_view multiplicity_long_text(Multiplicity m);
// "0..1", "1", "0..*", "1..*".
std::string_view multiplicity_short_text(Multiplicity m);
// "{source} : {target}" with the short texts ("1 : 0..*").
std::string format_cardinality(Multiplicity source, Multiplicity target);
// Each coordinate to the nearest multiple of 20 (halves away from zero), in 32-bit floats.
std::vector<Point> snap_points_to_grid(std::span<const Point> points);

}  // namespace morvandel
