/*
 * Works out which rules of a decision table match a set of test values and turns the outcome into
 * Dutch text lines. Evaluation parses the values, collects the indexes of the matching rules, lets
 * the hit policy pick from them, and renders the picked outputs as texts, aggregated or joined per
 * column. Both the matching rules and the texts go into the outcome, which the last function turns
 * into styled lines. A separate check reports cell errors without needing values. Rule indexes
 * count from 0 inside and from 1 in messages.
 */
#include "core/notations/dmn/decision_eval.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

using Row = std::vector<std::string>;

Row result_row(const Rule& rule) {
    Row row;
    row.reserve(rule.outputs.size());
    for (const auto& text : rule.outputs) row.push_back(unquote(text));
    return row;
}

// Keeps the order of the given indexes, so the hit policy's ordering carries through to joined
// results. The indexes are not range checked and must belong to this table.
std::vector<Row> result_rows(const DecisionTable& table, const std::vector<std::size_t>& rules) {
    std::vector<Row> rows;
    rows.reserve(rules.size());
    for (std::size_t r : rules) rows.push_back(result_row(table.rules[r]));
    return rows;
}

// Sets only the error; hits and results stay as a new outcome has them.
DecisionOutcome failed(std::string message) {
    DecisionOutcome out;
    out.error = std::move(message);
    return out;
}

// The result texts of the picked rows under the table's aggregation.
Result<std::vector<std::string>> result_texts(const DecisionTable& table, const std::vector<Row>& rows) {
    // Aggregation counts only under Collect and yields one text however many output columns there
    // are. Every other case yields a text per column.
    if (table.hit_policy == HitPolicy::Collect && table.aggregation != CollectAggregation::List) {
        if (table.aggregation == CollectAggregation::Count)
            return std::vector<std::string>{std::to_string(rows.size())};
        auto numbers = collect_numbers(rows);
        if (!numbers) return fail(numbers.error());
        // Sum, Min and Max over no numbers give "null", while Count over no rows gives "0". This
        // also keeps the infinities that Min and Max start from out of the result.
        if (numbers->empty()) return std::vector<std::string>{"null"};
        double value = 0;
        switch (table.aggregation) {
            case CollectAggregation::Sum:
                // Negative zero is the exact neutral value of floating-point addition; starting at
                // 0.0 would turn a sum of only -0.0 into 0.0.
                value = -0.0;
                for (double x : *numbers) value += x;
                break;
            case CollectAggregation::Min:
                value = std::numeric_limits<double>::infinity();
                for (double x : *numbers) value = std::fmin(value, x);
                break;
            default:
                value = -std::numeric_limits<double>::infinity();
                for (double x : *numbers) value = std::fmax(value, x);
                break;
        }
        return std::vector<std::string>{format_collect_number(value)};
    }
    if (rows.empty()) return std::vector<std::string>{};
    // A single row is returned as it stands, without brackets, also for a Collect list. Its length
    // is that of the rule's own outputs.
    if (rows.size() == 1) return rows.front();
    return join_column_values(rows, table.outputs.size());
}

}  // namespace

// Parses every cell and continues after an error, so one call reports all bad cells. Evaluation,
// by contrast, stops at the first one it meets.
std::vector<std::string> check_decision_table(const DecisionTable& table) {
    std::vector<std::string> messages;
    for (std::size_t r = 0; r < table.rules.size(); ++r) {
        const auto& inputs = table.rules[r].inputs;
        for (std::size_t c = 0; c < inputs.size(); ++c) {
            auto cell = parse_input_cell(inputs[c]);
            if (cell) continue;
            // A rule can hold more cells than the table has inputs; the extra ones are reported
            // under "?".
            const std::string label = c < table.inputs.size() ? table.inputs[c].label : "?";
            messages.push_back("Regel " + std::to_string(r + 1) + ", " + label + ": " + cell.error());
        }
    }
    // Compares the cell texts, so it finds only literally equal rules; overlap between differently
    // written rules shows up during evaluation. Each pair is reported once: three equal rules give
    // 1 and 2, 1 and 3, 2 and 3.
    if (table.hit_policy == HitPolicy::Unique) {
        for (std::size_t i = 0; i < table.rules.size(); ++i)
            for (std::size_t j = i + 1; j < table.rules.size(); ++j)
                if (table.rules[i].inputs == table.rules[j].inputs)
                    messages.push_back("Regel " + std::to_string(i + 1) + " en " + std::to_string(j + 1) +
                                       " hebben dezelfde invoer; bij Unique mag maar één regel passen");
    }
    return messages;
}

// Values are matched to input columns by position, so the order must be kept.
std::vector<FeelValue> parse_test_values(const DecisionTableTestValues& values) {
    std::vector<FeelValue> out;
    out.reserve(values.size());
    for (const auto& text : values) out.push_back(parse_feel_literal(text));
    return out;
}

DecisionOutcome evaluate_decision_table(const DecisionTable& table, const DecisionTableTestValues& values) {
    const std::vector<FeelValue> inputs = parse_test_values(values);
    const FeelValue null_value = FeelValue::null();
    std::vector<std::size_t> hits;
    for (std::size_t r = 0; r < table.rules.size(); ++r) {
        bool hit = true;
        const auto& cells = table.rules[r].inputs;
        // All cells must match, and a rule without cells always does. The loop ends at the first
        // mismatch, so a bad cell after it goes unparsed and raises no error for these values.
        for (std::size_t c = 0; c < cells.size() && hit; ++c) {
            auto cell = parse_input_cell(cells[c]);
            if (!cell) return failed("Regel " + std::to_string(r + 1) + ": " + cell.error());
            // A column without a test value is tested against null; surplus values are ignored.
            hit = input_cell_matches(*cell, c < inputs.size() ? inputs[c] : null_value);
        }
        if (hit) hits.push_back(r);
    }

    // The picked rules supply the results, while hits keeps every match for the report. Under
    // First, with rules 2 and 4 matching, both are reported but only rule 2 gives the outcome.
    std::vector<std::size_t> picked;
    switch (table.hit_policy) {
        case HitPolicy::Unique:
            if (hits.size() >= 2)
                return failed("Unique, maar er passen " + std::to_string(hits.size()) +
                              " regels: " + join_rule_numbers(hits));
            picked = hits;
            break;
        case HitPolicy::Any:
            // Comparing neighbours is enough, since equality carries along the list. Writing k + 1
            // < size avoids the wrap-around that size - 1 would give for no hits.
            for (std::size_t k = 0; k + 1 < hits.size(); ++k)
                if (table.rules[hits[k]].outputs != table.rules[hits[k + 1]].outputs)
                    return failed("Any, maar de passende regels " + join_rule_numbers(hits) +
                                  " geven verschillende uitkomsten");
            if (!hits.empty()) picked = {hits.front()};
            break;
        case HitPolicy::Priority:
            if (!hits.empty()) picked = {order_hits_by_priority(table, hits).front()};
            break;
        case HitPolicy::First:
            if (!hits.empty()) picked = {hits.front()};
            break;
        case HitPolicy::Collect:
        case HitPolicy::RuleOrder:
            picked = hits;
            break;
        case HitPolicy::OutputOrder:
            picked = order_hits_by_priority(table, hits);
            break;
    }

    auto texts = result_texts(table, result_rows(table, picked));
    if (!texts) return failed(texts.error());
    DecisionOutcome out;
    out.hits = std::move(hits);
    out.results = std::move(*texts);
    return out;
}

// Only the first output column's allowed values set the priority, highest first. They are unquoted
// just like the rule outputs, so that the two can be compared.
std::vector<std::string> decision_allowed_list(const DecisionTable& table) {
    std::vector<std::string> allowed;
    if (table.outputs.empty()) return allowed;
    for (const auto& piece : split_cell_list(table.outputs.front().allowed))
        allowed.push_back(unquote(piece));
    return allowed;
}

// The key is the position in the allowed list, lower being stronger: with High, Low allowed, an
// output Low gets 1. An unlisted output, a rule without outputs or an index out of range gets the
// largest value and sorts last.
std::size_t rule_priority_key(const DecisionTable& table, const std::vector<std::string>& allowed,
                              std::size_t rule) {
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    if (rule >= table.rules.size() || table.rules[rule].outputs.empty()) return largest;
    const std::string first = unquote(table.rules[rule].outputs.front());
    const auto it = std::find(allowed.begin(), allowed.end(), first);
    return it == allowed.end() ? largest : static_cast<std::size_t>(it - allowed.begin());
}

std::vector<std::size_t> order_hits_by_priority(const DecisionTable& table,
                                                const std::vector<std::size_t>& hits) {
    if (table.outputs.empty()) return hits;
    const std::vector<std::string> allowed = decision_allowed_list(table);
    std::vector<std::pair<std::size_t, std::size_t>> keyed;  // (key, rule)
    keyed.reserve(hits.size());
    for (std::size_t r : hits) keyed.emplace_back(rule_priority_key(table, allowed, r), r);
    // The sort must be stable so that equal keys keep rule order: hits 0, 1, 2 with keys 1, 0, 1
    // become 1, 0, 2.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::size_t> out;
    out.reserve(keyed.size());
    for (const auto& [key, r] : keyed) out.push_back(r);
    return out;
}

std::string join_rule_numbers(const std::vector<std::size_t>& rules) {
    std::string out;
    for (std::size_t k = 0; k < rules.size(); ++k) {
        if (k) out += ", ";
        out += std::to_string(rules[k] + 1);
    }
    return out;
}

// Turns rows into one bracketed list per column. Rows {a, b} and {c} with two columns give "[a,
// c]" and "[b, ]": a short row leaves its place empty, so positions still line up across columns.
std::vector<std::string> join_column_values(const std::vector<std::vector<std::string>>& rows,
                                            std::size_t output_count) {
    std::vector<std::string> out;
    out.reserve(output_count);
    for (std::size_t c = 0; c < output_count; ++c) {
        std::string text = "[";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (r) text += ", ";
            if (c < rows[r].size()) text += rows[r][c];
        }
        text += "]";
        out.push_back(std::move(text));
    }
    return out;
}

// Reads only the first output of each row and skips rows without outputs. One text that is not a
// number fails the whole aggregation.
Result<std::vector<double>> collect_numbers(const std::vector<std::vector<std::string>>& rows) {
    std::vector<double> numbers;
    for (const auto& row : rows) {
        if (row.empty()) continue;
        std::string text(trim_white_space(row.front()));
        // Accepts a decimal comma, so "1,5" is read as 1.5; the error message still quotes the
        // text as entered.
        std::replace(text.begin(), text.end(), ',', '.');
        const auto number = parse_feel_number(text);
        if (!number) return fail("\"" + row.front() + "\" is geen getal");
        numbers.push_back(*number);
    }
    return numbers;
}

std::string format_collect_number(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Whole numbers below 1e15 fit long long, so the cast is exact; it also prints -0.0 as "0".
    // NaN and infinity must be handled before this point.
    if (std::trunc(value) == value && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    // The shortest round-trip digits, written out without exponent: the digits, then zeros
    // up to the point (1e23 is a 1 and 23 zeros, not the exact binary value's digits).
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc()) return "NaN";  // not reached: every double fits the buffer
    const std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    int exponent = 0;
    // from_chars rejects a leading plus sign, so it is skipped; a minus sign is left for it to
    // read.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    std::string out = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // The exponent tells where the point falls among the digits. 1.5e+20 has digits 15 and gets 19
    // zeros; 1.25e+01 is split after two digits into 12.5; 1.25e-03 gets two zeros after "0." and
    // becomes 0.00125.
    if (exponent >= count - 1) {
        out += digits;
        out.append(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        out += digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        out += '.';
        out += digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

std::vector<ResultLine> decision_result_lines(const DecisionTable& table, const DecisionOutcome& outcome) {
    // The error must be tested first: a failed outcome has no hits either and would otherwise read
    // as no matching rule.
    if (outcome.error) return {{ResultLineStyle::Error, *outcome.error}};
    if (outcome.hits.empty()) return {{ResultLineStyle::Plain, "Geen regel past."}};
    std::vector<ResultLine> lines{
        {ResultLineStyle::Plain, "Regel " + join_rule_numbers(outcome.hits) + " past."}};
    // Labels are used only when there is one result per output column. A Sum of 12 over a table
    // with two outputs has one result for two labels, so it is shown as "Uitkomst: 12".
    if (outcome.results.size() == table.outputs.size()) {
        for (std::size_t c = 0; c < outcome.results.size(); ++c)
            lines.push_back({ResultLineStyle::Strong, table.outputs[c].label + ": " + outcome.results[c]});
    } else if (!outcome.results.empty()) {
        lines.push_back({ResultLineStyle::Strong, "Uitkomst: " + outcome.results.front()});
    }
    return lines;
}

}  // namespace morvandel
