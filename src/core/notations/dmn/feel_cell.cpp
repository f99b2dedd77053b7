/*
 * Turns decision table cells into values and tests, and matches values against them. A cell goes
 * from parse_input_cell through split_cell_list to parse_unary_test for each piece, and from there
 * to parse_feel_value for the operands. That function adds strictness to parse_feel_literal, so a
 * literal written alike in a cell and in a test input gives the same value. For matching,
 * input_cell_matches asks unary_test_matches, which reduces a test to one or two results of
 * feel_order. An unordered result fails the test, which settles mixed types and not-a-number.
 */
#include "core/notations/dmn/feel_cell.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// Independent of the locale and defined for the bytes of UTF-8 text, where std::isdigit would need
// a cast to unsigned char first.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Only `a` is folded to lower case, so `b` must be passed in lower case already.
bool equals_ascii_ci(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != b[i]) return false;
    }
    return true;
}

// Replaces every comma: "1,5" becomes "1.5" and reads as a number, but "1,2,3" becomes "1.2.3",
// which parse_feel_number refuses.
std::string commas_to_points(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

// Whether the text has a double quote at exactly one end, or is a lone double quote.
bool quotes_unpaired(std::string_view t) {
    if (t.empty()) return false;
    const bool starts = t.front() == '"';
    const bool ends = t.back() == '"';
    // A lone quote is both the first and the last character, so comparing the ends would call it
    // paired; hence the extra test. Quotes inside the text are not looked at.
    return starts != ends || t == "\"";
}

Error range_error(std::string_view test) {
    return fail("\"" + std::string(test) + "\" is geen geldig bereik, zoals [1..10]");
}

// The side of `value` relative to `bound` that the test asks for: strictly on `side`, or
// equal when `inclusive`.
bool on_side(std::partial_ordering order, std::partial_ordering side, bool inclusive) {
    // An unordered result equals neither `side` nor equivalent, so values of different types fail
    // even an inclusive test.
    return order == side || (inclusive && order == std::partial_ordering::equivalent);
}

}  // namespace

std::partial_ordering feel_order(const FeelValue& a, const FeelValue& b) {
    // Also guards the accessors below, which are valid only for the variant both values share.
    if (a.variant() != b.variant()) return std::partial_ordering::unordered;
    switch (a.variant()) {
        // Makes a cell with null match an empty test input, which parse_feel_literal reads as
        // null.
        case FeelValue::Variant::Null:
            return std::partial_ordering::equivalent;
        case FeelValue::Variant::Number:
            return a.as_number() <=> b.as_number();
        case FeelValue::Variant::Bool:
            return a.as_bool() <=> b.as_bool();
        case FeelValue::Variant::Str: {
            // char_traits<char> compares as unsigned bytes: the UTF-8 byte order.
            const int c = std::string_view(a.as_str()).compare(b.as_str());
            return c < 0 ? std::partial_ordering::less
                         : (c > 0 ? std::partial_ordering::greater : std::partial_ordering::equivalent);
        }
    }
    return std::partial_ordering::unordered;
}

std::optional<double> parse_feel_number(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view body = text.substr(i);
    // The words are tried before the digits, because the digit grammar below would refuse them.
    // The sign applies to infinity but is dropped for nan.
    if (equals_ascii_ci(body, "inf") || equals_ascii_ci(body, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (equals_ascii_ci(body, "nan")) return std::numeric_limits<double>::quiet_NaN();

    const std::size_t int_begin = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    const std::size_t int_end = i;
    std::size_t frac_begin = i, frac_end = i;
    if (i < text.size() && text[i] == '.') {
        frac_begin = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        frac_end = i;
    }
    // At least one digit is needed on either side of the point: "5." and ".5" pass, "." and "" do
    // not.
    if (int_end == int_begin && frac_end == frac_begin) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            exp_negative = text[i] == '-';
            ++i;
        }
        const std::size_t exp_begin = i;
        while (i < text.size() && is_digit(text[i])) {
            // The cap keeps a long row of exponent digits from overflowing the integer, and is
            // still far beyond any exponent a double can hold.
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
            ++i;
        }
        if (i == exp_begin) return std::nullopt;
        if (exp_negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    // from_chars takes no leading plus sign; the grammar is checked above already.
    const std::string_view digits = text.substr(negative ? 0 : int_begin);
    double value = 0;
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    if (ec == std::errc() && ptr == digits.data() + digits.size()) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;

    // Out of range: decide between overflow and underflow from the decimal exponent of the
    // first significant digit.
    std::int64_t lead = 0;
    bool found = false;
    for (std::size_t k = int_begin; k < int_end && !found; ++k)
        if (text[k] != '0') {
            // The power of ten of the first non-zero digit: for "250" that digit is at distance 3
            // from the end, so `lead` is 2.
            lead = static_cast<std::int64_t>(int_end - k) - 1;
            found = true;
        }
    for (std::size_t k = frac_begin; k < frac_end && !found; ++k)
        if (text[k] != '0') {
            // Behind the point the power is negative: in "0.003" two zeros come first, so `lead`
            // is -3.
            lead = -static_cast<std::int64_t>(k - frac_begin) - 1;
            found = true;
        }
    // The sign of the sum is enough, since from_chars has already found the number out of range.
    // "1e400" gives 0 + 400 and so infinity; "0.001e-400" gives -3 - 400 and so zero.
    if (found && lead + exponent > 0)
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return negative ? -0.0 : 0.0;
}

std::vector<std::string> split_cell_list(std::string_view text) {
    std::vector<std::string> pieces;
    bool in_quotes = false;
    long depth = 0;
    // Inside a range that opened its piece, and whether its ".." has been met.
    bool in_range = false, range_dots = false;
    std::size_t start = 0;
    auto finish = [&](std::size_t end) {
        const std::string_view piece = trim_white_space(text.substr(start, end - start));
        if (!piece.empty()) pieces.emplace_back(piece);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A quote that is never closed swallows the commas after it. The piece "a, b with only its
        // opening quote stays whole, and parse_feel_value then refuses it.
        if (c == '"') {
            in_quotes = !in_quotes;
        } else if (in_quotes) {
            continue;
        } else if (in_range) {
            if (c == '.' && i + 1 < text.size() && text[i + 1] == '.')
                range_dots = true;
            else if (c == ')' || c == ']' || (c == '[' && range_dots))
                in_range = false;
        } else if ((c == '(' || c == '[' || c == ']') &&
                   trim_white_space(text.substr(start, i - start)).empty()) {
            // Until the range closes, commas no longer split, so decimal commas survive:
            // "[1,5..2,5], 7" gives the pieces "[1,5..2,5]" and "7".
            in_range = true;
            range_dots = false;
        } else {
            if (c == '(' || c == '[') {
                ++depth;
            } else if (c == ')' || c == ']') {
                // Can drop below zero at a stray closing bracket; the test for `depth <= 0` lets
                // the commas after it split all the same.
                --depth;
            } else if (c == ',' && depth <= 0) {
                finish(i);
                // With an empty piece begun, a bracket that comes next can open a range again.
                start = i + 1;
            }
        }
    }
    finish(text.size());
    return pieces;
}

std::string unquote(std::string_view text) {
    std::string_view t = trim_white_space(text);
    // The length test keeps a lone quote from being cut as if it were a pair. Spaces inside the
    // quotes stay, as the result is not trimmed again.
    if (t.size() > 1 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
    return std::string(t);
}

FeelValue parse_feel_literal(std::string_view text) {
    const std::string_view t = trim_white_space(text);
    if (t.empty() || t == "null") return FeelValue::null();
    // Tried before unquoting, so a quoted "5" remains a text. The original `t` is kept for the
    // text case, so commas in a text are not changed.
    if (auto number = parse_feel_number(commas_to_points(t))) return FeelValue::number(*number);
    if (t == "ja" || t == "true" || t == "waar") return FeelValue::boolean(true);
    if (t == "nee" || t == "false" || t == "onwaar") return FeelValue::boolean(false);
    return FeelValue::str(unquote(t));
}

Result<FeelValue> parse_feel_value(std::string_view text) {
    const std::string_view t = trim_white_space(text);
    if (t.empty()) return fail("waarde ontbreekt");
    if (quotes_unpaired(t)) return fail("aanhalingsteken mist in " + std::string(t));
    return parse_feel_literal(t);
}

Result<UnaryTest> parse_unary_test(std::string_view text) {
    const std::string_view t = trim_white_space(text);
    struct Operator {
        std::string_view symbol;
        CompareOrdering ordering;
        bool inclusive;
    };
    // The two-character symbols come first. If "<" were tried before "<=", the cell "<=5" would be
    // read as less than the text "=5".
    static constexpr Operator operators[] = {
        {"<=", CompareOrdering::Less, true},
        {">=", CompareOrdering::Greater, true},
        {"<", CompareOrdering::Less, false},
        {">", CompareOrdering::Greater, false},
    };
    for (const auto& op : operators) {
        if (!t.starts_with(op.symbol)) continue;
        auto value = parse_feel_value(t.substr(op.symbol.size()));
        if (!value) return fail(value.error());
        return UnaryTest{UnaryTest::Compare{op.ordering, op.inclusive, std::move(*value)}};
    }
    if (t.starts_with('=')) {
        auto value = parse_feel_value(t.substr(1));
        if (!value) return fail(value.error());
        return UnaryTest{UnaryTest::Equal{std::move(*value)}};
    }
    if (t.starts_with('(') || t.starts_with('[') || t.starts_with(']')) {
        // A single bracket would serve as both ends, and the length `t.size() - 2` below would
        // wrap round.
        if (t.size() < 2) return range_error(t);
        const char last = t.back();
        if (last != ')' && last != '[' && last != ']') return range_error(t);
        const std::string_view inner = t.substr(1, t.size() - 2);
        const std::size_t dots = inner.find("..");
        if (dots == std::string_view::npos) return range_error(t);
        auto low = parse_feel_value(inner.substr(0, dots));
        if (!low) return fail(low.error());
        auto high = parse_feel_value(inner.substr(dots + 2));
        if (!high) return fail(high.error());
        // A bound is included only when its bracket faces inwards: "[1..10[" includes 1 and
        // excludes 10, and "]1..10[" excludes both.
        return UnaryTest{UnaryTest::Range{std::move(*low), std::move(*high), t.front() == '[', last == ']'}};
    }
    // Refuses a range without brackets, such as 1..10, which would otherwise become a text. A text
    // that contains two points in a row needs the form with a leading equals sign, which is
    // handled above.
    if (t.find("..") != std::string_view::npos) return range_error(t);
    auto value = parse_feel_value(t);
    if (!value) return fail(value.error());
    return UnaryTest{UnaryTest::Equal{std::move(*value)}};
}

Result<InputCell> parse_input_cell(std::string_view cell) {
    const std::string_view t = trim_white_space(cell);
    if (t.empty() || t == "-") return InputCell{};
    InputCell out;
    out.any = false;
    std::string_view list = t;
    if (t.size() >= 5 && t.starts_with("not(") && t.ends_with(')')) {
        out.negated = true;
        // Drops the four characters of "not(" and the closing bracket: "not(1,2)" has 8
        // characters, so 3 remain, "1,2".
        list = t.substr(4, t.size() - 5);
    }
    for (const auto& piece : split_cell_list(list)) {
        auto test = parse_unary_test(piece);
        if (!test) return fail(test.error());
        out.tests.push_back(std::move(*test));
    }
    // Reached by "not()" or a lone comma. Without this, an empty negated cell would match every
    // value, because no test could hit.
    if (out.tests.empty()) return fail("\"" + std::string(t) + "\" is geen test");
    return out;
}

bool unary_test_matches(const UnaryTest& test, const FeelValue& value) {
    if (const auto* eq = std::get_if<UnaryTest::Equal>(&test.test))
        return feel_order(value, eq->value) == std::partial_ordering::equivalent;
    if (const auto* cmp = std::get_if<UnaryTest::Compare>(&test.test)) {
        const auto side = cmp->ordering == CompareOrdering::Less ? std::partial_ordering::less
                                                                 : std::partial_ordering::greater;
        return on_side(feel_order(value, cmp->value), side, cmp->inclusive);
    }
    const auto& range = std::get<UnaryTest::Range>(test.test);
    // Both bounds must hold. For 10 in "[1..10[" the low side passes, but the high side is equal
    // and not inclusive, so the test fails.
    return on_side(feel_order(value, range.low), std::partial_ordering::greater, range.low_inclusive) &&
           on_side(feel_order(value, range.high), std::partial_ordering::less, range.high_inclusive);
}

bool input_cell_matches(const InputCell& cell, const FeelValue& value) {
    if (cell.any) return true;
    const bool hit = std::any_of(cell.tests.begin(), cell.tests.end(),
                                 [&](const UnaryTest& t) { return unary_test_matches(t, value); });
    // Flips the answer for a negated cell: 3 does not hit "not(1,2)" and so matches it. A value of
    // another type hits nothing either, and matches a negated cell too.
    return hit != cell.negated;
}

}  // namespace morvandel
