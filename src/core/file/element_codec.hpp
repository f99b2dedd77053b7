#pragma once
// The JSON form of an element with its columns, kind, criticality, cost and decision table:
// the same object in an element line of a model file (after its "type" entry) and in the
// "elements" list of the whole-document form.

#include <optional>
#include <vector>

#include "core/file/json_decode.hpp"
#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/records.hpp"
#include "core/result.hpp"

namespace morvandel {

inline void write_element_type_json(JsonWriter& w, ElementType kind) { write_enum_json(w, kind); }
inline void write_criticality_json(JsonWriter& w, Criticality c) { write_enum_json(w, c); }

void write_element_type_field(JsonWriter& w, std::string_view key, ElementType kind);
// The name, or null when none.
void write_criticality_field(JsonWriter& w, std::string_view key, const std::optional<Criticality>& c);
// A finite cost as a number; no cost or one that is not finite as null.
void write_cost_field(JsonWriter& w, std::string_view key, const std::optional<double>& cost);
void write_columns_field(JsonWriter& w, std::string_view key, const std::vector<Column>& columns);
// The decision table, or null when none.
void write_decision_table_field(JsonWriter& w, std::string_view key,
                                const std::optional<DecisionTable>& table);

void write_column_json(JsonWriter& w, const Column& column);
// The members of the element object, for a writer that has opened the object already.
void write_element_fields(JsonWriter& w, const Element& element);
// About the size of the element object's JSON text, a little more for ordinary content (the
// keys, the id and typical values, and the texts without their escapes), for writers that
// size their buffer before writing.
std::size_t estimated_element_json_size(const Element& element);
// The element object of the whole-document form.
void write_element_object_json(JsonWriter& w, const Element& element);
// The element object of a model-file line: "type":"element" first, then the same members.
void write_element_json(JsonWriter& w, const Element& element);

Result<ElementType> read_element_type_json(JsonValue v);
Result<Criticality> read_criticality_json(JsonValue v);
// null is none.
Result<std::optional<Criticality>> read_optional_criticality_json(JsonValue v);
Result<Column> read_column_json(JsonValue v);
Result<std::vector<Column>> read_column_list_json(JsonValue v);
// null is none.
Result<std::optional<DecisionTable>> read_optional_decision_table_json(JsonValue v);
// An element from an object (a line's "type" member is skipped like any unknown key) or from
// the array of its values.
Result<Element> read_element_json(JsonValue v);

// The reading rules of the record, for a reader that finds its values in a longer array (a
// model-file line after its tag).
const RecordRules<Element>& element_record_rules();

}  // namespace morvandel
