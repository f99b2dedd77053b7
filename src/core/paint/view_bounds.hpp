#pragma once
// The smallest rectangle (view coordinates) that holds everything the view painter draws for
// a view: for sizing exported images and fitting template previews.

#include <optional>

#include "core/model/diagram.hpp"
#include "core/model/geometry.hpp"
#include "core/model/model.hpp"

namespace morvandel {

// None for a view with nothing to draw, or whose content has no width or no height.
std::optional<Rect> view_content_bounds(const Model& model, const Diagram& view);

}  // namespace morvandel
