#pragma once
// Finding elements by the words of their name, type and documentation.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/model/id.hpp"
#include "core/model/records.hpp"
#include "core/model/types.hpp"

namespace morvandel {

class Model;

// No filter (tag 0), the elements of one layer (tag 1) or of one element type (tag 2); the
// tag is the variant's index.
using SearchFilter = std::variant<std::monostate, Layer, ElementType>;

struct SearchState {
    std::string query;                       // as typed
    std::optional<std::string> replacement;  // none: the replace row is hidden
    std::size_t hit = 0;                     // the shown match in the current view
    SearchFilter filter;
    bool focus_request = false;
};

// The matching rule of element_matches_search with the query lower-cased and split once, for
// scans over many elements.
class SearchMatcher {
public:
    explicit SearchMatcher(const SearchState& search);
    // The words point into the matcher's own text.
    SearchMatcher(const SearchMatcher&) = delete;
    SearchMatcher& operator=(const SearchMatcher&) = delete;
    bool matches(const Element& element) const;

private:
    SearchFilter filter_;
    std::string lower_query_;
    std::vector<std::string_view> words_;  // into lower_query_
};

// The element passes the filter and every white-space separated word of the lower-cased
// query occurs in the lower-cased text "name\nkind label\ndocumentation". A query without
// words matches every element that passes the filter.
bool element_matches_search(const SearchState& search, const Element& element);

// The search shows its hits: the query holds more than white space, or a filter is set.
bool search_is_active(const SearchState& search);

// The ids of the elements that match the search, in list order.
std::vector<Id> collect_matching_element_ids(const std::vector<Element>& elements, const SearchState& search);

// Keeps, in order, the ids of existing elements that match the search.
void keep_ids_matching_search(std::vector<Id>& ids, const Model& model, const SearchState& search);

}  // namespace morvandel
