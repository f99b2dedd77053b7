#pragma once
// Element lists by kind: the rows behind the RACI matrix's axes.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/model/id.hpp"
#include "core/model/records.hpp"

namespace morvandel {

class Model;

struct ElementKindRow {
    std::string name;           // lower-cased by the whole-text rules (final sigma included)
    std::size_t kind_position;  // first position of the element's kind in the kind list
    Id id;
    friend bool operator==(const ElementKindRow&, const ElementKindRow&) = default;
};

// One row per element whose kind is in `kinds`, in element order.
std::vector<ElementKindRow> collect_elements_of_kinds(const std::vector<Element>& elements,
                                                      std::span<const ElementType> kinds);

// The ids of the rows, in row order.
std::vector<Id> keep_element_ids(std::vector<ElementKindRow>&& rows);

// The ids of the elements of the given kinds, sorted stably by kind position, then by
// lower-cased name as bytes, then by the id's bytes.
std::vector<Id> collect_element_ids_of_kinds(const std::vector<Element>& elements,
                                             std::span<const ElementType> kinds);

// Keeps, in order, the ids of Business Actors unless `hide_actors`, and every other id
// (another kind, or an element that no longer exists) unless `hide_others`.
void keep_ids_by_kind_flags(std::vector<Id>& ids, const Model& model, bool hide_actors, bool hide_others);

}  // namespace morvandel
