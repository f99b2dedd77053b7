#pragma once
// The body of the modal impact window: the analysed element and its facts, the filters
// (depth, minimum criticality, relationship categories), the Downstream and Upstream panels
// side by side, and the export and close buttons. The host owns the state, builds the
// sections each frame and carries out what the body reports.

#include <imgui.h>

#include <optional>
#include <span>
#include <string>

#include "core/analysis/impact.hpp"
#include "core/analysis/impact_window.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// What the body reports in one frame; all empty at its start.
struct ImpactWindowRequests {
    std::optional<Id> select;                  // a result's name link was clicked
    std::optional<std::string> export_format;  // "csv" or "html"
    bool close = false;                        // "Sluiten"
};

// The size the host gives the modal: a content width of 1000 and a height that fits the
// display.
ImVec2 impact_window_size();

// Draws the body. `element` is a copy of the analysed element's fields taken this frame;
// `sections` are Downstream and Upstream, walked over `graph` (built from the model with the
// state's settings at the start of the frame). The filter widgets edit `state` in place.
void show_impact_window(const Model& model, const DependencyGraph& graph, const Element& element,
                        std::span<const ImpactSection, 2> sections, ImpactDialogState& state,
                        ImpactWindowRequests& requests, const CanvasFonts& fonts);

// The entry "Impactanalyse…" of an open context menu: a click puts the element into `request`
// and closes the menu; true then.
bool show_impact_menu_item(const Id& element, std::optional<Id>& request);

// The choices of the "Kriticiteit ≥" combo box, each selecting its value into `minimum`.
void show_min_criticality_options(std::uint8_t& minimum);

// The "Relatietypen…" menu: a check box per category of the settings, in their order, and
// "Standaard", which restores the default categories and keeps the depth.
void show_impact_category_menu(ImpactSettings& settings);

}  // namespace morvandel
