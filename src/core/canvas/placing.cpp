#include "core/canvas/placing.hpp"

#include <array>
#include <string>

#include "core/canvas/canvas_geometry.hpp"
#include "core/canvas/nesting.hpp"
#include "core/notations/bpmn/bpmn_flows.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"
#include "core/notations/organigram/org_layout.hpp"
#include "core/notations/erd/erd_model.hpp"

namespace morvandel {
namespace {

constexpr float kElementWidth = 140;
constexpr float kElementHeight = 60;

// A node of `element` appended at the end of the view's list.
void append_node(Diagram& view, const Id& element, Rect rect, std::optional<BpmnKind> bpmn = std::nullopt,
                 std::optional<DmnKind> dmn = std::nullopt) {
    Node n;
    n.element = element;
    n.rect = rect;
    n.bpmn = bpmn;
    n.dmn = dmn;
    view.nodes.push_back(std::move(n));
}

struct Shape {
    float w = kElementWidth;
    float h = kElementHeight;
    std::optional<BpmnKind> bpmn;
    std::optional<DmnKind> dmn;
};

std::optional<Shape> bpmn_shape(ElementType kind) {
    using E = ElementType;
    switch (kind) {
        case E::Process:
            return Shape{120, 70, BpmnKind::Task, {}};
        case E::Event:
            return Shape{40, 40, BpmnKind::IntermediateEvent, {}};
        case E::Role:
            return Shape{600, 110, BpmnKind::Lane, {}};
        case E::Grouping:
            return Shape{240, 160, BpmnKind::Group, {}};
        case E::BusinessActor:
            return Shape{640, 220, BpmnKind::Pool, {}};
        case E::BusinessObject:
            return Shape{40, 52, BpmnKind::DataObject, {}};
        case E::DataObject:
        case E::Artifact:
            return Shape{54, 50, BpmnKind::DataStore, {}};
        case E::Junction:
            return Shape{50, 50, BpmnKind::ExclusiveGateway, {}};
        default:
            return std::nullopt;
    }
}

std::optional<Shape> dmn_shape(const Element& e) {
    using E = ElementType;
    switch (e.kind) {
        case E::Process:
            return Shape{140, 60, {}, DmnKind::Decision};
        case E::Function:
            return Shape{140, 60, {}, e.decision_table ? DmnKind::Decision : DmnKind::KnowledgeModel};
        case E::Service:
            return Shape{260, 200, {}, DmnKind::DecisionService};
        case E::Grouping:
            return Shape{240, 160, {}, DmnKind::Group};
        case E::BusinessObject:
        case E::DataObject:
            return Shape{130, 46, {}, DmnKind::InputData};
        case E::Principle:
        case E::Requirement:
            return Shape{130, 64, {}, DmnKind::KnowledgeSource};
        default:
            return std::nullopt;
    }
}

std::optional<Shape> erd_shape(ElementType kind) {
    if (kind == ElementType::DataObject) return Shape{420, 260, {}, {}};
    if (kind == ElementType::Artifact) return Shape{200, 51, {}, {}};
    return std::nullopt;
}

std::optional<Shape> organigram_shape(ElementType kind) {
    if (kind == ElementType::BusinessActor) return Shape{160, 60, {}, {}};
    if (kind == ElementType::Role) return Shape{140, 40, {}, {}};
    return std::nullopt;
}

std::string refusal(Notation notation, std::string_view label) {
    const std::string l(label);
    switch (notation) {
        case Notation::Bpmn:
            return "Een " + l + " heeft geen BPMN-vorm";
        case Notation::Dmn:
            return "Een " + l + " heeft geen DMN-vorm";
        case Notation::Organigram:
            return "Een " + l + " hoort niet in een organigram (alleen Business Actors en Roles)";
        case Notation::Erd:
            return "Een " + l +
                   " is geen database of tabel; alleen Data Objects en Artifacts horen in een ERD";
        default:
            return {};
    }
}

}  // namespace

Rect placement_rect(Point point, float w, float h, bool snap_to_grid) {
    const Point t = snap_point({point.x - w / 2, point.y - h / 2}, snap_to_grid);
    return Rect{t, {t.x + w, t.y + h}};
}

void place_archimate_element(CanvasState& state, Model& model, Diagram& view, ElementType kind, Point point) {
    state.commit_rename(model);
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name(display_name(kind));
    const Id id = model.add_element(kind, name);
    append_node(view, id, placement_rect(point, kElementWidth, kElementHeight, state.snap_to_grid));
    state.status = nest_node_archimate(model, view, id, under, state.default_routing);
    view.grow_ancestors(id);
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, std::string(), std::nullopt, true, 0};
}

void place_dmn_element(CanvasState& state, Model& model, Diagram& view, DmnKind kind,
                       const std::vector<Id>& kept, Point point) {
    state.commit_rename(model);
    struct New {
        ElementType type;
        std::string_view name;
        float w, h;
    };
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
    const std::optional<Id> under = view.topmost_node_at({}, point);
    const std::string name(n.name);
    const Id id = model.add_element(n.type, name);
    append_node(view, id, placement_rect(point, n.w, n.h, state.snap_to_grid), std::nullopt, kind);
    state.status = nest_node(state.default_routing, model, view, id, under, kept);
    view.grow_ancestors(id);
    state.select(SelectionKind::element(id));
    state.rename = InlineRename{id, name, name, std::nullopt, true, 0};
}

void place_existing_element(CanvasState& state, Model& model, Diagram& view, const Id& element,
                            const std::vector<Id>& kept, Point point) {
    const Element* e = model.element(element);
    if (view.node(element)) {
        state.status = "Dit element staat al in deze view";
        state.select(SelectionKind::element(element));
        return;
    }
    const std::string_view label = e ? display_name(e->kind) : std::string_view("?");
    std::optional<Shape> shape;
    switch (view.notation) {
        case Notation::ArchiMate:
        case Notation::Raci:
            if (!e) {
                state.select(SelectionKind::element(element));
                return;
            }
            shape = Shape{};
            break;
        case Notation::Bpmn:
            shape = e ? bpmn_shape(e->kind) : std::nullopt;
            break;
        case Notation::Dmn:
            shape = e ? dmn_shape(*e) : std::nullopt;
            break;
        case Notation::Erd:
            shape = e ? erd_shape(e->kind) : std::nullopt;
            break;
        case Notation::Organigram:
            shape = e ? organigram_shape(e->kind) : std::nullopt;
            break;
    }
    if (!shape) {
        state.status = refusal(view.notation, label);
        return;
    }
    const std::optional<Id> under = view.topmost_node_at({}, point);
    append_node(view, element, placement_rect(point, shape->w, shape->h, state.snap_to_grid), shape->bpmn,
                shape->dmn);
    switch (view.notation) {
        case Notation::ArchiMate:
        case Notation::Raci:
            state.status = nest_node_archimate(model, view, element, under, state.default_routing);
            view.grow_ancestors(element);
            view.add_connections_for_element(model, element, state.default_routing);
            break;
        case Notation::Bpmn:
            state.status = nest_node(state.default_routing, model, view, element, under, kept);
            view.grow_ancestors(element);
            add_flow_connections(model, view, element, Routing::Orthogonal);
            break;
        case Notation::Dmn:
            state.status = nest_node(state.default_routing, model, view, element, under, kept);
            view.grow_ancestors(element);
            add_drd_connections(model, view, element, Routing::Straight);
            break;
        case Notation::Erd:
            state.status = nest_node(state.default_routing, model, view, element, under, kept);
            add_erd_connections(model, view, element);
            fit_table_nodes(model, view);
            break;
        case Notation::Organigram:
            state.status.reset();
            if (add_org_lines_for_element(model, view, element)) arrange_organigram(model, view);
            if (under && !find_org_parent(model, view, element))
                state.status = nest_node(state.default_routing, model, view, element, under, kept);
            break;
    }
    state.select(SelectionKind::element(element));
}

void drop_elements_on_view(CanvasState& state, Model& model, Diagram& view, const std::vector<Id>& elements,
                           const std::vector<Id>& kept, Point point) {
    if (elements.size() == 1)
        return place_existing_element(state, model, view, elements.front(), kept, point);
    std::vector<Id> placed;
    std::vector<std::string> messages;
    std::size_t already = 0;
    for (const Id& id : elements) {
        if (view.node(id)) {
            ++already;
            continue;
        }
        const std::size_t s = placed.size() + messages.size();
        const Point at{point.x + static_cast<float>(s % 4) * 180, point.y + static_cast<float>(s / 4) * 100};
        // A message from before the drop is no message of this placement.
        state.status.reset();
        place_existing_element(state, model, view, id, kept, at);
        const bool shown = view.node(id) != nullptr;
        if (shown) placed.push_back(id);
        if (auto message = std::exchange(state.status, std::nullopt)) messages.push_back(std::move(*message));
    }
    if (messages.size() == 1) {
        state.status = messages.front();
    } else if (messages.size() > 1) {
        // Every message counts, a refused nesting of a placed element too; the last one is the example.
        state.status = std::to_string(messages.size()) + " elementen niet geplaatst; o.a.: " + messages.back();
    } else if (already == 1) {
        state.status = "1 element stond al in deze view";
    } else if (already > 1) {
        state.status = std::to_string(already) + " elementen stonden al in deze view";
    } else {
        state.status.reset();
    }
    if (placed.size() == 1) {
        state.select(SelectionKind::element(placed.front()));
    } else {
        state.selection.reset();
        state.extra_selected = std::move(placed);
    }
}

std::optional<NotationShape> notation_shape(Notation notation, const Element& element) {
    std::optional<Shape> shape;
    switch (notation) {
        case Notation::ArchiMate:
        case Notation::Raci:
            shape = Shape{};
            break;
        case Notation::Bpmn:
            shape = bpmn_shape(element.kind);
            break;
        case Notation::Dmn:
            shape = dmn_shape(element);
            break;
        case Notation::Erd:
            shape = erd_shape(element.kind);
            break;
        case Notation::Organigram:
            shape = organigram_shape(element.kind);
            break;
    }
    if (!shape) return std::nullopt;
    return NotationShape{shape->w, shape->h, shape->bpmn, shape->dmn};
}

}  // namespace morvandel
