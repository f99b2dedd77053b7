#pragma once
// The impact analysis of one element as a ";"-separated text for spreadsheets and as one
// self-contained HTML page, and the texts both share with the impact window.

#include <span>
#include <string>
#include <string_view>

#include "core/analysis/impact.hpp"

namespace morvandel {

// The kind name of the result's relationship with an arrow: "Serving →" when the
// relationship runs from the result's `via` element, "← Serving" otherwise; empty when the
// relationship no longer exists.
std::string relation_text(const Model& model, const ImpactResult& result);

// A field of the ";"-separated report. The characters no written text carries (clean_text:
// control characters other than tab, line feed and carriage return, noncharacters) are left
// out first. A text holding a double quote, ";", a line feed or a carriage return is put
// between double quotes with its double quotes doubled. A text that a spreadsheet would run
// as a formula (starting with "=", "+", "-", "@", a tab or a carriage return) gets an
// apostrophe in front and is quoted.
std::string quote_csv_field(std::string_view text);

// "&" as "&amp;", "<" as "&lt;", ">" as "&gt;"; quotes stay; the characters no written text
// carries (clean_text) are left out, tab, line feed and carriage return stay.
std::string escape_html(std::string_view text);

// The cost column of the ";"-separated report: the shortest decimal text that reads back as
// the same number, never with an exponent, with a decimal comma ("1234,5", "1500"); "NaN",
// "inf" or "-inf" for what is not a finite number.
std::string format_csv_cost(double cost);

// The report of the element's sections (Downstream first, then Upstream): a title line, a
// summary line per section, an empty line, a header and one line per result whose element
// exists. Written all the same when the element is gone, with an empty title name.
std::string write_impact_csv(const Model& model, const Id& element, std::span<const ImpactSection> sections);

// One self-contained HTML page with the element's facts and a section per direction, side by
// side; the empty text when the element does not exist.
std::string write_impact_html(const Model& model, const Id& element, std::span<const ImpactSection> sections);

}  // namespace morvandel
