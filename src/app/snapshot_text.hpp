#pragma once
// A snapshot text held once and shared: the history's current text, the text at the last save
// and the undo steps hand the same bytes around instead of copying many megabytes.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace morvandel {

class SnapshotText {
public:
    SnapshotText();  // the empty text
    SnapshotText(std::string text);
    SnapshotText(const char* text) : SnapshotText(std::string(text)) {}

    const std::string& str() const { return *text_; }
    operator const std::string&() const { return *text_; }
    std::size_t size() const { return text_->size(); }
    bool empty() const { return text_->empty(); }
    void clear() { *this = SnapshotText(); }

    // The same held text (not only the same bytes).
    bool shares(const SnapshotText& other) const { return text_ == other.text_; }

    // Whether nothing else holds this text.
    bool held_once() const { return text_.use_count() == 1; }

    // The held bytes, when nothing else holds them, for their memory to be written again;
    // the text becomes empty either way.
    std::string release();

    friend bool operator==(const SnapshotText& a, const SnapshotText& b) {
        return a.text_ == b.text_ || *a.text_ == *b.text_;
    }
    friend bool operator==(const SnapshotText& a, std::string_view b) { return *a.text_ == b; }
    friend bool operator==(const SnapshotText& a, const std::string& b) { return *a.text_ == b; }
    friend bool operator==(const SnapshotText& a, const char* b) { return *a.text_ == b; }

private:
    std::shared_ptr<std::string> text_;  // never changed while it is shared
};

std::ostream& operator<<(std::ostream& out, const SnapshotText& text);

}  // namespace morvandel
