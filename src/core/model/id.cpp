#include "core/model/id.hpp"

#include <sys/random.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace morvandel {

namespace {

// Random bytes from the kernel, fetched a few kilobytes at a time: one system call per
// 256 ids instead of several per id keeps bulk imports fast.
class RandomPool {
public:
    void fill(std::uint8_t* out, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            if (next_ == sizeof(buffer_)) refill();
            out[i] = buffer_[next_++];
        }
    }

private:
    void refill() {
        std::size_t got = 0;
        while (got < sizeof(buffer_)) {
            ssize_t r = getrandom(buffer_ + got, sizeof(buffer_) - got, 0);
            if (r < 0) {
                if (errno == EINTR) continue;
                std::abort();  // no source of randomness: ids could collide
            }
            got += static_cast<std::size_t>(r);
        }
        next_ = 0;
    }

    std::uint8_t buffer_[4096];
    std::size_t next_ = sizeof(buffer_);
};

}  // namespace

Id Id::new_random() {
    thread_local RandomPool pool;
    Id id;
    pool.fill(id.bytes.data(), id.bytes.size());
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

#if !defined(__SSE2__)
namespace {

// The two lower-case hexadecimal digits of every byte value.
constexpr std::array<std::array<char, 2>, 256> kHexPairs = [] {
    constexpr char hex[] = "0123456789abcdef";
    std::array<std::array<char, 2>, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = {hex[b >> 4], hex[b & 0xF]};
    return t;
}();

// Where the two digits of each byte stand in the 36-character text.
constexpr std::array<std::uint8_t, 16> kDigitsAt = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

}  // namespace
#endif

void Id::write_text(char* out) const {
#if defined(__SSE2__)
    // All 32 digits at once: each byte split into its two halves, each half a digit.
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
    const __m128i low_half = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_and_si128(_mm_srli_epi16(v, 4), low_half);
    const __m128i low = _mm_and_si128(v, low_half);
    const auto digits = [](__m128i halves) {
        const __m128i letter = _mm_cmpgt_epi8(halves, _mm_set1_epi8(9));
        return _mm_add_epi8(_mm_add_epi8(halves, _mm_set1_epi8('0')),
                            _mm_and_si128(letter, _mm_set1_epi8('a' - '0' - 10)));
    };
    alignas(16) char hex[32];
    _mm_store_si128(reinterpret_cast<__m128i*>(hex), digits(_mm_unpacklo_epi8(high, low)));
    _mm_store_si128(reinterpret_cast<__m128i*>(hex + 16), digits(_mm_unpackhi_epi8(high, low)));
    std::memcpy(out, hex, 8);
    std::memcpy(out + 9, hex + 8, 4);
    std::memcpy(out + 14, hex + 12, 4);
    std::memcpy(out + 19, hex + 16, 4);
    std::memcpy(out + 24, hex + 20, 12);
#else
    for (std::size_t i = 0; i < 16; ++i) std::memcpy(out + kDigitsAt[i], kHexPairs[bytes[i]].data(), 2);
#endif
    out[8] = out[13] = out[18] = out[23] = '-';
}

std::string Id::to_string() const {
    char text[kTextLength];
    write_text(text);
    return std::string(text, kTextLength);
}

}  // namespace morvandel
