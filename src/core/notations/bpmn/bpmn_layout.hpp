#pragma once
// The tidy shape of pools and lanes in a BPMN view: every top-level pool equally wide, each
// pool's lanes stacked from its top inside a 30-unit label band, the pool ending at its last
// lane, and overlapping pools pushed at least 40 apart, onto the grid of the model file. Run in
// every frame of a BPMN view in which no pointer button is down; a view already in shape is left
// exactly as it is.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"

namespace morvandel {

inline constexpr float kPoolLabelBand = 30;
inline constexpr float kMinLastLaneHeight = 60;
inline constexpr float kPoolGap = 40;
// A pool pushed apart starts on this grid, the grid on which the model file keeps corners, so
// that its lanes, stacked from its top, read back where they stood.
inline constexpr float kPoolGrid = 20;

// Whether a lane put back in its place takes what is nested in it along (a lane dragged away
// does) or moves alone (a lane read from a file, whose content the file placed itself).
enum class LaneContent : std::uint8_t { MovesAlong, StaysPut };

// Restores the shape. `selection` tells which pool or lane the user is sizing: a selected
// pool's width (or a selected lane's width plus the band) becomes every pool's width, and a
// selected pool's height is absorbed by its last lane.
void relayout_bpmn_pools(Diagram& view, const std::optional<SelectionKind>& selection,
                         LaneContent content = LaneContent::MovesAlong);

// The element ids of the pools without a parent, in node order.
std::vector<Id> ids_of_top_level_pools(const std::vector<Node>& nodes);
// (top edge, id) of the lanes whose parent is the pool, in node order.
std::vector<std::pair<float, Id>> collect_lanes_of_pool(const std::vector<Node>& nodes, const Id& pool);
// Those lanes' ids sorted by top edge (stable).
std::vector<Id> lane_ids_by_top(const std::vector<Node>& nodes, const Id& pool);
// (top edge, id) of the ids that have a node, in their order.
std::vector<std::pair<float, Id>> nodes_with_top(const std::vector<Id>& ids, const Diagram& view);
// The ids of sorted (key, id) pairs, in order.
std::vector<Id> strip_sort_keys(const std::vector<std::pair<float, Id>>& pairs);

}  // namespace morvandel
