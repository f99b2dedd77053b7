#pragma once
// The JSON form of a relationship with its kind (an Access carries its access kind, an
// Association its `directed` flag), RACI letter and cardinality: the same object in a
// relationship line of a model file (after its "type" entry) and in the "relationships" list
// of the whole-document form.

#include <optional>

#include "core/file/json_decode.hpp"
#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/records.hpp"
#include "core/result.hpp"

namespace morvandel {

// A kind without data as its name; {"Access":"Read"}; {"Association":{"directed":true}}.
void write_relationship_type_json(JsonWriter& w, const RelationshipType& kind);
inline void write_raci_role_json(JsonWriter& w, RaciRole r) { write_enum_json(w, r); }
inline void write_multiplicity_json(JsonWriter& w, Multiplicity m) { write_enum_json(w, m); }
void write_cardinality_json(JsonWriter& w, const Cardinality& c);
// The members of the relationship object, for a writer that has opened the object already.
void write_relationship_fields(JsonWriter& w, const Relationship& r);
// The whole relationship object.
void write_relationship_json(JsonWriter& w, const Relationship& r);

Result<RelationshipType> read_relationship_type(JsonValue v);
Result<RaciRole> read_raci_role(JsonValue v);
Result<Multiplicity> read_multiplicity(JsonValue v);
Result<Cardinality> read_cardinality(JsonValue v);
// A relationship from an object (a line's "type" member is skipped like any unknown key) or
// from the array of its values.
Result<Relationship> read_relationship(JsonValue v);

// The reading rules of the record, for a reader that finds its values in a longer array (a
// model-file line after its tag).
const RecordRules<Relationship>& relationship_record_rules();

}  // namespace morvandel
