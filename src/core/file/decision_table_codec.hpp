#pragma once
// The JSON form of a decision table with its clauses, rules, hit policy and aggregation: the
// value of an element's "decision_table" key, the same in model-file lines and in the
// whole-document form.

#include <string>
#include <vector>

#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/records.hpp"
#include "core/result.hpp"

namespace morvandel {

inline void write_hit_policy_json(JsonWriter& w, HitPolicy p) { write_enum_json(w, p); }
inline void write_collect_aggregation_json(JsonWriter& w, CollectAggregation a) { write_enum_json(w, a); }
// Every key is written, empty texts and lists included.
void write_clause_json(JsonWriter& w, const Clause& clause);
void write_rule_json(JsonWriter& w, const Rule& rule);
void write_decision_table_json(JsonWriter& w, const DecisionTable& table);

Result<HitPolicy> read_hit_policy(JsonValue v);
Result<CollectAggregation> read_collect_aggregation(JsonValue v);
Result<Clause> read_clause(JsonValue v);
Result<Rule> read_rule(JsonValue v);
Result<DecisionTable> read_decision_table(JsonValue v);
// Arrays of records or of texts; anything else fails ("a sequence").
Result<std::vector<Clause>> read_clause_list(JsonValue v);
Result<std::vector<Rule>> read_rule_list(JsonValue v);
Result<std::vector<std::string>> read_text_list(JsonValue v);

}  // namespace morvandel
