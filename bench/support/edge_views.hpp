#pragma once
// Views a file may hold that are hard on the painter: nodes and dashed lines at the far ends of
// what a coordinate can hold, one line of very many bendpoints spread far and wide, and
// thousands of light fills stacked on one spot under thousands of dashed lines. Each view is
// the first of its document; the canvas shows it around the origin.

#include "core/model/document.hpp"

namespace morvandel::bench {

// Nodes near ±1e9 and ±2^31 and a few near the origin (light fills among them), joined by
// dashed lines of every dashed kind, many of which cross the canvas around the origin.
Document make_far_lines_view();

// Two nodes near the origin joined by one Flow line (dashed) of `bendpoints` bendpoints
// spread at random over ±`reach` in both directions.
Document make_far_bendpoint_line(int bendpoints, float reach);

// `nodes` technology Nodes (light fills) stacked on one spot, each moved at random by less
// than a node's size, and `lines` dashed lines between them at random.
Document make_stacked_fills_view(int nodes, int lines);

}  // namespace morvandel::bench
