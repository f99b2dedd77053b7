#pragma once
// What the Eigenschappen pane shows of one element but takes from the whole model: the owners
// to suggest, the criticality it inherits and the views showing it. Made again only when the
// document's revision or the element changes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/analysis/impact.hpp"
#include "core/model/id.hpp"

namespace morvandel {

struct ElementFactsCache {
    std::optional<std::uint64_t> revision;  // of the document they were made from; none: make them again
    Id element;
    std::vector<std::string> known_owners;
    std::optional<InheritedCriticality> inherited;
    std::string shown_in;  // the names of the views showing the element, joined
};

}  // namespace morvandel
