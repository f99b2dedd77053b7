#include "app/history.hpp"

#include <ostream>

namespace morvandel {

namespace {

const std::shared_ptr<std::string>& empty_text() {
    static const auto empty = std::make_shared<std::string>();
    return empty;
}

}  // namespace

SnapshotText::SnapshotText() : text_(empty_text()) {}

SnapshotText::SnapshotText(std::string text) : text_(std::make_shared<std::string>(std::move(text))) {}

std::string SnapshotText::release() {
    std::string bytes;
    if (text_ != empty_text() && text_.use_count() == 1) bytes = std::move(*text_);
    text_ = empty_text();
    return bytes;
}

std::ostream& operator<<(std::ostream& out, const SnapshotText& text) { return out << text.str(); }

void UndoHistory::push(SnapshotText text) {
    undo_bytes += text.size();
    undo.push_back(std::move(text));
    while (undo.size() > 1 && (undo.size() > kUndoMaxSteps || undo_bytes > kUndoMaxBytes)) {
        undo_bytes -= undo.front().size();
        // The oldest text's memory is written again by the next check (warm memory is far
        // cheaper than fresh); one such buffer is kept.
        std::string bytes = undo.front().release();
        if (bytes.capacity() > spare.capacity()) spare = std::move(bytes);
        undo.pop_front();
    }
}

}  // namespace morvandel
