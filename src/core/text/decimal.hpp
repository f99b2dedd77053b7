#pragma once
// Amounts typed the Dutch way (decimal comma, thousands dots, a currency sign) or with a
// decimal point, read into a 64-bit float.

#include <optional>
#include <string>
#include <string_view>

namespace morvandel {

// Only the ASCII digits, commas, hyphen-minuses and full stops of the text, in order.
std::string keep_number_characters(std::string_view text);

// Everything but digits, ',', '-' and '.' is dropped first (blanks, letters, currency signs,
// '+', the exponent letter). With a comma present, full stops are thousands separators and
// the comma is the decimal point; without one, a full stop is the decimal point. What is left
// must be an optional leading minus, digits and at most one point with digits on at least
// one side. A number too large for 64 bits reads as infinity.
std::optional<double> parse_decimal(std::string_view text);

// A money amount the Dutch way: "€ 1.234.567,89", "€ -1.234,50", "€ 1.000" (no cents when
// they are 0). Rounded half away from zero to whole cents, saturating at the 64-bit range;
// NaN shows as "€ 0".
std::string format_amount(double amount);

}  // namespace morvandel
