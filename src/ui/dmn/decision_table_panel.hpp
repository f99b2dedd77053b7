#pragma once
// The contents of the window "Beslistabel: {}": the toolbar, the rule grid, the table's own
// problems and the test run. The frame of the window belongs to the application state.

#include <string>
#include <vector>

#include "core/model/id.hpp"
#include "core/model/records.hpp"
#include "core/notations/dmn/decision_eval.hpp"

namespace morvandel {

// Draws the table of `element` and edits it in place. Rules whose cells do not match the
// clauses are shown padded with "-" and empty texts (surplus cells hidden); the stored rules
// take that form only once the user edits the table. The test values are kept at one per
// input clause. True when "Tabel verwijderen" was pressed.
bool show_decision_table_panel(const Id& element, DecisionTable& table, const std::vector<std::string>& input_names,
                               DecisionTableTestValues& test_values);

}  // namespace morvandel
