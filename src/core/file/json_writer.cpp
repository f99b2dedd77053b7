#include "core/file/json_writer.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace morvandel {

namespace {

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

template <class F>
void append_float(std::string& out, F v) {
    if (!std::isfinite(v)) {
        out.append("null");
        return;
    }
    // Below this magnitude every whole value is exact, and its digits are its shortest text.
    constexpr F exact_limit = sizeof(F) == 4 ? F(16777216.0) : F(9007199254740992.0);
    F magnitude = std::fabs(v);
    char buf[64];
    if (magnitude < exact_limit && v == std::trunc(v)) {
        char* p = buf;
        if (std::signbit(v)) *p++ = '-';
        p = std::to_chars(p, buf + sizeof buf, static_cast<std::uint64_t>(magnitude)).ptr;
        *p++ = '.';
        *p++ = '0';
        out.append(buf, static_cast<std::size_t>(p - buf));
        return;
    }
    if constexpr (sizeof(F) == 4) {
        // Readers take every number with a fraction or an exponent through the nearest double.
        // For one magnitude the shortest text, 7.038531e-26, lies so close to the midpoint to
        // the next float that its double is that midpoint, which then rounds to the wrong
        // float; it gets nine significant digits instead. A check of all 2^32 bit patterns
        // with this formatting found no other such value.
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        if ((bits & 0x7FFFFFFFu) == 0x15AE43FDu) {
            auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 8);
            out.append(buf, static_cast<std::size_t>(r.ptr - buf));
            return;
        }
    }
    bool plain = magnitude >= F(1e-5) && magnitude < F(1e16);
    auto r = std::to_chars(buf, buf + sizeof buf, v, plain ? std::chars_format::fixed : std::chars_format::scientific);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
    if (plain && std::memchr(buf, '.', static_cast<std::size_t>(r.ptr - buf)) == nullptr) out.append(".0");
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out.push_back('"');
    const char* p = text.data();
    const char* end = p + text.size();
    const char* run = p;
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (!word_needs_escape(w)) {
                p += 8;
                continue;
            }
        }
        char e = kEscapes[static_cast<unsigned char>(*p)];
        if (e == 0) {
            ++p;
            continue;
        }
        out.append(run, static_cast<std::size_t>(p - run));
        if (e == 'u') {
            unsigned char c = static_cast<unsigned char>(*p);
            char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(esc, 6);
        } else {
            char esc[2] = {'\\', e};
            out.append(esc, 2);
        }
        run = ++p;
    }
    out.append(run, static_cast<std::size_t>(end - run));
    out.push_back('"');
}

void append_json_int(std::string& out, std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void append_json_uint(std::string& out, std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

void append_json_f64(std::string& out, double v) { append_float(out, v); }
void append_json_f32(std::string& out, float v) { append_float(out, v); }

}  // namespace morvandel
