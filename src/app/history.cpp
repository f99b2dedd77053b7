#include "app/history.hpp"

namespace morvandel {

void UndoHistory::push(std::string text) {
    undo_bytes += text.size();
    undo.push_back(std::move(text));
    while (undo.size() > 1 && (undo.size() > kUndoMaxSteps || undo_bytes > kUndoMaxBytes)) {
        undo_bytes -= undo.front().size();
        undo.pop_front();
    }
}

}  // namespace morvandel
