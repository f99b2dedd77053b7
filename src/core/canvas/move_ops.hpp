#pragma once
// Selecting and moving nodes: which nodes a drag moves, moving them on the grid with their
// nested nodes and the bendpoints between them, and the nodes a rubber band catches. Nesting
// them where they are dropped is the notation's: by_notation/nesting.hpp.

#include <string>
#include <vector>

#include "core/canvas/canvas_state.hpp"
#include "core/model/diagram.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// The ids, in their order and each once, that have a node in the view and do not lie in the
// subtree of another id of the list.
std::vector<Id> collect_top_level_moved(const std::vector<Id>& ids, const Diagram& view);

// For each id in order, its subtree (`Diagram::subtree`: the node, then its descendants
// breadth first), skipping ids already collected.
std::vector<Id> collect_unique_subtree_ids(const std::vector<Id>& ids, const Diagram& view);

// The element ids of the nodes, in node-list order, whose rectangle meets `rect`, touching
// edges included.
std::vector<Id> collect_nodes_in_rect(const Diagram& view, const Rect& rect);

// The display text of a refused relationship.
std::string relationship_error_text(const RelationshipError& error);

// The nodes a drag or drop of `node` moves: the top-level nodes of the multi-selection when
// `node` is in it, else `node` alone.
std::vector<Id> moved_set(const CanvasState& state, const Diagram& view, const Id& node);

// One frame of a node drag: adds the pointer movement (screen points) to `drag_accum`, puts
// the dragged node's top-left corner on snap(drag origin + accum) and moves the moved set
// (the multi-selection when the dragged node is in it, else the node alone) by the same
// offset, nested nodes and the bendpoints between moved nodes included.
void drag_nodes(CanvasState& state, const Model& model, Diagram& view, const Id& dragged, Point screen_delta);

}  // namespace morvandel
