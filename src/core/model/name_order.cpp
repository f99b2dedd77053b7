/*
 * Orders names without regard to case, either as a three-way result or as a less-than test for
 * sorting. Pairs that are both ASCII are folded byte by byte in place. Other pairs go through
 * LowerChars, which hands out lower-case code points one at a time, or through lower-cased copies.
 * The two ways must give the same order for ASCII text, since one list can mix both sorts of
 * names.
 */
#include "core/model/name_order.hpp"

#include <array>
#include <string>

#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

unsigned char ascii_fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

std::strong_ordering compare_bytes(std::string_view a, std::string_view b) {
    const int c = a.compare(b);  // char_traits<char>::compare orders as unsigned bytes
    return c < 0 ? std::strong_ordering::less
                 : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

// The lower-case characters of a text, one at a time.
class LowerChars {
public:
    explicit LowerChars(std::string_view text) : text_(text) {}
    // False when the text is used up.
    bool next(char32_t& c) {
        // Both counters start at zero, so the first call decodes a character. One character can
        // give several lower-case ones, which are handed out before the next is read.
        if (at_ == count_) {
            if (pos_ >= text_.size()) return false;
            count_ = lower_char(next_code_point(text_, pos_), buffer_);
            at_ = 0;
        }
        c = buffer_[at_++];
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::array<char32_t, 3> buffer_{};
    std::size_t count_ = 0;
    std::size_t at_ = 0;
};

}  // namespace

std::strong_ordering compare_lowercase_chars(std::string_view a, std::string_view b) {
    LowerChars la(a), lb(b);
    while (true) {
        char32_t x = 0, y = 0;
        const bool has_x = la.next(x);
        const bool has_y = lb.next(y);
        // False sorts before true, so the text that ends first comes first, and two that end
        // together are equal.
        if (!has_x || !has_y) return has_x <=> has_y;
        if (x != y) return x <=> y;
    }
}

std::strong_ordering compare_names_ci(std::string_view a, std::string_view b) {
    if (is_ascii(a) && is_ascii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char x = ascii_fold(static_cast<unsigned char>(a[i]));
            const unsigned char y = ascii_fold(static_cast<unsigned char>(b[i]));
            if (x != y) return x <=> y;
        }
        if (a.size() != b.size()) return a.size() <=> b.size();
    } else {
        const auto c = compare_lowercase_chars(a, b);
        if (c != 0) return c;
    }
    // Names that differ only in case are settled here: "Abc" comes before "abc" because A is byte
    // 65 and a is 97.
    return compare_bytes(a, b);
}

// ASCII names are compared without making lower-cased copies.
bool name_less_caseless(std::string_view a, std::string_view b) {
    if (is_ascii(a) && is_ascii(b)) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char x = ascii_fold(static_cast<unsigned char>(a[i]));
            const unsigned char y = ascii_fold(static_cast<unsigned char>(b[i]));
            if (x != y) return x < y;
        }
        return a.size() < b.size();
    }
    return to_lower(a) < to_lower(b);
}

// The prefix is not lower-cased here, so the caller must do that. With "be", "Beta" comes before
// "Alfa"; an empty prefix matches both names and leaves the plain order.
bool name_less_prefix_first(std::string_view prefix, std::string_view a, std::string_view b) {
    const std::string la = to_lower(a);
    const std::string lb = to_lower(b);
    const bool pa = la.starts_with(prefix);
    const bool pb = lb.starts_with(prefix);
    if (pa != pb) return pa;
    return la < lb;
}

}  // namespace morvandel
