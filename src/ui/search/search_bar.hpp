#pragma once
// The two rows of the find and replace bar: the search row (query, filter, stepping, counts,
// close) and, while a replacement is being typed, the replace row. They report what was pressed.

#include <cstddef>
#include <string>
#include <vector>

#include "core/edit/find_replace.hpp"
#include "core/model/search.hpp"

namespace morvandel {

// The query field, the filter, ◀ ▶, the counts and ×; sets `navigate` and `close`.
void show_search_row(SearchState& search, SearchBarOutcome& outcome, const std::vector<Id>& hits,
                     std::size_t model_count);
// The replacement field, "Vervangen", "Alles vervangen" and the hint; sets the replace requests.
void show_replace_row(std::string& replacement, const SearchState& search, SearchBarOutcome& outcome,
                      const std::vector<Id>& hits, std::size_t model_count);
// The content of the filter list; answers true when the choice changed the filter.
bool show_search_filter_choices(SearchFilter& filter);

}  // namespace morvandel
