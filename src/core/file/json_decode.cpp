/*
 * Turns parsed JSON values into plain C++ values and words the errors for those that do not fit.
 * Each reader checks the kind of the value before taking it out, and on a mismatch returns an
 * error built by one of the text functions at the top. Those functions keep the phrasing uniform:
 * what was found, then what was expected. For enumerations, read_variant_shape splits a value into
 * name and content, variant_position looks the name up, and read_unit_value accepts the content of
 * a variant that carries none.
 */
#include "core/file/json_decode.hpp"

#include <cmath>
#include <limits>

#include "core/file/json_writer.hpp"

namespace morvandel {

std::string describe_json_value(JsonValue v) {
    std::string out;
    switch (v.kind()) {
        case JsonKind::Null:
            return "null";
        case JsonKind::Bool:
            return v.as_bool() ? "boolean `true`" : "boolean `false`";
        case JsonKind::Integer:
            out = "integer `";
            // Three cases: a number that fits the unsigned type, the text -0, which is kept apart
            // so that its sign shows in the message, and the remaining negative numbers.
            if (v.is_u64())
                append_json_uint(out, v.as_u64());
            else if (v.as_i64() == 0)
                out += "-0";
            else
                append_json_int(out, v.as_i64());
            out += '`';
            return out;
        case JsonKind::Float:
            out = "floating point `";
            if (std::isinf(v.as_f64()))
                out += v.as_f64() < 0 ? "-inf" : "inf";  // a number beyond the range, read as infinity
            else
                append_json_f64(out, v.as_f64());
            out += '`';
            return out;
        case JsonKind::String:
            out = "string ";
            append_json_string(out, v.as_string());
            return out;
        case JsonKind::Array:
            return "sequence";
        case JsonKind::Object:
            return "map";
    }
    // Each kind listed above has returned by now; this gives an empty text for a value outside
    // them.
    return out;
}

// For a null where text was wanted this gives "invalid type: null, expected a string".
Error invalid_type(JsonValue found, std::string_view expected) {
    std::string m = "invalid type: ";
    m += describe_json_value(found);
    m += ", expected ";
    m += expected;
    return Error{std::move(m)};
}

// Takes the found part as finished text, so a caller with a JSON value passes it through
// describe_json_value first.
Error invalid_value(std::string_view found, std::string_view expected) {
    std::string m = "invalid value: ";
    m += found;
    m += ", expected ";
    m += expected;
    return Error{std::move(m)};
}

Error invalid_length(std::size_t length, std::string_view expected) {
    std::string m = "invalid length ";
    m += std::to_string(length);
    m += ", expected ";
    m += expected;
    return Error{std::move(m)};
}

Error missing_field(std::string_view key) {
    std::string m = "missing field `";
    m += key;
    m += '`';
    return Error{std::move(m)};
}

Error duplicate_field(std::string_view key) {
    std::string m = "duplicate field `";
    m += key;
    m += '`';
    return Error{std::move(m)};
}

namespace {

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`"
void append_name_list(std::string& m, std::span<const std::string_view> names) {
    if (names.size() > 2) m += "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The word between names depends on the length of the whole list, so a list of three has
        // commas throughout, also before the last name.
        if (i > 0) m += names.size() == 2 ? " or " : ", ";
        m += '`';
        m += names[i];
        m += '`';
    }
}

}  // namespace

Error unknown_variant(std::string_view name, std::span<const std::string_view> names) {
    std::string m = "unknown variant `";
    m += name;
    m += "`, expected ";
    append_name_list(m, names);
    return Error{std::move(m)};
}

Error unknown_field(std::string_view key, std::span<const std::string_view> keys) {
    std::string m = "unknown field `";
    m += key;
    m += "`, expected ";
    append_name_list(m, keys);
    return Error{std::move(m)};
}

std::string with_elements(std::string_view name, std::size_t count) {
    std::string m(name);
    m += " with ";
    m += std::to_string(count);
    // Only 1 takes the singular; 0 is worded as "0 elements".
    m += count == 1 ? " element" : " elements";
    return m;
}

std::string elements_in_sequence(std::size_t count) {
    std::string m = std::to_string(count);
    m += count == 1 ? " element in sequence" : " elements in sequence";
    return m;
}

Result<std::string> read_string_json(JsonValue v) {
    if (!v.is_string()) return invalid_type(v, "a string");
    // Makes a string of its own, so the result does not depend on the parsed document staying in
    // memory.
    return std::string(v.as_string());
}

Result<bool> read_bool_json(JsonValue v) {
    if (!v.is_bool()) return invalid_type(v, "a boolean");
    return v.as_bool();
}

// Two different faults: 1.5 is an invalid type, while -1 and 4294967296 are whole numbers outside
// the range and so invalid values.
Result<std::uint32_t> read_u32_json(JsonValue v) {
    if (!v.is_integer()) return invalid_type(v, "u32");
    if (!v.is_u64() || v.as_u64() > std::numeric_limits<std::uint32_t>::max())
        return invalid_value(describe_json_value(v), "u32");
    return static_cast<std::uint32_t>(v.as_u64());
}

Result<std::int32_t> read_i32_json(JsonValue v) {
    if (!v.is_integer()) return invalid_type(v, "i32");
    // is_i64 comes first, so that a number above 2^63 - 1 is refused before as_i64 is asked for
    // it.
    if (!v.is_i64() || v.as_i64() < std::numeric_limits<std::int32_t>::min() ||
        v.as_i64() > std::numeric_limits<std::int32_t>::max())
        return invalid_value(describe_json_value(v), "i32");
    return static_cast<std::int32_t>(v.as_i64());
}

// Whole numbers are accepted too; beyond 2^53 not each of them has an exact double, so the last
// digits may be lost.
Result<double> read_f64_json(JsonValue v) {
    if (!v.is_number()) return invalid_type(v, "f64");
    return v.as_f64();
}

Result<float> read_f32_json(JsonValue v) {
    if (!v.is_number()) return invalid_type(v, "f32");
    // Whole numbers but zero (which may be -0) convert straight to the nearest float; others
    // go through their 64-bit value. A value beyond the float range rounds to an infinity, as
    // the hardware would (a plain cast of such a double is undefined).
    if (v.is_i64() && v.as_i64() != 0) return static_cast<float>(v.as_i64());
    // Going through a double would round twice. Take 2^60 + 2^36 + 1: the double drops the 1,
    // which leaves an exact tie that rounds down to 2^60, while the direct conversion rounds up to
    // 2^60 + 2^37.
    if (v.is_u64() && v.as_u64() != 0) return static_cast<float>(v.as_u64());
    double d = v.as_f64();
    // Halfway between the largest float and 2^128: from here on the nearest float is infinite.
    constexpr double to_infinity = 0x1p128 - 0x1p103;
    constexpr double largest = std::numeric_limits<float>::max();
    // The largest float is 2^128 - 2^104, so the midpoint to 2^128 is 2^128 - 2^103. The midpoint
    // itself counts as infinite, because ties go to the even neighbour; hence >= and not >.
    if (std::fabs(d) >= to_infinity)
        return std::copysign(std::numeric_limits<float>::infinity(),
                             static_cast<float>(std::copysign(1.0, d)));
    // Above the largest float but short of the midpoint, the nearest float is the largest one,
    // with the sign of d.
    if (std::fabs(d) > largest) return static_cast<float>(std::copysign(largest, d));
    return static_cast<float>(d);
}

Result<std::optional<double>> read_optional_number_json(JsonValue v) {
    if (v.is_null()) return std::optional<double>{};
    if (!v.is_number()) return invalid_type(v, "f64");
    return std::optional<double>(v.as_f64());
}

// A plain string is a variant without content, and an object with one member is a variant with
// content: its key is the name. The name is not checked here, and an object with no member or
// several fails.
Result<VariantShape> read_variant_shape(JsonValue v) {
    if (v.is_string()) return VariantShape{v.as_string(), std::nullopt};
    if (v.is_object()) {
        if (v.size() != 1) return invalid_value("map", "map with a single key");
        JsonValue::Member m = v.member(0);
        return VariantShape{m.key, m.value};
    }
    return invalid_type(v, "string or map");
}

// Compares names exactly, letter case included, and gives the index in the list, so the order of
// names has to match what the caller does with the index.
Result<std::size_t> variant_position(std::string_view name, std::span<const std::string_view> names) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    return unknown_variant(name, names);
}

// No content, null and an empty object all count as nothing; an empty array does not.
Result<void> read_unit_value(const std::optional<JsonValue>& value) {
    if (!value || value->is_null() || (value->is_object() && value->size() == 0)) return {};
    return invalid_type(*value, "unit");
}

}  // namespace morvandel
