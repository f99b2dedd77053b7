#pragma once
// An id-to-position cache beside a list, repaired lazily by the lookups themselves.
//
// Entries may go stale (after removals or reorders of the list); a lookup never answers a
// wrong position because every hit is checked against the list. Nothing ever removes a
// single entry. The index is never stored and never compared.

#include <cstddef>
#include <optional>

#include "core/model/id.hpp"
#include "core/model/open_id_table.hpp"

namespace morvandel {

class IdIndex {
public:
    // Position of the item whose key (key_of(item)) equals `key`, or none.
    template <class List, class KeyOf>
    std::optional<std::size_t> position(const List& list, const Id& key, KeyOf key_of) const {
        const std::size_t entries_before = map_.size();
        bool stale = false;
        if (entries_before != 0) {
            if (const std::size_t* hit = map_.find(key)) {
                const std::size_t p = *hit;
                if (p < list.size() && key_of(list[p]) == key) return p;
                stale = true;
            }
        }
        std::size_t found = list.size();
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (key_of(list[i]) == key) {
                found = i;
                break;
            }
        }
        if (found == list.size()) return std::nullopt;
        if (!stale && entries_before >= list.size() / 2)
            map_.assign(key, found);
        else
            rebuild(list, key_of);
        return found;
    }

    // Enters every item of the list at once, in place of what was held: after many items were
    // appended, so that the first lookup of each does not search the list.
    template <class List, class KeyOf>
    void rebuild(const List& list, KeyOf key_of) const {
        map_ = OpenIdTable<std::size_t>(list.size());
        // The first item of a repeated key, as the scan finds it.
        for (std::size_t j = 0; j < list.size(); ++j) map_.emplace(key_of(list[j]), j);
    }

    // Enters one pair at once; the repository's appends call this just before appending.
    void insert(const Id& key, std::size_t position) { map_.assign(key, position); }

    // What the cache holds now (for checks of the repair rules).
    std::size_t entry_count() const { return map_.size(); }
    std::optional<std::size_t> cached(const Id& key) const {
        const std::size_t* hit = map_.find(key);
        if (!hit) return std::nullopt;
        return *hit;
    }

private:
    mutable OpenIdTable<std::size_t> map_;
};

}  // namespace morvandel
