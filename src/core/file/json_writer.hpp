#pragma once
// Compact JSON writing into one growing text buffer: no white space between tokens, the
// standard string escapes, integers in decimal, floating-point numbers as the shortest text
// that reads back as the same 32-bit or 64-bit value, null for a value that is not finite.
// Writing cannot fail.

#include <cstddef>
#include <cstdint>
#include <cstring>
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
// The same rules for a 32-bit value; the text reads back as that value also when a reader
// takes it through the nearest 64-bit value first.
void append_json_f32(std::string& out, float v);

// The most bytes the text of one number takes.
inline constexpr std::size_t kJsonNumberRoom = 40;
// The text of a number by the rules of `append_json_f64` and `append_json_f32`, at `p`, which
// has room for kJsonNumberRoom bytes; answers the end of the text.
char* put_json_f64(char* p, double v);
char* put_json_f32(char* p, float v);
// Copies a string literal (without its terminating zero) to `p`; answers the end.
template <std::size_t N>
inline char* put_literal(char* p, const char (&text)[N]) {
    std::memcpy(p, text, N - 1);
    return p + N - 1;
}

// The JSON string of an enumeration value's variant name (such names need no escapes) at `p`,
// which has room for the name and two bytes; answers the end.
template <class E>
inline char* put_enum_json(char* p, E value) {
    const std::string_view name = variant_name(value);
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    *p++ = '"';
    return p;
}

// Writes tokens into its own buffer. While it writes, the buffer's size runs ahead of the
// text; `text()` is what was written so far and `take()` hands over the finished text.
class JsonWriter {
public:
    // Continues after the text the buffer already holds.
    explicit JsonWriter(std::string buffer = {});
    // Writes from the start of `buffer`, whose memory (its whole capacity) is the room: text
    // written again into the buffer of an earlier text of about its size needs no fresh memory
    // and no zero-filling.
    struct Reuse {};
    JsonWriter(std::string buffer, Reuse);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    // Makes room for at least `bytes` more without growing again.
    void reserve(std::size_t bytes);
    std::string_view text() const { return {buf_.data(), used()}; }
    std::size_t size() const { return used(); }
    std::string take() &&;

    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // The key of the next member, after a comma unless it is the first of its object.
    void key(std::string_view k) {
        char* p = room(k.size() + 4);
        if (need_comma_) *p++ = ',';
        if (plain_ascii(k)) {
            *p++ = '"';
            copy(p, k.data(), k.size());
            p += k.size();
            *p++ = '"';
            *p++ = ':';
            pos_ = p;
        } else {
            pos_ = p;
            write_escaped(k);
            *room(1) = ':';
            ++pos_;
        }
        need_comma_ = false;
    }

    // A line feed after a finished top-level value: the next value starts a new line of
    // JSON lines, with no comma before it.
    void line_break() {
        *room(1) = '\n';
        ++pos_;
        need_comma_ = false;
    }

    void null_value() { literal("null", 4); }
    void bool_value(bool b) { b ? literal("true", 4) : literal("false", 5); }
    void string_value(std::string_view s) {
        separate();
        write_escaped(s);
        need_comma_ = true;
    }
    void int_value(std::int64_t v);
    void uint_value(std::uint64_t v);
    void f64_value(double v);
    void f32_value(float v);
    // A value already in JSON form, copied as it is.
    void raw_value(std::string_view json) {
        char* p = room(json.size() + 1);
        if (need_comma_) *p++ = ',';
        copy(p, json.data(), json.size());
        pos_ = p + json.size();
        need_comma_ = true;
    }
    // Room for a value of at most `max_bytes`, after its comma; `finish_value` ends it at
    // the first byte not written. Inside an object, a value may be any run of members that
    // starts with a key and ends with a value (the members' own commas written by the caller).
    char* begin_value(std::size_t max_bytes) {
        char* p = room(max_bytes + 1);
        if (need_comma_) *p++ = ',';
        return p;
    }
    void finish_value(char* end) {
        pos_ = end;
        need_comma_ = true;
    }

private:
    std::size_t used() const { return static_cast<std::size_t>(pos_ - buf_.data()); }
    char* room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - pos_) < n) grow(n);
        return pos_;
    }
    void grow(std::size_t n);
    void separate() {
        if (need_comma_) {
            *room(1) = ',';
            ++pos_;
        }
    }
    void open(char c) {
        char* p = room(2);
        if (need_comma_) *p++ = ',';
        *p++ = c;
        pos_ = p;
        need_comma_ = false;
    }
    void close(char c) {
        *room(1) = c;
        ++pos_;
        need_comma_ = true;
    }
    void literal(const char* s, std::size_t n) {
        char* p = room(n + 1);
        if (need_comma_) *p++ = ',';
        std::memcpy(p, s, n);
        pos_ = p + n;
        need_comma_ = true;
    }
    void write_escaped(std::string_view s);
    static bool plain_ascii(std::string_view k) {
        for (char c : k)
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\') return false;
        return true;
    }
    // Short copies without a call.
    static void copy(char* dst, const char* src, std::size_t n) {
        if (n <= 16) {
            if (n >= 8) {
                std::uint64_t a, b;
                std::memcpy(&a, src, 8);
                std::memcpy(&b, src + n - 8, 8);
                std::memcpy(dst, &a, 8);
                std::memcpy(dst + n - 8, &b, 8);
            } else {
                for (std::size_t i = 0; i < n; ++i) dst[i] = src[i];
            }
            return;
        }
        std::memcpy(dst, src, n);
    }

    std::string buf_;  // its size is the room; the text ends at pos_
    char* pos_;
    char* end_;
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
