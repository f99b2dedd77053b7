#pragma once
// The Repository pane's groups and their name order, kept from frame to frame: sorting the
// names of a large model every frame costs more than the rest of the pane, so the groups are
// made again only when the document's revision, the element list's place or length, the
// notation or the active search changed.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/records.hpp"
#include "core/model/repository_tree.hpp"
#include "core/model/search.hpp"
#include "core/model/types.hpp"

namespace morvandel {

class RepositoryOrder {
public:
    // The groups of `repository_groups` for these inputs.
    const std::vector<RepositoryGroup>& groups(const std::vector<Element>& elements, Notation notation,
                                               const SearchState* search, std::uint64_t revision);

private:
    struct Key {
        std::uint64_t revision = 0;
        const Element* data = nullptr;
        std::size_t size = 0;
        Notation notation{};
        bool searching = false;
        std::string query;
        SearchFilter filter;
        friend bool operator==(const Key&, const Key&) = default;
    };
    std::optional<Key> key_;
    std::vector<RepositoryGroup> groups_;
};

}  // namespace morvandel
