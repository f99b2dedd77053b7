#pragma once
// The contents of the window "Modelvalidatie": the severity filters with their counts, and one
// row per shown finding with its coloured dot, its message and a "Tonen" button. The frame of
// the window and what "Tonen" leads to belong to the application state.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/analysis/validation.hpp"

namespace morvandel {

// The filters, a separator, then the rows of the findings the filters let through (or the
// text saying there are none). A pressed "Tonen" stores its finding's target in `show`.
void show_validation_window(std::span<const ValidationFinding> findings, SeverityFilters& filters,
                            std::optional<ShowRequest>& show);

// One row of three check boxes "Fouten (n)", "Waarschuwingen (n)", "Tips (n)" bound to the
// filters; the numbers count all findings, shown or not.
void show_severity_filters(std::span<const ValidationFinding> findings, SeverityFilters& filters);

// A scroll area with the striped two-column table "validatie" of the shown findings, or the
// empty text when none passes the filters.
void show_validation_grid(std::span<const ValidationFinding> findings, const SeverityFilters& filters,
                          std::optional<ShowRequest>& show);

// The table rows of the findings at `visible` (positions in the full list); only the rows in
// the visible part of the scroll area are drawn.
void show_validation_rows(std::span<const ValidationFinding> findings, std::span<const std::size_t> visible,
                          std::optional<ShowRequest>& show);

// A 10 x 10 cell with a dot in the severity's colour, then the message.
void show_severity_dot_label(Severity severity, std::string_view message);

}  // namespace morvandel
