#pragma once
// The interactive areas of the canvas, by identity: a fixed kind and the key of the item, so
// that a press and the drag that follows stay with the same item across frames while the
// lists of the view change.

#include <cstddef>
#include <cstdint>

#include "core/model/geometry.hpp"
#include "core/model/id.hpp"

namespace morvandel {

enum class CanvasItemKind : std::uint8_t {
    Canvas,         // the empty canvas
    Node,           // id: element
    ViewRef,        // index
    Note,           // index
    Resize,         // id: element; part: corner
    ResizeViewRef,  // index; part: corner
    ResizeNote,     // index; part: corner
    Segment,        // id: relationship; part: segment index
    Bend,           // id: relationship; part: bendpoint index
};

struct CanvasItem {
    CanvasItemKind kind = CanvasItemKind::Canvas;
    Id id;
    std::size_t index = 0;
    std::size_t part = 0;

    static CanvasItem canvas() { return {}; }
    static CanvasItem node(const Id& element) { return {CanvasItemKind::Node, element, 0, 0}; }
    static CanvasItem view_ref(std::size_t i) { return {CanvasItemKind::ViewRef, Id{}, i, 0}; }
    static CanvasItem note(std::size_t i) { return {CanvasItemKind::Note, Id{}, i, 0}; }
    static CanvasItem resize(const Id& element, std::size_t corner) {
        return {CanvasItemKind::Resize, element, 0, corner};
    }
    static CanvasItem resize_view_ref(std::size_t i, std::size_t corner) {
        return {CanvasItemKind::ResizeViewRef, Id{}, i, corner};
    }
    static CanvasItem resize_note(std::size_t i, std::size_t corner) {
        return {CanvasItemKind::ResizeNote, Id{}, i, corner};
    }
    static CanvasItem segment(const Id& relationship, std::size_t i) {
        return {CanvasItemKind::Segment, relationship, 0, i};
    }
    static CanvasItem bend(const Id& relationship, std::size_t i) {
        return {CanvasItemKind::Bend, relationship, 0, i};
    }

    friend bool operator==(const CanvasItem&, const CanvasItem&) = default;
};

// A pointer press on the canvas: the item under the pointer when the button went down, and
// whether the press has become a drag.
struct CanvasPress {
    CanvasItem item;
    int button = 0;  // 0 primary, 1 secondary
    Point origin;    // screen
    bool dragging = false;
    bool double_click = false;  // the press is the second of a double click
};

}  // namespace morvandel
