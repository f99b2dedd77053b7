/*
 * Converts ids between their text, their 16 bytes and JSON. Reading a text first tries
 * parse_hyphenated_id, a quick check of the usual spelling that only says yes or no; when it says
 * no, parse_id_text picks a slower path by the length of the text, which takes the other spellings
 * or explains the fault. A JSON number becomes an id through a name-based hash, so the same prefix
 * and number give the same id on each read. Writing has one layout, made by put_uuid_json for JSON
 * and by append_id_text for plain text.
 */
#include "core/file/id_text.hpp"

#include <array>
#include <charconv>
#include <cstring>

#include <uuid/uuid.h>

#include "core/file/json_decode.hpp"

namespace morvandel {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

namespace {

Error id_fault(std::string_view text, std::string_view what) {
    std::string m = "invalid UUID ";
    // The text is quoted as a JSON string, so quotes and control characters in it show up escaped
    // in the message.
    append_json_string(m, text);
    m += ": ";
    m += what;
    return Error{std::move(m)};
}

// `offset` is where `body` starts in the whole text, for the position in a fault.
Result<Id> parse_hyphenated(std::string_view text, std::string_view body, std::size_t offset) {
    static constexpr std::array<std::size_t, 5> group_lengths = {8, 4, 4, 4, 12};
    std::size_t groups = 1;
    // Each hyphen adds one group, so a text without hyphens counts as one group.
    for (char c : body) groups += c == '-';
    if (groups != 5)
        return id_fault(text,
                        "expected 5 groups of digits separated by hyphens, found " + std::to_string(groups));
    std::size_t start = 0;
    // Checking the lengths before reading digits is what keeps the byte index below in range: 8 +
    // 4 + 4 + 4 + 12 = 32 digits fill exactly 16 bytes.
    for (std::size_t g = 0; g < 5; ++g) {
        std::size_t end = body.find('-', start);
        if (end == std::string_view::npos) end = body.size();
        if (end - start != group_lengths[g])
            return id_fault(text, "group " + std::to_string(g + 1) + " should hold " +
                                      std::to_string(group_lengths[g]) + " digits, found " +
                                      std::to_string(end - start));
        start = end + 1;
    }
    Id id;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '-') continue;
        int h = hex_value(body[i]);
        // The position counts from 1 in the text as the user wrote it. For the form between braces
        // offset is 1, so a bad first digit is reported at position 2.
        if (h < 0)
            return id_fault(text, "invalid character `" + std::string(1, body[i]) + "` at position " +
                                      std::to_string(offset + i + 1));
        // The first digit of a pair goes into the high half of the byte and the second into the
        // low half. Both are combined with or, which needs the id to start out as zeros.
        id.bytes[nibble / 2] = static_cast<std::uint8_t>(id.bytes[nibble / 2] | (h << (nibble % 2 ? 0 : 4)));
        ++nibble;
    }
    return id;
}

// Reads the first 9 characters without checking the length, so call it only with a text at least
// that long; the one caller has 45.
bool starts_with_urn_prefix(std::string_view text) {
    static constexpr std::string_view prefix = "urn:uuid:";
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

namespace {

// Built at compile time, with -1 for each byte that is no hexadecimal digit, so the quick parser
// needs no comparisons per digit.
constexpr std::array<std::int8_t, 256> kHexValues = [] {
    std::array<std::int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int c = 0; c < 10; ++c) t['0' + c] = static_cast<std::int8_t>(c);
    for (int c = 0; c < 6; ++c) {
        t['a' + c] = static_cast<std::int8_t>(10 + c);
        t['A' + c] = static_cast<std::int8_t>(10 + c);
    }
    return t;
}();

}  // namespace

// On false the id may already hold bytes from the failed text, so the caller must not use it.
bool parse_hyphenated_id(std::string_view text, Id& id) {
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return false;
    // Where each of the 16 digit pairs begins, stepping over the hyphens at 8, 13, 18 and 23.
    static constexpr std::array<std::uint8_t, 16> starts = {0,  2,  4,  6,  9,  11, 14, 16,
                                                            19, 21, 24, 26, 28, 30, 32, 34};
    int bad = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        int h = kHexValues[static_cast<unsigned char>(text[starts[i]])];
        int l = kHexValues[static_cast<unsigned char>(text[starts[i] + 1])];
        // Digit values 0 to 15 leave the sign bit clear and -1 sets it, so after the loop the sum
        // of all bits is negative if a single character was wrong. That allows one test at the end
        // instead of 32.
        bad |= h | l;
        id.bytes[i] = static_cast<std::uint8_t>((h << 4) | (l & 0xF));
    }
    return bad >= 0;
}

Result<Id> parse_id_text(std::string_view text) {
    if (Id id; parse_hyphenated_id(text, id)) return id;
    switch (text.size()) {
        case 32: {
            Id id;
            for (std::size_t i = 0; i < 32; ++i) {
                int h = hex_value(text[i]);
                if (h < 0)
                    return id_fault(text, "invalid character `" + std::string(1, text[i]) + "` at position " +
                                              std::to_string(i + 1));
                id.bytes[i / 2] = static_cast<std::uint8_t>(id.bytes[i / 2] | (h << (i % 2 ? 0 : 4)));
            }
            return id;
        }
        // A well-formed text of this length has been returned above, so this call serves to word
        // the fault.
        case 36:
            return parse_hyphenated(text, text, 0);
        case 38:
            if (text.front() != '{' || text.back() != '}')
                return id_fault(text, "expected the 36-character form between braces");
            return parse_hyphenated(text, text.substr(1, 36), 1);
        case 45:
            if (!starts_with_urn_prefix(text)) return id_fault(text, "expected the prefix urn:uuid:");
            return parse_hyphenated(text, text.substr(9), 9);
        default:
            return id_fault(text,
                            "expected 32, 36, 38 or 45 characters, found " + std::to_string(text.size()));
    }
}

// The number 7 with prefix "model" hashes the name "model:7". Changing the prefix, the colon or
// the namespace would give numbered things in existing files other ids.
Id derive_id_from_number(std::string_view prefix, std::uint64_t n) {
    std::string name(prefix);
    name += ':';
    // The largest 64-bit number has 20 digits, so to_chars cannot run out of room.
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, n);
    name.append(digits, r.ptr);
    Id id;
    uuid_generate_sha1(id.bytes.data(), kFileIdNamespace.bytes.data(), name.data(), name.size());
    return id;
}


// Needs 38 bytes at p: a quote, 36 characters and a quote. No terminating zero is written.
char* put_uuid_json(char* p, const Id& id) {
    *p = '"';
    id.write_text(p + 1);
    p[37] = '"';
    return p + 38;
}

void append_id_text(std::string& out, const Id& id) {
    char buf[36];
    id.write_text(buf);
    out.append(buf, sizeof buf);
}

void write_uuid_json(JsonWriter& w, const Id& id) { w.finish_value(put_uuid_json(w.begin_value(38), id)); }

// Only a JSON number counts as a number: the string "7" is taken as id text and fails on its
// length.
Result<Id> read_lenient_id(JsonValue v, std::string_view prefix) {
    if (v.is_string()) return parse_id_text(v.as_string());
    if (v.is_u64()) return derive_id_from_number(prefix, v.as_u64());
    return invalid_type(v, "een UUID of een nummer");
}

Result<std::optional<Id>> read_optional_lenient_id(JsonValue v, std::string_view prefix) {
    if (v.is_null()) return std::optional<Id>{};
    auto id = read_lenient_id(v, prefix);
    if (!id) return Error{id.error()};
    return std::optional<Id>(*id);
}

}  // namespace morvandel
