#pragma once
// Generated documents for benchmarks: random but repeatable (one seed), every relationship
// allowed by the table, views showing elements with some nesting and the connections among
// them. Relationships mostly join elements that stand near each other in the element list,
// and a view shows a run of neighbouring elements, so a view holds as many connections as
// its shape asks for (as in real models, where a view shows one closely related part).

#include <cstddef>
#include <cstdint>

#include "core/model/document.hpp"

namespace morvandel::bench {

struct ModelShape {
    std::size_t elements = 0;
    std::size_t relationships = 0;
    std::size_t views = 0;
    std::size_t nodes_per_view = 0;
    std::size_t connections_per_view = 0;
    std::uint32_t seed = 1;
};

// The team's reference sizes: M, L and XL.
inline constexpr ModelShape kShapeM{2000, 4000, 50, 60, 80, 1};
inline constexpr ModelShape kShapeL{10000, 25000, 500, 80, 100, 1};
inline constexpr ModelShape kShapeXL{50000, 120000, 1500, 100, 150, 1};

Document generate_document(const ModelShape& shape);

// The same document with the facts analysis reads: most elements have a criticality, every
// one an owner of twelve teams, two in three a cost and half of them documentation.
Document generate_rated_document(const ModelShape& shape);

// A view of `nodes` nodes of fresh ids (not in any model): `roots` top-level nodes and the
// rest nested below them up to `depth` levels, in a shuffled list order.
Diagram generate_nested_view(std::size_t nodes, std::size_t roots, std::size_t depth, std::uint32_t seed = 1);

}  // namespace morvandel::bench
