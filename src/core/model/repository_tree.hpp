#pragma once
// The Repository pane's list without pixels: which elements it shows (the element kinds of the
// current notation, the active search), grouped by layer and sorted by name, and the hover
// text of a row.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/model/records.hpp"
#include "core/model/search.hpp"
#include "core/model/types.hpp"

namespace morvandel {

// The element kind is one the notation offers (ArchiMate all, the others a few).
bool notation_offers_kind(Notation notation, ElementType kind);

// One group of the list: its layer, its header "{layer} ({count})" and its elements by name.
struct RepositoryGroup {
    Layer layer;
    std::string header;
    std::vector<const Element*> elements;
};

// The groups in layer order; a layer without shown elements has none. Within a group the
// elements are sorted stably with compare_names_ci. The pointers live as long as the list.
std::vector<RepositoryGroup> repository_groups(const std::vector<Element>& elements, Notation notation,
                                               const SearchState* search);
// The same groups, sorted from the order of `earlier`: groups made before from the same element
// list (the same vector, its elements since changed in any way but not moved). After a change
// of a few names this costs a pass over the list instead of a sort.
std::vector<RepositoryGroup> repository_groups(const std::vector<Element>& elements, Notation notation,
                                               const SearchState* search,
                                               const std::vector<RepositoryGroup>& earlier);

// The kind's label, with "(niet in deze view: sleep naar het canvas)" after it when the
// element has no node in the current view.
std::string repository_hover_text(const Element& element, bool in_view);

// The footer under the groups: "{} relaties".
std::string repository_relations_label(std::size_t relationships);

}  // namespace morvandel
