#pragma once
// Model validation: the document checked against twelve rules, each finding a Dutch message
// with a severity and the element, relationship or view it points at; and what the
// validation window decides without drawing (filters, counts, rows, where "Tonen" leads).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/analysis/impact.hpp"
#include "core/model/document.hpp"

namespace morvandel {

enum class Severity : std::uint8_t { Error, Warning, Tip };
template <>
struct EnumInfo<Severity> {
    static constexpr std::array<std::string_view, 3> names{"Error", "Warning", "Tip"};
    static constexpr std::string_view type_name = "Severity";
};

enum class FindingTarget : std::uint8_t { Element, Relationship, View };
template <>
struct EnumInfo<FindingTarget> {
    static constexpr std::array<std::string_view, 3> names{"Element", "Relationship", "View"};
    static constexpr std::string_view type_name = "FindingTarget";
};

struct ValidationFinding {
    std::string message;
    Severity severity = Severity::Error;
    FindingTarget target = FindingTarget::Element;
    Id id;  // the element, relationship or view that "Tonen" leads to
    friend bool operator==(const ValidationFinding&, const ValidationFinding&) = default;
};

// Every finding of the document: relationship checks (model order), element checks (model
// order), view checks (document order), then sorted stably by severity. Reads only.
std::vector<ValidationFinding> validate_model(const Document& document);

// `Type "name"` for a named element, `Type (zonder naam)` for one whose name is blank, "?"
// when no element has the id.
std::string element_label(const Document& document, const Id& element);

// --- The validation window's decisions.

// "Fouten", "Waarschuwingen", "Tips".
std::string_view severity_label(Severity severity);
// The colour of a finding's row dot.
Rgb severity_colour(Severity severity);

// Which severities the window shows, one flag per Severity; at first errors and warnings.
struct SeverityFilters {
    std::array<bool, 3> shown{true, true, false};
    bool shows(Severity s) const { return shown[index_of(s)]; }
};

// How many findings there are of each severity, shown or not.
std::array<std::size_t, 3> count_by_severity(std::span<const ValidationFinding> findings);
// "Fouten (3)": the label of a filter check box.
std::string severity_filter_label(Severity severity, std::size_t count);
// The positions (in the full list) of the findings the filters let through, in list order.
std::vector<std::size_t> visible_findings(std::span<const ValidationFinding> findings,
                                          const SeverityFilters& filters);
// What the window says instead of the grid when no finding passes the filters: "Geen
// problemen gevonden." for an empty list, else "Niets te melden in de gekozen soorten.";
// none when there are rows to show.
std::optional<std::string_view> validation_empty_text(std::span<const ValidationFinding> findings,
                                                      const SeverityFilters& filters);

// What a "Tonen" button asks for.
struct ShowRequest {
    FindingTarget target = FindingTarget::Element;
    Id id;
    friend bool operator==(const ShowRequest&, const ShowRequest&) = default;
};

// Where a shown item is: the view to make current and, for an element or relationship, the
// point (view coordinates) to centre the canvas on.
struct ShowPlace {
    std::size_t view = 0;
    std::optional<Point> centre;
    friend bool operator==(const ShowPlace&, const ShowPlace&) = default;
};

// An element: the first view with a node of it, the current view first and then the views in
// document order, centred on the node. A relationship: likewise with connections, centred on
// its two end nodes when that view shows both. A view: that view. None when no view shows
// the item (or the view does not exist).
std::optional<ShowPlace> find_show_place(const Document& document, const ShowRequest& request,
                                         std::size_t current_view);
// The status text when no view shows the item: "Dit element staat in geen enkele view." or
// "Deze relatie staat in geen enkele view."; empty for a view.
std::string_view not_shown_message(FindingTarget target);

}  // namespace morvandel
