#pragma once
// The canvas's view of one frame of input, and the pointer state machine that turns presses,
// movements and releases into the responses of one item: clicked, double-clicked, drag
// started, dragged, drag stopped. The GUI fills `CanvasInput` from its own input each frame;
// tests script it directly.
//
// A press belongs to the item under the pointer when the button went down and stays with it
// until the release, wherever the pointer goes. A click is a press and a release without a
// drag; a double click arrives with the release of its second press. Only the primary button
// drags; a drag starts once the pointer is `drag_threshold` points from where it was pressed.

#include <optional>

#include "core/canvas/canvas_item.hpp"
#include "core/model/geometry.hpp"

namespace morvandel {

struct PointerButton {
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool down = false;      // is down at the end of the frame
};

struct CanvasInput {
    Rect canvas;                   // the screen rectangle given to the canvas this frame
    std::optional<Point> pointer;  // screen; none when the pointer is outside the window
    Point delta;                   // the pointer's movement this frame, screen points
    bool hovered = false;          // the pointer is over the canvas and nothing lies in front
    Point scroll;                  // screen points
    float zoom_factor = 1;         // 1 for no zoom
    PointerButton primary;
    PointerButton secondary;
    bool double_press = false;  // the primary press of this frame is the second of a double click
    bool any_released = false;  // any pointer button went up this frame
    bool any_down = false;      // any pointer button is down
    float drag_threshold = 6;
    bool text_focused = false;  // a text field has keyboard focus
    bool key_f2 = false;
    bool key_escape = false;
    bool key_delete = false;  // Delete or Backspace
};

struct ItemResponse {
    bool clicked = false;
    bool secondary_clicked = false;
    bool double_clicked = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    Point delta;  // the movement of a drag this frame, screen points
};

// The responses of this frame, all for one item.
struct PointerFrame {
    std::optional<CanvasItem> item;
    std::optional<Point> press_origin;  // screen, of the press the responses belong to
    ItemResponse response;

    ItemResponse of(const CanvasItem& i) const { return item && *item == i ? response : ItemResponse{}; }
};

// Advances `press` by one frame of `input`. `hit` names the item under a screen point; it is
// asked once, when a press starts. A press whose button is no longer down ends as released
// even when the release itself was not seen (the canvas was not shown that frame).
template <class Hit>
PointerFrame advance_pointer(std::optional<CanvasPress>& press, const CanvasInput& input, Hit&& hit) {
    PointerFrame out;
    if (!press && input.hovered && input.pointer) {
        if (input.primary.pressed)
            press = CanvasPress{hit(*input.pointer), 0, *input.pointer, false, input.double_press};
        else if (input.secondary.pressed)
            press = CanvasPress{hit(*input.pointer), 1, *input.pointer, false, false};
    }
    if (!press) return out;
    out.item = press->item;
    out.press_origin = press->origin;
    const PointerButton& button = press->button == 0 ? input.primary : input.secondary;
    const bool released = button.released || !button.down;
    ItemResponse& r = out.response;
    if (press->button == 0 && input.pointer) {
        const Point p = *input.pointer;
        if (!press->dragging) {
            const float dx = p.x - press->origin.x;
            const float dy = p.y - press->origin.y;
            if (dx * dx + dy * dy >= input.drag_threshold * input.drag_threshold) {
                // The movement before the threshold counts too.
                press->dragging = true;
                r.drag_started = true;
                r.dragged = true;
                r.delta = {dx, dy};
            }
        } else if (!released || input.delta.x != 0 || input.delta.y != 0) {
            r.dragged = true;
            r.delta = input.delta;
        }
    }
    if (released) {
        if (press->dragging)
            r.drag_stopped = true;
        else if (press->button == 0)
            r.clicked = true, r.double_clicked = press->double_click;
        else
            r.secondary_clicked = true;
        press.reset();
    }
    return out;
}

}  // namespace morvandel
