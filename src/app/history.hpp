#pragma once
// The snapshot undo history: texts of the whole document.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "app/snapshot_text.hpp"

namespace morvandel {

inline constexpr std::size_t kUndoMaxSteps = 200;
inline constexpr std::uint64_t kUndoMaxBytes = 268'435'456;  // 256 MiB

struct UndoHistory {
    std::deque<SnapshotText> undo;   // oldest first
    std::vector<SnapshotText> redo;  // the next one to redo last
    SnapshotText current;            // the document's text at the last check, undo, redo or change
    std::uint64_t undo_bytes = 0;    // sum of the byte lengths of `undo`
    std::string spare;               // memory of a given-up text, for the next check to write into

    // Appends a text to `undo`, then gives up the oldest texts while more than 200 are kept or
    // they hold more than 256 MiB together; the newest always stays. The largest given-up text
    // that nothing else held becomes `spare`.
    void push(SnapshotText text);
};

}  // namespace morvandel
