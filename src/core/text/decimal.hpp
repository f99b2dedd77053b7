#pragma once
// Amounts typed the Dutch way (decimal comma, thousands dots, a currency sign) or with a
// decimal point, read into a 64-bit float.

#include <optional>
#include <string>
#include <string_view>

namespace morvandel {

// Only the ASCII digits, commas, hyphen-minuses and full stops of the text, in order.
std::string keep_number_characters(std::string_view text);

// The one number in the text, as the number it denotes. Text before and after it (a currency
// sign or word, '+', a unit, blanks) is passed over; the number itself is digits, ',', '.', a
// leading '-', blanks that group thousands ("1 000 000", also no-break spaces) or follow the
// minus, and an exponent ("1,5e3", "1.0E7"). With a comma present, full stops group thousands
// (before the comma, each followed by three digits) and the comma is the decimal point;
// without one, a full stop is the decimal point. There must be digits on at least one side of
// the point. None for a text without a number, and for one that would otherwise be read as
// another number than it denotes: a second number ("1x2", "12 en 5", "1 2"), a minus that is
// not in front, two decimal points, misplaced thousands separators ("1,234.56"). A number too
// large for 64 bits reads as infinity, one too small to tell from zero as zero.
std::optional<double> parse_decimal(std::string_view text);

// A money amount the Dutch way: "€ 1.234.567,89", "€ -1.234,50", "€ 1.000" (no cents when
// they are 0). Rounded half away from zero to whole cents, saturating at the 64-bit range;
// NaN shows as "€ 0".
std::string format_amount(double amount);

}  // namespace morvandel
