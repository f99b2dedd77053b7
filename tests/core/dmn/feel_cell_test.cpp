/*
 * Checks the FEEL cell reader from whole cells down to single numbers, mostly through tables of
 * rows. In the grammar test a cell goes through parse_input_cell; a row that expects a refusal
 * stops at the message, while an accepted cell is matched against the input as read by
 * parse_feel_literal. The later tests look at the parsed structure, at list splitting and
 * unquoting, and at the literal and number readers. describe turns a value into text, so that one
 * string comparison covers both its variant and its content.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/notations/dmn/feel_cell.hpp"

using namespace morvandel;

namespace {

// The variant name goes into the text, so the number 5 and the string 5 can't pass for each other.
// std::to_string prints six decimals, which is why the expected texts say 1.500000; a difference
// beyond the sixth decimal doesn't show here.
std::string describe(const FeelValue& v) {
    switch (v.variant()) {
        case FeelValue::Variant::Null:
            return "Null";
        case FeelValue::Variant::Number:
            return "Number " + std::to_string(v.as_number());
        case FeelValue::Variant::Bool:
            return v.as_bool() ? "Bool true" : "Bool false";
        case FeelValue::Variant::Str:
            return "Str «" + v.as_str() + "»";
    }
    // Reached only by a variant outside the four cases; without it control would run off the end
    // of a function that has to return a string.
    return "?";
}

// One row: a cell, a test input as the user types it, and either whether the input passes
// the cell or the exact message the cell fails with.
struct CellCase {
    std::string cell;
    std::string input;
    // An empty optional marks a row whose cell must be refused. The loop tests for that first and
    // dereferences match only afterwards.
    std::optional<bool> match;
    std::string message;
};
CellCase yes(std::string cell, std::string input) { return {std::move(cell), std::move(input), true, {}}; }
CellCase no(std::string cell, std::string input) { return {std::move(cell), std::move(input), false, {}}; }
CellCase err(std::string cell, std::string message) {
    return {std::move(cell), {}, std::nullopt, std::move(message)};
}

// The message quotes the one test that fails, not the whole cell: for the cell «x, 1..2» it names
// 1..2.
std::string bad_range(const std::string& test) {
    return "\"" + test + "\" is geen geldig bereik, zoals [1..10]";
}

}  // namespace

// The comma means different things on the two sides of a row. The cell «1,5» is a list of 1 and 5,
// but the input «1,5» is the single number 1.5, so inputs 1 and 5 pass and input 1,5 does not.
// Within brackets the cell's comma is decimal too: [1,5..2] starts at 1.5, so 1.4 falls outside. A
// range whose low bound exceeds its high one, such as [5..1], is accepted by the parser and
// matches neither row that tries it.
TEST(FeelCell, GrammarAndMatching) {
    // clang-format off
    const std::vector<CellCase> cases = {
        // empty cells and "-" match everything, Null and not-a-number included
        yes("", "18"), yes("-", ""), yes("  -  ", "nan"), yes("\t", "tekst"),
        // comparisons
        yes("<18", "17"), no("<18", "18"), yes("<=18", "18"), no("<=18", "18,5"),
        no(">18", "18"), yes(">18", "19"), yes(">=18", "18"), no(">=18", "17"),
        yes("=18", "18"), yes("= 18", "18.0"), yes("<  20", "18"), yes(">=-1", "-0,5"), no(">=-1,5", "-1,5"),
        // values of different variants never compare
        yes("18", "18"), no("18", "\"18\""), no("<20", "\"18\""), no("<20", ""), no("\"18\"", "18"),
        // texts: byte order on UTF-8, no case folding
        yes("<\"m\"", "lz"), yes("<\"m\"", "Zeta"), no("<\"m\"", "m"), no("<\"m\"", "n"),
        yes("<\"é\"", "z"), yes(">=\"a\"", "ab"), no(">\"ab\"", "ab"),
        // booleans: Dutch and English, case-sensitive
        yes("true", "ja"), yes("waar", "true"), yes("nee", "false"), no("onwaar", "ja"),
        no("True", "true"), yes("True", "True"), no("true", "\"true\""), yes("<true", "nee"),
        // quotes and unquoted words
        yes("\"a,b\"", "a,b"), no("\"a,b\"", "a"), yes("\"a\",\"b\"", "b"), yes("abc", "abc"),
        yes("abc", "\"abc\""), no("abc", "ABC"), yes("\" a \"", "\" a \""), yes(")", ")"),
        yes("\"\"", "\"\""), no("\"\"", ""),
        // the comma splits a list, except inside quotes and brackets, where it is a decimal comma
        yes("1,5", "1"), yes("1,5", "5"), no("1,5", "1,5"), yes("1, 2 ,3", "3"),
        yes("[1,5..2]", "1,5"), no("[1,5..2]", "1.4"), yes("[1,5..2]", "2"), yes("[1,5..2],9", "9"),
        // ranges with every bracket form
        yes("[18..65]", "18"), yes("[18..65]", "65"), yes("[ 18 .. 65 ]", "40"), no("[18..65]", "66"),
        no("]18..65[", "18"), no("]18..65[", "65"), yes("]18..65[", "40"),
        no("(18..65)", "18"), no("(18..65)", "65"), yes("(18..65)", "18,01"),
        yes("[18..65[", "18"), no("[18..65[", "65"), no("(18..65]", "18"), yes("(18..65]", "65"),
        no("]18..65]", "18"), yes("]18..65]", "65"), yes("[18..65)", "18"), no("[18..65)", "65"),
        yes("[\"a\"..\"c\"]", "b"), no("[\"a\"..\"c\"]", "d"), no("[1..\"c\"]", "1"), no("[1..5]", ""),
        no("[5..1]", "3"), no("[1...5]", "3"), no("[1...5]", "0,7"),
        // a range open at the top ends the range, not opens another: the list goes on
        yes("[1..10[, 20", "20"), yes("[1..10[, 20", "1"), no("[1..10[, 20", "10"),
        yes("]0,5..1[, 3", "0,75"), no("]0,5..1[, 3", "0,5"), yes("]0,5..1[, 3", "3"),
        // negation
        no("not(1,2)", "1"), no("not(1,2)", "2"), yes("not(1,2)", "3"), yes("not(1,2)", ""),
        yes("not(1,2)", "x"), no("not(-)", "-"), yes("not(-)", "x"), no("not([1..5])", "3"),
        yes("not( <3 )", "3"), yes("NOT(1)", "NOT(1)"), no("NOT(1)", "1"), yes("not (1)", "not (1)"),
        // null
        yes("null", ""), yes("null", "null"), no("null", "0"), no("null", "\"\""), no("not(null)", ""),
        yes("not(null)", "0"), yes("<=null", ""), no("<null", ""),
        // numbers in cells
        yes("+5", "5"), yes(".5", "0,5"), yes("5.", "5"), yes("1e3", "1000"), yes("1E-3", "0.001"),
        yes("inf", "Infinity"), yes("-INF", "-inf"), yes("1e400", "inf"), yes("-1e400", "-infinity"),
        yes(">1e308", "1e309"), yes("1e-400", "0"), yes("-0", "0"), no("0x10", "16"), yes("0x10", "0x10"),
        no("1 000", "1000"), yes("nan(1)", "nan(1)"), no("nan(1)", "nan"), no("5e", "5"), yes("5e", "5e"),
        // not-a-number passes no comparison, equality or range
        no("nan", "nan"), no("[0..inf]", "nan"), no(">=-inf", "nan"), no("<inf", "nan"),
        yes("not(1)", "nan"), no("[nan..5]", "3"),
        // refusals, with the exact message
        err("<", "waarde ontbreekt"), err("<=", "waarde ontbreekt"), err(">= ", "waarde ontbreekt"),
        err("=", "waarde ontbreekt"), err("[..5]", "waarde ontbreekt"), err("[1..]", "waarde ontbreekt"),
        err("[..]", "waarde ontbreekt"), err("1, <", "waarde ontbreekt"),
        err("\"abc", "aanhalingsteken mist in \"abc"), err("abc\"", "aanhalingsteken mist in abc\""),
        err("\"", "aanhalingsteken mist in \""), err("< \"m", "aanhalingsteken mist in \"m"),
        err("[\"a..5]", "aanhalingsteken mist in \"a"), err("[1..5\"]", "aanhalingsteken mist in 5\""),
        err("1..5", bad_range("1..5")), err("[1]", bad_range("[1]")), err("()", bad_range("()")),
        err("(", bad_range("(")), err("[", bad_range("[")), err("]", bad_range("]")),
        err("[1..5", bad_range("[1..5")), err("\"a..b\"", bad_range("\"a..b\"")),
        err("x, 1..2", bad_range("1..2")), err("not(1..2)", bad_range("1..2")),
        yes("<1..2", "\"1\""),  // an operator comes first: the rest is the text 1..2
        err("not()", "\"not()\" is geen test"), err("not( , )", "\"not( , )\" is geen test"),
        err(" , ", "\",\" is geen test"), err("1, \"x", "aanhalingsteken mist in \"x"),
    };
    // clang-format on
    for (const auto& c : cases) {
        // The tables share one assertion per outcome, so the trace is what identifies the failing
        // row. The marks around both texts keep leading and trailing blanks visible.
        SCOPED_TRACE("cell «" + c.cell + "», input «" + c.input + "»");
        const auto cell = parse_input_cell(c.cell);
        if (!c.match) {
            // ASSERT leaves the test at once, so error() is read only from a result that holds an
            // error.
            ASSERT_FALSE(cell.ok());
            EXPECT_EQ(cell.error(), c.message);
            continue;
        }
        ASSERT_TRUE(cell.ok()) << cell.error();
        // Input passes through the literal reader first: an empty input becomes Null and 18,5
        // becomes a number. The comparison is therefore between typed values, which is why the
        // cell 18 refuses the quoted input "18".
        EXPECT_EQ(input_cell_matches(*cell, parse_feel_literal(c.input)), *c.match);
    }
}

TEST(FeelCell, CellStructure) {
    // «not(-)» is a negated equality with the text -, not a negated Any; «1,5» two tests.
    auto negated = parse_input_cell("not(-)");
    ASSERT_TRUE(negated.ok());
    // Were the dash read as Any inside not( ), the negation would refuse every input; as a text it
    // refuses only the input -, and the grammar test shows x passing.
    EXPECT_FALSE(negated->any);
    EXPECT_TRUE(negated->negated);
    ASSERT_EQ(negated->tests.size(), 1u);
    // get_if gives a null pointer for another alternative, so a wrong kind of test fails the
    // assertion below and is not dereferenced.
    const auto* eq = std::get_if<UnaryTest::Equal>(&negated->tests[0].test);
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(describe(eq->value), "Str «-»");

    auto list = parse_input_cell("1,5");
    ASSERT_TRUE(list.ok());
    EXPECT_EQ(list->tests.size(), 2u);

    auto range = parse_unary_test("[1...5]");
    ASSERT_TRUE(range.ok());
    const auto& r = std::get<UnaryTest::Range>(range->test);
    // The first two dots form the separator, and the third belongs to the high bound: 1, then ..,
    // then .5. The bounds stay in the order written, low 1 and high 0.5, so the range is empty and
    // not swapped.
    EXPECT_EQ(r.low.as_number(), 1.0);
    EXPECT_EQ(r.high.as_number(), 0.5);
    EXPECT_TRUE(r.low_inclusive);
    EXPECT_TRUE(r.high_inclusive);

    auto cmp = parse_unary_test(">= 65");
    ASSERT_TRUE(cmp.ok());
    const auto& c = std::get<UnaryTest::Compare>(cmp->test);
    // The direction and the equals sign are stored apart: >= is Greater with inclusive set, not an
    // ordering of its own.
    EXPECT_EQ(c.ordering, CompareOrdering::Greater);
    EXPECT_TRUE(c.inclusive);
}

TEST(FeelCell, SplitAndUnquote) {
    struct SplitCase {
        std::string text;
        std::vector<std::string> pieces;
    };
    // Pieces are trimmed, empty ones dropped and quotes kept, since unquoting is a separate step.
    // Brackets are told apart by their place: in «]0,5..1[, 3» the first ] opens a range, so the
    // comma in 0,5 stays; the [ after 1 closes it, so the next comma splits. A bracket between
    // quotes doesn't count, or the c after «"a,(b"» would stay attached.
    const std::vector<SplitCase> splits = {
        {"a,,b", {"a", "b"}},
        {"a, b,", {"a", "b"}},
        {"", {}},
        {" , ,", {}},
        {"\"a,b\",c", {"\"a,b\"", "c"}},
        {"[1,5..2], 3", {"[1,5..2]", "3"}},
        {"(1,2],[3,4)", {"(1,2]", "[3,4)"}},
        {")a,b", {")a", "b"}},  // the depth may go below zero and still splits
        {"(a,b", {"(a,b"}},     // an unclosed bracket keeps the rest together
        {"\"a,(b\",c", {"\"a,(b\"", "c"}},
        {"\"a\"b,\"c", {"\"a\"b", "\"c"}},
        {"\u00a0x\u00a0,\u2003y", {"x", "y"}},  // Unicode white space is trimmed
        // A bracket that ends a range closes it, whichever way it faces.
        {"[1..10[, 20", {"[1..10[", "20"}},
        {"]0..1[,]2..3], (4..5[", {"]0..1[", "]2..3]", "(4..5["}},
        {"]0,5..1[, 3", {"]0,5..1[", "3"}},
        {" [1..2[ ,x", {"[1..2[", "x"}},
    };
    for (const auto& s : splits) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(split_cell_list(s.text), s.pieces);
    }

    // Outer blanks go first, then exactly one pair of quotes; blanks inside the pair stay. A lone
    // quote can't be both ends of a pair and is left as it is. A backslash is an ordinary
    // character, not an escape, so it remains in the result.
    const std::vector<std::pair<std::string, std::string>> unquotes = {
        {" \"a\" ", "a"},       {"\"\"", ""},           {"\"", "\""},
        {"\"a", "\"a"},         {"a\"", "a\""},         {"\" a \"", " a "},
        {"\"a\\\"\"", "a\\\""}, {"\"\"x\"\"", "\"x\""}, {"plain", "plain"},
    };
    for (const auto& [text, expected] : unquotes) EXPECT_EQ(unquote(text), expected) << text;
}

// Keywords count only in their exact case, so JA and Null are texts. A single comma is a decimal
// comma and not a thousands separator: 1,000 is one. With two commas, as in 1,5,3, the input is no
// number and stays a text.
TEST(FeelCell, Literals) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Null"},
        {"  ", "Null"},
        {"null", "Null"},
        {"Null", "Str «Null»"},
        {"\"null\"", "Str «null»"},
        {"1,5", "Number 1.500000"},
        {"1,000", "Number 1.000000"},
        {" +5 ", "Number 5.000000"},
        {"1,5,3", "Str «1,5,3»"},
        {"ja", "Bool true"},
        {"waar", "Bool true"},
        {"onwaar", "Bool false"},
        {"\"ja\"", "Str «ja»"},
        {"JA", "Str «JA»"},
        // a test input never fails: an unpaired quote stays in the text
        {"\"abc", "Str «\"abc»"},
        {"\"", "Str «\"»"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(describe(parse_feel_literal(text)), expected) << text;

    // The two readers part ways on blank text: parse_feel_literal makes it Null, parse_feel_value
    // reports a missing value. That error is what a cell such as «<» fails with.
    EXPECT_EQ(parse_feel_value("  ").error(), "waarde ontbreekt");
    EXPECT_EQ(describe(*parse_feel_value(" \"x\" ")), "Str «x»");
}

TEST(FeelCell, NumberReading) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // These spell 10^400 and 10^-401 in plain digits, so they leave the range of a double without
    // any exponent to give it away.
    const std::string huge = "1" + std::string(400, '0');
    const std::string tiny = "0." + std::string(400, '0') + "1";
    // Seventeen digits and 292 zeros make 1.7976931348623157e308, the largest finite double. The
    // text below, ending in 59 before the zeros, lies more than halfway to the next step above
    // that and so rounds to infinity.
    const std::string max_text = "17976931348623157" + std::string(292, '0');
    const std::string beyond_max_text = "17976931348623159" + std::string(292, '0');
    // Overflow and underflow are accepted, as infinity and zero. The twenty-digit exponents don't
    // fit in 64 bits, yet 1e99999999999999999999 must still give infinity and the same exponent
    // after a zero must give 0.
    const std::vector<std::pair<std::string, double>> accepted = {
        {"+5", 5},
        {"-5", -5},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"25e-1", 2.5},
        {"007", 7},
        {"inf", inf},
        {"Infinity", inf},
        {"-INF", -inf},
        {"+inf", inf},
        {"1e400", inf},
        {"-1e400", -inf},
        {huge, inf},
        {"1e99999999999999999999", inf},
        {"1e-400", 0},
        {tiny, 0},
        {"0e99999999999999999999", 0},
        {"4.9e-324", 4.9e-324},
        {max_text, 1.7976931348623157e308},
        {beyond_max_text, inf},
    };
    for (const auto& [text, value] : accepted) {
        const auto got = parse_feel_number(text);
        ASSERT_TRUE(got.has_value()) << text;
        EXPECT_EQ(*got, value) << text;
    }
    // Negative zero equals zero, so a table row could not tell whether the sign survived the
    // underflow; signbit can.
    EXPECT_TRUE(std::signbit(*parse_feel_number("-1e-400")));
    // A NaN is unequal even to itself, so it can't stand in the table of equal values.
    EXPECT_TRUE(std::isnan(*parse_feel_number("nan")));
    EXPECT_TRUE(std::isnan(*parse_feel_number("-NaN")));

    // The whole text has to be a number: blanks around it or characters left over refuse it. It is
    // stricter than the literal reader, which takes " +5 " and 1,5; here only a point is decimal.
    for (const std::string text :
         {"",    "+",      "-",       ".",         "-.",   "e3",    ".e3",   "1e",
          "1e+", "1.5.3",  " 5",      "5 ",        "0x10", "1_000", "--5",   "+-5",
          "1,5", "nan(1)", "infinit", "infinityy", "in",   "5f",    "1e3.5", "\xe2\x88\x9e"})
        EXPECT_FALSE(parse_feel_number(text).has_value()) << text;
}
