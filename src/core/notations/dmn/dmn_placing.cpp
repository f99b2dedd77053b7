/*
 * Links DMN shapes with model elements in both directions. dmn_shape_for derives a shape and size
 * from an existing element, while place_dmn_element creates the element, or the note for an
 * annotation, for a shape dropped on a view. Placing goes through a fixed order of hit test, node,
 * nesting and growth of the ancestors, and ends with the new element selected and its name open
 * for editing.
 */
#include "core/notations/dmn/dmn_placing.hpp"

#include <array>
#include <string>

#include "core/notations/dmn/drd.hpp"

namespace morvandel {

std::optional<NotationShape> dmn_shape_for(const Element& e) {
    using E = ElementType;
    switch (e.kind) {
        case E::Process:
            return NotationShape{140, 60, {}, DmnKind::Decision};
        case E::Function:
            // A function counts as a decision once it carries a decision table, and as a knowledge
            // model until then.
            return NotationShape{140, 60, {}, e.decision_table ? DmnKind::Decision : DmnKind::KnowledgeModel};
        case E::Service:
            return NotationShape{260, 200, {}, DmnKind::DecisionService};
        case E::Grouping:
            return NotationShape{240, 160, {}, DmnKind::Group};
        case E::BusinessObject:
        case E::DataObject:
            return NotationShape{130, 46, {}, DmnKind::InputData};
        case E::Principle:
        case E::Requirement:
            return NotationShape{130, 64, {}, DmnKind::KnowledgeSource};
        default:
            return std::nullopt;
    }
}

void place_dmn_element(CanvasState& state, Model& model, Diagram& view, DmnKind kind,
                       const std::vector<Id>& kept, Point point) {
    // Finishes a rename still in progress first, because the end of this function overwrites
    // state.rename.
    state.commit_rename(model);
    struct New {
        ElementType type;
        std::string_view name;
        float w, h;
    };
    // Rows are picked by index_of(kind), so their order must follow that index. The element type
    // in the last row is not used, since the annotation branch returns before an element is made.
    static constexpr std::array<New, 7> table = {{
        {ElementType::Process, "Beslissing", 140, 60},
        {ElementType::BusinessObject, "Invoer", 130, 46},
        {ElementType::Function, "Kennismodel", 140, 60},
        {ElementType::Requirement, "Bron", 130, 64},
        {ElementType::Service, "Beslisservice", 260, 200},
        {ElementType::Grouping, "Groep", 240, 160},
        {ElementType::Junction, "Toelichting", 140, 50},  // Annotation: a note, no element
    }};
    const New& n = table[index_of(kind)];
    if (kind == DmnKind::Annotation) {
        view.notes.push_back(Note{placement_rect(point, n.w, n.h, state.snap_to_grid), std::string(n.name)});
        state.select(SelectionKind::note(view.notes.size() - 1));
        state.status = "Pas de tekst van de notitie aan in Eigenschappen";
        return;
    }
    // Looked up before the new node is appended, otherwise the hit could be the new node itself.
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name(n.name);
    const Id id = model.add_element(n.type, name);
    append_placed_node(view, id, placement_rect(point, n.w, n.h, state.snap_to_grid), std::nullopt, kind);
    state.status = apply_dmn_nesting(model, view, id, under, kept);
    // Comes after the nesting step, so that the ancestors grown are those of the node's final
    // place.
    view.grow_ancestors(id);
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, name, std::nullopt, true, 0};
}

}  // namespace morvandel
