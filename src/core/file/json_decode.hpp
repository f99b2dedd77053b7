#pragma once
// Turning parsed JSON values into records, by one set of reading rules for every record:
//
// - A record is a JSON object whose members may come in any order. A member whose key is one
//   of the record's keys (compared exactly) is read by that key's reader; other members are
//   skipped whatever their value (unless the record refuses unknown keys). A key met twice
//   fails ("duplicate field `k`"); after the last member the first missing required key, in
//   key order, fails ("missing field `k`").
// - A record may also be a JSON array of its values in key order, with at least `min_items`
//   of them; too few fail ("invalid length 3, expected struct Node with 6 elements"), more
//   than there are keys fail after the others were read ("invalid length 7, expected 6
//   elements in sequence").
// - Any other value fails as the wrong kind ("invalid type: null, expected struct Node").
// - An enumeration value is its variant name as a string, or an object with exactly one
//   member named by the variant; a number never stands for a variant.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/json_value.hpp"
#include "core/model/types.hpp"
#include "core/result.hpp"

namespace morvandel {

// ---- fault texts

// How a found value is named in a fault: "null", "boolean `true`", "integer `4`",
// "floating point `1.5`", "string \"abc\"", "sequence", "map".
std::string describe_json_value(JsonValue v);
Error invalid_type(JsonValue found, std::string_view expected);
// "invalid value: <found>, expected <expected>"
Error invalid_value(std::string_view found, std::string_view expected);
Error invalid_length(std::size_t length, std::string_view expected);
Error missing_field(std::string_view key);
Error duplicate_field(std::string_view key);
// "unknown variant `x`, expected one of `A`, `B`, `C`"
Error unknown_variant(std::string_view name, std::span<const std::string_view> names);
// "unknown field `x`, expected `a` or `b`"
Error unknown_field(std::string_view key, std::span<const std::string_view> keys);

// ---- plain values

// Only a JSON string.
Result<std::string> read_string_json(JsonValue v);
// Only true or false.
Result<bool> read_bool_json(JsonValue v);
// A whole number (no fraction, no exponent) from 0 to 2^32 - 1.
Result<std::uint32_t> read_u32_json(JsonValue v);
// A whole number (no fraction, no exponent) from -2^31 to 2^31 - 1.
Result<std::int32_t> read_i32_json(JsonValue v);
// Any JSON number as the nearest 64-bit float.
Result<double> read_f64_json(JsonValue v);
// Any JSON number as the nearest 32-bit float, keeping its sign; beyond the 32-bit range it
// becomes an infinity of that sign.
Result<float> read_f32_json(JsonValue v);
// null is none; any JSON number its 64-bit float.
Result<std::optional<double>> read_optional_number_json(JsonValue v);

// ---- enumerations

// The shape shared by every enumeration value: the variant's name, and the value given with
// it when the enumeration was written as an object of one member.
struct VariantShape {
    std::string_view name;
    std::optional<JsonValue> value;
};
// A string, or an object with exactly one member ("map with a single key"); anything else
// fails ("string or map").
Result<VariantShape> read_variant_shape(JsonValue v);
// The position of `name` in `names`, or the unknown-variant fault listing them all.
Result<std::size_t> variant_position(std::string_view name, std::span<const std::string_view> names);
// A variant without data: no value, or a value that is null or an empty object ("unit").
Result<void> read_unit_value(const std::optional<JsonValue>& value);

// One value of an enumeration without data, by its names in `EnumInfo<E>`.
template <class E>
Result<E> read_enum_json(JsonValue v) {
    auto shape = read_variant_shape(v);
    if (!shape) return Error{shape.error()};
    auto pos = variant_position(shape->name, EnumInfo<E>::names);
    if (!pos) return Error{pos.error()};
    if (auto unit = read_unit_value(shape->value); !unit) return Error{unit.error()};
    return static_cast<E>(*pos);
}

// null is none; anything else is read as the enumeration.
template <class E>
Result<std::optional<E>> read_optional_enum_json(JsonValue v) {
    if (v.is_null()) return std::optional<E>{};
    auto e = read_enum_json<E>(v);
    if (!e) return Error{e.error()};
    return std::optional<E>(*e);
}

// ---- lists

// The value must be an array ("a sequence"); its items are read in order and the first that
// fails fails the list.
template <class T, class ReadItem>
Result<std::vector<T>> read_list_json(JsonValue v, ReadItem read_item) {
    if (!v.is_array()) return invalid_type(v, "a sequence");
    std::vector<T> out;
    std::size_t n = v.size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        Result<T> item = read_item(v.item(i));
        if (!item) return Error{item.error()};
        out.push_back(std::move(item).value());
    }
    return out;
}

// ---- records

template <class R>
struct FieldRule {
    std::string_view key;
    bool required;
    Result<void> (*read)(JsonValue, R&);
};

template <class R>
struct RecordRules {
    // Named by a value of the wrong kind: "struct Node".
    std::string_view expecting;
    // Named by an array that is too short: "struct Node" gives "struct Node with 6 elements".
    std::string_view length_name;
    // The fewest items of the array form.
    std::size_t min_items;
    std::span<const FieldRule<R>> fields;
    // Unknown keys fail instead of being skipped.
    bool deny_unknown_fields = false;
    // The array form is accepted.
    bool allow_array = true;
};

// "struct Node with 6 elements", "struct variant Line::Model with 1 element"
std::string with_elements(std::string_view name, std::size_t count);
// "6 elements in sequence"
std::string elements_in_sequence(std::size_t count);

// Stores the value of a successful read; passes a fault on.
template <class T, class U>
Result<void> store(T& field, Result<U>&& r) {
    if (!r) return Error{r.error()};
    field = std::move(r).value();
    return {};
}

// The items of `array` from position `first` on, as the values of the record's keys.
template <class R>
Result<void> decode_record_items(JsonValue array, std::size_t first, const RecordRules<R>& rules, R& out) {
    std::size_t given = array.size() > first ? array.size() - first : 0;
    std::size_t n = rules.fields.size();
    for (std::size_t i = 0; i < given && i < n; ++i)
        if (auto r = rules.fields[i].read(array.item(first + i), out); !r) return r;
    if (given < rules.min_items) return invalid_length(given, with_elements(rules.length_name, n));
    if (given > n) return invalid_length(given, elements_in_sequence(n));
    return {};
}

// Reads a record from an object or an array into `out`, whose fields hold the defaults of
// the keys that may be missing.
template <class R>
Result<void> decode_record(JsonValue v, const RecordRules<R>& rules, R& out) {
    if (v.is_object()) {
        std::uint64_t seen = 0;
        std::size_t count = v.size();
        std::size_t n = rules.fields.size();
        assert(n <= 64);
        // Members mostly come in key order (as written), so the search starts at the key after
        // the last one found and goes round once.
        std::size_t next = 0;
        for (std::size_t m = 0; m < count; ++m) {
            JsonValue::Member member = v.member(m);
            std::size_t i = n;
            for (std::size_t k = 0; k < n; ++k) {
                const std::size_t at = next + k < n ? next + k : next + k - n;
                if (rules.fields[at].key == member.key) {
                    i = at;
                    break;
                }
            }
            if (i == n) {
                if (rules.deny_unknown_fields) {
                    std::vector<std::string_view> keys;
                    for (const auto& f : rules.fields) keys.push_back(f.key);
                    return unknown_field(member.key, keys);
                }
                continue;
            }
            if (seen & (std::uint64_t{1} << i)) return duplicate_field(member.key);
            seen |= std::uint64_t{1} << i;
            next = i + 1 < n ? i + 1 : 0;
            if (auto r = rules.fields[i].read(member.value, out); !r) return r;
        }
        for (std::size_t i = 0; i < n; ++i)
            if (rules.fields[i].required && !(seen & (std::uint64_t{1} << i)))
                return missing_field(rules.fields[i].key);
        return {};
    }
    if (v.is_array() && rules.allow_array) return decode_record_items(v, 0, rules, out);
    return invalid_type(v, rules.expecting);
}

// A record read from nothing but its rules, starting from `initial`.
template <class R>
Result<R> read_record(JsonValue v, const RecordRules<R>& rules, R initial = R{}) {
    if (auto r = decode_record(v, rules, initial); !r) return Error{r.error()};
    return initial;
}

}  // namespace morvandel
