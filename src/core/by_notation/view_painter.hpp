#pragma once
// The view painter: draws one view of the repository (nodes, view references, notes and
// connections, in the view's notation) into a painter. The canvas calls it every frame, the
// template previews for their thumbnails and the image export once per exported view.

#include <climits>
#include <span>

#include "core/model/diagram.hpp"
#include "core/model/model.hpp"
#include "core/paint/painter.hpp"
#include "core/paint/view_parts.hpp"

namespace morvandel {

// Helper threads for the connections of a large view: one fewer than the processors, at most
// seven.
inline constexpr unsigned kAutomaticHelpers = UINT_MAX;

// Draws the view: nodes in draw order, then view references, notes and connections. Nodes
// and connections that lie wholly outside the painter's clip rectangle grown by 80·zoom are
// skipped. The connections of a view of many are painted on `helpers` threads besides the
// caller's (0: on the caller's alone) and handed to the painter's back end on the caller's
// thread, in their order: what the back end is given does not depend on the threads. Reads
// only; cannot fail.
void paint_view(const Painter& painter, const Model& model, const Diagram& view,
                std::span<const ViewName> view_names, const ViewTransform& transform, const PaintStyle& style,
                const PaintSelection& selection, unsigned helpers = kAutomaticHelpers);

}  // namespace morvandel
