#include "core/by_notation/view_painter.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/notations/bpmn/bpmn_lines.hpp"
#include "core/notations/bpmn/bpmn_node_painter.hpp"
#include "core/notations/dmn/dmn_painter.hpp"
#include "core/notations/erd/erd_painter.hpp"
#include "core/notations/organigram/org_painter.hpp"
#include "core/paint/ground_ink.hpp"
#include "core/paint/id_lookup.hpp"
#include "core/paint/deferred_target.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/paint/routing.hpp"

namespace morvandel {

namespace {

// From this many connections on, helper threads paint them, in batches of this many.
constexpr std::size_t kManyConnections = 512;
constexpr std::size_t kConnectionBatch = 64;

// What a node's painter needs besides the node.
struct NodeContext {
    const PaintStyle& style;
    TextLayout& text;
};

// How a notation draws its nodes and its lines. `node` answers false for a node the notation
// has no shape for, which is then drawn as an ArchiMate box; without `node` every node is one.
struct NotationPainting {
    bool (*node)(const NodeContext& cx, const Painter& p, const Node& node, const Element& element, const Rect& r,
                 Point size, bool selected);
    void (*line)(const Painter& p, RelationshipType kind, const Relationship& relationship,
                 std::span<const Point> route, bool selected, float zoom, Color color, Color background);
};

void archimate_line(const Painter& p, RelationshipType kind, const Relationship&, std::span<const Point> route,
                    bool selected, float zoom, Color color, Color background) {
    paint_relationship_line(p, kind, route, selected, zoom, color, background);
}

// The one place that chooses the painting by notation.
const NotationPainting& painting_of(Notation notation) {
    static constexpr NotationPainting archimate{nullptr, archimate_line};
    static constexpr NotationPainting organigram{
        [](const NodeContext& cx, const Painter& p, const Node&, const Element& e, const Rect& r, Point size,
           bool selected) {
            if (e.kind != ElementType::BusinessActor && e.kind != ElementType::Role) return false;
            paint_organigram_box(p, e, r, size, selected, cx.style.zoom, cx.text);
            return true;
        },
        [](const Painter& p, RelationshipType kind, const Relationship&, std::span<const Point> route, bool selected,
           float zoom, Color color, Color background) {
            paint_organigram_line(p, kind, route, selected, zoom, color, background);
        }};
    static constexpr NotationPainting erd{
        [](const NodeContext& cx, const Painter& p, const Node&, const Element& e, const Rect& r, Point,
           bool selected) {
            if (e.kind != ElementType::Artifact && e.kind != ElementType::DataObject) return false;
            paint_erd_table(p, e.kind, e.name, e.columns, cx.style.zoom, r, selected);
            return true;
        },
        [](const Painter& p, RelationshipType kind, const Relationship& relationship, std::span<const Point> route,
           bool selected, float zoom, Color color, Color background) {
            paint_erd_relationship(p, kind, relationship.cardinality, route, zoom, selected, color, background);
        }};
    static constexpr NotationPainting bpmn{
        [](const NodeContext& cx, const Painter& p, const Node& node, const Element& e, const Rect& r, Point size,
           bool selected) {
            if (!node.bpmn) return false;
            paint_bpmn_node(p, *node.bpmn, r, size, e.name, selected, cx.style, cx.text);
            return true;
        },
        [](const Painter& p, RelationshipType kind, const Relationship&, std::span<const Point> route, bool selected,
           float zoom, Color color, Color background) {
            paint_bpmn_flow(p, kind, route, selected, zoom, color, background);
        }};
    static constexpr NotationPainting dmn{
        [](const NodeContext& cx, const Painter& p, const Node& node, const Element& e, const Rect& r, Point,
           bool selected) {
            if (!node.dmn) return false;
            paint_dmn_node(p, *node.dmn, e.name, r, selected, cx.style.zoom, e.decision_table.has_value(),
                           cx.style.line_color, cx.text);
            return true;
        },
        [](const Painter& p, RelationshipType kind, const Relationship&, std::span<const Point> route, bool selected,
           float zoom, Color color, Color background) {
            paint_drd_requirement(p, kind, route, selected, zoom, color, background);
        }};
    switch (notation) {
        case Notation::Organigram:
            return organigram;
        case Notation::Erd:
            return erd;
        case Notation::Bpmn:
            return bpmn;
        case Notation::Dmn:
            return dmn;
        case Notation::ArchiMate:
        case Notation::Raci:
            break;
    }
    return archimate;
}

}  // namespace

void paint_view(const Painter& given, const Model& model, const Diagram& view,
                std::span<const ViewName> view_names, const ViewTransform& transform, const PaintStyle& style,
                const PaintSelection& selection, unsigned helpers) {
    const float z = style.zoom;
    const float margin = 80 * z;
    const Rect clip = given.clip_rect();
    TextLayout text;
    const NodeContext cx{style, text};
    const NotationPainting& painting = painting_of(view.notation);

    // Membership sets and the node table, built once per paint.
    const FlatIdSet extra(selection.extra_selected);
    const bool searching = selection.highlight.has_value();
    const FlatIdSet highlight(searching ? *selection.highlight : std::span<const Id>{});
    const ViewRouter router(model, view);

    // Nodes, enclosing nodes first. Their nodes and elements are looked up in a pass of their
    // own: the lookups miss the cache, and with nothing else between them the misses overlap.
    const std::vector<Id> order = view.draw_order();
    std::vector<std::pair<const Node*, const Element*>> found(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Node* node = router.node(order[i]);
        found[i] = {node, node ? model.element(order[i]) : nullptr};
    }
    // Where the nodes in view lie: the ground's grid spans it.
    Rect extent{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    std::size_t in_view = 0;
    for (const auto& [node, element] : found) {
        if (!node || !element) continue;
        const Rect r = transform.apply(node->rect);
        if (culled_view_rect(r, clip, margin)) continue;
        extent = extent.united(r);
        ++in_view;
    }
    extent = Rect{{std::max(extent.min.x, clip.min.x - margin), std::max(extent.min.y, clip.min.y - margin)},
                  {std::min(extent.max.x, clip.max.x + margin), std::min(extent.max.y, clip.max.y + margin)}};

    // Lines and marks take the ink that stands out from the fills beneath them.
    GroundInkTarget ground(given.target(), style.line_color, style.background, extent, in_view);
    const Painter painter = Painter(ground, clip).with_opacity(given.opacity());
    const Painter dimmed = painter.with_opacity(kDimmedOpacity);
    auto painter_for = [&](bool shown) -> const Painter& { return !searching || shown ? painter : dimmed; };

    for (std::size_t i = 0; i < order.size(); ++i) {
        const Id& id = order[i];
        const auto [node, element] = found[i];
        if (!node || !element) continue;
        const Rect r = transform.apply(node->rect);
        if (culled_view_rect(r, clip, margin)) continue;
        const Point size{node->rect.width() * transform.scale, node->rect.height() * transform.scale};
        const bool selected = selection.element == id || extra.contains(id);
        const bool hit = searching && highlight.contains(id);
        const Painter& p = painter_for(hit);

        if (!painting.node || !painting.node(cx, p, *node, *element, r, size, selected))
            // ArchiMate and RACI views, and shapes the notation has no form for.
            paint_archimate_box(style, text, p, *element, r, size, selected);
        if (hit && !selected)
            painter.rect_stroke(r, CornerRadii::square(), Stroke{2.5f, colors::kSearchHit},
                                StrokePlacement::Outside);
    }

    const Painter& frame_painter = painter_for(false);
    for (const ViewRef& ref : view.view_refs) {
        std::string_view caption = "?";
        for (const ViewName& vn : view_names)
            if (vn.view == ref.view) {
                caption = vn.name;
                break;
            }
        const Point size{ref.rect.width() * transform.scale, ref.rect.height() * transform.scale};
        paint_view_ref(style, text, frame_painter, caption, transform.apply(ref.rect), size);
    }

    for (std::size_t i = 0; i < view.notes.size(); ++i) {
        const Note& note = view.notes[i];
        const Point size{note.rect.width() * transform.scale, note.rect.height() * transform.scale};
        paint_note(style, text, frame_painter, note, transform.apply(note.rect), size, selection.note == i);
    }

    // Connections; those of nesting relationships are shown by the nesting itself.
    std::vector<Id> nesting;
    for (const Node& node : view.nodes)
        if (node.nesting) nesting.push_back(*node.nesting);
    const FlatIdSet nested(nesting);

    // The relationships in a pass of their own, as the nodes' elements above.
    std::vector<const Relationship*> relationships(view.connections.size());
    for (std::size_t i = 0; i < view.connections.size(); ++i) {
        const Id& id = view.connections[i].relationship;
        relationships[i] = nested.contains(id) ? nullptr : model.relationship(id);
    }

    ground.begin_connections();
    // One connection, painted through `p` (or `dim`, when a search leaves it out).
    auto paint_connection = [&](std::size_t i, const Painter& p, const Painter& dim, std::vector<Point>& route) {
        const Connection& conn = view.connections[i];
        const Relationship* rel = relationships[i];
        RelationshipType kind;
        if (!rel || !router.route(conn, *rel, kind, route)) return;
        // The box never holds a NaN, so a NaN point is passed over as std::fmin would, with
        // plain comparisons instead of library calls.
        Rect box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
        for (Point& q : route) {
            q = transform.apply(q);
            box.min = {q.x < box.min.x ? q.x : box.min.x, q.y < box.min.y ? q.y : box.min.y};
            box.max = {q.x > box.max.x ? q.x : box.max.x, q.y > box.max.y ? q.y : box.max.y};
        }
        if (culled_view_rect(box, clip, margin)) return;
        const bool selected = selection.relationship == conn.relationship;
        const Color color = selected ? colors::kSelection : style.line_color;
        bool shown = true;
        if (searching) shown = highlight.contains(rel->source) && highlight.contains(rel->target);
        painting.line(!searching || shown ? p : dim, kind, *rel, route, selected, z, color, style.background);
    };

    const std::size_t count = view.connections.size();
    if (count >= kManyConnections && helpers == kAutomaticHelpers) {
        // The C library reads the number of processors from a file each time it is asked.
        static const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
        helpers = std::min(7u, processors - 1);
    }
    if (count < kManyConnections || helpers == 0) {
        std::vector<Point> route;
        for (std::size_t i = 0; i < count; ++i) paint_connection(i, painter, dimmed, route);
        return;
    }

    // Many connections: the helpers take batches of them in turn, each painting through its
    // own copy of the ground into the batch's DeferredTarget, and this thread hands the batches
    // on to the back end in the connections' order as they are done.
    struct Batch {
        explicit Batch(const FontMetrics& metrics) : shapes(metrics) {}
        DeferredTarget shapes;
        std::exception_ptr failure;
        std::atomic<bool> done{false};
    };
    const std::size_t batches = (count + kConnectionBatch - 1) / kConnectionBatch;
    std::vector<std::unique_ptr<Batch>> batch;
    batch.reserve(batches);
    for (std::size_t b = 0; b < batches; ++b) batch.push_back(std::make_unique<Batch>(given.target().font_metrics()));
    std::atomic<std::size_t> next{0};
    auto help = [&] {
        std::optional<GroundInkTarget> own;
        std::exception_ptr setup_failure;
        try {
            own.emplace(ground);
        } catch (...) {
            setup_failure = std::current_exception();
        }
        std::vector<Point> route;
        for (std::size_t b; (b = next.fetch_add(1)) < batches;) {
            Batch& here = *batch[b];
            // A batch that fails is still marked done, so the caller never waits for it in vain.
            if (setup_failure) {
                here.failure = setup_failure;
            } else {
                try {
                    own->paint_into(here.shapes);
                    const Painter p = Painter(*own, clip).with_opacity(given.opacity());
                    const Painter dim = p.with_opacity(kDimmedOpacity);
                    const std::size_t end = std::min(count, (b + 1) * kConnectionBatch);
                    for (std::size_t i = b * kConnectionBatch; i < end; ++i) paint_connection(i, p, dim, route);
                } catch (...) {
                    here.failure = std::current_exception();
                }
            }
            here.done.store(true, std::memory_order_release);
            here.done.notify_one();
        }
    };
    std::vector<std::jthread> threads;
    try {
        threads.reserve(std::min<std::size_t>(helpers, batches));
        for (std::size_t t = 0; t < std::min<std::size_t>(helpers, batches); ++t) threads.emplace_back(help);
    } catch (const std::exception&) {
        // Fewer threads than asked for (none at all: this thread paints every batch).
    }
    if (threads.empty()) help();
    std::exception_ptr failure;
    for (const auto& b : batch) {
        b->done.wait(false, std::memory_order_acquire);
        if (b->failure && !failure) failure = b->failure;
        if (!failure) b->shapes.replay(given.target());
        b->shapes.clear();
    }
    threads.clear();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace morvandel
