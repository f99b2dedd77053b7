#include "core/text/decimal.hpp"

#include <cstdint>

#include "core/text/convert.hpp"
#include "core/text/unicode.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

namespace morvandel {

std::string keep_number_characters(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.') out.push_back(c);
    return out;
}

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_number_character(char c) { return is_digit(c) || c == ',' || c == '-' || c == '.'; }

// The number of ASCII digits from `pos` on.
std::size_t digits_at(std::string_view text, std::size_t pos) {
    std::size_t n = 0;
    while (pos + n < text.size() && is_digit(text[pos + n])) ++n;
    return n;
}

// The length of an exponent at `pos` ("e" or "E", an optional sign, at least one digit), or 0.
std::size_t exponent_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || (text[pos] != 'e' && text[pos] != 'E')) return 0;
    std::size_t at = pos + 1;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t digits = digits_at(text, at);
    return digits == 0 ? 0 : at + digits - pos;
}

// The number's characters without the blanks that group its digits, its exponent included;
// none when the text holds no number or holds something that makes it another number (a
// character or a second number inside it, blanks that group no thousands).
std::optional<std::string> number_in(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && !is_number_character(text[pos])) ++pos;
    if (pos == text.size()) return std::nullopt;
    std::string kept;
    std::size_t group_digits = 0, groups = 0;  // digits since the last grouping blank, and the groups
    bool only_digits = true;                   // after the sign: digits and grouping blanks only
    while (pos < text.size()) {
        const char c = text[pos];
        if (is_number_character(c)) {
            kept.push_back(c);
            if (is_digit(c))
                ++group_digits;
            else if (c != '-' || kept.size() > 1)
                only_digits = false;
            ++pos;
            if (is_digit(c)) {
                if (const std::size_t n = exponent_at(text, pos); n > 0) {
                    kept.append(text.substr(pos, n));
                    pos += n;
                    break;
                }
            }
            continue;
        }
        // White space inside a number groups thousands (1 000 000) or follows a leading minus.
        std::size_t after = pos;
        bool blank = false;
        while (after < text.size()) {
            std::size_t next = after;
            if (!is_white_space(next_code_point(text, next))) break;
            blank = true;
            after = next;
        }
        if (!blank || after == text.size() || !is_number_character(text[after])) break;
        const bool after_sign = kept == "-";
        const bool groups_thousands = only_digits && !after_sign && group_digits >= 1 &&
                                      group_digits <= 3 && (groups == 0 || group_digits == 3) &&
                                      digits_at(text, after) == 3;
        if (!after_sign && !groups_thousands) return std::nullopt;
        if (groups_thousands) {
            ++groups;
            group_digits = 0;
        }
        pos = after;
    }
    // What follows the number may be a unit or a currency, but no further digits.
    for (; pos < text.size(); ++pos)
        if (is_digit(text[pos])) return std::nullopt;
    return kept;
}

// With a comma the full stops group thousands: they stand before the comma, after one to three
// digits, each followed by exactly three.
bool thousands_points_in_place(std::string_view mantissa) {
    const std::size_t comma = mantissa.find(',');
    std::size_t from = 0;
    for (std::size_t point = mantissa.find('.'); point != std::string_view::npos;
         point = mantissa.find('.', point + 1)) {
        const std::size_t before = point - from;
        if (point > comma || before == 0 || (from == 0 ? before > 3 : before != 3)) return false;
        from = point + 1;
    }
    return from == 0 || comma - from == 3;
}

// Whether a number whose digits and exponent the reader found out of range lies towards zero:
// its order of magnitude (digits before the point, less the zeros after it, plus the exponent)
// is not above zero.
bool underflows(std::string_view digits, std::string_view exponent) {
    long order = 0;
    bool nonzero = false, past_point = false;
    for (char c : digits) {
        if (c == '.') {
            past_point = true;
        } else if (!past_point) {
            if (nonzero || c != '0') {
                nonzero = true;
                ++order;
            }
        } else if (!nonzero) {
            if (c != '0')
                nonzero = true;
            else
                --order;
        }
    }
    if (!nonzero) return true;
    long e = 0;
    const bool minus = !exponent.empty() && exponent.front() == '-';
    for (char c : exponent)
        if (is_digit(c) && e < 100000000) e = e * 10 + (c - '0');
    return order + (minus ? -e : e) <= 0;
}

}  // namespace

std::optional<double> parse_decimal(std::string_view text) {
    const std::optional<std::string> found = number_in(text);
    if (!found) return std::nullopt;
    std::string_view s = *found;
    std::string_view exponent;
    if (const std::size_t e = s.find_first_of("eE"); e != std::string_view::npos) {
        exponent = s.substr(e + 1);
        s = s.substr(0, e);
    }
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.find('-') != std::string_view::npos) return std::nullopt;  // a minus that is not in front
    const std::size_t commas = static_cast<std::size_t>(std::count(s.begin(), s.end(), ','));
    if (commas > 1 || (commas == 1 && !thousands_points_in_place(s))) return std::nullopt;
    std::string digits;
    for (char c : s) {
        if (commas == 1 && c == '.') continue;
        digits.push_back(c == ',' ? '.' : c);
    }
    if (digits_at(digits, 0) == 0 && (digits.size() < 2 || digits[0] != '.' || !is_digit(digits[1])))
        return std::nullopt;  // no digits before the point, and none after it either
    if (std::count(digits.begin(), digits.end(), '.') > 1) return std::nullopt;

    // from_chars wants digits before a point it reads; ".5" becomes "0.5", "5." stays.
    std::string number = digits.front() == '.' ? "0" + digits : digits;
    if (!exponent.empty()) {
        number += 'e';
        number += exponent;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinity; too small to tell from zero is zero.
        value = underflows(digits, exponent) ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string format_amount(double amount) {
    const std::int64_t cents = round_saturating<std::int64_t>(amount * 100.0);
    // The magnitude is taken unsigned: the most negative count has no signed opposite.
    const std::uint64_t magnitude =
        cents < 0 ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    const std::string digits = std::to_string(magnitude / 100);
    std::string out = "€ ";
    if (cents < 0) out += '-';
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    if (const auto rest = magnitude % 100; rest != 0) {
        out += ',';
        out += static_cast<char>('0' + rest / 10);
        out += static_cast<char>('0' + rest % 10);
    }
    return out;
}

}  // namespace morvandel
