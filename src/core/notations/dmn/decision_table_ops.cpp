/*
 * Creates and edits the clauses and rules of a decision table in place. A rule holds its input and
 * output cells by position, so each operation that adds or removes a clause makes the same change
 * in every rule, and a new table gets its clauses before its first rule. fit_rule_cells restores
 * that match when stored rules have drifted from it. The table is the only state, and positions
 * beyond its end are ignored.
 */
#include "core/notations/dmn/decision_table_ops.hpp"

#include <algorithm>
#include <utility>

#include "core/text/unicode.hpp"

namespace morvandel {

DecisionTable new_decision_table_for_decision(std::string_view decision_name,
                                              const std::vector<std::string>& input_names) {
    DecisionTable table;
    table.hit_policy = HitPolicy::Unique;
    table.aggregation = CollectAggregation::List;
    table.outputs.push_back(Clause{std::string(decision_name), {}, {}});
    if (input_names.empty()) {
        table.inputs.push_back(Clause{"Invoer", {}, {}});
    } else {
        for (const auto& name : input_names) table.inputs.push_back(Clause{name, {}, {}});
    }
    // Must come after the clauses, because add_rule takes its cell counts from them. With two
    // input names the rule starts as "-", "-" and one empty output.
    add_rule(table);
    return table;
}

// Clause and cell both go at the end, so they share a position only if the rules fitted the
// clauses beforehand.
void add_input_clause(DecisionTable& table, std::string label) {
    table.inputs.push_back(Clause{std::move(label), {}, {}});
    for (auto& rule : table.rules) rule.inputs.emplace_back("-");
}

void add_output_clause(DecisionTable& table) {
    table.outputs.push_back(Clause{"Uitvoer", {}, {}});
    for (auto& rule : table.rules) rule.outputs.emplace_back();
}

void add_rule(DecisionTable& table) {
    Rule rule;
    rule.inputs.assign(table.inputs.size(), "-");
    rule.outputs.assign(table.outputs.size(), std::string());
    table.rules.push_back(std::move(rule));
}

// A rule too short to have a cell at this position is left as it is, while longer rules close the
// gap.
void remove_input_clause(DecisionTable& table, std::size_t index) {
    if (index >= table.inputs.size()) return;
    table.inputs.erase(table.inputs.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& rule : table.rules)
        if (index < rule.inputs.size())
            rule.inputs.erase(rule.inputs.begin() + static_cast<std::ptrdiff_t>(index));
}

bool remove_output_clause(DecisionTable& table, std::size_t index) {
    if (table.outputs.size() <= 1 || index >= table.outputs.size()) return false;
    table.outputs.erase(table.outputs.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& rule : table.rules)
        if (index < rule.outputs.size())
            rule.outputs.erase(rule.outputs.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void remove_rule(DecisionTable& table, std::size_t index) {
    if (index < table.rules.size())
        table.rules.erase(table.rules.begin() + static_cast<std::ptrdiff_t>(index));
}

void swap_rules(DecisionTable& table, std::size_t a, std::size_t b) {
    if (a < table.rules.size() && b < table.rules.size()) std::swap(table.rules[a], table.rules[b]);
}

// Works at the tail only: surplus cells are cut from the end and missing ones added there, so the
// cells that stay keep their clause.
void fit_rule_cells(DecisionTable& table) {
    for (auto& rule : table.rules) {
        rule.inputs.resize(table.inputs.size(), "-");
        rule.outputs.resize(table.outputs.size());
    }
}

void fit_test_values(DecisionTableTestValues& values, const DecisionTable& table) {
    values.resize(table.inputs.size());
}

// Labels are compared as trimmed views into the two arguments, but the returned names keep their
// own spacing. With the label "Leeftijd" and the names " Leeftijd", "Score" and "Score ", only
// "Score" comes back.
std::vector<std::string> input_names_without_clause(const DecisionTable& table,
                                                    const std::vector<std::string>& input_names) {
    std::vector<std::string_view> labels;
    for (const auto& clause : table.inputs) labels.push_back(trim_white_space(clause.label));
    std::vector<std::string> missing;
    for (const auto& name : input_names) {
        const std::string_view wanted = trim_white_space(name);
        if (std::find(labels.begin(), labels.end(), wanted) != labels.end()) continue;
        missing.push_back(name);
        labels.push_back(wanted);  // a second name with the same trimmed text adds no second column
    }
    return missing;
}

}  // namespace morvandel
