/*
 * Decision tables are edited in place here through free functions: creating a table, adding and
 * removing clauses and rules, and fitting rows and test values to the columns. What these
 * operations maintain is that a rule's cells line up by position with the clauses, where a new
 * input cell holds "-" and a new output cell is empty. Most checks compare whole rules or whole
 * tables, so an unintended change elsewhere in a row also fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notations/dmn/decision_table_ops.hpp"

using namespace morvandel;

namespace {

using Texts = std::vector<std::string>;

// Reduces clauses to their labels, so a check on names and order does not depend on the other
// clause fields.
Texts labels(const std::vector<Clause>& clauses) {
    Texts out;
    for (const auto& c : clauses) out.push_back(c.label);
    return out;
}

}  // namespace

TEST(DecisionTableOps, NewTableForDecision) {
    const DecisionTable named = new_decision_table_for_decision("Korting", {"Leeftijd", "Klant"});
    EXPECT_EQ(labels(named.inputs), (Texts{"Leeftijd", "Klant"}));
    EXPECT_EQ(labels(named.outputs), Texts{"Korting"});
    EXPECT_EQ(named.hit_policy, HitPolicy::Unique);
    EXPECT_EQ(named.aggregation, CollectAggregation::List);
    // This must stop the test on failure, because the next line reads the first rule.
    ASSERT_EQ(named.rules.size(), 1u);
    EXPECT_EQ(named.rules[0], (Rule{{"-", "-"}, {""}, ""}));

    // Without input names the table still gets one input column, labelled "Invoer", so its rule
    // has a cell to fill. The empty decision name is kept as the output label.
    const DecisionTable bare = new_decision_table_for_decision("", {});
    EXPECT_EQ(labels(bare.inputs), Texts{"Invoer"});
    EXPECT_EQ(labels(bare.outputs), Texts{""});
    EXPECT_EQ(bare.rules[0], (Rule{{"-"}, {""}, ""}));
}

TEST(DecisionTableOps, AddAndRemoveClausesAndRules) {
    DecisionTable t = new_decision_table_for_decision("Besluit", {"A"});
    t.rules[0] = {{"1"}, {"x"}, "eerste"};
    // The second rule is added before the new columns, so both the filled row and the fresh one
    // have to grow with them.
    add_rule(t);
    add_input_clause(t, "B");
    add_output_clause(t);
    EXPECT_EQ(labels(t.inputs), (Texts{"A", "B"}));
    EXPECT_EQ(labels(t.outputs), (Texts{"Besluit", "Uitvoer"}));
    EXPECT_EQ(t.rules[0], (Rule{{"1", "-"}, {"x", ""}, "eerste"}));
    EXPECT_EQ(t.rules[1], (Rule{{"-", "-"}, {"", ""}, ""}));

    // A rule whose cells fell short keeps what it has when a column goes.
    t.rules[1].inputs = {"2"};
    t.rules[1].outputs = {"y"};
    remove_input_clause(t, 1);
    remove_output_clause(t, 1);
    EXPECT_EQ(labels(t.inputs), Texts{"A"});
    EXPECT_EQ(labels(t.outputs), Texts{"Besluit"});
    EXPECT_EQ(t.rules[0], (Rule{{"1"}, {"x"}, "eerste"}));
    EXPECT_EQ(t.rules[1], (Rule{{"2"}, {"y"}, ""}));

    // The last output clause stays.
    EXPECT_FALSE(remove_output_clause(t, 0));
    EXPECT_EQ(labels(t.outputs), Texts{"Besluit"});

    // Removing the last input clause leaves rules without cells, which match every test.
    remove_input_clause(t, 0);
    EXPECT_TRUE(t.inputs.empty());
    EXPECT_TRUE(t.rules[0].inputs.empty());
    // Both rules are about to match, which Unique would report as an error; Rule order accepts
    // them together.
    t.hit_policy = HitPolicy::RuleOrder;
    EXPECT_EQ(evaluate_decision_table(t, {}).hits, (std::vector<std::size_t>{0, 1}));

    // After the swap the row with "y" comes first, so removing position 0 must leave the row with
    // "x".
    swap_rules(t, 0, 1);
    EXPECT_EQ(t.rules[0].outputs, Texts{"y"});
    remove_rule(t, 0);
    ASSERT_EQ(t.rules.size(), 1u);
    EXPECT_EQ(t.rules[0].outputs, Texts{"x"});

    // Positions out of range change nothing.
    const DecisionTable before = t;
    // At this point there are no input clauses, one output clause and one rule, so each position
    // below lies past the end. For the swap one bad position is enough.
    remove_input_clause(t, 3);
    EXPECT_FALSE(remove_output_clause(t, 3));
    remove_rule(t, 1);
    swap_rules(t, 0, 1);
    EXPECT_EQ(t, before);
}

TEST(DecisionTableOps, FittingCellsAndTestValues) {
    DecisionTable t = new_decision_table_for_decision("Besluit", {"A", "B"});
    add_output_clause(t);
    // The table has two inputs and two outputs. The first row is too short and the second has
    // three cells on each side, so one call shows both padding and cutting at the end.
    t.rules = {{{"1"}, {}, "kort"}, {{"1", "2", "3"}, {"a", "b", "c"}, ""}};
    fit_rule_cells(t);
    EXPECT_EQ(t.rules[0], (Rule{{"1", "-"}, {"", ""}, "kort"}));
    EXPECT_EQ(t.rules[1], (Rule{{"1", "2"}, {"a", "b"}, ""}));

    DecisionTableTestValues values = {"18"};
    fit_test_values(values, t);
    // Missing test values become empty text and not "-": they are values to test, not conditions.
    EXPECT_EQ(values, (Texts{"18", ""}));
    values = {"1", "2", "3"};
    fit_test_values(values, t);
    EXPECT_EQ(values, (Texts{"1", "2"}));
}

TEST(DecisionTableOps, InputNamesWithoutClause) {
    DecisionTable t = new_decision_table_for_decision("Besluit", {" Leeftijd ", "Klant"});
    // Names are compared after trimming on both sides, and the no-break space U+00A0 counts as a
    // blank too.
    EXPECT_TRUE(input_names_without_clause(t, {"Leeftijd", "Klant\u00a0"}).empty());
    // Case matters, so "klant" is reported despite the clause "Klant". " Inkomen" equals the first
    // name once trimmed and is listed only once.
    EXPECT_EQ(input_names_without_clause(t, {"Inkomen", "Klant", "klant", " Inkomen"}),
              (Texts{"Inkomen", "klant"}));
}
