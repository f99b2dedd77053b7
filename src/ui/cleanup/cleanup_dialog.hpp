#pragma once
// The body of the dialog "Ongebruikte elementen": one row per candidate still in the repository,
// with its pictogram, name, relationship count and the choice to keep or delete it.

#include <vector>

#include "core/edit/cleanup.hpp"
#include "core/model/model.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

enum class CleanupChoice { None, Cancel, Apply };

// Draws the content inside the open dialog; the marks change in place.
CleanupChoice show_cleanup_dialog_body(std::vector<CleanupCandidate>& candidates, const Model& model,
                                       const CanvasFonts& fonts);

}  // namespace morvandel
