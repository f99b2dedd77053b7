#pragma once
// The canvas's view as painted in an earlier frame, kept to be handed on again while nothing
// it was painted from has changed: the document (by its revision), the view, where and how it
// is drawn, the selection, the search and the names of the views. Painting a view (routes,
// the ink of lines over fills, text layout) costs far more than handing kept shapes on, and
// most frames change nothing on the canvas. While the view changes from frame to frame
// (dragging, panning) it is painted straight away and nothing is kept; once the same view is
// painted twice alike, its shapes are kept.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/paint/deferred_target.hpp"
#include "core/paint/painter.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

class KeptViewPaint {
public:
    // Paints the view as `paint_view` does. `revision` counts the document's changes; without
    // one the view is painted anew every time.
    void paint(const Painter& painter, const Model& model, const Diagram& view, std::span<const ViewName> view_names,
               const ViewTransform& transform, const PaintStyle& style, const PaintSelection& selection,
               std::optional<std::uint64_t> revision);

    // Whether the latest paint handed kept shapes on.
    bool reused() const { return reused_; }

private:
    // What the view was painted from.
    struct From {
        std::uint64_t revision = 0;
        Id view;
        Rect clip;
        float opacity = 1;
        ViewTransform transform;
        PaintStyle style;
        std::optional<Id> element;
        std::optional<Id> relationship;
        std::optional<std::size_t> note;
        std::vector<Id> extra_selected;
        std::optional<std::vector<Id>> highlight;
        std::vector<std::pair<Id, std::string>> view_names;
    };
    bool same(const From& from, const Painter& painter, const Diagram& view, std::span<const ViewName> view_names,
              const ViewTransform& transform, const PaintStyle& style, const PaintSelection& selection,
              std::uint64_t revision) const;
    void remember(const Painter& painter, const Diagram& view, std::span<const ViewName> view_names,
                  const ViewTransform& transform, const PaintStyle& style, const PaintSelection& selection,
                  std::uint64_t revision);

    std::optional<From> last_;         // what the latest paint was from
    std::optional<DeferredTarget> kept_;  // its shapes, when kept
    bool reused_ = false;
};

}  // namespace morvandel
