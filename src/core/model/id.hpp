#pragma once
// Ids of elements, relationships, views and folders: 128-bit UUIDs compared by value.

#include <array>
#include <compare>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace morvandel {

struct Id {
    std::array<std::uint8_t, 16> bytes{};

    // A fresh random (version 4) id; never the nil id.
    static Id new_random();
    static constexpr Id nil() { return Id{}; }

    bool is_nil() const {
        for (auto b : bytes)
            if (b != 0) return false;
        return true;
    }
    // The 36-character lower-case hyphenated form.
    std::string to_string() const;
    static constexpr std::size_t kTextLength = 36;
    // The same form written to `out`, which has room for kTextLength characters (no NUL).
    void write_text(char* out) const;

    friend bool operator==(const Id& a, const Id& b) {
        std::uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a.bytes.data(), 8);
        std::memcpy(&a1, a.bytes.data() + 8, 8);
        std::memcpy(&b0, b.bytes.data(), 8);
        std::memcpy(&b1, b.bytes.data() + 8, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    friend auto operator<=>(const Id&, const Id&) = default;
};

struct IdHash {
    std::size_t operator()(const Id& id) const noexcept {
        std::uint64_t a, b;
        std::memcpy(&a, id.bytes.data(), 8);
        std::memcpy(&b, id.bytes.data() + 8, 8);
        // Random ids are already well mixed; name-based and crafted ones get mixed here.
        std::uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

}  // namespace morvandel

template <>
struct std::hash<morvandel::Id> : morvandel::IdHash {};
