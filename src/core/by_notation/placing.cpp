/*
 * Places elements that already exist in the model into a view, by the rules of the view's
 * notation. A table of three functions per notation gives the element's shape, the refusal text
 * and the work that follows once the node is in the view. `place_existing_element` runs them in
 * that order for one element, and `drop_elements_on_view` calls it for each element of a larger
 * drop that the view does not show yet. The two share `state.status` as their message channel, so
 * the drop empties it before each placement and collects what is left in it afterwards.
 */
#include "core/by_notation/placing.hpp"

#include <string>
#include <utility>

#include "core/canvas/nesting.hpp"
#include "core/notations/bpmn/bpmn_flows.hpp"
#include "core/notations/bpmn/bpmn_nesting.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/dmn/dmn_placing.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "core/notations/erd/erd_placing.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"
#include "core/notations/organigram/org_layout.hpp"

namespace morvandel {

namespace {

// How a notation places an element of the repository.
struct NotationPlacing {
    // The shape the element gets; none when the notation has no form for it.
    std::optional<NotationShape> (*shape)(const Element& element);
    // The status text for an element the notation has no form for; none where every element
    // has one.
    std::string (*refusal)(std::string_view label);
    // After the node is appended under `under`: its nesting, the enclosing nodes and the lines
    // the view shows for it.
    void (*settle)(CanvasState& state, Model& model, Diagram& view, const Id& element,
                   const std::optional<Id>& under, const std::vector<Id>& kept);
};

// The one place that chooses the placing by notation.
const NotationPlacing& placing_of(Notation notation) {
    // The shape function returns a value for every element, so there is nothing to refuse and
    // `refusal` stays null. Callers must check for that null before calling it.
    static constexpr NotationPlacing archimate{
        [](const Element&) -> std::optional<NotationShape> { return NotationShape{}; }, nullptr,
        [](CanvasState& state, Model& model, Diagram& view, const Id& element, const std::optional<Id>& under,
           const std::vector<Id>&) {
            // The result of the nesting is assigned as it is, so an older status text does not
            // survive the placement. `kept` goes unused here, unlike in the other notations.
            state.status = nest_node_archimate(model, view, element, under, state.default_routing);
            view.grow_ancestors(element);
            view.add_connections_for_element(model, element, state.default_routing);
        }};
    static constexpr NotationPlacing bpmn{
        [](const Element& e) { return bpmn_shape_for(e.kind); },
        [](std::string_view label) { return "Een " + std::string(label) + " heeft geen BPMN-vorm"; },
        [](CanvasState& state, Model& model, Diagram& view, const Id& element, const std::optional<Id>& under,
           const std::vector<Id>& kept) {
            // Nesting comes first, because growing the ancestors depends on which node the element
            // ended up in.
            state.status = nest_bpmn_node(model, view, element, under, kept);
            view.grow_ancestors(element);
            add_flow_connections(model, view, element, Routing::Orthogonal);
        }};
    static constexpr NotationPlacing dmn{
        [](const Element& e) { return dmn_shape_for(e); },
        [](std::string_view label) { return "Een " + std::string(label) + " heeft geen DMN-vorm"; },
        [](CanvasState& state, Model& model, Diagram& view, const Id& element, const std::optional<Id>& under,
           const std::vector<Id>& kept) {
            state.status = apply_dmn_nesting(model, view, element, under, kept);
            view.grow_ancestors(element);
            add_drd_connections(model, view, element, Routing::Straight);
        }};
    static constexpr NotationPlacing erd{
        [](const Element& e) { return erd_shape_for(e.kind); },
        [](std::string_view label) {
            return "Een " + std::string(label) +
                   " is geen database of tabel; alleen Data Objects en Artifacts horen in een ERD";
        },
        [](CanvasState& state, Model& model, Diagram& view, const Id& element, const std::optional<Id>& under,
           const std::vector<Id>& kept) {
            // This notation does not call `grow_ancestors`. The table fitting runs last and takes
            // the whole view rather than the one element, after the nesting and the connections
            // are in place.
            state.status = nest_erd_node(model, view, element, under, Routing::Orthogonal, kept);
            add_erd_connections(model, view, element);
            fit_table_nodes(model, view);
        }};
    static constexpr NotationPlacing organigram{
        [](const Element& e) { return organigram_shape_for(e.kind); },
        [](std::string_view label) {
            return "Een " + std::string(label) + " hoort niet in een organigram (alleen Business Actors en Roles)";
        },
        [](CanvasState& state, Model& model, Diagram& view, const Id& element, const std::optional<Id>& under,
           const std::vector<Id>& kept) {
            // The nesting below is conditional, so the status is cleared by hand; the other
            // notations overwrite it with their nesting result on every path.
            state.status.reset();
            // The chart is arranged again only when the model gave the element lines to show.
            // Without new lines the node stays where it was dropped.
            if (add_org_lines_for_element(model, view, element)) arrange_organigram(model, view);
            // A parent that the model already gives takes precedence over the drop position: the
            // element is hung under the node at the point only if it has no parent in this view
            // yet.
            if (under && !find_org_parent(model, view, element))
                state.status = nest_org_node(model, view, element, under, kept);
        }};
    // There is no default case, so compilers can warn when a notation is added without a choice
    // here. RACI shares the ArchiMate placing.
    switch (notation) {
        case Notation::Bpmn:
            return bpmn;
        case Notation::Dmn:
            return dmn;
        case Notation::Erd:
            return erd;
        case Notation::Organigram:
            return organigram;
        case Notation::ArchiMate:
        case Notation::Raci:
            break;
    }
    return archimate;
}

}  // namespace

void place_existing_element(CanvasState& state, Model& model, Diagram& view, const Id& element,
                            const std::vector<Id>& kept, Point point) {
    const Element* e = model.element(element);
    // Tested before anything is appended, so that an element never gets a second node in the same
    // view.
    if (view.node(element)) {
        state.status = "Dit element staat al in deze view";
        state.select(SelectionKind::element(element));
        return;
    }
    const NotationPlacing& placing = placing_of(view.notation);
    // Past this line a missing shape implies that `refusal` can be called: the only placing
    // without one gives every existing element a shape, and a missing element returns here.
    if (!e && !placing.refusal) {
        state.select(SelectionKind::element(element));
        return;
    }
    // An id without an element in the model counts as having no shape, and its refusal then shows
    // "?" in place of the kind's name.
    const std::optional<NotationShape> shape = e ? placing.shape(*e) : std::nullopt;
    if (!shape) {
        state.status = placing.refusal(e ? display_name(e->kind) : std::string_view("?"));
        return;
    }
    // Looked up before the new node is appended; afterwards the node at the point could be the new
    // one itself, which would then be nested under itself.
    const std::optional<Id> under = view.topmost_node_at({}, point);
    append_placed_node(view, element, placement_rect(point, shape->w, shape->h, state.snap_to_grid), shape->bpmn,
                       shape->dmn);
    // The node must be in the view by now, since nesting and lines find it by the element's id.
    placing.settle(state, model, view, element, under, kept);
    state.select(SelectionKind::element(element));
}

void drop_elements_on_view(CanvasState& state, Model& model, Diagram& view, const std::vector<Id>& elements,
                           const std::vector<Id>& kept, Point point) {
    // A single element keeps whatever status and selection its placement leaves, including the
    // text that it is already in the view.
    if (elements.size() == 1)
        return place_existing_element(state, model, view, elements.front(), kept, point);
    std::vector<Id> placed;
    std::vector<std::string> messages;
    std::size_t already = 0;
    for (const Id& id : elements) {
        // Counted here and skipped, so the "already in this view" text of `place_existing_element`
        // does not end up among the messages and no grid place is used.
        if (view.node(id)) {
            ++already;
            continue;
        }
        // A refused element uses up a grid place as well, through its message. With `s` = 5 the
        // column is 5 % 4 = 1 and the row 5 / 4 = 1, so the element goes 180 to the right of
        // `point` and 100 below it.
        const std::size_t s = placed.size() + messages.size();
        const Point at{point.x + static_cast<float>(s % 4) * 180, point.y + static_cast<float>(s / 4) * 100};
        // A message from before the drop is no message of this placement.
        state.status.reset();
        place_existing_element(state, model, view, id, kept, at);
        // The view is asked rather than the status, because an element can be placed and still
        // leave a message, for instance when its nesting was refused.
        const bool shown = view.node(id) != nullptr;
        if (shown) placed.push_back(id);
        if (auto message = std::exchange(state.status, std::nullopt)) messages.push_back(std::move(*message));
    }
    // Messages go before the count of elements already shown: with one refusal and two elements
    // already there, only the refusal is reported. The status stays empty only when neither
    // occurred.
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
        // Several placed elements are all extra selections, with no main one among them. If none
        // was placed, `placed` is empty and the drop leaves nothing selected.
        state.selection.reset();
        state.extra_selected = std::move(placed);
    }
}

// For ArchiMate and RACI this is a default `NotationShape` whatever the element, so only the other
// notations can answer none.
std::optional<NotationShape> notation_shape(Notation notation, const Element& element) {
    return placing_of(notation).shape(element);
}

}  // namespace morvandel
