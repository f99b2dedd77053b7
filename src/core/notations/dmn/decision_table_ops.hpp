#pragma once
// Editing operations on a decision table: creating one for a decision, adding and removing
// input and output clauses and rules, reordering rules, and keeping every rule's cells in
// step with the clauses. Positions out of range change nothing.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/records.hpp"
#include "core/notations/dmn/decision_eval.hpp"

namespace morvandel {

// A new table: one output clause labelled with the decision's name, one input clause per
// name (or one labelled "Invoer" when there is none), Unique, List, and one empty rule.
DecisionTable new_decision_table_for_decision(std::string_view decision_name,
                                              const std::vector<std::string>& input_names);

// Appends an input clause with that label, and the cell "-" to every rule.
void add_input_clause(DecisionTable& table, std::string label);
// Appends an output clause "Uitvoer", and an empty output text to every rule.
void add_output_clause(DecisionTable& table);
// Appends a rule with "-" per input clause and an empty text per output clause.
void add_rule(DecisionTable& table);

// Removes the clause and the matching input cell of every rule that has one.
void remove_input_clause(DecisionTable& table, std::size_t index);
// Removes the clause and the matching output text of every rule that has one, only while
// more than one output clause remains; returns whether it removed.
bool remove_output_clause(DecisionTable& table, std::size_t index);
void remove_rule(DecisionTable& table, std::size_t index);
void swap_rules(DecisionTable& table, std::size_t a, std::size_t b);

// Pads every rule's input cells with "-" and its output texts with empty texts, or cuts
// them, to the number of input and output clauses.
void fit_rule_cells(DecisionTable& table);
// Pads the test inputs with empty texts, or cuts them, to the number of input clauses.
void fit_test_values(DecisionTableTestValues& values, const DecisionTable& table);

// The input names (in their order) that equal no input clause label, both trimmed, each
// trimmed text once: the columns that "Invoer uit DRD" adds.
std::vector<std::string> input_names_without_clause(const DecisionTable& table,
                                                    const std::vector<std::string>& input_names);

}  // namespace morvandel
