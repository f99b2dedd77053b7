#pragma once
// The decision-table window's state and what it decides without drawing: how it opens, the
// faces of its combo boxes, the rule grid's requests, and whether the stored rules already
// have one cell per clause.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/model/id.hpp"
#include "core/model/model.hpp"
#include "core/notations/dmn/decision_eval.hpp"

namespace morvandel {

// Present exactly while the window is open: the decision shown and its test inputs.
struct DecisionTableWindowState {
    Id element;
    DecisionTableTestValues test_values;
    friend bool operator==(const DecisionTableWindowState&, const DecisionTableWindowState&) = default;
};

// Opens the window on the element, replacing what it showed, with empty test values; an
// element without a decision table first gets a new one with its name and its inputs from the
// diagram. A missing element opens nothing.
void open_decision_table_window(Model& model, const Id& element, std::optional<DecisionTableWindowState>& window);

// "Beslistabel: {}" with the element's name.
std::string decision_table_window_title(std::string_view element_name);

// The letter of the hit policy: U, A, P, F, C, R, O.
char hit_policy_letter(HitPolicy policy);

struct HitPolicyChoice {
    HitPolicy policy;
    std::string_view label;
};
inline constexpr std::array<HitPolicyChoice, 7> kHitPolicyChoices{{
    {HitPolicy::Unique, "Unique: hoogstens één regel past"},
    {HitPolicy::Any, "Any: passende regels geven dezelfde uitkomst"},
    {HitPolicy::Priority, "Priority: de uitkomst met de hoogste prioriteit"},
    {HitPolicy::First, "First: de eerste passende regel"},
    {HitPolicy::Collect, "Collect: alle passende regels"},
    {HitPolicy::RuleOrder, "Rule order: alle, in volgorde van de regels"},
    {HitPolicy::OutputOrder, "Output order: alle, op prioriteit"},
}};

// "lijst", "+ (som)", "< (minimum)", "> (maximum)", "# (aantal)".
std::string_view aggregation_label(CollectAggregation aggregation);

// Every rule has exactly one input cell per input clause and one output text per output
// clause.
bool rules_fit_clauses(const DecisionTable& table);

// What the rule grid asked for in one frame, carried out after it was drawn.
struct DecisionTableGridRequests {
    std::optional<std::size_t> remove_input;
    std::optional<std::size_t> remove_output;
    std::optional<std::size_t> remove_rule;
    std::optional<std::pair<std::size_t, std::size_t>> swap_rules;
};

// Removes an input clause, then an output clause (never the last one), then a rule, then
// swaps two rules. Answers whether the table changed.
bool apply_grid_requests(DecisionTable& table, const DecisionTableGridRequests& requests);

}  // namespace morvandel
