#include "core/model/search.hpp"

#include <algorithm>

#include "core/model/model.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

bool passes_filter(const SearchFilter& filter, const Element& e) {
    if (const Layer* l = std::get_if<Layer>(&filter)) return layer(e.kind) == *l;
    if (const ElementType* k = std::get_if<ElementType>(&filter)) return e.kind == *k;
    return true;
}

}  // namespace

bool element_matches_search(const SearchState& search, const Element& element) {
    if (!passes_filter(search.filter, element)) return false;
    const std::string query = to_lower(search.query);
    const auto words = split_white_space(query);
    if (words.empty()) return true;
    std::string text = element.name;
    text += '\n';
    text += display_name(element.kind);
    text += '\n';
    text += element.documentation;
    text = to_lower(text);
    return std::all_of(words.begin(), words.end(),
                       [&](std::string_view w) { return text.find(w) != std::string::npos; });
}

bool search_is_active(const SearchState& search) {
    return !trim_white_space(search.query).empty() || search.filter.index() != 0;
}

std::vector<Id> collect_matching_element_ids(const std::vector<Element>& elements,
                                             const SearchState& search) {
    std::vector<Id> ids;
    for (const Element& e : elements)
        if (element_matches_search(search, e)) ids.push_back(e.id);
    return ids;
}

void keep_ids_matching_search(std::vector<Id>& ids, const Model& model, const SearchState& search) {
    std::erase_if(ids, [&](const Id& id) {
        const Element* e = model.element(id);
        return !e || !element_matches_search(search, *e);
    });
}

}  // namespace morvandel
