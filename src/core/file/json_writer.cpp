#include "core/file/json_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/file/large_buffer.hpp"

namespace morvandel {

namespace {

// The most bytes a number takes.
constexpr std::size_t kNumberRoom = 40;

// 0: copied as it is; otherwise the letter after the reverse solidus ('u': \u00xx).
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = 'u';
    t['\b'] = 'b';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\f'] = 'f';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

// Eight bytes at a time: true when one of them may need an escape.
inline bool word_needs_escape(std::uint64_t w) {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    std::uint64_t below_space = (w - ones * 0x20) & ~w;
    std::uint64_t quote = w ^ (ones * '"');
    std::uint64_t backslash = w ^ (ones * '\\');
    std::uint64_t is_quote = (quote - ones) & ~quote;
    std::uint64_t is_backslash = (backslash - ones) & ~backslash;
    return ((below_space | is_quote | is_backslash) & highs) != 0;
}

// Writes the number at `p` (room for kNumberRoom bytes) and returns its end.
template <class F>
char* format_float(char* p, F v) {
    if (!std::isfinite(v)) {
        std::memcpy(p, "null", 4);
        return p + 4;
    }
    char* const limit = p + kNumberRoom;
    // Below this magnitude every whole value is exact, and its digits are its shortest text.
    constexpr F exact_limit = sizeof(F) == 4 ? F(16777216.0) : F(9007199254740992.0);
    F magnitude = std::fabs(v);
    if (magnitude < exact_limit && v == std::trunc(v)) {
        if (std::signbit(v)) *p++ = '-';
        p = std::to_chars(p, limit, static_cast<std::uint64_t>(magnitude)).ptr;
        *p++ = '.';
        *p++ = '0';
        return p;
    }
    if constexpr (sizeof(F) == 4) {
        // Readers take every number with a fraction or an exponent through the nearest double.
        // For one magnitude the shortest text, 7.038531e-26, lies so close to the midpoint to
        // the next float that its double is that midpoint, which then rounds to the wrong
        // float; it gets nine significant digits instead. A check of all 2^32 bit patterns
        // with this formatting found no other such value.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        if ((bits & 0x7FFFFFFFu) == 0x15AE43FDu)
            return std::to_chars(p, limit, v, std::chars_format::scientific, 8).ptr;
    }
    bool plain = magnitude >= F(1e-5) && magnitude < F(1e16);
    char* start = p;
    p = std::to_chars(p, limit, v, plain ? std::chars_format::fixed : std::chars_format::scientific).ptr;
    if (plain && std::memchr(start, '.', static_cast<std::size_t>(p - start)) == nullptr) {
        *p++ = '.';
        *p++ = '0';
    }
    return p;
}

}  // namespace

JsonWriter::JsonWriter(std::string buffer) : buf_(std::move(buffer)) {
    std::size_t start = buf_.size();
    buf_.resize(std::max(buf_.capacity(), start + 256));
    pos_ = buf_.data() + start;
    end_ = buf_.data() + buf_.size();
}

JsonWriter::JsonWriter(std::string buffer, Reuse) : buf_(std::move(buffer)) {
    // Only the part beyond the old text's size is filled; up to the capacity no memory moves.
    resize_large(buf_, std::max(buf_.capacity(), std::size_t{256}));
    pos_ = buf_.data();
    end_ = buf_.data() + buf_.size();
}

void JsonWriter::grow(std::size_t n) {
    std::size_t at = used();
    resize_large(buf_, std::max(buf_.size() + buf_.size() / 2, at + n));
    pos_ = buf_.data() + at;
    end_ = buf_.data() + buf_.size();
}

void JsonWriter::reserve(std::size_t bytes) { room(bytes); }

std::string JsonWriter::take() && {
    buf_.resize(used());
    return std::move(buf_);
}

void JsonWriter::write_escaped(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    const char* src = s.data();
    const char* const end = src + s.size();
    char* p = room(s.size() + 2);
    *p++ = '"';
    const char* run = src;
    while (src < end) {
        if (end - src >= 8) {
            std::uint64_t w;
            std::memcpy(&w, src, 8);
            if (!word_needs_escape(w)) {
                src += 8;
                continue;
            }
        }
        char e = kEscapes[static_cast<unsigned char>(*src)];
        if (e == 0) {
            ++src;
            continue;
        }
        std::size_t n = static_cast<std::size_t>(src - run);
        copy(p, run, n);
        pos_ = p + n;
        // The escape, what is left of the text and the closing quotation mark.
        p = room(6 + static_cast<std::size_t>(end - src));
        *p++ = '\\';
        *p++ = e;
        if (e == 'u') {
            unsigned char c = static_cast<unsigned char>(*src);
            *p++ = '0';
            *p++ = '0';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 0xF];
        }
        run = ++src;
    }
    std::size_t n = static_cast<std::size_t>(end - run);
    copy(p, run, n);
    p += n;
    *p++ = '"';
    pos_ = p;
}

void JsonWriter::int_value(std::int64_t v) {
    char* p = begin_value(kNumberRoom);
    finish_value(std::to_chars(p, p + kNumberRoom, v).ptr);
}

void JsonWriter::uint_value(std::uint64_t v) {
    char* p = begin_value(kNumberRoom);
    finish_value(std::to_chars(p, p + kNumberRoom, v).ptr);
}

void JsonWriter::f64_value(double v) { finish_value(format_float(begin_value(kNumberRoom), v)); }
void JsonWriter::f32_value(float v) { finish_value(format_float(begin_value(kNumberRoom), v)); }

void append_json_string(std::string& out, std::string_view text) {
    JsonWriter w(std::move(out));
    w.string_value(text);
    out = std::move(w).take();
}

void append_json_int(std::string& out, std::int64_t v) {
    char buf[kNumberRoom];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_json_uint(std::string& out, std::uint64_t v) {
    char buf[kNumberRoom];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_json_f64(std::string& out, double v) {
    char buf[kNumberRoom];
    out.append(buf, format_float(buf, v));
}

void append_json_f32(std::string& out, float v) {
    char buf[kNumberRoom];
    out.append(buf, format_float(buf, v));
}

}  // namespace morvandel
