/*
 * Creates the element and its node, then nests, fits, selects and opens it for renaming, in that
 * order because nesting and fitting work on a node already in the view.
 */
#include "core/notations/erd/erd_placing.hpp"

#include <string>

#include "core/canvas/placing.hpp"
#include "core/notations/erd/erd_model.hpp"

namespace morvandel {

void place_erd_element(CanvasState& state, Model& model, Diagram& view, bool table, const std::vector<Id>& kept,
                       Point point) {
    // Comes first, since the rename state is overwritten at the end.
    state.commit_rename(model);
    // Looked up before the new node is added, which would otherwise lie under the point itself.
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name = table ? "tabel" : "Database";
    const Id id = model.add_element(table ? ElementType::Artifact : ElementType::DataObject, name);
    if (table) model.element_mut(id)->columns.push_back(Column::new_key_column());
    Node node;
    node.element = id;
    node.rect = table ? placement_rect(point, 200, 51, state.snap_to_grid)
                      : placement_rect(point, 420, 260, state.snap_to_grid);
    view.nodes.push_back(std::move(node));
    state.status = nest_erd_node(model, view, id, under, Routing::Orthogonal, kept);
    fit_table_nodes(model, view);
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, name, std::nullopt, true, 0};
}

std::optional<NotationShape> erd_shape_for(ElementType kind) {
    // These sizes match place_erd_element; 51 is the height of a one-column table, 32 + 19.
    if (kind == ElementType::DataObject) return NotationShape{420, 260, {}, {}};
    if (kind == ElementType::Artifact) return NotationShape{200, 51, {}, {}};
    return std::nullopt;
}

}  // namespace morvandel
