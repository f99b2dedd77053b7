/*
 * Small decision tables are built in code, evaluated against test values given as text, and
 * compared with the result lines a user would read. make_table supplies the table, and line_texts
 * runs evaluate_decision_table and decision_result_lines in turn, so most cases cover matching,
 * hit policy and wording together. Other tests call the static check, the priority order and the
 * number formatting directly. Rule numbers in texts count from one, while hits hold positions
 * counted from zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/notations/dmn/decision_eval.hpp"

using namespace morvandel;

namespace {

// One row of cells. The counts need not match the table's clauses: make_table copies rows as they
// are, so a test can state short, long or empty ones.
struct RuleSpec {
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
};

// A table with input clauses "Leeftijd" and "Klant" and the given output labels.
DecisionTable make_table(HitPolicy policy, std::vector<std::string> output_labels,
                         std::vector<RuleSpec> rules,
                         CollectAggregation aggregation = CollectAggregation::List) {
    DecisionTable t;
    t.hit_policy = policy;
    t.aggregation = aggregation;
    // There are two input clauses even when a case writes rows of one cell. Such a row puts no
    // condition on the second input, so it matches whatever "Klant" holds.
    t.inputs = {{"Leeftijd", "", ""}, {"Klant", "", ""}};
    // The allowed values start out empty; the priority cases fill them in afterwards through
    // with_allowed.
    for (auto& label : output_labels) t.outputs.push_back({label, "", ""});
    for (auto& r : rules) t.rules.push_back({r.inputs, r.outputs, ""});
    return t;
}

// Flattens the result to plain strings so that a case can state its lines as literals. The prefix
// carries the style: "! " for an error, "* " for a strong line and nothing for the rest, so a
// wrong style fails the comparison just as a wrong text does.
std::vector<std::string> line_texts(const DecisionTable& t, const DecisionTableTestValues& values) {
    std::vector<std::string> out;
    for (const auto& line : decision_result_lines(t, evaluate_decision_table(t, values))) {
        const char* style = line.style == ResultLineStyle::Error    ? "! "
                            : line.style == ResultLineStyle::Strong ? "* "
                                                                    : "";
        out.push_back(style + line.text);
    }
    return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(DecisionCheck, BadCellsAndUniqueDuplicates) {
    // Rules 1 and 3 share the text "5" and "[1", so they count as duplicates although the second
    // cell does not parse. Rule 5 has a third cell without an input clause, which is why its
    // message names the column "?". Rules 6 and 7 have no cells and are therefore equal to each
    // other.
    DecisionTable t = make_table(HitPolicy::Unique, {"Korting"},
                                 {
                                     {{"5", "[1"}, {"10"}},
                                     {{"<18", "-"}, {"5"}},
                                     {{"5", "[1"}, {"0"}},
                                     {{"<18", "- "}, {"5"}},  // differs by a blank: not the same input
                                     {{"1", "2", "not()"}, {""}},
                                     {{}, {}},
                                     {{}, {}},
                                 });
    // Messages about cells come first, in rule order, and the duplicate pairs follow. The order is
    // part of the comparison.
    EXPECT_EQ(check_decision_table(t),
              (Lines{
                  "Regel 1, Klant: \"[1\" is geen geldig bereik, zoals [1..10]",
                  "Regel 3, Klant: \"[1\" is geen geldig bereik, zoals [1..10]",
                  "Regel 5, ?: \"not()\" is geen test",
                  "Regel 1 en 3 hebben dezelfde invoer; bij Unique mag maar één regel passen",
                  "Regel 6 en 7 hebben dezelfde invoer; bij Unique mag maar één regel passen",
              }));

    // First allows several rules to match, so equal inputs are no longer reported and the five
    // messages drop to three.
    t.hit_policy = HitPolicy::First;
    EXPECT_EQ(check_decision_table(t).size(), 3u);  // only the cells

    const DecisionTable empty = make_table(HitPolicy::Unique, {"Korting"}, {});
    // A table without rules has nothing to report in the check, and evaluating it is not an error
    // either: it simply finds no match.
    EXPECT_TRUE(check_decision_table(empty).empty());
    EXPECT_EQ(line_texts(empty, {"", ""}), Lines{"Geen regel past."});
}

// In two_hits the values 30 and "ja" fail rule 1 on <18 and rule 3 on "nee", which leaves rules 2
// and 4. First takes rule 2, Unique turns the pair into an error and Rule order lists both. With
// 70, rule 2 also drops out because its range ends at 65, so "ja" leaves only rule 4 and "nee"
// only rule 3.
TEST(DecisionEvaluation, HitPolicies) {
    // Policies differ in how they read an output. Any compares the cells literally, so " ja"
    // differs from "ja" and a row with an extra empty output differs from one without it. Priority
    // leaves quotes out when it looks a value up, so "\"hoog\"" and "hoog" rank the same.
    struct Case {
        const char* name;
        DecisionTable table;
        // Values go to the input clauses by position. A list shorter than the clauses leaves the
        // remaining inputs null.
        DecisionTableTestValues values;
        // The first line names every matching rule, even when only one of them supplies the
        // outputs. An error takes the place of the whole result and stands as a single line.
        Lines lines;
    };
    // Rules 2 and 4 match the inputs 30 and "ja".
    const std::vector<RuleSpec> two_hits = {
        {{"<18", "-"}, {"jong", "a"}},
        {{"[18..65]", "-"}, {"\"volwassen\"", "b"}},
        {{"-", "nee"}, {"geen klant", "c"}},
        {{">=30", "ja"}, {"klant", "d"}},
    };
    // Priority by the allowed values of the first output clause.
    const std::vector<RuleSpec> prioritised = {
        {{"-", "-"}, {"laag", "1"}}, {{"-", "-"}, {"\"hoog\"", "2"}}, {{"-", "-"}, {"onbekend", "3"}},
        {{"-", "-"}, {"hoog", "4"}}, {{">100", "-"}, {"hoog", "5"}},
    };
    // The table is taken by value, so each case gets its own copy with allowed values on the first
    // output. With hoog, middel, laag the matching outputs laag, hoog, onbekend, hoog order the
    // rules as 2, 4, 1, 3: equal ranks keep table order and unlisted values go last. Priority thus
    // answers with rule 2, and Output order gives Nr as [2, 4, 1, 3]. Rule 5 stays out, since an
    // empty value does not satisfy >100.
    auto with_allowed = [](DecisionTable t, std::string allowed) {
        t.outputs[0].allowed = std::move(allowed);
        return t;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"First: the first hit's outputs, every hit listed",
         make_table(HitPolicy::First, {"Groep", "Code"}, two_hits), {"30", "ja"},
         {"Regel 2, 4 past.", "* Groep: volwassen", "* Code: b"}},
        {"Unique, one hit", make_table(HitPolicy::Unique, {"Groep", "Code"}, two_hits), {"70", "nee"},
         {"Regel 3 past.", "* Groep: geen klant", "* Code: c"}},
        {"Unique, two hits", make_table(HitPolicy::Unique, {"Groep", "Code"}, two_hits), {"30", "ja"},
         {"! Unique, maar er passen 2 regels: 2, 4"}},
        {"Unique, the fourth rule alone", make_table(HitPolicy::Unique, {"Groep", "Code"}, two_hits), {"70", "ja"},
         {"Regel 4 past.", "* Groep: klant", "* Code: d"}},
        {"Any, equal outputs", make_table(HitPolicy::Any, {"Uit"}, {{{"-"}, {"ja"}}, {{"1"}, {"x"}}, {{"-"}, {"ja"}}}),
         {"2"}, {"Regel 1, 3 past.", "* Uit: ja"}},
        {"Any, a leading blank differs", make_table(HitPolicy::Any, {"Uit"}, {{{"-"}, {"ja"}}, {{"-"}, {" ja"}}}),
         {"2"}, {"! Any, maar de passende regels 1, 2 geven verschillende uitkomsten"}},
        {"Any, a missing output differs", make_table(HitPolicy::Any, {"Uit"}, {{{"-"}, {"ja"}}, {{"-"}, {"ja", ""}}}),
         {"2"}, {"! Any, maar de passende regels 1, 2 geven verschillende uitkomsten"}},
        {"Priority: the highest listed value, quotes ignored",
         with_allowed(make_table(HitPolicy::Priority, {"Risico", "Nr"}, prioritised), "\"hoog\", \"middel\", \"laag\""),
         {"", ""}, {"Regel 1, 2, 3, 4 past.", "* Risico: hoog", "* Nr: 2"}},
        {"Priority: unlisted values come last",
         with_allowed(make_table(HitPolicy::Priority, {"Risico", "Nr"}, {{{"-"}, {"onbekend", "1"}}, {{"-"}, {"laag", "2"}}}),
                      "hoog, laag"),
         {""}, {"Regel 1, 2 past.", "* Risico: laag", "* Nr: 2"}},
        {"Priority: a rule without outputs comes last",
         with_allowed(make_table(HitPolicy::Priority, {"Risico"}, {{{"-"}, {}}, {{"-"}, {"hoog"}}}), "hoog"), {""},
         {"Regel 1, 2 past.", "* Risico: hoog"}},
        {"Priority without allowed values: table order",
         make_table(HitPolicy::Priority, {"Risico", "Nr"}, prioritised), {"", ""},
         {"Regel 1, 2, 3, 4 past.", "* Risico: laag", "* Nr: 1"}},
        {"Output order", with_allowed(make_table(HitPolicy::OutputOrder, {"Risico", "Nr"}, prioritised),
                                      "\"hoog\", \"middel\", \"laag\""),
         {"", ""}, {"Regel 1, 2, 3, 4 past.", "* Risico: [hoog, hoog, laag, onbekend]", "* Nr: [2, 4, 1, 3]"}},
        {"Rule order", make_table(HitPolicy::RuleOrder, {"Groep", "Code"}, two_hits), {"30", "ja"},
         {"Regel 2, 4 past.", "* Groep: [volwassen, klant]", "* Code: [b, d]"}},
        {"Collect list, one hit: no brackets", make_table(HitPolicy::Collect, {"Groep", "Code"}, two_hits),
         {"70", "nee"}, {"Regel 3 past.", "* Groep: geen klant", "* Code: c"}},
        {"Collect list, a short row leaves a gap",
         make_table(HitPolicy::Collect, {"A", "B"}, {{{"-"}, {"ja", "1"}}, {{"-"}, {}}, {{"-"}, {"nee", "3"}}}), {""},
         {"Regel 1, 2, 3 past.", "* A: [ja, , nee]", "* B: [1, , 3]"}},
        {"Collect count", make_table(HitPolicy::Collect, {"Groep"}, two_hits, CollectAggregation::Count),
         {"30", "ja"}, {"Regel 2, 4 past.", "* Groep: 2"}},
        {"Collect count, one hit", make_table(HitPolicy::Collect, {"Groep"}, two_hits, CollectAggregation::Count),
         {"70", "ja"}, {"Regel 4 past.", "* Groep: 1"}},
        {"Collect count, nothing matches",
         make_table(HitPolicy::Collect, {"Groep"}, {{{"1"}, {"a"}}}, CollectAggregation::Count), {"2"},
         {"Geen regel past."}},
        {"Collect sum with a decimal comma, two output clauses: one line",
         make_table(HitPolicy::Collect, {"Bedrag", "Code"}, {{{"-"}, {"1,5", "a"}}, {{"-"}, {"2", "b"}}},
                    CollectAggregation::Sum),
         {""}, {"Regel 1, 2 past.", "* Uitkomst: 3.5"}},
        {"Collect sum of whole numbers",
         make_table(HitPolicy::Collect, {"Bedrag"}, {{{"-"}, {" 1 "}}, {{"-"}, {"\"2\""}}}, CollectAggregation::Sum),
         {""}, {"Regel 1, 2 past.", "* Bedrag: 3"}},
        {"Collect sum, not a number",
         make_table(HitPolicy::Collect, {"Bedrag"}, {{{"-"}, {"1"}}, {{"-"}, {"\"x\""}}}, CollectAggregation::Sum),
         {""}, {"! \"x\" is geen getal"}},
        {"Collect sum, an empty output is not a number",
         make_table(HitPolicy::Collect, {"Bedrag"}, {{{"-"}, {""}}}, CollectAggregation::Sum), {""},
         {"! \"\" is geen getal"}},
        {"Collect sum, rows without outputs: null",
         make_table(HitPolicy::Collect, {"Bedrag"}, {{{"-"}, {}}, {{"-"}, {}}}, CollectAggregation::Sum), {""},
         {"Regel 1, 2 past.", "* Bedrag: null"}},
        {"Collect min passes over not-a-number",
         make_table(HitPolicy::Collect, {"Bedrag"}, {{{"-"}, {"3"}}, {{"-"}, {"nan"}}, {{"-"}, {"+1e0"}}},
                    CollectAggregation::Min),
         {""}, {"Regel 1, 2, 3 past.", "* Bedrag: 1"}},
        {"Collect max", make_table(HitPolicy::Collect, {"Bedrag"},
                                   {{{"-"}, {"3"}}, {{"-"}, {"nan"}}, {{"-"}, {"-7,25"}}, {{"2"}, {"99"}}},
                                   CollectAggregation::Max),
         {""}, {"Regel 1, 2, 3 past.", "* Bedrag: 3"}},
        {"Collect min of a huge negative value",
         make_table(HitPolicy::Collect, {"Bedrag"}, {{{"-"}, {"-1e400"}}, {{"-"}, {"3"}}}, CollectAggregation::Min),
         {""}, {"Regel 1, 2 past.", "* Bedrag: -inf"}},
        {"Collect sum with no hit", make_table(HitPolicy::Collect, {"Bedrag"}, {{{"1"}, {"5"}}}, CollectAggregation::Sum),
         {"2"}, {"Geen regel past."}},
        {"Sum under another policy is ignored",
         make_table(HitPolicy::RuleOrder, {"Bedrag"}, {{{"-"}, {"1"}}, {{"-"}, {"2"}}}, CollectAggregation::Sum),
         {""}, {"Regel 1, 2 past.", "* Bedrag: [1, 2]"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Adds the case's name to a failure message; without it the compared lines alone would not
        // tell which row of the table went wrong.
        SCOPED_TRACE(c.name);
        // For the aggregates only the first output column is added up: "1,5" and "2" give 3.5,
        // while the texts "a" and "b" beside them do no harm. A row without outputs contributes
        // nothing, so a sum over such rows is null, but an output that is present and empty is an
        // error. Minimum and maximum skip nan: 3, nan and +1e0 give 1. The text -1e400 is beyond
        // the range of a double and counts as -inf.
        EXPECT_EQ(line_texts(c.table, c.values), c.lines);
    }
}

TEST(DecisionEvaluation, CellsAreParsedLazily) {
    // Rule 1's second cell does not parse; it is reached only when the first cell matches.
    const DecisionTable t =
        make_table(HitPolicy::First, {"Uit"}, {{{"5", "[1"}, {"een"}}, {{"-", "-"}, {"twee"}}});
    // The value 3 already fails the "5" in the first cell, so the broken "[1" beside it is not
    // read and rule 2 can match.
    EXPECT_EQ(line_texts(t, {"3", ""}), (Lines{"Regel 2 past.", "* Uit: twee"}));
    // With 5 the broken cell is reached. The error ends the evaluation, even though rule 2 would
    // have matched.
    EXPECT_EQ(line_texts(t, {"5", ""}), Lines{"! Regel 1: \"[1\" is geen geldig bereik, zoals [1..10]"});
    const DecisionOutcome failed = evaluate_decision_table(t, {"5", ""});
    // A failed evaluation carries no partial outcome: both hits and results stay empty.
    EXPECT_TRUE(failed.hits.empty());
    EXPECT_TRUE(failed.results.empty());
    // The static check reads cells whatever the test values are, so it finds the fault that the
    // value 3 passed by. Its message also names the column.
    EXPECT_EQ(check_decision_table(t), Lines{"Regel 1, Klant: \"[1\" is geen geldig bereik, zoals [1..10]"});
}

TEST(DecisionEvaluation, MissingAndEmptyTestInputsAreNull) {
    // Each rule tests the second column; only the first test value is given.
    const std::vector<std::pair<std::string, bool>> cells = {
        {"-", true}, {"null", true}, {"not(1)", true}, {"not(null, 1)", false}, {"1", false}, {"<1", false},
    };
    // The tested value is null, so "-" and "null" match, and not(1) matches because null is not 1.
    // The test not(null, 1) excludes null itself, and "1" and "<1" need a number.
    for (const auto& [cell, hit] : cells) {
        const DecisionTable t = make_table(HitPolicy::First, {"Uit"}, {{{"-", cell}, {"x"}}});
        // Two ways of giving no value must act alike: a list that ends before the second column,
        // and a text of only a blank.
        for (const DecisionTableTestValues& values :
             {DecisionTableTestValues{"1"}, DecisionTableTestValues{"1", " "}})
            EXPECT_EQ(evaluate_decision_table(t, values).hits.size(), hit ? 1u : 0u) << cell;
    }
    // A rule without cells matches everything.
    const DecisionTable bare = make_table(HitPolicy::First, {"Uit"}, {{{}, {"x"}}});
    // The match is reported as position 0, not as rule number 1. The odd value "nan" does not
    // matter, since no cell reads it.
    EXPECT_EQ(evaluate_decision_table(bare, {"nan", "nee"}).hits, std::vector<std::size_t>{0});
}

TEST(DecisionEvaluation, PriorityOrderOfManyHits) {
    // More hits than a short insertion sort handles: equal keys keep table order.
    DecisionTable t = make_table(HitPolicy::OutputOrder, {"Risico"}, {});
    t.outputs[0].allowed = "a, b";
    // The positions go straight to the ordering function without an evaluation first, so this test
    // covers the sorting alone.
    std::vector<std::size_t> all;
    // The outputs repeat with period three: positions 0, 3, 6 hold b, positions 1, 4, 7 hold x,
    // and positions 2, 5, 8 hold a.
    const char* values[] = {"b", "x", "a"};
    for (std::size_t i = 0; i < 30; ++i) {
        t.rules.push_back({{"-"}, {values[i % 3]}, ""});
        all.push_back(i);
    }
    const auto ordered = order_hits_by_priority(t, all);
    std::vector<std::size_t> expected;
    // Allowed "a, b" puts a first and b second, with the unlisted x at the end. The groups
    // therefore start at 2, 0 and 1, ten positions each: 2, 5 up to 29, then 0, 3 up to 27, then
    // 1, 4 up to 28.
    for (std::size_t want : {2u, 0u, 1u})
        for (std::size_t i = want; i < 30; i += 3) expected.push_back(i);
    EXPECT_EQ(ordered, expected);
    // Position 1 holds x. An unlisted value gets the largest possible key, which places it behind
    // any listed one without a separate case in the sort.
    EXPECT_EQ(rule_priority_key(t, decision_allowed_list(t), 1), std::numeric_limits<std::size_t>::max());
}

TEST(DecisionEvaluation, JoinsAndNumberTexts) {
    EXPECT_EQ(join_rule_numbers({0, 2}), "1, 3");
    EXPECT_EQ(join_rule_numbers({}), "");
    // Rows turn into columns: three rows and a width of three give three texts, each with one
    // place per row. Missing cells leave an empty place, so the third column, which no row fills,
    // still shows its two commas.
    EXPECT_EQ(join_column_values({{"ja", "1"}, {}, {"nee"}}, 3), (Lines{"[ja, , nee]", "[1, , ]", "[, , ]"}));

    const double inf = std::numeric_limits<double>::infinity();
    // The text has the shortest digits that read back as the same double, written out without an
    // exponent. So 0.1 + 0.2 keeps its trailing 4, and 1e-7 becomes 0.0000001. Doubles near
    // 123456789012345678 lie 16 apart, which is why that value ends in 680. Negative zero loses
    // its sign, and the range runs down to 5e-324, the smallest positive double.
    const std::vector<std::pair<double, std::string>> numbers = {
        {3, "3"},
        {-3, "-3"},
        {3.5, "3.5"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {1e16, "10000000000000000"},
        {1e15 + 0.5, "1000000000000000.5"},
        {1e-7, "0.0000001"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::nan(""), "NaN"},
        {1e300, "1" + std::string(300, '0')},
        {1e23, "1" + std::string(23, '0')},
        {-1.5e-7, "-0.00000015"},
        {123456789012345678.0, "123456789012345680"},
        {2.5e15, "2500000000000000"},
        {5e-324, "0." + std::string(323, '0') + "5"},
    };
    // The expected text is added to the message to identify the row, as the very small and very
    // large values are hard to tell apart otherwise.
    for (const auto& [value, text] : numbers) EXPECT_EQ(format_collect_number(value), text) << text;
}
