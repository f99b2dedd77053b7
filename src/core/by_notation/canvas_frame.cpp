/*
 * Runs one frame of a view's canvas: it turns pointer and key input into changes to the canvas
 * state, the model and the diagram, and reports what happened. A press is first tied to the item
 * under it, then panning and zooming are applied, and the steps after that work with the new
 * transform. Drags run over several frames, so their start, distance and source live in
 * `CanvasState`. Keys come after the pointer work, and the notation's own layout upkeep comes
 * last, when no button is down. Two more entry points stand beside this: settling the views after
 * a file is read, and collecting the relationships other views use.
 */
#include "core/by_notation/canvas_frame.hpp"

#include <algorithm>

#include "core/by_notation/connecting.hpp"
#include "core/by_notation/nesting.hpp"
#include "core/by_notation/palette.hpp"
#include "core/by_notation/placing.hpp"
#include "core/by_notation/removal.hpp"
#include "core/canvas/canvas_geometry.hpp"
#include "core/canvas/move_ops.hpp"
#include "core/canvas/placing.hpp"
#include "core/file/model_file_lines.hpp"
#include "core/notations/bpmn/bpmn_flows.hpp"
#include "core/notations/bpmn/bpmn_layout.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/dmn/dmn_placing.hpp"
#include "core/notations/dmn/drd.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "core/notations/erd/erd_placing.hpp"
#include "core/notations/organigram/org_canvas_ops.hpp"
#include "core/notations/organigram/org_layout.hpp"
#include "core/paint/hit_test.hpp"
#include "core/paint/routing.hpp"

namespace morvandel {

namespace {

bool listed(const std::vector<Id>& ids, const Id& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Decides two things in `run_canvas_frame`: whether bulk mode may stay on with this tool, and,
// together with PlaceExisting, whether a click hands the tool back to Select.
bool bulk_capable(CanvasTool::Tag t) {
    using T = CanvasTool::Tag;
    return t == T::PlaceElement || t == T::PlaceBpmn || t == T::PlaceErd || t == T::PlaceOrganigram ||
           t == T::PlaceDmn;
}

// Shows a relationship a notation's connect tool made, selected, or reports why it was refused.
void show_made_connection(CanvasState& state, Diagram& view, const Result<Id>& made, Routing routing) {
    // On success the status is cleared, so an earlier refusal does not stay on screen. On a
    // refusal the view and the selection are left as they were.
    if (made) {
        view.ensure_connection(*made, routing);
        state.select(SelectionKind::relationship(*made));
        state.status.reset();
    } else {
        state.status = made.error();
    }
}

// Guards both the start and the release of a connect drag. A tool added here also needs a case in
// the switch that handles the release.
bool is_connect_tool(CanvasTool::Tag t) {
    using T = CanvasTool::Tag;
    return t == T::Connect || t == T::ConnectChoose || t == T::ConnectOrganigram || t == T::ConnectDmn ||
           t == T::ConnectBpmn || t == T::ConnectErd;
}

bool is_selected(const CanvasState& s, SelectionKind::Tag tag) {
    return s.selection && s.selection->tag == tag;
}

// The route of the selected connection when it is bent by hand and has at least two points.
std::optional<std::vector<Point>> manual_route(const Model& model, const Diagram& view,
                                               const Id& relationship) {
    // The route includes both end points, so n points mean n - 1 segments and n - 2 bends.
    // Refusing fewer than two points keeps those unsigned subtractions in the callers from
    // wrapping below zero.
    const Connection* c = view.connection(relationship);
    if (!c || c->routing != Routing::Manual) return std::nullopt;
    auto route = connection_route_in_view(model, view, relationship);
    if (!route || route->points.size() < 2) return std::nullopt;
    return std::move(route->points);
}

Point midpoint(Point a, Point b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

// Moves a view reference or note by a drag, its top-left corner on the grid.
void drag_rect(CanvasState& state, Rect& rect, Point screen_delta) {
    // The distance is summed unsnapped in view units (10 pixels at zoom 2 add 5) and applied to
    // the position at the start of the drag. Snapping each small step by itself could round it
    // away, and the item would lag behind the pointer.
    state.drag_accum.x += screen_delta.x / state.zoom;
    state.drag_accum.y += screen_delta.y / state.zoom;
    const Point base = state.drag_origin ? state.drag_origin->min : rect.min;
    const Point t =
        snap_point({base.x + state.drag_accum.x, base.y + state.drag_accum.y}, state.snap_to_grid);
    rect = Rect::from_min_size(t, rect.width(), rect.height());
}

// A resize handle's drag on `rect` (corner `corner`); true when the rectangle changed.
bool drag_corner(CanvasState& state, Rect& rect, const ItemResponse& r, std::size_t corner,
                 const std::optional<Rect>& lower_bound) {
    // There is no return after this block, so a response that both starts and drags resizes in the
    // same frame.
    if (r.drag_started) {
        state.drag_origin = rect;
        state.drag_accum = {};
    }
    if (!r.dragged) return false;
    state.drag_accum.x += r.delta.x / state.zoom;
    state.drag_accum.y += r.delta.y / state.zoom;
    const Rect base = state.drag_origin ? *state.drag_origin : rect;
    // Computed from the rectangle at the start and the total distance, so snapping or a limit
    // reached in one frame does not carry over into the next.
    rect = resized_rect(base, corner, state.drag_accum, state.snap_to_grid, lower_bound);
    return true;
}

// First reads from the route which edit the pointer asks for, then applies at most one edit to the
// stored bendpoints: an insertion, a removal or a move. Route point j + 1 is bendpoint j, because
// the route also holds its starting point.
void bendpoints_step(CanvasState& state, const Model& model, Diagram& view, const PointerFrame& ptr,
                     const std::optional<Point>& pointer) {
    // A bendpoint drag belongs to one connection: it ends as soon as that connection is no
    // longer the selected one bent by hand, so it can never move a point of another line.
    const bool relationship_selected = is_selected(state, SelectionKind::Tag::Relationship);
    if (state.bend_drag) {
        const bool same = relationship_selected && state.selection->id == state.bend_drag_connection;
        const Connection* c = same ? view.connection(state.bend_drag_connection) : nullptr;
        if (!c || c->routing != Routing::Manual) state.bend_drag.reset();
    }
    if (!relationship_selected) return;
    const Id id = state.selection->id;
    const auto route = manual_route(model, view, id);
    if (!route) return;

    std::optional<std::pair<std::size_t, Point>> insertion;
    std::optional<std::size_t> removal;
    if (ptr.item && ptr.item->id == id) {
        // A route of 4 points has 3 segments and 2 bends. The part is checked against these
        // because the press lasts over several frames, in which the route can lose points.
        const std::size_t segments = route->size() - 1;
        const std::size_t bends = route->size() - 2;
        if (ptr.item->kind == CanvasItemKind::Segment && ptr.item->part < segments &&
            ptr.response.drag_started) {
            const std::size_t i = ptr.item->part;
            // Segment i runs from route point i to i + 1, so a bend in its middle becomes
            // bendpoint i. With two bends, splitting segment 1 inserts at index 1, between the old
            // bends 0 and 1.
            insertion = {i, snap_point(midpoint((*route)[i], (*route)[i + 1]), state.snap_to_grid)};
        }
        if (ptr.item->kind == CanvasItemKind::Bend && ptr.item->part < bends) {
            if (ptr.response.drag_started) {
                state.bend_drag = ptr.item->part;
                state.bend_drag_connection = id;
            }
            // A removal is handled before a move below and also ends the drag, so the index of the
            // removed point is not used again.
            if (ptr.response.double_clicked) removal = ptr.item->part;
        }
    }
    // `manual_route` returned a route only after finding this connection in the same view, so the
    // pointer is used without a null check.
    Connection* c = view.connection_mut(id);
    auto& points = c->bendpoints;
    if (insertion) {
        // Limited to the end of the list, since inserting past it would be undefined behaviour.
        const std::size_t at = std::min(insertion->first, points.size());
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), insertion->second);
        // The same press goes on as a drag of the new point: it appears in the middle of the
        // segment now and follows the pointer from the next frame.
        state.bend_drag = at;
        state.bend_drag_connection = id;
    } else if (removal) {
        if (*removal < points.size()) points.erase(points.begin() + static_cast<std::ptrdiff_t>(*removal));
        state.bend_drag.reset();
    } else if (pointer && state.bend_drag && *state.bend_drag < points.size()) {
        // Set straight to the snapped pointer position rather than moved by a distance, so nothing
        // has to be summed. In a frame without a pointer the point stays where it is.
        points[*state.bend_drag] = snap_point(*pointer, state.snap_to_grid);
    }
}

// A handle responds only if it belongs to what is selected now, matched by id for an element and
// by index for a reference or note. The index is also checked against the list, which may have
// become shorter since the press.
void handles_step(CanvasState& state, const Model& model, Diagram& view, const PointerFrame& ptr,
                  const std::optional<Point>& pointer) {
    if (ptr.item && state.selection) {
        const CanvasItem& item = *ptr.item;
        const SelectionKind& sel = *state.selection;
        if (sel.tag == SelectionKind::Tag::Element && item.kind == CanvasItemKind::Resize &&
            item.id == sel.id) {
            if (const Node* node = view.node(sel.id)) {
                // A copy is resized, so the node is written only in a frame that drags. The bounds
                // of its children are the lower limit, and the ancestors grow after the new
                // rectangle is stored so that they see it.
                Rect rect = node->rect;
                if (drag_corner(state, rect, ptr.response, item.part, view.children_bounds(sel.id))) {
                    view.node_mut(sel.id)->rect = rect;
                    view.grow_ancestors(sel.id);
                }
            }
        } else if (sel.tag == SelectionKind::Tag::ViewRef && item.kind == CanvasItemKind::ResizeViewRef &&
                   item.index == sel.index && sel.index < view.view_refs.size()) {
            drag_corner(state, view.view_refs[sel.index].rect, ptr.response, item.part, std::nullopt);
        } else if (sel.tag == SelectionKind::Tag::Note && item.kind == CanvasItemKind::ResizeNote &&
                   item.index == sel.index && sel.index < view.notes.size()) {
            drag_corner(state, view.notes[sel.index].rect, ptr.response, item.part, std::nullopt);
        }
    }
    // Called even without a pressed item or a selection, because this step is also what ends a
    // bendpoint drag whose connection is no longer selected.
    bendpoints_step(state, model, view, ptr, pointer);
}

}  // namespace

// Collected at the first request and then kept, since it walks all the other views.
// `run_canvas_frame` drops the list when the revision or the view changes; the returned reference
// points into this cache.
const std::vector<Id>& CanvasDocumentLists::kept(const Document& document) {
    if (!kept_) kept_ = collect_relationship_ids_in_other_views(document, view_index);
    return *kept_;
}

// An id can occur more than once, for example when two other views draw the same relationship, so
// the result is good for membership tests but not for counting.
std::vector<Id> collect_relationship_ids_in_other_views(const Document& document, std::size_t view_index) {
    std::vector<Id> out;
    for (std::size_t i = 0; i < document.diagrams.size(); ++i) {
        if (i == view_index) continue;
        for (const Connection& c : document.diagrams[i].connections) out.push_back(c.relationship);
        // A nesting there uses its relationship, drawn or not.
        for (const Node& n : document.diagrams[i].nodes)
            if (n.nesting) out.push_back(*n.nesting);
    }
    return out;
}

// Tests in order of priority: the handles of the selection, then notes, view references and nodes,
// and finally the bare canvas. Every test is in screen coordinates. The handle rectangle is made
// round a point that is already transformed, so zoom does not scale it.
CanvasItem canvas_item_at(const CanvasState& s, const Model& model, const Diagram& view,
                          const ViewTransform& t, Point p) {
    auto corner_hit = [&](const Rect& r) -> std::optional<std::size_t> {
        // Counts down from corner 3 to 0; the condition tests before it decrements, which keeps
        // the unsigned index from wrapping. Where corner handles overlap, the higher number wins.
        for (std::size_t k = 4; k-- > 0;)
            if (handle_rect(t.apply(rect_corner(r, k))).contains(p)) return k;
        return std::nullopt;
    };
    if (s.selection) {
        const SelectionKind& sel = *s.selection;
        switch (sel.tag) {
            case SelectionKind::Tag::Element:
                if (const Node* n = view.node(sel.id))
                    if (auto k = corner_hit(n->rect)) return CanvasItem::resize(sel.id, *k);
                break;
            case SelectionKind::Tag::ViewRef:
                if (sel.index < view.view_refs.size())
                    if (auto k = corner_hit(view.view_refs[sel.index].rect))
                        return CanvasItem::resize_view_ref(sel.index, *k);
                break;
            case SelectionKind::Tag::Note:
                if (sel.index < view.notes.size())
                    if (auto k = corner_hit(view.notes[sel.index].rect))
                        return CanvasItem::resize_note(sel.index, *k);
                break;
            case SelectionKind::Tag::Relationship:
                if (const auto route = manual_route(model, view, sel.id)) {
                    const auto& pts = *route;
                    // With 4 points j runs 1, 0 and tests route points 2 and 1; with 2 points
                    // there are no bends and the loop is skipped. Bends come before segment
                    // middles, so a bend wins where the two overlap.
                    for (std::size_t j = pts.size() - 2; j-- > 0;)
                        if (handle_rect(t.apply(pts[j + 1])).contains(p)) return CanvasItem::bend(sel.id, j);
                    for (std::size_t i = pts.size() - 1; i-- > 0;)
                        if (handle_rect(t.apply(midpoint(pts[i], pts[i + 1]))).contains(p))
                            return CanvasItem::segment(sel.id, i);
                }
                break;
        }
    }
    // Notes and references respond only to Select, so with a connect or placing tool a press goes
    // through them to the node or canvas below. Going backwards lets the later entry win.
    if (s.tool.tag == CanvasTool::Tag::Select) {
        for (std::size_t i = view.notes.size(); i-- > 0;)
            if (t.apply(view.notes[i].rect).contains(p)) return CanvasItem::note(i);
        for (std::size_t i = view.view_refs.size(); i-- > 0;)
            if (t.apply(view.view_refs[i].rect).contains(p)) return CanvasItem::view_ref(i);
    }
    // Nodes also respond to the connect and placing tools. With Pan they are skipped, so a drag
    // that begins on a node still moves the canvas.
    if (s.tool.tag != CanvasTool::Tag::Pan) {
        // Walks the draw order from the back, so of two overlapping nodes the one drawn last, on
        // top, takes the press.
        const std::vector<Id> order = view.draw_order();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const Node* n = view.node(*it);
            if (n && t.apply(n->rect).contains(p)) return CanvasItem::node(*it);
        }
    }
    return CanvasItem::canvas();
}

namespace {

// The upkeep a notation gives its views: once after a file is read, and between drags, where
// it also repairs what undo, paste or a command left. Either may be missing.
struct NotationUpkeep {
    void (*after_reading)(const Model& model, Diagram& view);
    void (*between_drags)(const CanvasState& state, const Model& model, Diagram& view);
};

// The one place that chooses the upkeep by notation.
const NotationUpkeep& upkeep_of(Notation notation) {
    static constexpr NotationUpkeep none{nullptr, nullptr};
    // Right after reading there is no selection to pass, and the lanes' content is asked to stay
    // put. Between drags the current selection goes along.
    static constexpr NotationUpkeep bpmn{
        [](const Model&, Diagram& view) { relayout_bpmn_pools(view, std::nullopt, LaneContent::StaysPut); },
        [](const CanvasState& state, const Model&, Diagram& view) { relayout_bpmn_pools(view, state.selection); }};
    // Table cards keep the size of their columns.
    static constexpr NotationUpkeep erd{[](const Model& model, Diagram& view) { fit_table_nodes(model, view); },
                                        [](const CanvasState&, const Model& model, Diagram& view) {
                                            fit_table_nodes(model, view);
                                        }};
    static constexpr NotationUpkeep organigram{settle_organigram, nullptr};
    // Lists every notation without a default, so a compiler that checks enum switches can point
    // out a new one that has no choice here.
    switch (notation) {
        case Notation::Bpmn:
            return bpmn;
        case Notation::Erd:
            return erd;
        case Notation::Organigram:
            return organigram;
        case Notation::ArchiMate:
        case Notation::Dmn:
        case Notation::Raci:
            break;
    }
    return none;
}

}  // namespace

void settle_views_after_reading(Document& document) {
    for (Diagram& view : document.diagrams) {
        const auto settle = upkeep_of(view.notation).after_reading;
        // Views whose notation has no such step keep their rectangles exactly as read; the
        // rounding below does not touch them.
        if (!settle) continue;
        // The upkeep works on the places a model file keeps (corners on its grid, whole sizes),
        // also for a document read from the older form, so what it sets is what is saved.
        for (Node& node : view.nodes) node.rect = LineRect::from_rect(node.rect).to_rect();
        settle(document.model, view);
    }
}

CanvasFrameReport run_canvas_frame(CanvasState& state, Document& document, std::size_t view_index,
                                   const CanvasInput& input) {
    CanvasFrameReport out;
    // An index past the last view gives an empty report and leaves state and document untouched.
    if (view_index >= document.diagrams.size()) return out;
    Model& model = document.model;
    Diagram& view = document.diagrams[view_index];
    CanvasDocumentLists& lists = state.lists;
    // Without a revision there is no telling whether the document changed, so the lists are then
    // renewed every frame. Otherwise they last until the revision or the view differs.
    if (!state.document_revision || lists.revision != state.document_revision || lists.view_index != view_index) {
        lists.revision = state.document_revision;
        lists.view_index = view_index;
        lists.forget_kept();
        lists.view_names = collect_view_names(document.diagrams);
    }
    // Passed on as a call, so the walk over the other views happens only in a frame where an
    // action needs the list.
    auto kept = [&]() -> const std::vector<Id>& { return lists.kept(document); };
    const Point canvas_min = input.canvas.min;
    // A tool of another notation's palette does nothing here: it gives way to Select.
    if (!tool_fits_notation(state.tool, view.notation)) state.tool = CanvasTool::select();

    // Whose press it is, under the geometry the user saw when pressing.
    const ViewTransform before = canvas_transform(state, canvas_min);
    const PointerFrame ptr = advance_pointer(
        state.press, input, [&](Point p) { return canvas_item_at(state, model, view, before, p); });
    const ItemResponse on_canvas = ptr.of(CanvasItem::canvas());
    // Moving, resizing and bending happen only in a drag, a double click or a bendpoint drag.
    if (ptr.item && ptr.item->kind != CanvasItemKind::Canvas) {
        const ItemResponse& r = ptr.response;
        // A plain click on an item is left out, because selecting is not a change to the document.
        out.changed = out.changed || r.drag_started || r.dragged || r.drag_stopped || r.double_clicked;
    }
    // Read before the release further down clears `bend_drag`, so the last frame of a bendpoint
    // drag counts as well.
    out.changed = out.changed || state.bend_drag.has_value();

    // Panning and zooming.
    if (state.tool.tag == CanvasTool::Tag::Pan && on_canvas.dragged) {
        // Pan is kept in screen units, so the distance is added without dividing by the zoom.
        state.pan.x += on_canvas.delta.x;
        state.pan.y += on_canvas.delta.y;
        out.panning = true;
    }
    if (input.hovered)
        apply_scroll_and_zoom(state, canvas_min, input.scroll, input.zoom_factor, input.pointer);
    state.canvas_rect = input.canvas;
    if (!bulk_capable(state.tool.tag)) state.bulk = false;

    // Made again after panning and zooming, so every position from here on matches the view as
    // this frame leaves it. `before` served only to find the pressed item.
    const ViewTransform t = canvas_transform(state, canvas_min);
    out.transform = t;
    std::optional<Point> pointer;
    if (input.pointer) pointer = to_view(t, *input.pointer);
    out.pointer = pointer;
    const bool select_tool = state.tool.tag == CanvasTool::Tag::Select;

    // Nodes.
    std::optional<Id> dropped;
    // The node is looked up again because a press outlives its frame, and the node may have left
    // the view since.
    if (ptr.item && ptr.item->kind == CanvasItemKind::Node && select_tool && view.node(ptr.item->id)) {
        const Id e = ptr.item->id;
        const ItemResponse& r = ptr.response;
        if (r.clicked) state.select(SelectionKind::element(e));
        if (r.secondary_clicked) {
            // A secondary click on a node that is already selected keeps the whole selection for
            // the menu; on any other node it selects that one first.
            const bool selected =
                state.selection == SelectionKind::element(e) || listed(state.extra_selected, e);
            if (!selected) state.select(SelectionKind::element(e));
            out.menu = ptr.item;
        }
        if (r.double_clicked) {
            if (const Element* element = model.element(e))
                state.rename = InlineRename{e, element->name, element->name, std::nullopt, false, 0};
        }
        if (r.drag_started) {
            // Dragging a node from the extra selection keeps that selection together; any other
            // node becomes the selection before it moves.
            if (!listed(state.extra_selected, e)) state.select(SelectionKind::element(e));
            state.drag_origin = view.node(e)->rect;
            state.drag_accum = {};
        }
        if (r.dragged) drag_nodes(state, model, view, e, r.delta);
        // Only remembered here. The drop is handled after the handles step, and only if the
        // pointer position is known.
        if (r.drag_stopped) dropped = e;
    }

    // With a connect tool a drag from a node draws a line instead of moving it; with a placing
    // tool a click on a node places inside it.
    bool node_clicked = false;
    if (ptr.item && ptr.item->kind == CanvasItemKind::Node && !select_tool && view.node(ptr.item->id)) {
        if (ptr.response.drag_started && is_connect_tool(state.tool.tag)) {
            // The source is kept in the state because the release usually comes some frames later.
            state.connect_drag = true;
            state.connect_source = ptr.item->id;
        }
        node_clicked = ptr.response.clicked;
    }

    // View references, then notes.
    if (ptr.item && select_tool) {
        const ItemResponse& r = ptr.response;
        const std::size_t i = ptr.item->index;
        const bool is_ref = ptr.item->kind == CanvasItemKind::ViewRef && i < view.view_refs.size();
        const bool is_note = ptr.item->kind == CanvasItemKind::Note && i < view.notes.size();
        if (is_ref || is_note) {
            // The item has one kind, so exactly one of the two flags is set here, and its index
            // has been checked against the matching list.
            Rect& rect = is_ref ? view.view_refs[i].rect : view.notes[i].rect;
            if (r.clicked || r.secondary_clicked || r.drag_started)
                state.select(is_ref ? SelectionKind::view_ref(i) : SelectionKind::note(i));
            if (r.secondary_clicked) out.menu = ptr.item;
            // Only leaves a request in the state; the rest of this frame goes on with the current
            // view.
            if (is_ref && r.double_clicked) state.open_view_request = view.view_refs[i].view;
            if (r.drag_started) {
                state.drag_origin = rect;
                state.drag_accum = {};
            }
            if (r.dragged) drag_rect(state, rect, r.delta);
        }
    }

    // Handles of the selection: corners, segment middles and bendpoints.
    handles_step(state, model, view, ptr, pointer);
    // Comes after the handles step, so the position at release is still applied. Testing that no
    // button is down also ends the drag when the release itself was not seen.
    if (input.any_released || !input.any_down) state.bend_drag.reset();

    // Nesting where moved nodes were dropped.
    if (dropped && pointer) drop_nodes(state, model, view, *dropped, *pointer, kept());

    // The rubber band.
    if (!select_tool) {
        state.rubber_band.reset();
    } else {
        if (on_canvas.drag_started && ptr.press_origin) {
            // Starts where the button went down rather than at the present pointer, which has
            // already moved by the time a drag is recognised.
            const Point o = to_view(t, *ptr.press_origin);
            state.rubber_band = {o, o};
        }
        if (on_canvas.dragged && state.rubber_band && pointer) state.rubber_band->second = *pointer;
        if (on_canvas.drag_stopped && state.rubber_band) {
            const auto [a, b] = *state.rubber_band;
            state.rubber_band.reset();
            // Puts the corners in order, so the band works in every direction: dragging from
            // (50,80) to (10,20) gives (10,20)-(50,80).
            const Rect r{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
            std::vector<Id> ids = collect_nodes_in_rect(view, r);
            // A single node becomes the main selection, which is what gives it resize handles.
            // Several go into the extra selection with no main one, and an empty band clears both.
            if (ids.size() == 1) {
                state.select(SelectionKind::element(ids.front()));
            } else {
                state.selection.reset();
                state.extra_selected = std::move(ids);
            }
        }
    }

    // The release of a connect drag. Only a release inside the canvas connects: a node under a
    // pointer over another pane is hidden from the user.
    if (state.connect_drag && is_connect_tool(state.tool.tag) && (input.any_released || !input.any_down)) {
        // Cleared before the target is known, so a release on empty canvas or outside it ends the
        // drag as well.
        state.connect_drag = false;
        const bool inside = input.pointer && input.canvas.contains(*input.pointer);
        // `inside` requires an input pointer, and `pointer` is set from that same value, so it can
        // be dereferenced here.
        const std::optional<Id> target = inside ? view.topmost_node_at({}, *pointer) : std::nullopt;
        if (target) {
            out.changed = true;
            const Id source = state.connect_source;
            switch (state.tool.tag) {
                case CanvasTool::Tag::Connect:
                    connect_nodes(state, model, view, state.tool.relationship, source, *target);
                    break;
                case CanvasTool::Tag::ConnectChoose:
                    // Makes no relationship yet but opens the choice, and is given the pointer in
                    // screen coordinates, unlike the placing calls below.
                    open_relationship_chooser(state, model, source, *target, input.pointer);
                    break;
                case CanvasTool::Tag::ConnectBpmn:
                    show_made_connection(state, view, add_bpmn_flow(model, state.tool.bpmn_flow, source, *target), Routing::Orthogonal);
                    break;
                case CanvasTool::Tag::ConnectDmn:
                    show_made_connection(state, view, add_drd_requirement(model, state.tool.drd, source, *target), Routing::Straight);
                    break;
                case CanvasTool::Tag::ConnectOrganigram:
                    connect_org_line(state, model, view, source, *target, kept());
                    break;
                case CanvasTool::Tag::ConnectErd:
                    show_made_connection(state, view, create_erd_relationship(model, state.tool.erd, source, *target), Routing::Orthogonal);
                    break;
                default:
                    break;
            }
        }
    }

    // A click with a placing tool, on the empty canvas or on a node.
    if (pointer && !select_tool && (on_canvas.clicked || node_clicked)) {
        // Connect and Pan tools can reach this point with a click too. They match no case below
        // and, since `placing` is false for them, stay active.
        const bool placing = bulk_capable(state.tool.tag) || state.tool.tag == CanvasTool::Tag::PlaceExisting;
        out.changed = true;
        switch (state.tool.tag) {
            case CanvasTool::Tag::PlaceElement:
                place_archimate_element(state, model, view, state.tool.element_type, *pointer);
                break;
            case CanvasTool::Tag::PlaceExisting:
                place_existing_element(state, model, view, state.tool.element, kept(), *pointer);
                break;
            case CanvasTool::Tag::PlaceDmn:
                place_dmn_element(state, model, view, state.tool.dmn, kept(), *pointer);
                break;
            case CanvasTool::Tag::PlaceOrganigram:
                place_organigram_element(state, model, view, state.tool.flag, kept(), *pointer);
                break;
            case CanvasTool::Tag::PlaceBpmn:
                place_bpmn_element(state, model, view, state.tool.bpmn, kept(), *pointer);
                break;
            case CanvasTool::Tag::PlaceErd:
                place_erd_element(state, model, view, state.tool.flag, kept(), *pointer);
                break;
            default:
                break;
        }
        // Bulk mode keeps a placing tool; an existing element (never bulk) is placed once.
        if (placing && !state.bulk) state.tool = CanvasTool::select();
    }

    // A click on the empty canvas selects the connection there, or nothing.
    if (pointer && select_tool && on_canvas.clicked) {
        // The reach is 6 screen pixels at any zoom: 3 view units at zoom 2, 12 at zoom 0.5. Lines
        // are not part of `canvas_item_at`, so a press on one counts as a press on the canvas and
        // can also start a rubber band.
        if (auto hit = connection_at_point(model, view, *pointer, 6.0f / state.zoom))
            state.select(SelectionKind::relationship(*hit));
        else
            state.clear_selection();
    }

    // Keys, unless a text field takes them. An open rename counts as one from the frame it
    // opens, before the GUI has given it the focus.
    if (!(input.text_focused || state.rename || state.view_rename)) {
        // When F2 opens a rename, Escape and Delete are ignored for this frame, so they cannot act
        // on the item being renamed. If no rename can start, they work as usual.
        const bool renaming = input.key_f2 && state.start_rename(model, view, lists.view_names);
        if (!renaming) {
            if (input.key_escape) {
                state.tool = CanvasTool::select();
                state.connect_drag = false;
                state.status.reset();
            }
            if (input.key_delete) {
                state.remove_selection_from_view(model, view, kept());
                out.changed = true;
            }
        }
    }

    // Notation upkeep between drags: it also repairs what undo, paste or a command left.
    // It changes the document only when the view's nodes or lines come out different.
    const auto upkeep = upkeep_of(view.notation).between_drags;
    // Waits until no button is down, because a new layout during a drag would shift nodes under
    // the pointer.
    if (!input.any_down && upkeep) {
        // The upkeep runs in every frame without a button down, so its result is compared with a
        // copy; reporting a change each time would mark an idle document as changed.
        const std::vector<Node> nodes_before = view.nodes;
        const std::vector<Connection> connections_before = view.connections;
        upkeep(state, model, view);
        out.changed = out.changed || view.nodes != nodes_before || view.connections != connections_before;
    }

    if (input.hovered && input.pointer) {
        // Looks again after all edits of this frame. While a press lasts, only the pressed item
        // can count as hovered, so items passed during a drag do not respond.
        const CanvasItem under = canvas_item_at(state, model, view, t, *input.pointer);
        if (!state.press || state.press->item == under) out.hovered = under;
    }
    return out;
}

}  // namespace morvandel
