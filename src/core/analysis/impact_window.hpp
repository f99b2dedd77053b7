#pragma once
// What the impact window and its two direction panels decide without drawing: the window's
// state and how it opens, the two sections of a frame, the filter choices, the step groups
// and rows of a panel and every text they show.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/impact.hpp"

namespace morvandel {

// Present exactly while the impact window is open.
struct ImpactDialogState {
    ImpactSettings settings;
    Id element;
    std::uint8_t min_criticality = kAllCriticalities;
    friend bool operator==(const ImpactDialogState&, const ImpactDialogState&) = default;
};

// Opens the window for the element: a closed window starts from the default settings and
// "alles"; an open one only changes its element, keeping filters and depth.
void open_impact_window(std::optional<ImpactDialogState>& state, const Id& element);

// Downstream and then Upstream, each walked with the state's settings and filtered by its
// minimum. The graph must have been built from the model with the state's settings; it is
// the one the frame also asks for inherited criticalities.
std::array<ImpactSection, 2> build_impact_sections(const Model& model, const DependencyGraph& graph,
                                                   const Id& element, std::uint8_t min_criticality);
std::array<ImpactSection, 2> build_impact_sections(const Model& model, const ImpactDialogState& state);

// --- Window texts and choices.

// "{type label} · {layer name}", beside the element's name in the header.
std::string impact_header_caption(ElementType kind);
// "Eigenaar: {}" with the owner as stored, "onbekend" when it is empty.
std::string impact_owner_fact(const Element& element);
// "Kosten: {}" with the amount, "onbekend" when the element has no cost.
std::string impact_cost_fact(const Element& element);

struct MinCriticalityOption {
    std::string_view label;
    std::uint8_t value;
};
// "alles" (255), "geen" (0), ..., "extreem" (4), in the combo box's order.
inline constexpr std::array<MinCriticalityOption, 6> kMinCriticalityOptions{{
    {"alles", kAllCriticalities},
    {"geen", 0},
    {"beperkt", 1},
    {"gemiddeld", 2},
    {"hoog", 3},
    {"extreem", 4},
}};
// The closed face of the minimum combo box: "alles", or the criticality word.
std::string_view min_criticality_face(std::uint8_t minimum);

// "{label} (sterk)" or "{label} (zwak)", the check box of a category in the menu.
std::string impact_category_menu_label(ImpactCategory category);
// The "Standaard" button: the default category list back; the depth stays.
void restore_default_categories(ImpactSettings& settings);

// "Impactanalyse {name}.{extension}", the save dialog's proposal; a long name is shortened
// to leave a file name the system takes.
std::string impact_export_file_name(std::string_view element_name, std::string_view extension);

// --- Direction panel.

// "· {} elementen:" with the summary's element count.
std::string impact_elements_label(const ImpactSummary& summary);
// "hoog 3", one per entry of the summary's criticality counts, in their order.
std::vector<std::string> impact_criticality_count_labels(const ImpactSummary& summary);
// "Eigenaren: P (3), geen eigenaar (1)"; "Eigenaren: –" without entries.
std::string impact_owners_line(const ImpactSummary& summary);
// "Kosten: {amount} per jaar", followed by " (1 element zonder bedrag)" or " ({} elementen
// zonder bedrag)" when elements have no cost.
std::string impact_cost_line(const ImpactSummary& summary);

// A result row that still has its element (pointers good for this frame only).
struct ImpactRow {
    const ImpactResult* result = nullptr;
    const Element* element = nullptr;
};
// The results of one step: the header counts them all, the rows leave out those whose
// element is gone.
struct ImpactStepGroup {
    std::uint32_t step = 0;
    std::string title;  // "Direct ({})" for step 1, "{} stappen ({})" further on
    std::vector<ImpactRow> rows;
};
// One group per step from 1 up to the largest step that has results; steps without results
// get no group.
std::vector<ImpactStepGroup> impact_step_groups(const Model& model, std::span<const ImpactResult> results);

// The element's name as stored, "(zonder naam)" when it is blank.
std::string impact_row_name(const Element& element);
// "{type label} · klik om te selecteren".
std::string impact_row_hover(const Element& element);
// The relation text with its arrows as triangles: "Serving ▶", "◀ Serving".
std::string impact_row_relation(const Model& model, const ImpactResult& result);
// "sterke afhankelijkheid" or "zwakke afhankelijkheid".
std::string_view impact_dependency_hint(ImpactCategory category);
// "⚠ geërfd: {word}".
std::string inherited_criticality_label(const InheritedCriticality& inherited);
// "Bedient iets met kriticiteit {word}:\n{names joined by " ▶ "}".
std::string inherited_criticality_hover(const Model& model, const InheritedCriticality& inherited);
// "{} paden".
std::string path_count_label(std::uint64_t count);
inline constexpr std::string_view kPathCountHover = "Op meer manieren bereikbaar; telt één keer mee.";
inline constexpr std::string_view kNothingFound = "Niets gevonden.";

}  // namespace morvandel
