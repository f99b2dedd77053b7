/*
 * Takes the connect drag from its preview to its result. While dragging, connect_preview_color
 * hit-tests the view and asks connect_preview_allowed for the verdict of the active tool.
 * Afterwards the relationship is either added at once or left as a chooser in the canvas state.
 * Refusals reach the user through the status text.
 */
#include "core/by_notation/connecting.hpp"

#include <array>
#include <string>

#include "core/model/relationship_rules.hpp"
#include "core/notations/bpmn/bpmn_flows.hpp"
#include "core/notations/dmn/drd.hpp"

namespace morvandel {

void connect_nodes(CanvasState& state, Model& model, Diagram& view, RelationshipType kind, const Id& source,
                   const Id& target) {
    auto added = model.add_relationship(kind, source, target);
    // On a refusal the view, the selection and the routing stay untouched.
    if (!added) {
        state.status = added.error().to_string();
        return;
    }
    const Id id = added.value();
    // The returned id may already have a connection in this view, and a second one with the same
    // id must not be pushed.
    if (!view.connection(id)) view.connections.push_back(Connection{id, state.default_routing, {}});
    state.select(SelectionKind::relationship(id));
    state.status.reset();
}

void open_relationship_chooser(CanvasState& state, const Model& model, const Id& source, const Id& target,
                               std::optional<Point> pointer) {
    const Element* s = model.element(source);
    const Element* t = model.element(target);
    // An id the model doesn't know ends the call silently, leaving an earlier chooser and status
    // in place.
    if (!s || !t) return;
    std::vector<RelationshipType> kinds = allowed_relationship_kinds(s->kind, t->kind);
    if (kinds.empty()) {
        state.status = "Geen relatie toegestaan van " + std::string(display_name(s->kind)) + " naar " +
                       std::string(display_name(t->kind));
        return;
    }
    state.status.reset();
    state.chooser = RelationshipChooser{std::move(kinds), source, target, pointer.value_or(Point{0, 0}), 0};
}

bool connect_preview_allowed(const CanvasTool& tool, ElementType source, ElementType target) {
    switch (tool.tag) {
        case CanvasTool::Tag::Connect:
            return relationship_allowed(tool.relationship, source, target);
        case CanvasTool::Tag::ConnectChoose:
            return !allowed_relationship_kinds(source, target).empty();
        case CanvasTool::Tag::ConnectDmn:
            return drd_requirement_allowed(tool.drd, source, target);
        case CanvasTool::Tag::ConnectBpmn:
            return bpmn_flow_preview_allowed(tool.bpmn_flow, source, target);
        case CanvasTool::Tag::ConnectErd:
            return source == ElementType::Artifact && target == ElementType::Artifact;
        // Direction counts here: Role to BusinessActor passes, BusinessActor to Role does not.
        case CanvasTool::Tag::ConnectOrganigram:
            return target == ElementType::BusinessActor &&
                   (source == ElementType::Role || source == ElementType::BusinessActor);
        default:
            return false;
    }
}

Color connect_preview_color(const CanvasTool& tool, const Model& model, const Diagram& view, const Id& source,
                            std::optional<Point> pointer) {
    constexpr Color grey = Color::rgb(0xa0a0a0);
    // The point goes straight into the view's hit test, so it has to be in view units, unlike the
    // chooser's screen point.
    const std::optional<Id> under = pointer ? view.topmost_node_at({}, *pointer) : std::nullopt;
    const Element* s = model.element(source);
    const Element* t = under ? model.element(*under) : nullptr;
    if (!under || !s || !t) return grey;
    return connect_preview_allowed(tool, s->kind, t->kind) ? Color::rgb(0x00ff00) : Color::rgb(0xff0000);
}

}  // namespace morvandel
