#include "core/text/decimal.hpp"

#include <cstdint>

#include "core/text/convert.hpp"

#include <charconv>
#include <limits>

namespace morvandel {

std::string keep_number_characters(std::string_view text) {
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.') out.push_back(c);
    return out;
}

std::optional<double> parse_decimal(std::string_view text) {
    std::string kept = keep_number_characters(text);
    if (kept.find(',') != std::string::npos) {
        std::string joined;
        for (char c : kept) {
            if (c == '.') continue;
            joined.push_back(c == ',' ? '.' : c);
        }
        kept = std::move(joined);
    }
    std::string_view s = kept;
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    std::size_t digits = 0, points = 0, whole_nonzero = 0;
    for (char c : s) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
            if (points == 0 && c != '0') ++whole_nonzero;
        } else {
            return std::nullopt;  // a minus that is not in front
        }
    }
    if (digits == 0 || points > 1) return std::nullopt;

    // from_chars wants digits before a point it reads; ".5" becomes "0.5", "5." stays.
    std::string number = s.front() == '.' ? "0" + std::string(s) : std::string(s);
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Too large is infinity; too small to tell from zero is zero.
        value = whole_nonzero > 0 ? std::numeric_limits<double>::infinity() : 0.0;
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
