#pragma once
// The checks and the test run of a decision table: which rules match a set of test inputs
// and what the table yields under its hit policy and aggregation. Pure functions of the
// table and the test inputs; nothing is cached and nothing changes the table.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/model/records.hpp"
#include "core/notations/dmn/feel_cell.hpp"
#include "core/result.hpp"

namespace morvandel {

// One test input text per input clause.
using DecisionTableTestValues = std::vector<std::string>;

// The outcome of a test run: an error message (and nothing else), or every matching rule
// (positions in table order) with the result texts the hit policy and aggregation give.
struct DecisionOutcome {
    std::optional<std::string> error;
    std::vector<std::size_t> hits;
    std::vector<std::string> results;
};

// The problems of the table itself: cells that do not parse and, under Unique, rules with
// identical inputs.
std::vector<std::string> check_decision_table(const DecisionTable& table);

std::vector<FeelValue> parse_test_values(const DecisionTableTestValues& values);
DecisionOutcome evaluate_decision_table(const DecisionTable& table, const DecisionTableTestValues& values);

// The first output clause's allowed values, unquoted, highest priority first.
std::vector<std::string> decision_allowed_list(const DecisionTable& table);
// A rule's place in the priority order; the largest key when it has no output or its first
// output is not among the allowed values.
std::size_t rule_priority_key(const DecisionTable& table, const std::vector<std::string>& allowed,
                              std::size_t rule);
// The given rule positions stably sorted by priority.
std::vector<std::size_t> order_hits_by_priority(const DecisionTable& table,
                                                const std::vector<std::size_t>& hits);

// Rule numbers (positions plus one) joined with ", ".
std::string join_rule_numbers(const std::vector<std::size_t>& rules);
// Per output clause, "[a, b, …]" of that column's texts over the rows.
std::vector<std::string> join_column_values(const std::vector<std::vector<std::string>>& rows,
                                            std::size_t output_count);
// The numbers a Sum, Min or Max aggregates: each row's first text; rows without text are
// passed over.
Result<std::vector<double>> collect_numbers(const std::vector<std::vector<std::string>>& rows);
// An aggregated number: an integer when it is whole and below 10^15 in magnitude, else the
// shortest decimal text without exponent; "inf", "-inf", "NaN".
std::string format_collect_number(double value);

// The lines shown under the test inputs.
enum class ResultLineStyle { Error, Plain, Strong };
struct ResultLine {
    ResultLineStyle style = ResultLineStyle::Plain;
    std::string text;
    friend bool operator==(const ResultLine&, const ResultLine&) = default;
};
std::vector<ResultLine> decision_result_lines(const DecisionTable& table, const DecisionOutcome& outcome);

}  // namespace morvandel
