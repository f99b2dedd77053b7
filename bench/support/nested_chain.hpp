#pragma once
// A view whose nodes form one chain: each node nested in the one before by a composition,
// every enclosing node holding its child with 10 units to spare on each side.

#include <cstddef>

#include "core/model/document.hpp"

namespace morvandel::bench {

// A document of `depth` application components in one ArchiMate view, nested as a chain.
Document make_nested_chain(std::size_t depth);

}  // namespace morvandel::bench
