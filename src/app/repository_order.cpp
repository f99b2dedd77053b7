#include "app/repository_order.hpp"

namespace morvandel {

const std::vector<RepositoryGroup>& RepositoryOrder::groups(const std::vector<Element>& elements, Notation notation,
                                                            const SearchState* search, std::uint64_t revision) {
    Key key{revision, elements.data(), elements.size(), notation, search != nullptr,
            search ? search->query : std::string(), search ? search->filter : SearchFilter{}};
    if (key_ != key) {
        groups_ = repository_groups(elements, notation, search);
        key_ = std::move(key);
    }
    return groups_;
}

}  // namespace morvandel
