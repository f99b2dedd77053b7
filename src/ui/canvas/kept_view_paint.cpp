/*
 * Chooses between three ways to get a view onto the painter: straight painting, painting into a
 * recording that is replayed and kept, and replaying what was kept. A frame that differs from the
 * one before clears the recording and notes its inputs; the next one alike makes the recording,
 * and from the third on it is replayed. Shapes are kept only while the noted inputs are the ones
 * they were painted from, so the two are always dropped together.
 */
#include "ui/canvas/kept_view_paint.hpp"

#include <algorithm>

#include "core/by_notation/view_painter.hpp"

namespace morvandel {

bool KeptViewPaint::same(const From& from, const Painter& painter, const Diagram& view,
                         std::span<const ViewName> view_names, const ViewTransform& transform, const PaintStyle& style,
                         const PaintSelection& selection, std::uint64_t revision) const {
    auto same_ids = [](const std::vector<Id>& kept, std::span<const Id> now) {
        return std::equal(kept.begin(), kept.end(), now.begin(), now.end());
    };
    // The model and the view's contents are not compared themselves: the revision stands for them.
    // An input newly used in painting must be added here and in `remember`, or old shapes are
    // replayed. No highlight differs from an empty one, and that test guards the dereference after
    // it.
    if (from.revision != revision || from.view != view.id || !(from.clip == painter.clip_rect()) ||
        from.opacity != painter.opacity() || from.transform.scale != transform.scale ||
        !(from.transform.offset == transform.offset) || from.style.zoom != style.zoom ||
        !(from.style.line_color == style.line_color) || !(from.style.background == style.background) ||
        from.element != selection.element || from.relationship != selection.relationship ||
        from.note != selection.note || !same_ids(from.extra_selected, selection.extra_selected) ||
        from.highlight.has_value() != selection.highlight.has_value() ||
        (from.highlight && !same_ids(*from.highlight, *selection.highlight)) ||
        from.view_names.size() != view_names.size())
        return false;
    // The sizes were found equal above, so one index serves both lists; another order counts as a
    // change.
    for (std::size_t i = 0; i < view_names.size(); ++i)
        if (from.view_names[i].first != view_names[i].view || from.view_names[i].second != view_names[i].name)
            return false;
    return true;
}

void KeptViewPaint::remember(const Painter& painter, const Diagram& view, std::span<const ViewName> view_names,
                             const ViewTransform& transform, const PaintStyle& style,
                             const PaintSelection& selection, std::uint64_t revision) {
    // Ids and names are copied, since the spans only borrow the caller's data, which may change
    // before the next frame.
    From from;
    from.revision = revision;
    from.view = view.id;
    from.clip = painter.clip_rect();
    from.opacity = painter.opacity();
    from.transform = transform;
    from.style = style;
    from.element = selection.element;
    from.relationship = selection.relationship;
    from.note = selection.note;
    from.extra_selected.assign(selection.extra_selected.begin(), selection.extra_selected.end());
    if (selection.highlight) from.highlight.emplace(selection.highlight->begin(), selection.highlight->end());
    for (const ViewName& vn : view_names) from.view_names.emplace_back(vn.view, vn.name);
    last_ = std::move(from);
}

void KeptViewPaint::paint(const Painter& painter, const Model& model, const Diagram& view,
                          std::span<const ViewName> view_names, const ViewTransform& transform,
                          const PaintStyle& style, const PaintSelection& selection,
                          std::optional<std::uint64_t> revision) {
    reused_ = false;
    // Without a revision this is false, so the noted inputs are dropped and the next call with a
    // revision starts over.
    const bool unchanged =
        revision && last_ && same(*last_, painter, view, view_names, transform, style, selection, *revision);
    if (unchanged && kept_) {
        kept_->replay(painter.target());
        reused_ = true;
        return;
    }
    if (!unchanged) {
        // Something changed: painted straight away, and what it was painted from is noted.
        kept_.reset();
        last_.reset();
        paint_view(painter, model, view, view_names, transform, style, selection);
        if (revision) remember(painter, view, view_names, transform, style, selection, *revision);
        return;
    }
    // Painted alike twice: this time the shapes are kept.
    DeferredTarget shapes(painter.font_metrics());
    // The recording gets the real painter's clip and opacity, so that the replay matches straight
    // painting.
    paint_view(Painter(shapes, painter.clip_rect()).with_opacity(painter.opacity()), model, view, view_names,
               transform, style, selection);
    // Replayed before the move empties it; this paint still counts as not reused.
    shapes.replay(painter.target());
    kept_.emplace(std::move(shapes));
}

}  // namespace morvandel
