#pragma once
// Helpers of the analysis runs: an id table built once per run, a quick trim.

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/model/id.hpp"

namespace morvandel::analysis_detail {

// Id equality as two 64-bit compares (the hot path of every lookup below).
inline bool same_id(const Id& a, const Id& b) {
    std::uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.bytes.data(), 8);
    std::memcpy(&a1, a.bytes.data() + 8, 8);
    std::memcpy(&b0, b.bytes.data(), 8);
    std::memcpy(&b1, b.bytes.data() + 8, 8);
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// The text without white space at either end: plain bytes when both ends are ASCII, the
// Unicode rules otherwise.
std::string_view trim_fast(std::string_view text);

// A small open-addressing table from ids to dense numbers (0, 1, 2, ... in order of first
// insertion), built once for one analysis run and thrown away afterwards.
class IdSlots {
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    explicit IdSlots(std::size_t expected = 0) {
        ids_.reserve(expected);
        rehash(capacity_for(expected));
    }

    // The number of `id`; a new id gets the next number.
    std::uint32_t insert(const Id& id) {
        if ((ids_.size() + 1) * 2 > table_.size()) rehash(table_.size() * 2);
        std::size_t i = IdHash{}(id)&mask_;
        while (true) {
            const std::uint32_t s = table_[i];
            if (s == kNone) {
                const auto slot = static_cast<std::uint32_t>(ids_.size());
                table_[i] = slot;
                ids_.push_back(id);
                return slot;
            }
            if (same_id(ids_[s], id)) return s;
            i = (i + 1) & mask_;
        }
    }

    // The number of `id`, or kNone.
    std::uint32_t find(const Id& id) const {
        std::size_t i = IdHash{}(id)&mask_;
        while (true) {
            const std::uint32_t s = table_[i];
            if (s == kNone) return kNone;
            if (same_id(ids_[s], id)) return s;
            i = (i + 1) & mask_;
        }
    }

    std::size_t size() const { return ids_.size(); }
    const Id& id(std::uint32_t slot) const { return ids_[slot]; }

private:
    static std::size_t capacity_for(std::size_t n) {
        std::size_t c = 16;
        while (c < n * 2) c *= 2;
        return c;
    }
    void rehash(std::size_t capacity) {
        table_.assign(capacity, kNone);
        mask_ = capacity - 1;
        for (std::uint32_t s = 0; s < ids_.size(); ++s) {
            std::size_t i = IdHash{}(ids_[s]) & mask_;
            while (table_[i] != kNone) i = (i + 1) & mask_;
            table_[i] = s;
        }
    }

    std::vector<std::uint32_t> table_;
    std::vector<Id> ids_;
    std::size_t mask_ = 0;
};

}  // namespace morvandel::analysis_detail
