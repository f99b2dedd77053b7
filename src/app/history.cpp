/*
 * Keeps the undo and redo texts as byte differences: a step is rebuilt from the step behind it,
 * and the last one from the anchor, which is the current text. A move runs in two halves. A
 * prepare function builds the new text and its step while both lists stay as they are, then make()
 * puts them in place, so a caller can still back out in between. Replaced texts are retired, and
 * take_buffer() hands their memory to the next text once nothing else holds them.
 */
#include "app/history.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ostream>
#include <utility>

namespace morvandel {

namespace {

// Default texts share this one string. release() knows it by its pointer and must not move from
// it, since other holders still read it.
const std::shared_ptr<std::string>& empty_text() {
    static const auto empty = std::make_shared<std::string>();
    return empty;
}

// Blocks compared by memcmp before the differing one is searched word by word.
constexpr std::size_t kBlock = 4096;

// Copied by memcpy because p may stand at any address; reading through a cast pointer would break
// alignment and aliasing rules.
std::uint64_t load_word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The length of the common start of a and b, both at least n bytes long, at most n.
std::size_t common_prefix(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= kBlock && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
    while (n - i >= 8) {
        // Equal bytes become zero in the XOR, so the zero bits before the first set one, divided
        // by 8, count the equal bytes. The first byte in memory is the lowest on a little-endian
        // machine: "abcdefgh" against "abcxefgh" gives 26 trailing zero bits, so 3 equal bytes.
        const std::uint64_t x = load_word(a + i) ^ load_word(b + i);
        if (x != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countr_zero(x)) / 8;
            else
                return i + static_cast<std::size_t>(std::countl_zero(x)) / 8;
        }
        i += 8;
    }
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// The length of the common end of the n bytes before a_end and before b_end, at most n.
std::size_t common_suffix(const char* a_end, const char* b_end, std::size_t n) {
    std::size_t i = 0;
    while (n - i >= kBlock && std::memcmp(a_end - i - kBlock, b_end - i - kBlock, kBlock) == 0) i += kBlock;
    while (n - i >= 8) {
        // The mirror of common_prefix(): the last byte in memory is the highest on a little-endian
        // machine, so leading zeros count here. "abcdefgh" against "abcxefgh" gives 35 of them, so
        // 4 equal bytes at the end.
        const std::uint64_t x = load_word(a_end - i - 8) ^ load_word(b_end - i - 8);
        if (x != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return i + static_cast<std::size_t>(std::countl_zero(x)) / 8;
            else
                return i + static_cast<std::size_t>(std::countr_zero(x)) / 8;
        }
        i += 8;
    }
    while (i < n && a_end[-1 - static_cast<std::ptrdiff_t>(i)] == b_end[-1 - static_cast<std::ptrdiff_t>(i)]) ++i;
    return i;
}

}  // namespace

SnapshotText::SnapshotText() : text_(empty_text()) {}

SnapshotText::SnapshotText(std::string text) : text_(std::make_shared<std::string>(std::move(text))) {}

// Gives up the text in either case, but yields its bytes only when this was the sole holder; a
// shared text stays intact for the others and the result is empty.
std::string SnapshotText::release() {
    std::string bytes;
    if (text_ != empty_text() && text_.use_count() == 1) bytes = std::move(*text_);
    text_ = empty_text();
    return bytes;
}

std::ostream& operator<<(std::ostream& out, const SnapshotText& text) { return out << text.str(); }

namespace {

// The common start and end of the difference, without its middle.
TextDelta delta_ends(std::string_view text, std::string_view neighbour) {
    TextDelta d;
    const std::size_t shorter = std::min(text.size(), neighbour.size());
    d.prefix = common_prefix(text.data(), neighbour.data(), shorter);
    // The suffix may use only what the prefix left of the shorter text. For "aaa" against "aa" the
    // prefix is 2 and the suffix 0, leaving the middle "a"; an overlapping suffix of 2 would make
    // the middle's length wrap below zero.
    d.suffix = common_suffix(text.data() + text.size(), neighbour.data() + neighbour.size(), shorter - d.prefix);
    return d;
}

void fill_middle(TextDelta& d, std::string_view text) {
    d.middle.assign(text.substr(d.prefix, text.size() - d.prefix - d.suffix));
}

}  // namespace

TextDelta text_delta(std::string_view text, std::string_view neighbour) {
    TextDelta d = delta_ends(text, neighbour);
    fill_middle(d, text);
    return d;
}

// `neighbour` must be the very text the difference was taken from, and must not lie in `out`,
// which is cleared before it is read.
void apply_delta(const TextDelta& delta, std::string_view neighbour, std::string& out) {
    out.clear();
    out.reserve(delta.size());
    out.append(neighbour.substr(0, delta.prefix));
    out.append(delta.middle);
    out.append(neighbour.substr(neighbour.size() - delta.suffix));
}

// `d` makes S from O and `m` makes O from N; the result makes S straight from N, without building
// O or S whole. `n` is N.
TextDelta compose_delta(const TextDelta& d, const TextDelta& m, std::string_view n) {
    const std::size_t o_size = m.size();
    const std::size_t s_size = d.size();
    // O's bytes [a, b) appended to `out`, from N and O's middle.
    const auto append_o = [&](std::string& out, std::size_t a, std::size_t b) {
        const std::size_t m_end = m.prefix + m.middle.size();
        if (a < m.prefix) out.append(n.substr(a, std::min(b, m.prefix) - a));
        if (b > m.prefix && a < m_end) {
            const std::size_t from = std::max(a, m.prefix);
            out.append(m.middle, from - m.prefix, std::min(b, m_end) - from);
        }
        if (b > m_end) {
            const std::size_t from = std::max(a, m_end);
            // Positions in the common end shift by the difference in length: with 12 bytes in O
            // and 10 in N, O's byte 11 is N's byte 9. Adding before subtracting keeps the unsigned
            // sum from wrapping.
            out.append(n.substr(from + n.size() - o_size, b - from));
        }
    };
    // S's bytes [a, b), from O and S's middle.
    const auto append_s = [&](std::string& out, std::size_t a, std::size_t b) {
        const std::size_t d_end = d.prefix + d.middle.size();
        if (a < d.prefix) append_o(out, a, std::min(b, d.prefix));
        if (b > d.prefix && a < d_end) {
            const std::size_t from = std::max(a, d.prefix);
            out.append(d.middle, from - d.prefix, std::min(b, d_end) - from);
        }
        if (b > d_end) {
            const std::size_t from = std::max(a, d_end);
            append_o(out, from + o_size - s_size, b + o_size - s_size);
        }
    };
    // S's byte at i.
    const auto o_byte = [&](std::size_t j) {
        if (j < m.prefix) return n[j];
        if (j < m.prefix + m.middle.size()) return m.middle[j - m.prefix];
        return n[j + n.size() - o_size];
    };
    const auto s_byte = [&](std::size_t i) {
        if (i < d.prefix) return o_byte(i);
        if (i < d.prefix + d.middle.size()) return d.middle[i - d.prefix];
        return o_byte(i + o_size - s_size);
    };
    // S and N agree on the shorter common start and end of both differences; from there the
    // shortest difference is sought byte by byte.
    const std::size_t shorter = std::min(s_size, n.size());
    // The search past this start matters when one edit cancels another. With N "abc", O "abXc" and
    // S "abc" both prefixes are 2; byte 2 of S is 'c' as in N, so the prefix grows to 3 and the
    // middle is empty, which is how a caller sees that S equals N.
    std::size_t prefix = std::min(d.prefix, m.prefix);
    while (prefix < shorter && s_byte(prefix) == n[prefix]) ++prefix;
    std::size_t suffix = std::min({d.suffix, m.suffix, shorter - prefix});
    while (prefix + suffix < shorter && s_byte(s_size - 1 - suffix) == n[n.size() - 1 - suffix]) ++suffix;
    TextDelta out;
    out.prefix = prefix;
    out.suffix = suffix;
    append_s(out.middle, prefix, s_size - suffix);
    return out;
}

bool delta_text_equals(const TextDelta& delta, std::string_view neighbour, std::string_view text) {
    // Once the lengths agree, the slices below lie within `text`, and the comparison needs no
    // rebuilt copy.
    if (text.size() != delta.size()) return false;
    const std::size_t m_end = delta.prefix + delta.middle.size();
    return text.substr(0, delta.prefix) == neighbour.substr(0, delta.prefix) &&
           text.substr(delta.prefix, delta.middle.size()) == delta.middle &&
           text.substr(m_end) == neighbour.substr(neighbour.size() - delta.suffix);
}

SnapshotSteps::SnapshotSteps(std::initializer_list<SnapshotText> texts) {
    for (const SnapshotText& t : texts) steps_.push_back(Step{{}, t, true});
}

SnapshotSteps::Step SnapshotSteps::make_step(const SnapshotText& text, TextDelta ends) {
    // With nothing in common a difference would only copy the text, so the step shares the whole
    // one instead.
    if (ends.prefix == 0 && ends.suffix == 0 && !text.empty()) return Step{{}, text, true};
    // A difference from delta_ends() has no middle yet; its length shows whether it must still be
    // filled. For a pure deletion the expected length is 0 and the empty middle is already right.
    if (ends.middle.size() != text.size() - ends.prefix - ends.suffix) fill_middle(ends, text.str());
    return Step{std::move(ends), {}, false};
}

SnapshotText SnapshotSteps::at(std::size_t i) const {
    // From the nearest text held whole at or behind `i`, else from the anchor.
    std::size_t k = i;
    while (k < steps_.size() && !steps_[k].is_whole) ++k;
    if (k == i) return steps_[i].whole;
    std::string text = k < steps_.size() ? steps_[k].whole.str() : anchor_.str();
    std::string next;
    // Walks back towards `i`, each result serving as neighbour for the step before it: with step 5
    // whole and `i` 3, it rebuilds 4, then 3. The swap lets two buffers serve the whole walk.
    while (k-- > i) {
        apply_delta(steps_[k].delta, text, next);
        text.swap(next);
    }
    return SnapshotText(std::move(text));
}

void SnapshotSteps::push_back(const SnapshotText& text, const SnapshotText& anchor) {
    push_back(text, delta_ends(text.str(), anchor.str()), anchor);
}

// Empty when the last step can stay as it is. That is the usual case in make(), where the text
// pushed is the anchor already.
std::optional<SnapshotSteps::Step> SnapshotSteps::last_step_from(const SnapshotText& text) const {
    // The last step is a difference from the old anchor; from then on it is one from `text`.
    if (steps_.empty() || steps_.back().is_whole || anchor_ == text) return std::nullopt;
    std::string last;
    apply_delta(steps_.back().delta, anchor_.str(), last);
    TextDelta ends = delta_ends(last, text.str());
    return make_step(SnapshotText(std::move(last)), std::move(ends));
}

void SnapshotSteps::add(Step added, std::optional<Step> last, const SnapshotText& anchor) {
    // The one step that may not find room comes first; the rest are moves.
    steps_.push_back(std::move(added));
    // `last` is set only when a step stood here before the push, so the second from the end
    // exists.
    if (last) steps_[steps_.size() - 2] = std::move(*last);
    anchor_ = anchor;
}

void SnapshotSteps::push_back(const SnapshotText& text, TextDelta ends, const SnapshotText& anchor) {
    std::optional<Step> last = last_step_from(text);
    add(make_step(text, std::move(ends)), std::move(last), anchor);
}

// Does the copying and comparing ahead, without touching the list. The result fits only the list
// as it stands now; another push or drop in between would make it stale.
SnapshotSteps::Prepared SnapshotSteps::prepare_push(const SnapshotText& text, TextDelta ends,
                                                    const SnapshotText& anchor) const {
    Prepared p;
    p.last_ = last_step_from(text);
    p.added_ = make_step(text, std::move(ends));
    p.anchor_ = anchor;
    return p;
}

void SnapshotSteps::push_back(Prepared prepared) {
    add(std::move(prepared.added_), std::move(prepared.last_), prepared.anchor_);
}

// Needs at least one step. The rebuilt text goes into the memory of `buffer`, which is simply
// dropped when the step is held whole.
SnapshotText SnapshotSteps::peek_back(std::string buffer) const {
    if (steps_.back().is_whole) return steps_.back().whole;
    apply_delta(steps_.back().delta, anchor_.str(), buffer);
    return SnapshotText(std::move(buffer));
}

// `text` must be the text of the step removed, because the step before it is a difference from
// exactly that text. An emptied list lets go of its anchor.
void SnapshotSteps::drop_back(const SnapshotText& text) noexcept {
    steps_.pop_back();
    anchor_ = steps_.empty() ? SnapshotText() : text;
}

SnapshotText SnapshotSteps::pop_back(std::string buffer) {
    SnapshotText text = peek_back(std::move(buffer));
    drop_back(text);
    return text;
}

void SnapshotSteps::clear() {
    steps_.clear();
    anchor_ = SnapshotText();
}

// `current` must already be the newer text, as the step is stored as a difference from it. The
// full length is counted, not the smaller size of the difference.
void UndoHistory::push(const SnapshotText& text) {
    undo_bytes += text.size();
    undo.push_back(text, current);
    trim_undo();
    retire(text);
}

void UndoHistory::trim_undo() noexcept {
    // The oldest steps go first, since no other step is rebuilt from them. One step stays even
    // when it alone exceeds the byte limit.
    while (undo.size() > 1 && (undo.size() > kUndoMaxSteps || undo_bytes > kUndoMaxBytes)) {
        undo_bytes -= undo.size_of(0);
        undo.pop_front();
    }
}

bool UndoHistory::record(std::string text) {
    std::optional<HistoryMove> move = prepare_record(std::move(text));
    if (!move) return false;
    make(std::move(*move));
    return true;
}

bool UndoHistory::step_back() {
    std::optional<HistoryMove> move = prepare_back();
    if (!move) return false;
    make(std::move(*move));
    return true;
}

bool UndoHistory::step_forward() {
    std::optional<HistoryMove> move = prepare_forward();
    if (!move) return false;
    make(std::move(*move));
    return true;
}

std::optional<HistoryMove> UndoHistory::prepare_record(std::string text) {
    TextDelta delta = delta_ends(current.str(), text);
    // A common start as long as both texts means they are equal: there is no move, and the larger
    // buffer is kept for the next text.
    if (delta.prefix == text.size() && current.size() == text.size()) {
        if (text.capacity() > spare_.capacity()) spare_ = std::move(text);
        return std::nullopt;
    }
    HistoryMove move;
    move.kind = HistoryMove::Kind::Record;
    move.text = SnapshotText(std::move(text));
    move.step = undo.prepare_push(current, std::move(delta), move.text);
    return move;
}

std::optional<HistoryMove> UndoHistory::prepare_step(HistoryMove::Kind kind, SnapshotSteps& from,
                                                      SnapshotSteps& to) {
    if (from.empty()) return std::nullopt;
    HistoryMove move;
    move.kind = kind;
    // Only peeks: the step leaves `from` in make(), so a text that turns out unreadable costs the
    // history nothing.
    move.text = from.peek_back(take_buffer());
    move.step = to.prepare_push(current, delta_ends(current.str(), move.text.str()), move.text);
    return move;
}

std::optional<HistoryMove> UndoHistory::prepare_back() { return prepare_step(HistoryMove::Kind::Back, undo, redo); }

std::optional<HistoryMove> UndoHistory::prepare_forward() {
    return prepare_step(HistoryMove::Kind::Forward, redo, undo);
}

void UndoHistory::make(HistoryMove move) {
    switch (move.kind) {
        case HistoryMove::Kind::Record:
            undo.push_back(std::move(move.step));  // the only step that may fail
            // A new change starts from the current text, so the steps ahead of it no longer follow
            // on.
            redo.clear();
            break;
        case HistoryMove::Kind::Back:
            // The push comes first because it may run out of memory; the size is then read while
            // the step still exists, before drop_back() removes it.
            redo.push_back(std::move(move.step));
            undo_bytes -= undo.size_of(undo.size() - 1);
            undo.drop_back(move.text);
            break;
        case HistoryMove::Kind::Forward:
            undo.push_back(std::move(move.step));
            redo.drop_back(move.text);
            break;
    }
    SnapshotText old = std::exchange(current, std::move(move.text));
    if (move.kind != HistoryMove::Kind::Back) {
        // The old current text has just become an undo step, so its length counts now. Redo steps
        // are not counted.
        undo_bytes += old.size();
        trim_undo();
    }
    note_change(move.kind == HistoryMove::Kind::Back ? redo : undo);
    retire(std::move(old));
}

// Returns the larger of the two buffers; a smaller retired one takes the spare's place. The bytes
// may still hold an old text, so the user must overwrite them, as apply_delta() does by clearing
// first.
std::string UndoHistory::take_buffer() {
    std::string bytes = retired_.release();
    if (bytes.capacity() >= spare_.capacity()) return bytes;
    return std::exchange(spare_, std::move(bytes));
}

void UndoHistory::settle() {
    // A retired text that someone still holds waits for a later call, as releasing it now would
    // yield no memory.
    if (retired_.empty() || !retired_.held_once()) return;
    std::string bytes = retired_.release();
    if (bytes.capacity() > spare_.capacity()) spare_ = std::move(bytes);
}

void UndoHistory::note_change(const SnapshotSteps& steps) {
    // A step held whole shares no start or end with `current`.
    const TextDelta* d = steps.back_delta();
    // The step describes the old text, but its ends bound the changed bytes in the new one as
    // well. From "abc" to "abXYc" the prefix is 2 and the suffix 1, giving 2 to 4; from "abc" to
    // "ac" the range is empty, 1 to 1.
    changed_ = d ? ByteRange{d->prefix, current.size() - d->suffix} : ByteRange{0, current.size()};
}

void UndoHistory::retire(SnapshotText text) {
    // The text retired before, when nothing holds it now, is kept as the spare if it is larger.
    std::string bytes = retired_.release();
    if (bytes.capacity() > spare_.capacity()) spare_ = std::move(bytes);
    retired_ = std::move(text);
}

}  // namespace morvandel
