/*
 * Writes elements and their columns as JSON objects and reads them back. The writers send
 * everything to one JsonWriter, a key and then its value, and write_element_fields holds the
 * member list that both forms of the element object share. Reading is driven by data: each table
 * pairs a key with a small function that reads one field into the record, and read_record applies
 * the table. A member added to the writer therefore needs an entry in the matching table, and a
 * change to estimated_element_json_size.
 */
#include "core/file/element_codec.hpp"

#include <array>
#include <cmath>

#include "core/file/decision_table_codec.hpp"
#include "core/file/id_text.hpp"
#include "core/file/json_decode.hpp"

namespace morvandel {

void write_element_type_field(JsonWriter& w, std::string_view key, ElementType kind) {
    w.key(key);
    write_element_type_json(w, kind);
}

void write_criticality_field(JsonWriter& w, std::string_view key, const std::optional<Criticality>& c) {
    w.key(key);
    if (c)
        write_criticality_json(w, *c);
    else
        w.null_value();
}

// JSON has no spelling for an infinity or NaN, so such a cost is written as null and comes back as
// no cost.
void write_cost_field(JsonWriter& w, std::string_view key, const std::optional<double>& cost) {
    w.key(key);
    if (cost && std::isfinite(*cost))
        w.f64_value(*cost);
    else
        w.null_value();
}

void write_column_json(JsonWriter& w, const Column& column) {
    w.begin_object();
    write_string_field(w, "name", column.name);
    write_string_field(w, "data_type", column.data_type);
    write_bool_field(w, "primary_key", column.primary_key);
    write_bool_field(w, "not_null", column.not_null);
    write_bool_field(w, "unique", column.unique);
    // The key is left out when the column refers to nothing, while the reading rule also takes an
    // explicit null.
    if (column.references) write_id_field(w, "references", *column.references);
    w.end_object();
}

void write_columns_field(JsonWriter& w, std::string_view key, const std::vector<Column>& columns) {
    w.key(key);
    w.begin_array();
    for (const auto& c : columns) write_column_json(w, c);
    w.end_array();
}

// Both branches write exactly one value after the key, which keeps the surrounding object well
// formed.
void write_decision_table_field(JsonWriter& w, std::string_view key,
                                const std::optional<DecisionTable>& table) {
    w.key(key);
    if (table)
        write_decision_table_json(w, *table);
    else
        w.null_value();
}

void write_element_fields(JsonWriter& w, const Element& e) {
    // The id and the kind go out together as one hand-built piece, which is why the second key
    // brings its own comma. The fixed part takes 5 + 38 + 8 = 51 bytes, so the 64 leave 13 for
    // what put_enum_json adds around the name. Longer literals here need a larger number.
    char* p = w.begin_value(64 + variant_name(e.kind).size());
    p = put_literal(p, "\"id\":");
    p = put_uuid_json(p, e.id);
    p = put_literal(p, ",\"kind\":");
    w.finish_value(put_enum_json(p, e.kind));
    write_string_field(w, "name", e.name);
    write_string_field(w, "documentation", e.documentation);
    write_criticality_field(w, "criticality", e.criticality);
    write_string_field(w, "owner", e.owner);
    write_cost_field(w, "cost", e.cost);
    // From here on a key appears only when it has something to say. The reading table marks these
    // three keys false, as it must for an element without them to be read.
    if (e.or_junction) write_bool_field(w, "or_junction", true);
    if (!e.columns.empty()) write_columns_field(w, "columns", e.columns);
    // This test drops the key altogether, so the null branch of write_decision_table_field is not
    // taken from here.
    if (e.decision_table) write_decision_table_field(w, "decision_table", e.decision_table);
}

// The constants stand for keys, quotes and punctuation, and the sizes of the texts are added to
// them. An element with a 10-byte name, no other text and one column "id" of type "int" gives 160
// + 135 = 295. Escapes are not counted, so a text full of quotes or line breaks can outgrow the
// estimate: use it to reserve room, not as a bound.
std::size_t estimated_element_json_size(const Element& e) {
    std::size_t n = 150 + e.name.size() + e.documentation.size() + e.owner.size();
    // The 130 is about what a column's braces, keys, three false flags and a reference take: 78
    // bytes and 52 more.
    for (const Column& c : e.columns) n += 130 + c.name.size() + c.data_type.size();
    if (e.decision_table) {
        const DecisionTable& t = *e.decision_table;
        n += 110;
        // The lists are visited through pointers, so no clause or rule is copied just to be
        // measured.
        for (const auto* clauses : {&t.inputs, &t.outputs})
            for (const Clause& c : *clauses) n += 45 + c.label.size() + c.type_ref.size() + c.allowed.size();
        for (const Rule& r : t.rules) {
            n += 50 + r.annotation.size();
            for (const auto* cells : {&r.inputs, &r.outputs})
                for (const std::string& cell : *cells) n += 3 + cell.size();
        }
    }
    return n;
}

void write_element_object_json(JsonWriter& w, const Element& e) {
    w.begin_object();
    write_element_fields(w, e);
    w.end_object();
}

void write_element_json(JsonWriter& w, const Element& e) {
    w.begin_object();
    write_string_field(w, "type", "element");
    write_element_fields(w, e);
    w.end_object();
}

Result<ElementType> read_element_type_json(JsonValue v) { return read_enum_json<ElementType>(v); }
Result<Criticality> read_criticality_json(JsonValue v) { return read_enum_json<Criticality>(v); }
Result<std::optional<Criticality>> read_optional_criticality_json(JsonValue v) {
    return read_optional_enum_json<Criticality>(v);
}

// The table's Result cannot be returned as it is, because the caller wants an optional: a failure
// is passed on with its error unchanged, and a success is moved into the optional.
Result<std::optional<DecisionTable>> read_optional_decision_table_json(JsonValue v) {
    if (v.is_null()) return std::optional<DecisionTable>{};
    auto t = read_decision_table(v);
    if (!t) return Error{t.error()};
    return std::optional<DecisionTable>(std::move(t).value());
}

namespace {

// The entries stand in the order in which write_column_json writes them. Keep that order, since a
// record may also arrive as a bare array of values, where only the position tells the fields
// apart. The array length is spelled out and has to grow with the table.
const std::array<FieldRule<Column>, 6> kColumnFields = {{
    {"name", true, [](JsonValue v, Column& c) { return store(c.name, read_string_json(v)); }},
    {"data_type", true, [](JsonValue v, Column& c) { return store(c.data_type, read_string_json(v)); }},
    {"primary_key", false, [](JsonValue v, Column& c) { return store(c.primary_key, read_bool_json(v)); }},
    {"not_null", false, [](JsonValue v, Column& c) { return store(c.not_null, read_bool_json(v)); }},
    {"unique", false, [](JsonValue v, Column& c) { return store(c.unique, read_bool_json(v)); }},
    {"references", false,
     [](JsonValue v, Column& c) { return store(c.references, read_optional_lenient_id(v, kIdPrefixModel)); }},
}};
// The 2 equals the number of entries marked true, which stand first in the table; keep the two in
// step.
const RecordRules<Column> kColumnRules{"struct Column", "struct Column", 2, kColumnFields};

// Ids and column references are read with the same prefix, so an element with id 7 and a column
// whose reference is 7 both get the id derived from "model:7" and still point at each other.
// Another prefix in one of the two places would break that link.
const std::array<FieldRule<Element>, 10> kElementFields = {{
    {"id", true, [](JsonValue v, Element& e) { return store(e.id, read_lenient_id(v, kIdPrefixModel)); }},
    {"kind", true, [](JsonValue v, Element& e) { return store(e.kind, read_element_type_json(v)); }},
    {"name", true, [](JsonValue v, Element& e) { return store(e.name, read_string_json(v)); }},
    {"documentation", true,
     [](JsonValue v, Element& e) { return store(e.documentation, read_string_json(v)); }},
    {"criticality", false,
     [](JsonValue v, Element& e) { return store(e.criticality, read_optional_criticality_json(v)); }},
    {"owner", false, [](JsonValue v, Element& e) { return store(e.owner, read_string_json(v)); }},
    {"cost", false, [](JsonValue v, Element& e) { return store(e.cost, read_optional_number_json(v)); }},
    {"or_junction", false, [](JsonValue v, Element& e) { return store(e.or_junction, read_bool_json(v)); }},
    {"columns", false, [](JsonValue v, Element& e) { return store(e.columns, read_column_list_json(v)); }},
    {"decision_table", false,
     [](JsonValue v, Element& e) { return store(e.decision_table, read_optional_decision_table_json(v)); }},
}};
const RecordRules<Element> kElementRules{"struct Element", "struct Element", 4, kElementFields};

}  // namespace

Result<Column> read_column_json(JsonValue v) { return read_record(v, kColumnRules); }
Result<std::vector<Column>> read_column_list_json(JsonValue v) {
    return read_list_json<Column>(v, read_column_json);
}
Result<Element> read_element_json(JsonValue v) { return read_record(v, kElementRules); }

// Hands out the constant itself, not a copy, so the reference stays valid while the program runs.
const RecordRules<Element>& element_record_rules() { return kElementRules; }

}  // namespace morvandel
