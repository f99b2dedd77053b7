#pragma once
// Ids in model files: always written as the 36-character lower-case hyphenated text, read
// leniently. Besides the text in its common spellings, a reader takes a non-negative whole
// number, which older and hand-made files use, and turns it into a fixed name-based id
// derived from the number and a prefix that tells the kinds of numbered things apart.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/id.hpp"
#include "core/result.hpp"

namespace morvandel {

// The prefixes of numbered ids.
inline constexpr std::string_view kIdPrefixModel = "model";  // elements, relationships; view lines
inline constexpr std::string_view kIdPrefixView = "view";    // views of the whole-document form
inline constexpr std::string_view kIdPrefixMap = "map";      // folders
inline constexpr std::string_view kIdPrefixViewWithoutNumber = "view-zonder-nummer";

// The namespace of every id derived from a number: 4a1af467-6404-4d25-9e34-47851a032191.
inline constexpr Id kFileIdNamespace{
    {0x4a, 0x1a, 0xf4, 0x67, 0x64, 0x04, 0x4d, 0x25, 0x9e, 0x34, 0x47, 0x85, 0x1a, 0x03, 0x21, 0x91}};

// Reads an id written as 32 hexadecimal digits, as the hyphenated 8-4-4-4-12 text, as that
// text between braces, or after "urn:uuid:"; digits and prefix in either letter case.
Result<Id> parse_id_text(std::string_view text);
// The hyphenated 8-4-4-4-12 text alone (36 characters, digits in either letter case), the
// common spelling, without the detail of a fault: false for anything else.
bool parse_hyphenated_id(std::string_view text, Id& id);
// The value of a hexadecimal digit in either letter case; -1 for any other character.
int hex_value(char c);

// The version-5 (SHA-1) id of the name "<prefix>:<n>" in the file namespace.
Id derive_id_from_number(std::string_view prefix, std::uint64_t n);

// Appends the 36-character lower-case text of the id.
void append_id_text(std::string& out, const Id& id);

// The id as a JSON string of its 36-character text.
void write_uuid_json(JsonWriter& w, const Id& id);
// The same 38 bytes at `p`; answers their end.
char* put_uuid_json(char* p, const Id& id);
// The id's JSON string, or null when none, at `p` (room for 38 bytes); answers the end.
inline char* put_optional_uuid_json(char* p, const std::optional<Id>& id) {
    return id ? put_uuid_json(p, *id) : put_literal(p, "null");
}
inline void write_id_field(JsonWriter& w, std::string_view key, const Id& id) {
    w.key(key);
    write_uuid_json(w, id);
}
// The id text, or null when none.
inline void write_optional_id_field(JsonWriter& w, std::string_view key, const std::optional<Id>& id) {
    w.key(key);
    if (id)
        write_uuid_json(w, *id);
    else
        w.null_value();
}

// A string is read as an id text; a whole number from 0 to 2^64 - 1 gives the id derived
// from it with `prefix`; anything else fails ("een UUID of een nummer").
Result<Id> read_lenient_id(JsonValue v, std::string_view prefix);
// null gives none; anything else is read by `read_lenient_id`.
Result<std::optional<Id>> read_optional_lenient_id(JsonValue v, std::string_view prefix);

}  // namespace morvandel
