/*
 * Keeps each drawing call as an entry in one ordered list, with its clip and an index into the
 * array that holds that kind of shape, so that a later replay can make the same calls in the same
 * order on another target. Lines share one array for their points, and both plain and dashed ones
 * go through the same helper. Clearing starts a new recording, and replaying changes nothing, so a
 * recording can be handed on more than once or in ranges.
 */
#include "core/paint/deferred_target.hpp"

namespace morvandel {

// The caller leaves `first` and `count` at 0, since they are filled in here. The start is read
// before the points are appended: with 5 points already held, a line of 3 gets first 5 and count
// 3.
void DeferredTarget::keep_line(Kind kind, const Rect& clip, std::span<const Point> points, PathOp line) {
    line.first = static_cast<std::uint32_t>(points_.size());
    line.count = static_cast<std::uint32_t>(points.size());
    ops_.push_back(Op{kind, static_cast<std::uint32_t>(lines_.size()), clip});
    lines_.push_back(line);
    points_.insert(points_.end(), points.begin(), points.end());
}

void DeferredTarget::path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
                          Stroke stroke) {
    keep_line(Kind::Path, clip, points, PathOp{0, 0, closed, fill, stroke, 0, 0, 0});
}

void DeferredTarget::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                                 Stroke stroke, float phase) {
    keep_line(Kind::Dashed, clip, points,
              PathOp{0, 0, false, Color::transparent(), stroke, dash, gap, phase});
}

void DeferredTarget::text(const Rect& clip, Point anchor, float angle, const TextLayout& layout,
                          Color color) {
    // The index is the number of texts in use, not the size of `texts_`, which can still hold
    // entries from before a clear. After clearing 3 texts, the next one has index 0 and overwrites
    // the first entry.
    ops_.push_back(Op{Kind::Text, static_cast<std::uint32_t>(text_count_), clip});
    if (text_count_ == texts_.size()) {
        texts_.push_back(TextOp{anchor, angle, layout, color});
    } else {
        // Into a text kept before, whose buffers are reused.
        TextOp& t = texts_[text_count_];
        t.anchor = anchor;
        t.angle = angle;
        t.layout = layout;
        t.color = color;
    }
    ++text_count_;
}

bool DeferredTarget::has_rgb(std::size_t shape, Color c) const {
    // Alpha plays no part in the comparison.
    auto same = [c](Color k) { return k.r == c.r && k.g == c.g && k.b == c.b; };
    auto either = [&](const auto& s) { return same(s.fill) || same(s.stroke.color); };
    const Op& op = ops_[shape];
    switch (op.kind) {
        case Kind::Rect:
            return either(rects_[op.index]);
        case Kind::Circle:
            return either(circles_[op.index]);
        case Kind::Ellipse:
            return either(ellipses_[op.index]);
        case Kind::LineSegment:
            return same(segments_[op.index].stroke.color);
        case Kind::Path:
        case Kind::Dashed:
            return either(lines_[op.index]);
        case Kind::Quadratic:
            return either(quadratics_[op.index]);
        case Kind::Cubic:
            return either(cubics_[op.index]);
        case Kind::Text:
            return same(texts_[op.index].color);
    }
    // Every kind returns above, so this answers only for a value outside the enumeration.
    return true;
}

// `last` must not exceed size(), as the index is not checked; a `first` at or past `last` hands on
// nothing.
void DeferredTarget::replay(PaintTarget& target, std::size_t first, std::size_t last) const {
    for (std::size_t k = first; k < last; ++k) {
        const Op& op = ops_[k];
        switch (op.kind) {
            case Kind::Rect:
                target.rect(op.clip, rects_[op.index]);
                break;
            case Kind::Circle:
                target.circle(op.clip, circles_[op.index]);
                break;
            case Kind::Ellipse:
                target.ellipse(op.clip, ellipses_[op.index]);
                break;
            case Kind::LineSegment:
                target.line_segment(op.clip, segments_[op.index]);
                break;
            case Kind::Path:
            case Kind::Dashed: {
                const PathOp& line = lines_[op.index];
                // Lines store offsets rather than pointers because `points_` may move its storage
                // as it grows; the span is valid only until the points change.
                const std::span<const Point> points(points_.data() + line.first, line.count);
                if (op.kind == Kind::Path)
                    target.path(op.clip, points, line.closed, line.fill, line.stroke);
                else
                    target.dashed_path(op.clip, points, line.dash, line.gap, line.stroke, line.phase);
                break;
            }
            case Kind::Quadratic:
                target.quadratic_bezier(op.clip, quadratics_[op.index]);
                break;
            case Kind::Cubic:
                target.cubic_bezier(op.clip, cubics_[op.index]);
                break;
            case Kind::Text: {
                const TextOp& t = texts_[op.index];
                target.text(op.clip, t.anchor, t.angle, t.layout, t.color);
                break;
            }
        }
    }
}

// Entries refer to the arrays by index, so the list and the arrays have to be emptied together.
void DeferredTarget::clear() {
    ops_.clear();
    rects_.clear();
    circles_.clear();
    ellipses_.clear();
    segments_.clear();
    lines_.clear();
    points_.clear();
    quadratics_.clear();
    cubics_.clear();
    text_count_ = 0;  // the texts keep their buffers for the next ones
}

}  // namespace morvandel
