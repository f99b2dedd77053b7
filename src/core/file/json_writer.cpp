#include "core/file/json_writer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/file/large_buffer.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvandel {

namespace {

constexpr std::size_t kNumberRoom = kJsonNumberRoom;

// The decimal digits of 0 to 99, two by two.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> t{};
    for (int i = 0; i < 100; ++i) {
        t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return t;
}();

// The digits of a whole number below 100,000.
inline char* put_small_uint(char* p, std::uint32_t v) {
    if (v < 10) {
        *p = static_cast<char>('0' + v);
        return p + 1;
    }
    if (v < 100) {
        std::memcpy(p, &kDigitPairs[2 * v], 2);
        return p + 2;
    }
    if (v < 1000) {
        *p = static_cast<char>('0' + v / 100);
        std::memcpy(p + 1, &kDigitPairs[2 * (v % 100)], 2);
        return p + 3;
    }
    if (v < 10000) {
        std::memcpy(p, &kDigitPairs[2 * (v / 100)], 2);
        std::memcpy(p + 2, &kDigitPairs[2 * (v % 100)], 2);
        return p + 4;
    }
    *p = static_cast<char>('0' + v / 10000);
    v %= 10000;
    std::memcpy(p + 1, &kDigitPairs[2 * (v / 100)], 2);
    std::memcpy(p + 3, &kDigitPairs[2 * (v % 100)], 2);
    return p + 5;
}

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
    if (magnitude < F(16384)) {
        // Sixteenths below 16384: their exact decimal (at most four places) is their shortest
        // text, as the value's neighbours lie closer than half a unit of its last place.
        const F sixteenths = magnitude * F(16);  // exact: a power of two
        const auto k = static_cast<std::uint32_t>(sixteenths);
        if (static_cast<F>(k) == sixteenths) {
            if (std::signbit(v)) *p++ = '-';
            p = put_small_uint(p, k >> 4);
            *p++ = '.';
            std::uint32_t frac = (k & 15u) * 625u;  // ten-thousandths
            if (frac == 0) {
                *p++ = '0';
                return p;
            }
            char four[4];
            std::memcpy(four, &kDigitPairs[2 * (frac / 100)], 2);
            std::memcpy(four + 2, &kDigitPairs[2 * (frac % 100)], 2);
            std::size_t n = 4;
            while (four[n - 1] == '0') --n;
            std::memcpy(p, four, 4);
            return p + n;
        }
    }
    if (magnitude < exact_limit && static_cast<F>(static_cast<std::uint64_t>(magnitude)) == magnitude) {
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
    const std::size_t size = std::max(buf_.size() + buf_.size() / 2, at + n);
    // Only the text written so far moves to the new memory, not the room after it.
    buf_.resize(at);
    resize_large(buf_, size);
    pos_ = buf_.data() + at;
    end_ = buf_.data() + buf_.size();
}

void JsonWriter::reserve(std::size_t bytes) { room(bytes); }

std::string JsonWriter::take() && {
    buf_.resize(used());
    return std::move(buf_);
}

namespace {

// The first byte in [src, end) that needs an escape, or end.
inline const char* find_escape(const char* src, const char* end) {
#if defined(__SSE2__)
    const __m128i control_max = _mm_set1_epi8(0x1F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - src >= 16) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(w, control_max), control_max);
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(w, quote), _mm_cmpeq_epi8(w, backslash));
        const int mask = _mm_movemask_epi8(_mm_or_si128(control, special));
        if (mask != 0) return src + __builtin_ctz(static_cast<unsigned>(mask));
        src += 16;
    }
#endif
    while (end - src >= 8) {
        std::uint64_t w;
        std::memcpy(&w, src, 8);
        if (word_needs_escape(w))
            for (int i = 0; i < 8; ++i)
                if (kEscapes[static_cast<unsigned char>(src[i])] != 0) return src + i;
        src += 8;
    }
    while (src < end && kEscapes[static_cast<unsigned char>(*src)] == 0) ++src;
    return src;
}

}  // namespace

void JsonWriter::write_escaped(std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    const char* src = s.data();
    const char* const end = src + s.size();
    char* p = room(s.size() + 2);
    *p++ = '"';
    const char* run = src;
    while (src < end) {
        src = find_escape(src, end);
        if (src == end) break;
        char e = kEscapes[static_cast<unsigned char>(*src)];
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

char* put_json_f64(char* p, double v) { return format_float(p, v); }
char* put_json_f32(char* p, float v) { return format_float(p, v); }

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
