#pragma once
// The Views pane's folder tree, sorted by name, kept while the document's revision and the
// notation stay the same.

#include <cstdint>
#include <optional>

#include "core/model/types.hpp"
#include "core/model/view_tree.hpp"

namespace morvandel {

struct ViewTreeCache {
    std::optional<std::uint64_t> revision;  // of the document it was made from
    Notation notation = Notation::ArchiMate;
    std::optional<ViewTree> tree;
};

}  // namespace morvandel
