#include "app/repository_order.hpp"

namespace morvandel {

const std::vector<RepositoryGroup>& RepositoryOrder::groups(const std::vector<Element>& elements, Notation notation,
                                                            const SearchState* search, std::uint64_t revision) {
    Key key{revision, elements.data(), elements.size(), notation, search != nullptr,
            search ? search->query : std::string(), search ? search->filter : SearchFilter{}};
    if (key_ != key) {
        // While the list stays where it was, the earlier order is the start of the new one.
        if (key_ && key_->data == key.data && key_->size == key.size)
            groups_ = repository_groups(elements, notation, search, groups_);
        else
            groups_ = repository_groups(elements, notation, search);
        key_ = std::move(key);
    }
    return groups_;
}

}  // namespace morvandel
