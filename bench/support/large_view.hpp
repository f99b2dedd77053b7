#pragma once
// A generated view for painter benchmarks: nodes in a grid, every element kind in turn, and
// connections between nearby nodes with every relationship kind and routing in turn.

#include "core/model/document.hpp"

namespace morvandel::bench {

struct LargeView {
    Document doc;
    float width = 0;  // extent of the grid in view units
    float height = 0;
};

LargeView make_large_view(int nodes, int connections, unsigned seed = 7);

}  // namespace morvandel::bench
