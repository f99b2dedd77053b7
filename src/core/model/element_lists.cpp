/*
 * Picks elements by kind and reduces them to ids in display order. Each match first becomes a row
 * carrying its sort keys, so a name is lower-cased once per element and not once per comparison;
 * the rows are then sorted and stripped to ids. A separate filter thins out a list of ids by
 * looking up their kinds in the model.
 */
#include "core/model/element_lists.hpp"

#include <algorithm>

#include "core/model/model.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

std::vector<ElementKindRow> collect_elements_of_kinds(const std::vector<Element>& elements,
                                                      std::span<const ElementType> kinds) {
    std::vector<ElementKindRow> rows;
    for (const Element& e : elements) {
        auto it = std::find(kinds.begin(), kinds.end(), e.kind);
        if (it == kinds.end()) continue;
        rows.push_back({to_lower(e.name), static_cast<std::size_t>(it - kinds.begin()), e.id});
    }
    return rows;
}

std::vector<Id> keep_element_ids(std::vector<ElementKindRow>&& rows) {
    std::vector<Id> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back(row.id);
    rows.clear();
    return ids;
}

std::vector<Id> collect_element_ids_of_kinds(const std::vector<Element>& elements,
                                             std::span<const ElementType> kinds) {
    auto rows = collect_elements_of_kinds(elements, kinds);
    std::stable_sort(rows.begin(), rows.end(), [](const ElementKindRow& a, const ElementKindRow& b) {
        if (a.kind_position != b.kind_position) return a.kind_position < b.kind_position;
        if (a.name != b.name) return a.name < b.name;
        // The id breaks the tie between equal names of one kind, so the result does not depend on
        // element order.
        return a.id < b.id;
    });
    return keep_element_ids(std::move(rows));
}

void keep_ids_by_kind_flags(std::vector<Id>& ids, const Model& model, bool hide_actors, bool hide_others) {
    std::erase_if(ids, [&](const Id& id) {
        const Element* e = model.element(id);
        // True means drop, so each hide flag can be returned as it is.
        if (e && e->kind == ElementType::BusinessActor) return hide_actors;
        return hide_others;
    });
}

}  // namespace morvandel
