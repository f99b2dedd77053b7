#pragma once
// One direction of the impact window: its heading, the summary of what it reaches (highest
// criticality, counts per criticality, owners, costs) and the reached elements grouped by
// their distance, one row per element. A click on an element's name asks for its selection.

#include <optional>
#include <span>
#include <string_view>

#include "core/analysis/impact.hpp"
#include "core/analysis/impact_window.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

// What the panels draw from: the model, the dependency graph of this frame (built from the
// model with the window's settings; it answers each row's inherited criticality) and the
// fonts (a larger size for headings when the atlas has one).
struct ImpactPanelContext {
    const Model& model;
    const DependencyGraph& graph;
    const CanvasFonts& fonts;
};

// The panel of one direction; a clicked name goes into `select`.
void show_impact_panel(const ImpactPanelContext& context, ImpactDirection direction,
                       std::span<const ImpactResult> results, std::optional<Id>& select);
// A collapsing header per step that has results ("Direct (2)", "3 stappen (1)"), open by
// default and keyed by the step, each holding its rows.
void show_impact_step_groups(const ImpactPanelContext& context, std::span<const ImpactResult> results,
                             std::optional<Id>& select);
// The group's rows; only those in the visible part of the scroll area are drawn.
void show_impact_group_rows(const ImpactPanelContext& context, const ImpactStepGroup& group,
                            std::optional<Id>& select);
// Pictogram, name link, layer, relation, badge, inherited criticality, owner, cost, paths.
void show_impact_row(const ImpactPanelContext& context, const ImpactRow& row, std::optional<Id>& select);

// The criticality word in black on a frame of its colour; "onbekend" weak and unframed.
void show_criticality_badge(std::optional<Criticality> criticality);
// "⚠ geërfd: {word}" in the criticality's colour, the inheritance path as hover text.
void show_inherited_criticality(const Model& model, const InheritedCriticality& inherited);

// --- Pieces the impact window shares with its panels.

// The kind's pictogram in a 16 × 16 square shrunk by 1, in the style's text colour; the item
// is `line_height` tall (at least 16) with the pictogram centred in it.
void show_element_pictogram(ElementType kind, const CanvasFonts& fonts, float line_height = 16.0f);
// A text in the larger heading size when the fonts have one.
void show_heading(std::string_view text, const CanvasFonts& fonts);
// A text in the style's disabled-text colour.
void show_weak_text(std::string_view text);
// A hover text for the last item.
void show_hover_text(std::string_view text);

}  // namespace morvandel
