#pragma once
// Compact JSON writing into one growing text buffer: no white space between tokens, the
// standard string escapes, integers in decimal, floating-point numbers as the shortest text
// that reads back as the same 32-bit or 64-bit value, null for a value that is not finite.
// Writing cannot fail.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/types.hpp"

namespace morvandel {

// The JSON string of a text: quotation mark, reverse solidus and every control character are
// escaped (\b \t \n \f \r by their short forms, the others as \u00xx in lower case); every
// other byte is copied as it is.
void append_json_string(std::string& out, std::string_view text);
void append_json_int(std::string& out, std::int64_t v);
void append_json_uint(std::string& out, std::uint64_t v);
// Finite values from 1e-5 to below 1e16 in magnitude (and zero) in plain decimal notation
// with at least one digit after the point ("1500.0", "0.0", "-0.0", "0.1"); other finite
// values in exponent notation ("1e+16", "1.5e-07"); NaN and the infinities as null.
void append_json_f64(std::string& out, double v);
void append_json_f32(std::string& out, float v);

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    std::string& buffer() { return out_; }

    void begin_object() {
        separate();
        out_.push_back('{');
        need_comma_ = false;
    }
    void end_object() {
        out_.push_back('}');
        need_comma_ = true;
    }
    void begin_array() {
        separate();
        out_.push_back('[');
        need_comma_ = false;
    }
    void end_array() {
        out_.push_back(']');
        need_comma_ = true;
    }
    // The key of the next member, after a comma unless it is the first of its object.
    void key(std::string_view k) {
        separate();
        append_json_string(out_, k);
        out_.push_back(':');
        need_comma_ = false;
    }

    void null_value() { scalar("null"); }
    void bool_value(bool b) { scalar(b ? std::string_view("true") : std::string_view("false")); }
    void string_value(std::string_view s) {
        separate();
        append_json_string(out_, s);
        need_comma_ = true;
    }
    void int_value(std::int64_t v) {
        separate();
        append_json_int(out_, v);
        need_comma_ = true;
    }
    void uint_value(std::uint64_t v) {
        separate();
        append_json_uint(out_, v);
        need_comma_ = true;
    }
    void f64_value(double v) {
        separate();
        append_json_f64(out_, v);
        need_comma_ = true;
    }
    void f32_value(float v) {
        separate();
        append_json_f32(out_, v);
        need_comma_ = true;
    }
    // A value already in JSON form, copied as it is.
    void raw_value(std::string_view json) { scalar(json); }

private:
    void separate() {
        if (need_comma_) out_.push_back(',');
    }
    void scalar(std::string_view text) {
        separate();
        out_.append(text);
        need_comma_ = true;
    }

    std::string& out_;
    bool need_comma_ = false;
};

// One member of an object: the key, then the value.
inline void write_string_field(JsonWriter& w, std::string_view key, std::string_view value) {
    w.key(key);
    w.string_value(value);
}
inline void write_bool_field(JsonWriter& w, std::string_view key, bool value) {
    w.key(key);
    w.bool_value(value);
}

// An enumeration value without data: the JSON string of its variant name.
template <class E>
void write_enum_json(JsonWriter& w, E value) {
    w.string_value(variant_name(value));
}

}  // namespace morvandel
