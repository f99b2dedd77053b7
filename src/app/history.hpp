#pragma once
// The snapshot undo history: texts of the whole document.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace morvandel {

inline constexpr std::size_t kUndoMaxSteps = 200;
inline constexpr std::uint64_t kUndoMaxBytes = 268'435'456;  // 256 MiB

struct UndoHistory {
    std::deque<std::string> undo;   // oldest first
    std::vector<std::string> redo;  // the next one to redo last
    std::string current;            // the document's text at the last check, undo, redo or change
    std::uint64_t undo_bytes = 0;   // sum of the byte lengths of `undo`

    // Appends a text to `undo`, then gives up the oldest texts while more than 200 are kept or
    // they hold more than 256 MiB together; the newest always stays.
    void push(std::string text);
};

}  // namespace morvandel
