/*
 * Opens the decision-table window on an element and holds the window's decisions that need no
 * drawing. Opening makes sure the element has a table and then replaces the window state. While
 * the grid is drawn its wishes are gathered as requests, which apply_grid_requests later carries
 * out through the table operations, reporting whether anything changed.
 */
#include "core/notations/dmn/decision_table_window.hpp"

#include "core/notations/dmn/decision_table_ops.hpp"
#include "core/notations/dmn/drd.hpp"

namespace morvandel {

// The input names are read before the mutable element pointer is taken, so no other model call
// comes between getting that pointer and using it. For a missing element the function returns
// early and leaves the window state as it was.
void open_decision_table_window(Model& model, const Id& element, std::optional<DecisionTableWindowState>& window) {
    const std::vector<std::string> inputs = decision_input_names(model, element);
    Element* e = model.element_mut(element);
    if (!e) return;
    if (!e->decision_table) e->decision_table = new_decision_table_for_decision(e->name, inputs);
    window = DecisionTableWindowState{element, {}};
}

std::string decision_table_window_title(std::string_view element_name) {
    return "Beslistabel: " + std::string(element_name);
}

char hit_policy_letter(HitPolicy policy) {
    switch (policy) {
        case HitPolicy::Unique:
            return 'U';
        case HitPolicy::Any:
            return 'A';
        case HitPolicy::Priority:
            return 'P';
        case HitPolicy::First:
            return 'F';
        case HitPolicy::Collect:
            return 'C';
        case HitPolicy::RuleOrder:
            return 'R';
        case HitPolicy::OutputOrder:
            return 'O';
    }
    // Reached only by a value outside the enumerators. Without a default case, the compiler can
    // warn when a new policy has no letter.
    return '?';
}

std::string_view aggregation_label(CollectAggregation aggregation) {
    switch (aggregation) {
        case CollectAggregation::List:
            return "lijst";
        case CollectAggregation::Sum:
            return "+ (som)";
        case CollectAggregation::Min:
            return "< (minimum)";
        case CollectAggregation::Max:
            return "> (maximum)";
        case CollectAggregation::Count:
            return "# (aantal)";
    }
    return {};
}

// A table without rules fits.
bool rules_fit_clauses(const DecisionTable& table) {
    for (const Rule& rule : table.rules)
        if (rule.inputs.size() != table.inputs.size() || rule.outputs.size() != table.outputs.size()) return false;
    return true;
}

// Each request is checked against the table as the earlier ones left it. With three rules,
// removing rule 0 and swapping 1 and 2 in one call leaves two rules, so position 2 is out of range
// and no swap happens.
bool apply_grid_requests(DecisionTable& table, const DecisionTableGridRequests& requests) {
    bool changed = false;
    // The range is tested here because remove_input_clause returns nothing to tell whether it
    // removed.
    if (requests.remove_input && *requests.remove_input < table.inputs.size()) {
        remove_input_clause(table, *requests.remove_input);
        changed = true;
    }
    if (requests.remove_output) changed |= remove_output_clause(table, *requests.remove_output);
    if (requests.remove_rule && *requests.remove_rule < table.rules.size()) {
        remove_rule(table, *requests.remove_rule);
        changed = true;
    }
    if (requests.swap_rules) {
        const auto [a, b] = *requests.swap_rules;
        // Swapping a rule with itself must not count as a change.
        if (a != b && a < table.rules.size() && b < table.rules.size()) {
            swap_rules(table, a, b);
            changed = true;
        }
    }
    return changed;
}

}  // namespace morvandel
