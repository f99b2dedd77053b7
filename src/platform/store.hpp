#pragma once
// The per-user key-value store: text under string keys, kept between runs.

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace morvandel {

class Store {
public:
    virtual ~Store() = default;
    // The text stored under `key`; nothing when the key was never set. A failure (the system's
    // text) when something stands under the key that cannot be read: a folder, a FIFO, a device,
    // a file beyond the size limit, one without permission, or a store folder that is no folder.
    virtual Result<std::optional<std::string>> get(std::string_view key) = 0;
    // Replaces the text under `key`. A failed set leaves the earlier text in place.
    virtual Result<void> set(std::string_view key, std::string_view text) = 0;
    // Keeps a copy of the text now under `key` beside the store, so that a later `set` cannot
    // destroy it. An earlier copy is never overwritten.
    virtual Result<void> set_aside(std::string_view key) = 0;
    // Where the store keeps its texts, for people (a folder).
    virtual std::string location() const = 0;
};

}  // namespace morvandel
