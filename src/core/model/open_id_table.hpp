#pragma once
// A table from ids to small values: open addressing in one block of memory, so filling it with
// tens of thousands of ids costs no allocation per id and a look-up reads one or two slots.
// Entries are never removed; the table grows as it fills. It serves one pass over a document
// (normalising) and the id-to-position caches beside the model's lists. (The painters have
// their own table of positions, `FlatIdMap` in core/paint.)

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/model/id.hpp"

namespace morvandel {

template <class V>
class OpenIdTable {
public:
    // Room for `expected` ids at most half full.
    explicit OpenIdTable(std::size_t expected = 0) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected) capacity *= 2;
        mask_ = capacity - 1;
        slots_.resize(capacity);
    }

    // Enters the pair unless the id is in the table; the value of the id either way, and
    // whether it was entered now.
    std::pair<V*, bool> emplace(const Id& id, V value) {
        Slot* s = &slots_[slot_of(id)];
        if (s->used) return {&s->value, false};
        s->used = true;
        s->id = id;
        s->value = std::move(value);
        ++size_;
        if (2 * size_ > slots_.size()) {
            grow();
            return {&slots_[slot_of(id)].value, true};
        }
        return {&s->value, true};
    }
    bool insert(const Id& id) { return emplace(id, V{}).second; }

    const V* find(const Id& id) const {
        const Slot& s = slots_[slot_of(id)];
        return s.used ? &s.value : nullptr;
    }
    // Enters the pair, or gives the id in the table this value.
    void assign(const Id& id, V value) {
        auto [v, entered] = emplace(id, value);
        if (!entered) *v = std::move(value);
    }
    bool contains(const Id& id) const { return find(id) != nullptr; }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        Id id;
        V value{};
        bool used = false;
    };

    // The slot of the id, or the free slot where it would go.
    std::size_t slot_of(const Id& id) const {
        std::size_t i = IdHash{}(id) & mask_;
        while (slots_[i].used && !(slots_[i].id == id)) i = (i + 1) & mask_;
        return i;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        for (Slot& s : old)
            if (s.used) slots_[slot_of(s.id)] = std::move(s);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

// A set of ids of the same kind.
class OpenIdSet {
public:
    explicit OpenIdSet(std::size_t expected) : map_(expected) {}
    // Whether the id was not in the set before.
    bool insert(const Id& id) { return map_.insert(id); }
    bool contains(const Id& id) const { return map_.contains(id); }

private:
    OpenIdTable<std::uint8_t> map_;
};

}  // namespace morvandel
