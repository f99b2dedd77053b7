/*
 * Writes decision tables, with their clauses and rules, as JSON and reads them back. Writing walks
 * down from the table and emits each part through the same JsonWriter. Reading is driven by the
 * constant field tables, in which a key is tied to a lambda that fills one member; the table's
 * lambdas call the list readers, which call the record readers for clauses and rules. The keys are
 * spelled out on both sides, so a renamed or added field must be changed in the writer and in its
 * field table alike.
 */
#include "core/file/decision_table_codec.hpp"

#include <array>

#include "core/file/json_decode.hpp"

namespace morvandel {

void write_clause_json(JsonWriter& w, const Clause& clause) {
    w.begin_object();
    write_string_field(w, "label", clause.label);
    write_string_field(w, "type_ref", clause.type_ref);
    write_string_field(w, "allowed", clause.allowed);
    w.end_object();
}

// Cells are written as bare strings without the name of their clause, so their position in the
// array is all that ties them to a column and the order must be kept.
void write_rule_json(JsonWriter& w, const Rule& rule) {
    w.begin_object();
    w.key("inputs");
    w.begin_array();
    for (const auto& cell : rule.inputs) w.string_value(cell);
    w.end_array();
    w.key("outputs");
    w.begin_array();
    for (const auto& cell : rule.outputs) w.string_value(cell);
    w.end_array();
    write_string_field(w, "annotation", rule.annotation);
    w.end_object();
}

void write_decision_table_json(JsonWriter& w, const DecisionTable& table) {
    w.begin_object();
    w.key("hit_policy");
    write_hit_policy_json(w, table.hit_policy);
    // Written whatever the hit policy is, so the key is present in the output for each table.
    w.key("aggregation");
    write_collect_aggregation_json(w, table.aggregation);
    w.key("inputs");
    // The array is opened and closed outside the loop, so a table without inputs still gets the
    // key, with an empty array.
    w.begin_array();
    for (const auto& c : table.inputs) write_clause_json(w, c);
    w.end_array();
    w.key("outputs");
    w.begin_array();
    for (const auto& c : table.outputs) write_clause_json(w, c);
    w.end_array();
    w.key("rules");
    w.begin_array();
    for (const auto& r : table.rules) write_rule_json(w, r);
    w.end_array();
    w.end_object();
}

Result<HitPolicy> read_hit_policy(JsonValue v) { return read_enum_json<HitPolicy>(v); }
Result<CollectAggregation> read_collect_aggregation(JsonValue v) {
    return read_enum_json<CollectAggregation>(v);
}

Result<std::vector<std::string>> read_text_list(JsonValue v) {
    return read_list_json<std::string>(v, read_string_json);
}

namespace {

// Defined ahead of the rules object built from it, since constants in one source file are
// initialised in the order they stand; the two pairs below follow the same order.
const std::array<FieldRule<Clause>, 3> kClauseFields = {{
    {"label", true, [](JsonValue v, Clause& c) { return store(c.label, read_string_json(v)); }},
    {"type_ref", false, [](JsonValue v, Clause& c) { return store(c.type_ref, read_string_json(v)); }},
    {"allowed", false, [](JsonValue v, Clause& c) { return store(c.allowed, read_string_json(v)); }},
}};
const RecordRules<Clause> kClauseRules{"struct Clause", "struct Clause", 1, kClauseFields};

const std::array<FieldRule<Rule>, 3> kRuleFields = {{
    {"inputs", true, [](JsonValue v, Rule& r) { return store(r.inputs, read_text_list(v)); }},
    {"outputs", true, [](JsonValue v, Rule& r) { return store(r.outputs, read_text_list(v)); }},
    {"annotation", false, [](JsonValue v, Rule& r) { return store(r.annotation, read_string_json(v)); }},
}};
const RecordRules<Rule> kRuleRules{"struct Rule", "struct Rule", 2, kRuleFields};

// The clause and rule lists are read by functions defined further down, which go through the two
// rule sets above. Inputs and outputs share one reader because both are lists of clauses.
const std::array<FieldRule<DecisionTable>, 5> kTableFields = {{
    {"hit_policy", true,
     [](JsonValue v, DecisionTable& t) { return store(t.hit_policy, read_hit_policy(v)); }},
    {"aggregation", false,
     [](JsonValue v, DecisionTable& t) { return store(t.aggregation, read_collect_aggregation(v)); }},
    {"inputs", true, [](JsonValue v, DecisionTable& t) { return store(t.inputs, read_clause_list(v)); }},
    {"outputs", true, [](JsonValue v, DecisionTable& t) { return store(t.outputs, read_clause_list(v)); }},
    {"rules", true, [](JsonValue v, DecisionTable& t) { return store(t.rules, read_rule_list(v)); }},
}};
const RecordRules<DecisionTable> kTableRules{"struct DecisionTable", "struct DecisionTable", 5, kTableFields};

}  // namespace

Result<Clause> read_clause(JsonValue v) { return read_record(v, kClauseRules); }
Result<Rule> read_rule(JsonValue v) { return read_record(v, kRuleRules); }
Result<DecisionTable> read_decision_table(JsonValue v) { return read_record(v, kTableRules); }

// Hands read_clause to the generic list reader as the element reader, so a clause in a list is
// decoded just like a single one.
Result<std::vector<Clause>> read_clause_list(JsonValue v) { return read_list_json<Clause>(v, read_clause); }
Result<std::vector<Rule>> read_rule_list(JsonValue v) { return read_list_json<Rule>(v, read_rule); }

}  // namespace morvandel
