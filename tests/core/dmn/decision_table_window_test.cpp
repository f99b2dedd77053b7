// Opening the decision-table window, the grid's requests, and placing a decision's inputs
// into a DMN view.
#include "core/by_notation/placing.hpp"
#include "core/notations/dmn/decision_table_window.hpp"

#include <gtest/gtest.h>

#include "core/canvas/placing.hpp"
#include "core/model/document.hpp"
#include "core/notations/dmn/decision_table_ops.hpp"

namespace morvandel {
namespace {

TEST(DecisionTableWindow, OpeningMakesATableOnlyWhenThereIsNoneAndReplacesTheShownElement) {
    Model model;
    const Id decision = model.add_element(ElementType::Process, "Korting");
    const Id klant = model.add_element(ElementType::BusinessObject, "Klant");
    // The read access from the decision to "Klant" is what makes that object an input; its name
    // becomes the new table's input column below.
    ASSERT_TRUE(model.add_relationship(RelationshipType::make_access(AccessKind::Read), decision, klant).ok());

    // The window starts out open on another element with a test value filled in, so both the
    // element and the old value have to be replaced.
    std::optional<DecisionTableWindowState> window = DecisionTableWindowState{klant, {"oud"}};
    open_decision_table_window(model, decision, window);
    ASSERT_TRUE(window);
    EXPECT_EQ(*window, (DecisionTableWindowState{decision, {}}));
    const auto& table = model.element(decision)->decision_table;
    ASSERT_TRUE(table);
    // Opening must give the same table as the creating function called with the decision's name
    // and the objects it reads.
    EXPECT_EQ(*table, new_decision_table_for_decision("Korting", {"Klant"}));

    // An existing table is opened as it stands.
    model.element_mut(decision)->decision_table->hit_policy = HitPolicy::First;
    // Opening the same decision again also clears the test values, while its changed hit policy
    // survives.
    window->test_values = {"18"};
    open_decision_table_window(model, decision, window);
    EXPECT_EQ(model.element(decision)->decision_table->hit_policy, HitPolicy::First);
    EXPECT_TRUE(window->test_values.empty());

    // A missing element opens nothing.
    std::optional<DecisionTableWindowState> closed;
    open_decision_table_window(model, Id::new_random(), closed);
    EXPECT_FALSE(closed);
}

TEST(DecisionTableWindow, GridRequestsRunInTheirOrderAndReportAChange) {
    DecisionTable t = new_decision_table_for_decision("Uit", {"a", "b"});
    add_rule(t);
    add_rule(t);
    t.rules[0].inputs = {"1", "x"};
    t.rules[1].inputs = {"2", "y"};
    t.rules[2].inputs = {"3", "z"};

    // The requests are carried out one after another, each on the result of the one before.
    // Dropping input 1 leaves the rules 1, 2, 3; dropping rule 0 leaves 2, 3; the swap gives 3, 2.
    // Swapping before the removal would have left 1, 3 instead.
    DecisionTableGridRequests all;
    all.remove_input = 1;
    all.remove_output = 0;  // the only output clause stays
    all.remove_rule = 0;
    all.swap_rules = std::pair<std::size_t, std::size_t>{0, 1};
    // One request that takes effect is enough for true, even though the removal of the only output
    // is refused.
    EXPECT_TRUE(apply_grid_requests(t, all));
    ASSERT_EQ(t.inputs.size(), 1u);
    EXPECT_EQ(t.outputs.size(), 1u);
    ASSERT_EQ(t.rules.size(), 2u);
    EXPECT_EQ(t.rules[0].inputs, std::vector<std::string>{"3"});
    EXPECT_EQ(t.rules[1].inputs, std::vector<std::string>{"2"});

    DecisionTableGridRequests refused;
    refused.remove_output = 0;
    refused.remove_rule = 7;
    // Two rules are left, so position 2 is just past the end and the swap does nothing.
    refused.swap_rules = std::pair<std::size_t, std::size_t>{1, 2};
    EXPECT_FALSE(apply_grid_requests(t, refused));
    EXPECT_FALSE(apply_grid_requests(t, {}));
}

TEST(DecisionTableWindow, RulesFitWhenEveryRuleHasOneCellPerClause) {
    DecisionTable t = new_decision_table_for_decision("Uit", {"a"});
    EXPECT_TRUE(rules_fit_clauses(t));
    // A surplus cell counts as a misfit just like a missing one, so the check is for equal counts,
    // not for enough cells.
    t.rules[0].inputs.push_back("surplus");
    EXPECT_FALSE(rules_fit_clauses(t));
    t.rules[0].inputs.clear();
    EXPECT_FALSE(rules_fit_clauses(t));
    fit_rule_cells(t);
    EXPECT_TRUE(rules_fit_clauses(t));
    // The inputs fit again here, so this failure can come only from the outputs.
    t.rules[0].outputs.clear();
    EXPECT_FALSE(rules_fit_clauses(t));
}

TEST(DecisionTableWindow, FacesOfTheCombos) {
    std::string letters;
    // Joining the letters checks both each letter and the order of the choices, so adding or
    // moving a hit policy changes this string.
    for (const HitPolicyChoice& c : kHitPolicyChoices) letters += hit_policy_letter(c.policy);
    EXPECT_EQ(letters, "UAPFCRO");
    EXPECT_EQ(aggregation_label(CollectAggregation::Count), "# (aantal)");
    EXPECT_EQ(decision_table_window_title("Korting"), "Beslistabel: Korting");
}

TEST(DmnPlacing, AnExistingElementGetsStraightRequirementLinesWhateverTheDefaultRouting) {
    Document doc;
    Diagram view = Diagram::make("DRD");
    view.notation = Notation::Dmn;
    Model& model = doc.model;
    const Id decision = model.add_element(ElementType::Process, "Beslissing");
    const Id data = model.add_element(ElementType::BusinessObject, "Invoer");
    const Id read = model.add_relationship(RelationshipType::make_access(AccessKind::Read), decision, data).value();
    CanvasState state;
    // The default is deliberately another routing, so a straight line cannot come from the state's
    // setting.
    state.default_routing = Routing::Orthogonal;
    place_existing_element(state, model, view, decision, {}, {100, 100});
    // Only now are both ends of the read relation in the view, so its connection is looked up
    // after this second placing.
    place_existing_element(state, model, view, data, {}, {400, 100});
    ASSERT_TRUE(view.connection(read));
    EXPECT_EQ(view.connection(read)->routing, Routing::Straight);
}

}  // namespace
}  // namespace morvandel
