#include "core/by_notation/view_painter.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/processors.hpp"
#include "core/notations/bpmn/bpmn_lines.hpp"
#include "core/notations/bpmn/bpmn_node_painter.hpp"
#include "core/notations/dmn/dmn_painter.hpp"
#include "core/notations/erd/erd_painter.hpp"
#include "core/notations/organigram/org_painter.hpp"
#include "core/paint/deferred_target.hpp"
#include "core/paint/ground_ink.hpp"
#include "core/paint/id_lookup.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/paint/routing.hpp"

namespace morvandel {

namespace {

// From this many connections or nodes in view on, helper threads paint a view: connections
// and nodes (in draw order) in batches of these many.
constexpr std::size_t kManyConnections = 512;
constexpr std::size_t kManyNodes = 512;
constexpr std::size_t kConnectionBatch = 64;
constexpr std::size_t kNodeBatch = 64;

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

// A back end that drops what it is given.
class DiscardTarget final : public PaintTarget {
public:
    explicit DiscardTarget(const FontMetrics& metrics) : metrics_(&metrics) {}
    void rect(const Rect&, const RectShape&) override {}
    void circle(const Rect&, const CircleShape&) override {}
    void ellipse(const Rect&, const EllipseShape&) override {}
    void line_segment(const Rect&, const LineSegmentShape&) override {}
    void path(const Rect&, std::span<const Point>, bool, Color, Stroke) override {}
    void dashed_path(const Rect&, std::span<const Point>, float, float, Stroke, float) override {}
    void quadratic_bezier(const Rect&, const QuadraticBezierShape&) override {}
    void cubic_bezier(const Rect&, const CubicBezierShape&) override {}
    void text(const Rect&, Point, float, const TextLayout&, Color) override {}
    const FontMetrics& font_metrics() const override { return *metrics_; }

private:
    const FontMetrics* metrics_;
};

// Threads kept for painting the connections of large views: started when first needed and
// then waiting between frames, so that a frame starts none. One caller at a time uses them
// (it holds `use`), with the slots its batches are painted into.
struct Slot {
    explicit Slot(const FontMetrics& metrics) : kept(metrics), painted(metrics) {}
    DeferredTarget kept;
    PaintTarget* target = nullptr;  // a fork of the back end, or `kept`
    // A batch of nodes is first painted into `painted` (on any thread), then handed through the
    // ground into `kept` in draw order (on the caller's thread), then into its fork.
    DeferredTarget painted;
    TextLayout text;  // the batch's own room for laying out text
    // Only the shapes the ground may change go through it into `kept`: shape `shape` of
    // `painted` is replaced by those of `kept` from `first` to before `last`.
    struct Swap {
        std::size_t shape, first, last;
    };
    std::vector<Swap> swaps;
    // Flags, 0 or 1, of the width the system waits on directly.
    std::atomic<std::uint32_t> drawn{0};     // a batch of nodes: `painted` holds its shapes
    std::atomic<std::uint32_t> recorded{0};  // a batch of nodes: its shapes are kept
    std::atomic<std::uint32_t> filled{0};
    std::exception_ptr failure;
};

// Hands a batch of nodes painted into `slot.painted` through the ground. A shape without the
// line colour only lays ground (the ground hands it on unchanged, into `discard`); the others
// are kept as the ground hands them on, in place of the painted ones.
void lay_ground(GroundInkTarget& ground, PaintTarget& discard, Slot& slot) {
    const DeferredTarget& shapes = slot.painted;
    std::size_t at = 0;
    for (std::size_t k = 0; k < shapes.size(); ++k) {
        if (!shapes.has_rgb(k, ground.line())) continue;
        ground.paint_into(discard);
        shapes.replay(ground, at, k);
        ground.paint_into(slot.kept);
        const std::size_t first = slot.kept.size();
        shapes.replay(ground, k, k + 1);
        slot.swaps.push_back(Slot::Swap{k, first, slot.kept.size()});
        at = k + 1;
    }
    ground.paint_into(discard);
    shapes.replay(ground, at, shapes.size());
}

// Hands a batch of nodes on to its fork: the painted shapes, each swapped one as it was kept.
void hand_on_nodes(const Slot& slot) {
    std::size_t at = 0;
    for (const Slot::Swap& swap : slot.swaps) {
        slot.painted.replay(*slot.target, at, swap.shape);
        slot.kept.replay(*slot.target, swap.first, swap.last);
        at = swap.shape + 1;
    }
    slot.painted.replay(*slot.target, at, slot.painted.size());
}

class HelperThreads {
public:
    HelperThreads() = default;
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;
    ~HelperThreads() {
        {
            const std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    std::mutex use;
    std::vector<std::unique_ptr<Slot>> slots;

    // Runs `job` on up to `n` of the threads, starting threads as needed; says on how many.
    // `wait` must follow before the next start. The job must not throw.
    unsigned start(unsigned n, const std::function<void()>& job) {
        while (threads_.size() < n) {
            try {
                threads_.emplace_back([this, seen = generation_] { work(seen); });
            } catch (const std::exception&) {
                break;  // fewer threads than asked for
            }
        }
        n = std::min(n, static_cast<unsigned>(threads_.size()));
        if (n == 0) return 0;
        {
            const std::lock_guard<std::mutex> lock(m_);
            job_ = &job;
            tickets_ = n;
            ++generation_;
        }
        wake_.notify_all();
        return n;
    }

    // Waits until every thread that took the job has finished it.
    void wait() {
        std::unique_lock<std::mutex> lock(m_);
        done_.wait(lock, [this] { return tickets_ == 0 && running_ == 0; });
        job_ = nullptr;
    }

private:
    void work(std::uint64_t seen) {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (generation_ != seen && tickets_ > 0); });
            if (stop_) return;
            seen = generation_;
            --tickets_;
            ++running_;
            const std::function<void()>* job = job_;
            lock.unlock();
            (*job)();  // catches what it throws
            lock.lock();
            --running_;
            if (tickets_ == 0 && running_ == 0) done_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void()>* job_ = nullptr;
    std::uint64_t generation_ = 0;
    unsigned tickets_ = 0;
    unsigned running_ = 0;
    bool stop_ = false;
};

HelperThreads& helper_threads() {
    static HelperThreads threads;
    return threads;
}

// The helpers' first `batches` slots, emptied, each painted into the back end's fork of its
// number (`forked`) or else its kept shapes.
std::vector<std::unique_ptr<Slot>>& ready_slots(HelperThreads& threads, PaintTarget& target, std::size_t batches,
                                                 bool forked) {
    std::vector<std::unique_ptr<Slot>>& slots = threads.slots;
    while (slots.size() < batches) slots.push_back(std::make_unique<Slot>(target.font_metrics()));
    for (std::size_t b = 0; b < batches; ++b) {
        Slot& slot = *slots[b];
        slot.kept.clear();
        slot.kept.measure_with(target.font_metrics());
        slot.target = forked ? &target.fork(b) : &slot.kept;
        // A fork measures text on its own, so the batch painted for it may lay out text on
        // another thread than this one.
        slot.painted.clear();
        slot.painted.measure_with(slot.target->font_metrics());
        slot.swaps.clear();
        slot.drawn.store(0, std::memory_order_relaxed);
        slot.recorded.store(0, std::memory_order_relaxed);
        slot.filled.store(0, std::memory_order_relaxed);
        slot.failure = nullptr;
    }
    return slots;
}

// Copies the first `n` forks into the back end, on this thread and the helpers, and ends the
// join.
void join_forks(PaintTarget& target, HelperThreads& threads, unsigned helpers, std::size_t n) {
    target.place_forks(n);
    std::atomic<std::size_t> next{0};
    const std::function<void()> copy = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < n;) target.copy_fork(k);
    };
    threads.start(n > 1 ? helpers : 0, copy);
    copy();
    threads.wait();
    target.end_forks(n);
}

// A large view painted into forks of the back end, with `helpers` threads. The helpers (and
// this thread, while it waits for them) paint the batches of nodes, each into shapes of its
// own; this thread hands them through the ground in draw order into kept shapes, which the
// helpers hand on to a fork each; then this thread and the helpers take the batches of
// connections, each painting through its own copy of the ground into a fork of its own. At
// the end the forks are joined in order. The caller holds the helper threads and readied the
// forks.
template <class NodeBatch, class ConnectionBatch>
void paint_in_forks(PaintTarget& target, GroundInkTarget& ground, std::size_t node_batches,
                    std::size_t connection_batches, unsigned helpers, NodeBatch& paint_node_batch,
                    ConnectionBatch& paint_connection_batch) {
    HelperThreads& threads = helper_threads();
    const std::size_t batches = node_batches + connection_batches;
    std::vector<std::unique_ptr<Slot>>& slots = ready_slots(threads, target, batches, true);
    std::atomic<std::uint32_t> ground_ready{0};
    std::exception_ptr ground_failure;

    // Paints the next batch of nodes not yet taken; false when every one is taken.
    std::atomic<std::size_t> next_drawn{0};
    auto draw_next = [&] {
        const std::size_t b = next_drawn.fetch_add(1);
        if (b >= node_batches) return false;
        Slot& slot = *slots[b];
        try {
            paint_node_batch(slot.painted, slot.text, b);
        } catch (...) {
            slot.failure = std::current_exception();
        }
        slot.drawn.store(1, std::memory_order_release);
        slot.drawn.notify_all();
        return true;
    };

    std::atomic<std::size_t> next{0};
    const std::function<void()> help = [&] {
        while (draw_next()) {
        }
        std::optional<GroundInkTarget> own;
        std::vector<Point> route;
        for (std::size_t b; (b = next.fetch_add(1)) < batches;) {
            Slot& slot = *slots[b];
            // A batch that fails is still marked done, so that no thread waits for it in vain.
            try {
                if (b < node_batches) {
                    slot.recorded.wait(0, std::memory_order_acquire);
                    if (!slot.failure) hand_on_nodes(slot);
                } else {
                    ground_ready.wait(0, std::memory_order_acquire);
                    if (ground_failure) std::rethrow_exception(ground_failure);
                    if (!own) own.emplace(ground);
                    own->paint_into(*slot.target);
                    paint_connection_batch(*own, b - node_batches, route);
                }
            } catch (...) {
                slot.failure = std::current_exception();
            }
            slot.filled.store(1, std::memory_order_release);
            slot.filled.notify_all();
        }
    };
    threads.start(helpers, help);

    // The nodes through the ground, here, in draw order; after a failure the batches left are
    // marked failed at once.
    DiscardTarget discard(target.font_metrics());
    std::exception_ptr failure;
    for (std::size_t b = 0; b < node_batches; ++b) {
        Slot& slot = *slots[b];
        while (slot.drawn.load(std::memory_order_acquire) == 0)
            if (!draw_next()) slot.drawn.wait(0, std::memory_order_acquire);
        if (!failure && slot.failure) failure = slot.failure;
        if (!failure) {
            try {
                lay_ground(ground, discard, slot);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        slot.failure = failure;
        slot.recorded.store(1, std::memory_order_release);
        slot.recorded.notify_all();
    }
    if (!failure) {
        try {
            ground.begin_connections();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    ground_failure = failure;
    ground_ready.store(1, std::memory_order_release);
    ground_ready.notify_all();
    help();

    // The batches before the first that failed are joined; then the failure is rethrown.
    std::size_t good = 0;
    for (; good < batches; ++good) {
        Slot& slot = *slots[good];
        slot.filled.wait(0, std::memory_order_acquire);
        if (slot.failure) break;
    }
    if (good < batches) failure = slots[good]->failure;
    threads.wait();
    ground.paint_into(target);
    join_forks(target, threads, helpers, good);
    for (std::size_t b = 0; b < batches; ++b) {
        slots[b]->kept.clear();
        slots[b]->painted.clear();
    }
    if (failure) std::rethrow_exception(failure);
}

// The connections of a large view, with `helpers` threads, into a back end without forks: the
// helpers take batches of connections in turn, each painting through its own copy of the
// ground into the batch's kept shapes, and this thread hands them on to the back end in the
// connections' order as they are done. The caller holds the helper threads.
template <class PaintConnection>
void paint_many_connections(const Painter& given, const GroundInkTarget& ground, std::size_t count,
                            unsigned helpers, PaintConnection& paint_connection) {
    HelperThreads& threads = helper_threads();
    PaintTarget& target = given.target();
    const Rect clip = given.clip_rect();
    const std::size_t batches = (count + kConnectionBatch - 1) / kConnectionBatch;
    std::vector<std::unique_ptr<Slot>>& slots = ready_slots(threads, target, batches, false);

    std::atomic<std::size_t> next{0};
    const std::function<void()> help = [&] {
        std::optional<GroundInkTarget> own;
        std::exception_ptr setup_failure;
        try {
            own.emplace(ground);
        } catch (...) {
            setup_failure = std::current_exception();
        }
        std::vector<Point> route;
        for (std::size_t b; (b = next.fetch_add(1)) < batches;) {
            Slot& slot = *slots[b];
            // A batch that fails is still marked done, so the caller never waits for it in vain.
            if (setup_failure) {
                slot.failure = setup_failure;
            } else {
                try {
                    own->paint_into(*slot.target);
                    const Painter p = Painter(*own, clip).with_opacity(given.opacity());
                    const Painter dim = p.with_opacity(kDimmedOpacity);
                    const std::size_t end = std::min(count, (b + 1) * kConnectionBatch);
                    for (std::size_t i = b * kConnectionBatch; i < end; ++i) paint_connection(i, p, dim, route);
                } catch (...) {
                    slot.failure = std::current_exception();
                }
            }
            slot.filled.store(1, std::memory_order_release);
            slot.filled.notify_all();
        }
    };
    if (threads.start(helpers, help) == 0) help();  // not a thread could be started: all here

    // The batches before the first that failed are handed on; then the failure is rethrown.
    std::exception_ptr failure;
    for (std::size_t b = 0; b < batches; ++b) {
        Slot& slot = *slots[b];
        slot.filled.wait(0, std::memory_order_acquire);
        if (slot.failure) {
            failure = slot.failure;
            break;
        }
        slot.kept.replay(target);
    }
    threads.wait();
    for (std::size_t b = 0; b < batches; ++b) slots[b]->kept.clear();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace

void paint_view(const Painter& given, const Model& model, const Diagram& view,
                std::span<const ViewName> view_names, const ViewTransform& transform, const PaintStyle& style,
                const PaintSelection& selection, unsigned helpers) {
    const float z = style.zoom;
    const float margin = 80 * z;
    const Rect clip = given.clip_rect();
    TextLayout text;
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
    double covered = 0;  // how much the nodes in view cover, overlaps counted as often as they lie
    for (const auto& [node, element] : found) {
        if (!node || !element) continue;
        const Rect r = transform.apply(node->rect);
        if (culled_view_rect(r, clip, margin)) continue;
        extent = extent.united(r);
        ++in_view;
        const Rect seen{{std::max(r.min.x, clip.min.x - margin), std::max(r.min.y, clip.min.y - margin)},
                        {std::min(r.max.x, clip.max.x + margin), std::min(r.max.y, clip.max.y + margin)}};
        covered += static_cast<double>(std::max(0.f, seen.width())) * static_cast<double>(std::max(0.f, seen.height()));
    }
    extent = Rect{{std::max(extent.min.x, clip.min.x - margin), std::max(extent.min.y, clip.min.y - margin)},
                  {std::min(extent.max.x, clip.max.x + margin), std::min(extent.max.y, clip.max.y + margin)}};

    // Lines and marks take the ink that stands out from the fills beneath them.
    GroundInkTarget ground(given.target(), style.line_color, style.background, extent, in_view, covered);
    const Painter painter = Painter(ground, clip).with_opacity(given.opacity());
    const Painter dimmed = painter.with_opacity(kDimmedOpacity);

    // The nodes from `first` to before `last` in draw order, through `shown` (or `left_out`,
    // when a search leaves them out), laying out text in `scratch`.
    auto paint_nodes = [&](const Painter& shown, const Painter& left_out, TextLayout& scratch,
                           std::size_t first, std::size_t last) {
        const NodeContext cx{style, scratch};
        for (std::size_t i = first; i < last; ++i) {
            const Id& id = order[i];
            const auto [node, element] = found[i];
            if (!node || !element) continue;
            const Rect r = transform.apply(node->rect);
            if (culled_view_rect(r, clip, margin)) continue;
            const Point size{node->rect.width() * transform.scale, node->rect.height() * transform.scale};
            const bool selected = selection.element == id || extra.contains(id);
            const bool hit = searching && highlight.contains(id);
            const Painter& p = !searching || hit ? shown : left_out;

            if (!painting.node || !painting.node(cx, p, *node, *element, r, size, selected))
                // ArchiMate and RACI views, and shapes the notation has no form for.
                paint_archimate_box(style, scratch, p, *element, r, size, selected);
            if (hit && !selected)
                shown.rect_stroke(r, CornerRadii::square(), Stroke{2.5f, colors::kSearchHit},
                                  StrokePlacement::Outside);
        }
    };

    auto paint_refs_and_notes = [&](const Painter& shown, const Painter& left_out, TextLayout& scratch) {
        const Painter& frame_painter = !searching ? shown : left_out;
        for (const ViewRef& ref : view.view_refs) {
            std::string_view caption = "?";
            for (const ViewName& vn : view_names)
                if (vn.view == ref.view) {
                    caption = vn.name;
                    break;
                }
            const Point size{ref.rect.width() * transform.scale, ref.rect.height() * transform.scale};
            paint_view_ref(style, scratch, frame_painter, caption, transform.apply(ref.rect), size);
        }
        for (std::size_t i = 0; i < view.notes.size(); ++i) {
            const Note& note = view.notes[i];
            const Point size{note.rect.width() * transform.scale, note.rect.height() * transform.scale};
            paint_note(style, scratch, frame_painter, note, transform.apply(note.rect), size,
                       selection.note == i);
        }
    };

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

    // A view of many nodes or connections is painted with helper threads; one thread paints any
    // other, and any view while another thread uses the helpers.
    const std::size_t count = view.connections.size();
    const bool large = count >= kManyConnections || in_view >= kManyNodes;
    if (large && helpers == kAutomaticHelpers) {
        // Asked once: the C library reads the number from the system each time.
        static const unsigned processors = usable_processors();
        helpers = std::min(7u, processors - 1);
    }
    std::unique_lock<std::mutex> using_helpers;
    if (large && helpers > 0) using_helpers = std::unique_lock<std::mutex>(helper_threads().use, std::try_to_lock);

    if (using_helpers.owns_lock()) {
        const std::size_t node_batches = (order.size() + kNodeBatch - 1) / kNodeBatch + 1;
        const std::size_t connection_batches = (count + kConnectionBatch - 1) / kConnectionBatch;
        if (given.target().fork_slots(node_batches + connection_batches) == node_batches + connection_batches) {
            // The last batch of nodes holds the view references and notes.
            auto paint_node_batch = [&](PaintTarget& into, TextLayout& batch_text, std::size_t b) {
                const Painter p = Painter(into, clip).with_opacity(given.opacity());
                const Painter dim = p.with_opacity(kDimmedOpacity);
                if (b + 1 == node_batches) return paint_refs_and_notes(p, dim, batch_text);
                paint_nodes(p, dim, batch_text, b * kNodeBatch, std::min(order.size(), (b + 1) * kNodeBatch));
            };
            auto paint_connection_batch = [&](GroundInkTarget& own, std::size_t b, std::vector<Point>& route) {
                const Painter p = Painter(own, clip).with_opacity(given.opacity());
                const Painter dim = p.with_opacity(kDimmedOpacity);
                const std::size_t end = std::min(count, (b + 1) * kConnectionBatch);
                for (std::size_t i = b * kConnectionBatch; i < end; ++i) paint_connection(i, p, dim, route);
            };
            paint_in_forks(given.target(), ground, node_batches, connection_batches, helpers, paint_node_batch,
                           paint_connection_batch);
            return;
        }
    }

    paint_nodes(painter, dimmed, text, 0, order.size());
    paint_refs_and_notes(painter, dimmed, text);
    ground.begin_connections();
    if (count < kManyConnections || !using_helpers.owns_lock()) {
        std::vector<Point> route;
        for (std::size_t i = 0; i < count; ++i) paint_connection(i, painter, dimmed, route);
        return;
    }
    paint_many_connections(given, ground, count, helpers, paint_connection);
}

}  // namespace morvandel
