/*
 * Builds nodes and connections directly in a document and then drives `run_canvas_frame` against
 * it one scripted step at a time. The script keeps a reference to the document it is given, so
 * that document must outlive it, and edits made on either side show up on the other between
 * frames. Pointer position and held buttons carry over from frame to frame, while one-shot events
 * gather in `pending_` and are spent by the next `frame()`.
 */
#pragma once
// A document with one view to edit, and a scripted pointer and keyboard that run canvas
// frames against it. Screen and view coordinates coincide (pan 0, zoom 1, canvas at 0, 0)
// unless a test changes the state.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/by_notation/canvas_frame.hpp"
#include "core/model/document.hpp"

namespace morvandel::testing {

inline Rect box(float x, float y, float w, float h) { return Rect{{x, y}, {x + w, y + h}}; }

struct ViewFixture {
    Document doc = Document::new_default();

    explicit ViewFixture(Notation notation = Notation::ArchiMate) { doc.diagrams[0].notation = notation; }

    Model& model() { return doc.model; }
    Diagram& view() { return doc.diagrams[0]; }
    // The view must already show `e`, because the lookup's result is dereferenced unchecked;
    // `nest` needs the same of its child.
    const Node& node(const Id& e) { return *view().node(e); }

    Id add(ElementType kind, Rect r, std::optional<BpmnKind> bpmn = std::nullopt, std::string name = "") {
        const Id id = doc.model.add_element(kind, std::move(name));
        Node n;
        n.element = id;
        n.rect = r;
        n.bpmn = bpmn;
        view().nodes.push_back(n);
        return id;
    }
    // A relationship without the table's check, shown in the view.
    Id relate(RelationshipType kind, const Id& source, const Id& target, Routing routing = Routing::Straight,
              std::vector<Point> bendpoints = {}) {
        Relationship r = Relationship::make(kind, source, target);
        // The id is copied before `r` is moved into the model, since the connection and the caller
        // still need it.
        const Id id = r.id;
        doc.model.append_relationship(std::move(r));
        view().connections.push_back(Connection{id, routing, std::move(bendpoints)});
        return id;
    }
    // Only the parent link and the optional nesting relationship are set; the rectangles stay
    // where the test put them.
    void nest(const Id& child, const Id& parent, std::optional<Id> relationship = std::nullopt) {
        Node* n = view().node_mut(child);
        n->parent = parent;
        n->nesting = relationship;
    }
};

// Frames with scripted input. Each call runs one frame.
class PointerScript {
public:
    explicit PointerScript(Document& doc, std::size_t view = 0) : doc_(doc), view_(view) {
        // A fresh state has a pan of 40, 40, which would shift screen points away from view
        // points.
        state.pan = {0, 0};
    }

    CanvasState state;
    CanvasFrameReport last;

    CanvasFrameReport& frame() {
        CanvasInput in = pending_;
        in.canvas = Rect{{0, 0}, {1000, 800}};
        in.hovered = hovered;
        in.pointer = pointer_;
        // The first frame with a pointer has no earlier position and keeps the default delta.
        // After that, going from (50, 50) to (57, 50) gives (7, 0), and a press without a move
        // gives (0, 0).
        if (pointer_ && previous_) in.delta = {pointer_->x - previous_->x, pointer_->y - previous_->y};
        previous_ = pointer_;
        in.primary.down = down_[0];
        in.secondary.down = down_[1];
        in.any_down = down_[0] || down_[1];
        // Clearing here makes presses, releases, keys and scrolling last exactly one frame.
        pending_ = CanvasInput{};
        last = run_canvas_frame(state, doc_, view_, in);
        return last;
    }

    void move(Point p) {
        pointer_ = p;
        frame();
    }
    // `button` must be 0 (primary) or 1 (secondary), as it indexes a two-element array.
    void press(int button = 0) {
        down_[button] = true;
        (button == 0 ? pending_.primary : pending_.secondary).pressed = true;
        frame();
    }
    void release(int button = 0) {
        down_[button] = false;
        (button == 0 ? pending_.primary : pending_.secondary).released = true;
        pending_.any_released = true;
        frame();
    }
    void click(Point p, int button = 0) {
        move(p);
        press(button);
        release(button);
    }
    void double_click(Point p) {
        click(p);
        // Set before `press()` so that the double press and the second press arrive in the same
        // frame.
        pending_.double_press = true;
        press();
        release();
    }
    // Press at `from`, move through `via` in order, release at the last point.
    void drag(Point from, std::initializer_list<Point> via) {
        move(from);
        press();
        for (Point p : via) move(p);
        release();
    }
    void key(bool CanvasInput::*which) {
        pending_.*which = true;
        frame();
    }
    void scroll(Point delta, float zoom_factor = 1) {
        pending_.scroll = delta;
        pending_.zoom_factor = zoom_factor;
        frame();
    }
    // Runs no frame itself: it applies to the next frame only and has to be set again for a later
    // one.
    void text_focused(bool on) { pending_.text_focused = on; }

    bool hovered = true;

private:
    Document& doc_;
    std::size_t view_;
    std::optional<Point> pointer_;
    std::optional<Point> previous_;
    std::array<bool, 2> down_{};
    CanvasInput pending_;
};

}  // namespace morvandel::testing
