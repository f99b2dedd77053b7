#pragma once
// A flat id-to-position table for the painters, built once per paint or per call from a
// list: the view painter looks nodes up many thousand times per frame, and an open-addressing
// table over the two halves of an id answers far quicker than the model's general index.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "core/model/id.hpp"

namespace morvandel {

class FlatIdMap {
public:
    static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;

    FlatIdMap() = default;
    explicit FlatIdMap(std::size_t expected) { reset(expected); }

    // Empties the table and sizes it for `expected` entries.
    void reset(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        slots_.assign(capacity, Slot{});
        mask_ = capacity - 1;
        size_ = 0;
    }

    // Enters the pair unless the id is already there (the first position wins).
    void insert(const Id& id, std::uint32_t value) {
        const Key k = key_of(id);
        for (std::size_t i = hash(k) & mask_;; i = (i + 1) & mask_) {
            Slot& s = slots_[i];
            if (s.value == kMissing) {
                s.key = k;
                s.value = value;
                ++size_;
                return;
            }
            if (s.key == k) return;
        }
    }

    std::uint32_t find(const Id& id) const {
        if (slots_.empty()) return kMissing;
        const Key k = key_of(id);
        for (std::size_t i = hash(k) & mask_;; i = (i + 1) & mask_) {
            const Slot& s = slots_[i];
            if (s.value == kMissing) return kMissing;
            if (s.key == k) return s.value;
        }
    }
    bool contains(const Id& id) const { return find(id) != kMissing; }
    std::size_t size() const { return size_; }

private:
    struct Key {
        std::uint64_t a = 0, b = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct Slot {
        Key key;
        std::uint32_t value = kMissing;
    };
    static Key key_of(const Id& id) {
        Key k;
        std::memcpy(&k.a, id.bytes.data(), 8);
        std::memcpy(&k.b, id.bytes.data() + 8, 8);
        return k;
    }
    static std::size_t hash(const Key& k) {
        std::uint64_t h = (k.a ^ std::rotl(k.b, 29)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h ^ (h >> 32));
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// A membership set over ids.
class FlatIdSet {
public:
    FlatIdSet() = default;
    explicit FlatIdSet(std::span<const Id> ids) : map_(ids.size()) {
        for (const Id& id : ids) map_.insert(id, 0);
    }
    bool contains(const Id& id) const { return map_.contains(id); }
    bool empty() const { return map_.size() == 0; }

private:
    FlatIdMap map_;
};

}  // namespace morvandel
