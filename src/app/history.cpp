#include "app/history.hpp"

#include <ostream>

namespace morvandel {

namespace {

const std::shared_ptr<const std::string>& empty_text() {
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

SnapshotText::SnapshotText() : text_(empty_text()) {}

SnapshotText::SnapshotText(std::string text) : text_(std::make_shared<const std::string>(std::move(text))) {}

std::ostream& operator<<(std::ostream& out, const SnapshotText& text) { return out << text.str(); }

void UndoHistory::push(SnapshotText text) {
    undo_bytes += text.size();
    undo.push_back(std::move(text));
    while (undo.size() > 1 && (undo.size() > kUndoMaxSteps || undo_bytes > kUndoMaxBytes)) {
        undo_bytes -= undo.front().size();
        undo.pop_front();
    }
}

}  // namespace morvandel
