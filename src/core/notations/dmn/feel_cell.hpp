#pragma once
// The cells of a decision table: values and unary tests in a small subset of FEEL, the
// reading of whole input cells and the matching of a value against a test or a cell.
// Everything here is a pure function of its text arguments; failures are Dutch messages.

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/result.hpp"

namespace morvandel {

// One value of a test run. Values of different variants never compare.
struct FeelValue {
    enum class Variant { Null, Number, Bool, Str };

    struct NullValue {
        friend bool operator==(NullValue, NullValue) = default;
    };
    // Alternatives in the order of `Variant`.
    std::variant<NullValue, double, bool, std::string> value;

    static FeelValue null() { return FeelValue{}; }
    static FeelValue number(double v) { return of<1>(v); }
    static FeelValue boolean(bool v) { return of<2>(v); }
    static FeelValue str(std::string v) { return of<3>(std::move(v)); }

    Variant variant() const { return static_cast<Variant>(value.index()); }
    bool is_null() const { return variant() == Variant::Null; }
    // Valid only for the matching variant.
    double as_number() const { return std::get<1>(value); }
    bool as_bool() const { return std::get<2>(value); }
    const std::string& as_str() const { return std::get<3>(value); }

private:
    template <std::size_t I, class T>
    static FeelValue of(T&& v) {
        FeelValue f;
        f.value.template emplace<I>(std::forward<T>(v));
        return f;
    }
};

// The value order: unordered between different variants and wherever a not-a-number is
// involved; false < true; texts byte by byte on their UTF-8 encoding.
std::partial_ordering feel_order(const FeelValue& a, const FeelValue& b);

enum class CompareOrdering { Less, Greater };

struct UnaryTest {
    struct Equal {
        FeelValue value;
    };
    struct Compare {
        CompareOrdering ordering = CompareOrdering::Less;
        bool inclusive = false;
        FeelValue value;
    };
    struct Range {
        FeelValue low;
        FeelValue high;
        bool low_inclusive = false;
        bool high_inclusive = false;
    };
    std::variant<Equal, Compare, Range> test;
};

struct InputCell {
    bool any = true;               // matches every value; `tests` is then empty
    std::vector<UnaryTest> tests;  // at least one when not `any`
    bool negated = false;
};

// A decimal number: an optional sign, then digits with an optional fraction (either side of
// the point may be empty, not both) and an optional exponent, or one of the words inf,
// infinity and nan in any letter case. The whole text must match; nothing is trimmed.
// Magnitudes beyond the double range read as infinity, too small ones as zero.
std::optional<double> parse_feel_number(std::string_view text);

// The comma-separated pieces of a text, commas inside double quotes, brackets or a range kept;
// pieces are trimmed and empty ones dropped. A piece that starts with "(", "[" or "]" is a
// range up to its closing bracket: ")" or "]", or "[" once its ".." has been met, so the
// range «[1..10[» ends at its "[" and a list may go on after it.
std::vector<std::string> split_cell_list(std::string_view text);
// The text trimmed, with one pair of surrounding double quotes removed.
std::string unquote(std::string_view text);
// A test input: null, a number (a comma reads as a decimal point), a Dutch or English
// boolean, or else a text. Never fails.
FeelValue parse_feel_literal(std::string_view text);
// A value inside a cell: as `parse_feel_literal`, but empty texts and unpaired double
// quotes are refused.
Result<FeelValue> parse_feel_value(std::string_view text);
Result<UnaryTest> parse_unary_test(std::string_view text);
Result<InputCell> parse_input_cell(std::string_view cell);

bool unary_test_matches(const UnaryTest& test, const FeelValue& value);
bool input_cell_matches(const InputCell& cell, const FeelValue& value);

}  // namespace morvandel
