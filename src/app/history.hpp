#pragma once
// The snapshot undo history: texts of the whole document. Only the document's present text is
// held whole; every undo and redo step is held as the bytes where it differs from its neighbour
// (the next step towards the present text, or the present text itself), and is rebuilt exactly
// when it is restored or read. An edit of one name in a text of many megabytes is then a step
// of a few bytes, and the history needs no fresh memory for it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "app/snapshot_text.hpp"

namespace morvandel {

inline constexpr std::size_t kUndoMaxSteps = 200;
inline constexpr std::uint64_t kUndoMaxBytes = 268'435'456;  // 256 MiB

// A text as its difference from a neighbour: the first `prefix` and the last `suffix` bytes are
// the neighbour's, with `middle` between them.
struct TextDelta {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
    std::string middle;

    std::size_t size() const { return prefix + middle.size() + suffix; }
    friend bool operator==(const TextDelta&, const TextDelta&) = default;
};

// The shortest such difference of `text` from `neighbour`: the longest common start, then the
// longest common end of what is left.
TextDelta text_delta(std::string_view text, std::string_view neighbour);
// The text rebuilt from its neighbour, in place of what `out` held (its memory reused).
void apply_delta(const TextDelta& delta, std::string_view neighbour, std::string& out);

// The difference of a text S from `neighbour` (N), given S's difference `s_from_o` from a text O
// and O's difference `o_from_n` from N: the same shortest difference `text_delta(S, N)` gives,
// made from the differing parts alone.
TextDelta compose_delta(const TextDelta& s_from_o, const TextDelta& o_from_n, std::string_view neighbour);
// Whether `text` equals the text `delta` makes of `neighbour`, without making it.
bool delta_text_equals(const TextDelta& delta, std::string_view neighbour, std::string_view text);

// A list of texts, each held as its difference from the next one (towards the back), the last
// one from `anchor`: the text beside the list, the history's present text.
class SnapshotSteps {
public:
    SnapshotSteps() = default;
    // Texts held whole (each is its own difference from any neighbour), the first at the front.
    SnapshotSteps(std::initializer_list<SnapshotText> texts);

    std::size_t size() const { return steps_.size(); }
    bool empty() const { return steps_.empty(); }
    // The byte length of a text, without rebuilding it.
    std::size_t size_of(std::size_t i) const { return steps_[i].size(); }

    // The text at `i` (0 the front), rebuilt from the anchor through the steps behind it.
    SnapshotText at(std::size_t i) const;
    SnapshotText front() const { return at(0); }
    SnapshotText back() const { return at(steps_.size() - 1); }

    // The last step's difference from the anchor, or none when it is held whole (`back_whole`).
    const TextDelta* back_delta() const { return steps_.back().is_whole ? nullptr : &steps_.back().delta; }
    const SnapshotText& back_whole() const { return steps_.back().whole; }

    // `text` becomes the last step, held as its difference from `anchor`, which becomes the
    // list's anchor.
    void push_back(const SnapshotText& text, const SnapshotText& anchor);
    // The same with the difference's common start and end already known (its middle is taken
    // from `text` when it is not filled in).
    void push_back(const SnapshotText& text, TextDelta ends, const SnapshotText& anchor);
    // Removes the last step and answers its text, rebuilt in the memory of `buffer`; that text
    // becomes the anchor.
    SnapshotText pop_back(std::string buffer = {});

    class Prepared;
    // A push worked out in full without changing the list: every piece of memory it needs is
    // taken here. Pushing it then asks only for the list's room for one more step and changes
    // nothing when that cannot be had, provided the list did not change in between.
    Prepared prepare_push(const SnapshotText& text, TextDelta ends, const SnapshotText& anchor) const;
    void push_back(Prepared prepared);
    // The last step's text, rebuilt in the memory of `buffer`, the list left as it is.
    SnapshotText peek_back(std::string buffer = {}) const;
    // Removes the last step, whose text `text` is (as `peek_back` gave it); cannot fail.
    void drop_back(const SnapshotText& text) noexcept;
    void pop_front() { steps_.pop_front(); }
    void clear();

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = SnapshotText;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = SnapshotText;
        const_iterator(const SnapshotSteps* list, std::size_t i) : list_(list), i_(i) {}
        SnapshotText operator*() const { return list_->at(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        const SnapshotSteps* list_;
        std::size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, steps_.size()}; }

private:
    // A difference, or a text that shares nothing with its neighbour, held whole (shared, not
    // copied) and then independent of it.
    struct Step {
        TextDelta delta;
        SnapshotText whole;
        bool is_whole = false;
        std::size_t size() const { return is_whole ? whole.size() : delta.size(); }
    };
    static Step make_step(const SnapshotText& text, TextDelta delta);
    // The last step remade as a difference from `text`, when it is one from another anchor.
    std::optional<Step> last_step_from(const SnapshotText& text) const;
    // Appends a step (the only part that may fail), then puts the remade last step in place.
    void add(Step added, std::optional<Step> last, const SnapshotText& anchor);

    std::deque<Step> steps_;  // each from the one after it, the last from anchor_
    SnapshotText anchor_;

public:
    class Prepared {
    public:
        // The pushed text as its difference from the anchor, or none when it is held whole.
        const TextDelta* delta() const { return added_.is_whole ? nullptr : &added_.delta; }

    private:
        friend class SnapshotSteps;
        Step added_;
        std::optional<Step> last_;  // the last step made anew as a difference from the pushed text
        SnapshotText anchor_;
    };
};

// A change of the history's present text worked out before it is made (see
// `UndoHistory::prepare_record`): the text that becomes present and the present text as the
// step it becomes beside it.
struct HistoryMove {
    enum class Kind : std::uint8_t { Record, Back, Forward };
    Kind kind = Kind::Record;
    SnapshotText text;                // becomes `current`
    SnapshotSteps::Prepared step;     // `current` as a step beside `text`
    // `current` as its difference from `text`, or none when the step holds it whole.
    const TextDelta* step_delta() const { return step.delta(); }
};

// The bytes [begin, end) of a text.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

struct UndoHistory {
    SnapshotSteps undo;            // oldest first; the last one is a difference from `current`
    SnapshotSteps redo;            // the next one to redo last, also a difference from `current`
    SnapshotText current;          // the document's text at the last check, undo, redo or change
    std::uint64_t undo_bytes = 0;  // the sum of the whole byte lengths of the undo texts

    // Appends a text to `undo` (as its difference from `current`), then gives up the oldest
    // texts while more than 200 are kept or their whole texts hold more than 256 MiB together;
    // the newest always stays.
    void push(const SnapshotText& text);
    // The document's text after a change check. When it differs from `current`, `current`
    // becomes the newest undo step, `text` the current text and the redo steps are given up;
    // answers whether it differed. An equal text's memory is kept for the next check.
    bool record(std::string text);
    // Undo and redo: the neighbouring step becomes `current`, and `current` a step on the
    // other side. False (and nothing changes) when there is no such step.
    bool step_back();
    bool step_forward();

    // The same three in two halves, so that a caller can prepare its own part before anything
    // changes. Preparing takes all the memory the change needs and changes nothing that
    // counts (the spare memory may be used up); none when there is nothing to change. `make`
    // then changes the history, with the history as prepared; when it cannot have the one
    // step's room it needs, it throws std::bad_alloc and nothing changed.
    std::optional<HistoryMove> prepare_record(std::string text);
    std::optional<HistoryMove> prepare_back();
    std::optional<HistoryMove> prepare_forward();
    void make(HistoryMove move);
    // The bytes of `current` that differ from the text it replaced at the last record, undo
    // or redo: all but their longest common start and end (the difference the step holds).
    ByteRange changed() const { return changed_; }

    // Memory for the next whole text: that of the last text that became a step, when nothing
    // else holds it any longer, or that of a text found equal to `current`; else none.
    std::string take_buffer();
    // The last text that became a step, once nothing else holds it, becomes the spare memory
    // (the smaller of it and the spare is given up), so that no more than one text's memory is
    // kept beside the present text. Cheap when there is nothing to do; called once the check
    // that made the step is over.
    void settle();

private:
    // An undo (from `undo` to `redo`) or a redo (the other way) worked out.
    std::optional<HistoryMove> prepare_step(HistoryMove::Kind kind, SnapshotSteps& from, SnapshotSteps& to);
    void retire(SnapshotText text);
    // Gives up the oldest undo texts while more than 200 are kept or their whole texts hold
    // more than 256 MiB together; the newest always stays.
    void trim_undo() noexcept;
    // Takes `changed_` from the last step of `steps`, the text `current` replaced.
    void note_change(const SnapshotSteps& steps);
    ByteRange changed_;
    SnapshotText retired_;  // the last text that became a step (its memory may still be held)
    std::string spare_;
};

}  // namespace morvandel
