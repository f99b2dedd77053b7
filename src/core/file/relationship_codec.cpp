/*
 * Turns relationships, their kinds and their cardinalities into JSON and back. Writing appends to
 * a JsonWriter: the members before the name are put together by hand in one reserved piece, and
 * the rest go through the writer's ordinary calls. Reading runs on rule tables that give a key,
 * whether it is required and a function that stores its value. The shapes of a kind are spelled
 * out in two writers and one reader here, so a change of shape has to reach all three.
 */
#include "core/file/relationship_codec.hpp"

#include <array>

#include "core/file/id_text.hpp"
#include "core/file/json_decode.hpp"

namespace morvandel {

// The default branch takes the kinds without data, so a new kind that carries data needs its own
// case here, in `write_relationship_fields` and in `read_relationship_type`.
void write_relationship_type_json(JsonWriter& w, const RelationshipType& kind) {
    switch (kind.kind) {
        case RelationshipKind::Access:
            w.begin_object();
            w.key("Access");
            write_enum_json(w, kind.access);
            w.end_object();
            return;
        case RelationshipKind::Association:
            w.begin_object();
            w.key("Association");
            w.begin_object();
            write_bool_field(w, "directed", kind.directed);
            w.end_object();
            w.end_object();
            return;
        default:
            write_enum_json(w, kind.kind);
    }
}

void write_cardinality_json(JsonWriter& w, const Cardinality& c) {
    w.begin_object();
    w.key("source");
    write_multiplicity_json(w, c.source);
    w.key("target");
    write_multiplicity_json(w, c.target);
    w.end_object();
}

// The order of the members is fixed: `WrittenFormReader::relationship_fields` matches it
// literally, and an array of values is read in the order of `kRelationshipFields`, which is the
// same.
void write_relationship_fields(JsonWriter& w, const Relationship& r) {
    // The members up to the name in one piece.
    char* p = w.begin_value(160 + 3 * 38);
    // The size asked for is 160 + 114 = 274 bytes. The 114 are three ids of 36 characters in
    // quotes; the literals take at most 67 of the other 160, with the Association form that ends
    // in false. A longer literal or a new member before the name has to fit in what remains.
    p = put_literal(p, "\"id\":");
    p = put_uuid_json(p, r.id);
    p = put_literal(p, ",\"kind\":");
    switch (r.kind.kind) {
        case RelationshipKind::Access:
            p = put_literal(p, "{\"Access\":");
            p = put_enum_json(p, r.kind.access);
            *p++ = '}';
            break;
        case RelationshipKind::Association:
            p = r.kind.directed ? put_literal(p, "{\"Association\":{\"directed\":true}}")
                                : put_literal(p, "{\"Association\":{\"directed\":false}}");
            break;
        default:
            p = put_enum_json(p, r.kind.kind);
    }
    p = put_literal(p, ",\"source\":");
    p = put_uuid_json(p, r.source);
    p = put_literal(p, ",\"target\":");
    p = put_uuid_json(p, r.target);
    w.finish_value(p);
    write_string_field(w, "name", r.name);
    // Unset values leave out their key altogether; the reading rules mark these keys as not
    // required, so the field then keeps its unset default.
    if (r.raci) {
        w.key("raci");
        write_raci_role_json(w, *r.raci);
    }
    if (r.cardinality) {
        w.key("cardinality");
        write_cardinality_json(w, *r.cardinality);
    }
    // Written only when set, so a relationship the user made reads the same in older programs.
    if (r.made_by_nesting) {
        w.key("made_by_nesting");
        w.bool_value(true);
    }
}

void write_relationship_json(JsonWriter& w, const Relationship& r) {
    w.begin_object();
    write_relationship_fields(w, r);
    w.end_object();
}

Result<RaciRole> read_raci_role(JsonValue v) { return read_enum_json<RaciRole>(v); }
Result<Multiplicity> read_multiplicity(JsonValue v) { return read_enum_json<Multiplicity>(v); }

namespace {

// Holds the inner object of an Association while `read_record` fills it; just the flag goes on, to
// `make_association`.
struct AssociationValue {
    bool directed = false;
};
const std::array<FieldRule<AssociationValue>, 1> kAssociationFields = {{
    {"directed", true, [](JsonValue v, AssociationValue& a) { return store(a.directed, read_bool_json(v)); }},
}};
const RecordRules<AssociationValue> kAssociationRules{
    "struct variant", "struct variant RelationshipType::Association", 1, kAssociationFields};

const std::array<FieldRule<Cardinality>, 2> kCardinalityFields = {{
    {"source", true, [](JsonValue v, Cardinality& c) { return store(c.source, read_multiplicity(v)); }},
    {"target", true, [](JsonValue v, Cardinality& c) { return store(c.target, read_multiplicity(v)); }},
}};
const RecordRules<Cardinality> kCardinalityRules{"struct Cardinality", "struct Cardinality", 2,
                                                 kCardinalityFields};

Result<std::optional<RaciRole>> read_optional_raci_role(JsonValue v) {
    return read_optional_enum_json<RaciRole>(v);
}

// An explicit null reads as unset, while a faulty object fails the read instead of passing for an
// absent cardinality.
Result<std::optional<Cardinality>> read_optional_cardinality(JsonValue v) {
    if (v.is_null()) return std::optional<Cardinality>{};
    auto c = read_cardinality(v);
    if (!c) return Error{c.error()};
    return std::optional<Cardinality>(*c);
}

const std::array<FieldRule<Relationship>, 8> kRelationshipFields = {{
    {"id", true,
     [](JsonValue v, Relationship& r) { return store(r.id, read_lenient_id(v, kIdPrefixModel)); }},
    {"kind", true, [](JsonValue v, Relationship& r) { return store(r.kind, read_relationship_type(v)); }},
    {"source", true,
     [](JsonValue v, Relationship& r) { return store(r.source, read_lenient_id(v, kIdPrefixModel)); }},
    {"target", true,
     [](JsonValue v, Relationship& r) { return store(r.target, read_lenient_id(v, kIdPrefixModel)); }},
    {"name", true, [](JsonValue v, Relationship& r) { return store(r.name, read_string_json(v)); }},
    {"raci", false, [](JsonValue v, Relationship& r) { return store(r.raci, read_optional_raci_role(v)); }},
    {"cardinality", false,
     [](JsonValue v, Relationship& r) { return store(r.cardinality, read_optional_cardinality(v)); }},
    {"made_by_nesting", false,
     [](JsonValue v, Relationship& r) { return store(r.made_by_nesting, read_bool_json(v)); }},
}};
const RecordRules<Relationship> kRelationshipRules{"struct Relationship", "struct Relationship", 5,
                                                   kRelationshipFields};

}  // namespace

// Splits the value into a variant name and an optional payload, then finds the name's position in
// the list of kind names. {"Access":"Read"} gives the name Access with the payload "Read". The
// position is cast straight to the enumeration, so the names must stand in the order of the
// enumerators, which must count up from zero without gaps.
Result<RelationshipType> read_relationship_type(JsonValue v) {
    auto shape = read_variant_shape(v);
    if (!shape) return Error{shape.error()};
    auto pos = variant_position(shape->name, EnumInfo<RelationshipKind>::names);
    if (!pos) return Error{pos.error()};
    auto kind = static_cast<RelationshipKind>(*pos);
    switch (kind) {
        case RelationshipKind::Access: {
            if (!shape->value) return Error{"invalid type: unit variant, expected newtype variant"};
            auto access = read_enum_json<AccessKind>(*shape->value);
            if (!access) return Error{access.error()};
            return RelationshipType::make_access(*access);
        }
        case RelationshipKind::Association: {
            if (!shape->value) return Error{"invalid type: unit variant, expected struct variant"};
            auto value = read_record(*shape->value, kAssociationRules);
            if (!value) return Error{value.error()};
            return RelationshipType::make_association(value->directed);
        }
        default:
            // A payload is not simply dropped for a kind without data: `read_unit_value` judges
            // it, and its error ends the read.
            if (auto unit = read_unit_value(shape->value); !unit) return Error{unit.error()};
            return RelationshipType(kind);
    }
}

Result<Cardinality> read_cardinality(JsonValue v) { return read_record(v, kCardinalityRules); }
Result<Relationship> read_relationship(JsonValue v) { return read_record(v, kRelationshipRules); }

const RecordRules<Relationship>& relationship_record_rules() { return kRelationshipRules; }

}  // namespace morvandel
