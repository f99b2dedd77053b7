/*
 * Prepares what the impact window shows, from the two filtered walks down to the separate lines of
 * text, without drawing or keeping anything between calls. A dependency graph is walked once per
 * direction, the optional minimum thins out the results, and these are then grouped by step into
 * rows for a panel. Rows point into the results and the model instead of copying them, so both
 * must stay unchanged while the rows are in use. The remaining functions format one fact each from
 * an element, a result or a summary.
 */
#include "core/analysis/impact_window.hpp"

#include <algorithm>

#include "core/analysis/impact_report.hpp"
#include "core/file/file_name.hpp"
#include "core/text/decimal.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: an empty text is found at every position and the loop
// would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// Only settings and choices are kept in the state, no results, so a change of element leaves
// nothing stale behind.
void open_impact_window(std::optional<ImpactDialogState>& state, const Id& element) {
    if (!state) state.emplace();
    state->element = element;
}

std::array<ImpactSection, 2> build_impact_sections(const Model& model, const DependencyGraph& graph,
                                                   const Id& element, std::uint8_t min_criticality) {
    std::array<ImpactSection, 2> sections;
    for (ImpactDirection d : all_values<ImpactDirection>()) {
        // The position in the array is the direction's enum value, which puts Downstream at 0 and
        // Upstream at 1.
        ImpactSection& s = sections[index_of(d)];
        s.direction = d;
        s.results = graph.trace(element, d);
        // The minimum is applied after the walk, so an element below it still leads to those
        // behind it: with "hoog", a "geen" element at step 1 disappears while a "hoog" element at
        // step 2 stays. The minimum "geen" is not the same as "alles", as it drops results without
        // a set criticality or without an element.
        if (min_criticality != kAllCriticalities)
            s.results = filter_by_min_criticality(s.results, model, min_criticality);
    }
    return sections;
}

std::array<ImpactSection, 2> build_impact_sections(const Model& model, const ImpactDialogState& state) {
    // The temporary graph lives until the call has returned, and the sections hold their own
    // results. A caller that needs the graph for more than this should build it once and use the
    // other overload.
    return build_impact_sections(model, DependencyGraph(model, state.settings), state.element,
                                 state.min_criticality);
}

std::string impact_header_caption(ElementType kind) {
    return std::string(display_name(kind)) + " · " + std::string(display_name(layer(kind)));
}

std::string impact_owner_fact(const Element& element) {
    return "Eigenaar: " + (element.owner.empty() ? std::string("onbekend") : element.owner);
}

std::string impact_cost_fact(const Element& element) {
    return "Kosten: " + (element.cost ? format_amount(*element.cost) : std::string("onbekend"));
}

std::string_view min_criticality_face(std::uint8_t minimum) {
    // The bound is checked before the cast, so only real enum values reach criticality_word: 3
    // gives "hoog", while 255 falls through to "alles".
    if (minimum < enum_count<Criticality>()) return criticality_word(static_cast<Criticality>(minimum));
    return "alles";
}

std::string impact_category_menu_label(ImpactCategory category) {
    return std::string(label(category)) + (is_strong(category) ? " (sterk)" : " (zwak)");
}

void restore_default_categories(ImpactSettings& settings) {
    settings.categories = default_impact_categories();
}

std::string impact_export_file_name(std::string_view element_name, std::string_view extension) {
    // The extension comes without its point, which is added here: "csv" is handed over as ".csv",
    // apart from the part that may be shortened.
    return fit_file_name("Impactanalyse " + std::string(element_name), "." + std::string(extension));
}

std::string impact_elements_label(const ImpactSummary& summary) {
    return "· " + std::to_string(summary.element_count) + " elementen:";
}

std::vector<std::string> impact_criticality_count_labels(const ImpactSummary& summary) {
    std::vector<std::string> labels;
    // The entry for unset criticality is labelled too, as in "onbekend 2".
    for (const auto& [criticality, count] : summary.criticality_counts)
        labels.push_back(std::string(criticality_label(criticality)) + " " + std::to_string(count));
    return labels;
}

std::string impact_owners_line(const ImpactSummary& summary) {
    if (summary.owner_counts.empty()) return "Eigenaren: –";
    std::string line = "Eigenaren: ";
    for (std::size_t i = 0; i < summary.owner_counts.size(); ++i) {
        const auto& [owner, count] = summary.owner_counts[i];
        if (i > 0) line += ", ";
        line += owner.empty() ? std::string("geen eigenaar") : owner;
        line += " (" + std::to_string(count) + ")";
    }
    return line;
}

std::string impact_cost_line(const ImpactSummary& summary) {
    std::string line = "Kosten: " + format_amount(summary.total_cost) + " per jaar";
    // Nothing is added when the count is zero; one element needs the singular.
    if (summary.without_cost == 1)
        line += " (1 element zonder bedrag)";
    else if (summary.without_cost > 1)
        line += " (" + std::to_string(summary.without_cost) + " elementen zonder bedrag)";
    return line;
}

// Finds the largest step first and then collects the results step by step, keeping walk order
// within a group. Results at steps 1, 1 and 3 give "Direct (2)" and "3 stappen (1)". Without
// results `last` stays 0 and no group is made.
std::vector<ImpactStepGroup> impact_step_groups(const Model& model, std::span<const ImpactResult> results) {
    std::uint32_t last = 0;
    for (const ImpactResult& r : results) last = std::max(last, r.step);
    std::vector<ImpactStepGroup> groups;
    for (std::uint32_t step = 1; step <= last; ++step) {
        const auto at_step = collect_results_at_step(results, step);
        // A step can be empty between filled ones, since the minimum may have removed all its
        // results.
        if (at_step.empty()) continue;
        ImpactStepGroup g;
        g.step = step;
        g.title = step == 1 ? "Direct (" + std::to_string(at_step.size()) + ")"
                            : std::to_string(step) + " stappen (" + std::to_string(at_step.size()) + ")";
        // The title above counts every result of the step, so it can exceed the number of rows
        // when elements are gone.
        for (const ImpactResult* r : at_step)
            if (const Element* e = model.element(r->element)) g.rows.push_back({r, e});
        groups.push_back(std::move(g));
    }
    return groups;
}

std::string impact_row_name(const Element& element) {
    // Trimming serves only the test for blank; a name with spaces around it is returned as stored.
    return trim_white_space(element.name).empty() ? std::string("(zonder naam)") : element.name;
}

std::string impact_row_hover(const Element& element) {
    return std::string(display_name(element.kind)) + " · klik om te selecteren";
}

std::string impact_row_relation(const Model& model, const ImpactResult& result) {
    // The text holds at most one arrow, so at most one of the two replacements takes effect, and
    // the empty text of a vanished relationship stays empty.
    std::string text = relation_text(model, result);
    replace_all(text, "→", "▶");
    replace_all(text, "←", "◀");
    return text;
}

std::string_view impact_dependency_hint(ImpactCategory category) {
    return is_strong(category) ? "sterke afhankelijkheid" : "zwakke afhankelijkheid";
}

std::string inherited_criticality_label(const InheritedCriticality& inherited) {
    return "⚠ geërfd: " + std::string(criticality_word(inherited.criticality));
}

std::string inherited_criticality_hover(const Model& model, const InheritedCriticality& inherited) {
    std::string text =
        "Bedient iets met kriticiteit " + std::string(criticality_word(inherited.criticality)) + ":\n";
    // Path elements that no longer exist are already left out here, so the separators are placed
    // by the names and not by the path: A, a missing element and C give "A ▶ C".
    const auto names = collect_path_names(model, inherited.path);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += " ▶ ";
        text += names[i];
    }
    return text;
}

std::string path_count_label(std::uint64_t count) { return std::to_string(count) + " paden"; }

}  // namespace morvandel
