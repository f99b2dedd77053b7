#pragma once
// The snapshot undo history: texts of the whole document.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace morvandel {

struct UndoHistory {
    std::deque<std::string> undo;   // oldest first
    std::vector<std::string> redo;  // the next one to redo last
    std::string current;            // the document's text at the last check, undo, redo or change
    std::uint64_t undo_bytes = 0;   // sum of the byte lengths of `undo`
};

}  // namespace morvandel
