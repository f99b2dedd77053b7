#include "core/model/search.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/model/model.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

bool passes_filter(const SearchFilter& filter, const Element& e) {
    if (const Layer* l = std::get_if<Layer>(&filter)) return layer(e.kind) == *l;
    if (const ElementType* k = std::get_if<ElementType>(&filter)) return e.kind == *k;
    return true;
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Every byte below 128, eight bytes at a time.
bool all_ascii(std::string_view text) {
    std::uint64_t acc = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, text.data() + i, 8);
        acc |= chunk;
    }
    for (; i < text.size(); ++i) acc |= static_cast<unsigned char>(text[i]);
    return (acc & 0x8080808080808080ull) == 0;
}

// The lower-case word occurs in the ASCII text with its letters compared lower-cased. The
// candidates for the first character are found with memchr in both of its cases.
bool ascii_contains(std::string_view text, std::string_view word) {
    if (word.empty()) return true;
    if (word.size() > text.size()) return false;
    const char lower = word[0], upper = upper_ascii(word[0]);
    const std::size_t last = text.size() - word.size();  // the last start that fits
    const auto next = [&](char c, std::size_t from) -> std::size_t {
        if (from > last) return std::string_view::npos;
        const void* p = std::memchr(text.data() + from, c, last - from + 1);
        return p ? static_cast<std::size_t>(static_cast<const char*>(p) - text.data()) : std::string_view::npos;
    };
    std::size_t at_lower = next(lower, 0);
    std::size_t at_upper = upper == lower ? std::string_view::npos : next(upper, 0);
    while (at_lower != std::string_view::npos || at_upper != std::string_view::npos) {
        const std::size_t at = std::min(at_lower, at_upper);
        std::size_t k = 1;
        while (k < word.size() && lower_ascii(text[at + k]) == word[k]) ++k;
        if (k == word.size()) return true;
        if (at == at_lower) at_lower = next(lower, at + 1);
        if (at == at_upper) at_upper = next(upper, at + 1);
    }
    return false;
}

}  // namespace

SearchMatcher::SearchMatcher(const SearchState& search)
    : filter_(search.filter), lower_query_(to_lower(search.query)), words_(split_white_space(lower_query_)) {}

// The parts are joined by line feeds, which no word holds (words are split at white space), so
// a word occurs in the joined text exactly when it occurs in one part. An ASCII part is searched
// as it is, letters compared lower-cased; any other part is lower-cased first.
bool SearchMatcher::matches(const Element& element) const {
    if (!passes_filter(filter_, element)) return false;
    if (words_.empty()) return true;
    const std::string_view parts[3] = {element.name, display_name(element.kind), element.documentation};
    bool ascii[3];
    std::string lowered[3];
    for (int i = 0; i < 3; ++i) {
        ascii[i] = all_ascii(parts[i]);
        if (!ascii[i]) lowered[i] = to_lower(parts[i]);
    }
    for (std::string_view w : words_) {
        bool found = false;
        for (int i = 0; i < 3 && !found; ++i)
            found = ascii[i] ? ascii_contains(parts[i], w) : lowered[i].find(w) != std::string::npos;
        if (!found) return false;
    }
    return true;
}

bool element_matches_search(const SearchState& search, const Element& element) {
    return SearchMatcher(search).matches(element);
}

bool search_is_active(const SearchState& search) {
    return !trim_white_space(search.query).empty() || search.filter.index() != 0;
}

std::vector<Id> collect_matching_element_ids(const std::vector<Element>& elements,
                                             const SearchState& search) {
    const SearchMatcher matcher(search);
    std::vector<Id> ids;
    for (const Element& e : elements)
        if (matcher.matches(e)) ids.push_back(e.id);
    return ids;
}

void keep_ids_matching_search(std::vector<Id>& ids, const Model& model, const SearchState& search) {
    const SearchMatcher matcher(search);
    std::erase_if(ids, [&](const Id& id) {
        const Element* e = model.element(id);
        return !e || !matcher.matches(*e);
    });
}

}  // namespace morvandel
