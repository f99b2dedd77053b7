/*
 * Works out the values behind an element's editing fields as functions that keep no state between
 * calls. Owner suggestions pass through three steps: owners are collected and trimmed, then sorted
 * and stripped of duplicates, then matched against the typed text. Cost goes from number to text
 * and back, with numbers that are not finite refused in both directions. The remaining functions
 * list or sort elements, find the relationship behind a link, and produce cardinality texts and
 * grid points.
 */
#include "core/model/element_properties.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/model/model.hpp"
#include "core/model/name_order.hpp"
#include "core/text/decimal.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

std::vector<std::string> names_of_views_showing(std::span<const Diagram> views, const Id& element) {
    // Views that share a name each add an entry, so the result can hold the same name twice.
    std::vector<std::string> names;
    for (const Diagram& view : views)
        if (view.node(element)) names.push_back(view.name);
    return names;
}

std::vector<std::string> collect_known_owners(std::span<const Element> elements) {
    std::vector<std::string> owners;
    for (const Element& e : elements) {
        const std::string_view trimmed = trim_white_space(e.owner);
        if (!trimmed.empty()) owners.emplace_back(trimmed);
    }
    return owners;
}

std::vector<std::string> sorted_known_owners(std::span<const Element> elements) {
    // Keeping the lower-cased key beside the owner saves converting it again in every comparison.
    // The std::move below is only a cast, so to_lower has read the owner before the pair takes its
    // text.
    std::vector<std::pair<std::string, std::string>> keyed;  // lower-cased, as given
    for (std::string& owner : collect_known_owners(elements))
        keyed.emplace_back(to_lower(owner), std::move(owner));
    // Case variants of one lower-cased name go by their exact bytes, so equal owners always meet
    // and their duplicates are dropped.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    std::vector<std::string> owners;
    // Comparing with the last kept owner is enough because the sort put equal texts side by side:
    // "Sales", "sales", "sales" leaves "Sales", "sales".
    for (auto& [key, owner] : keyed)
        if (owners.empty() || owners.back() != owner) owners.push_back(std::move(owner));
    return owners;
}

bool owner_suggestion_matches(std::string_view typed, std::string_view owner, std::string_view known) {
    // An empty typed text is found at position 0, so it offers every known owner except the
    // current one.
    return to_lower(known).find(typed) != std::string::npos &&
           trim_white_space(known) != trim_white_space(owner);
}

std::vector<std::string> matching_known_owners(std::span<const std::string> known, std::string_view typed,
                                               std::string_view owner) {
    std::vector<std::string> offered;
    for (const std::string& k : known)
        if (owner_suggestion_matches(typed, owner, k)) offered.push_back(k);
    return offered;
}

std::string cost_field_text(std::optional<double> cost) {
    // Without the finite check, to_chars would succeed and put a word such as "inf" or "nan" in
    // the field.
    if (!cost || !std::isfinite(*cost)) return {};
    // Fixed notation of the shortest round trip: at most 309 integer digits, or a fraction of
    // at most 767 digits for the smallest subnormal.
    char buf[1100];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *cost, std::chars_format::fixed);
    if (ec != std::errc()) return {};
    std::string text(buf, end);
    // to_chars ignores the locale and writes a point with no grouping, so at most one character
    // changes: 0.25 becomes 0,25.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::optional<double> cost_from_field_text(std::string_view text) {
    const std::optional<double> value = parse_decimal(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::vector<std::pair<Id, std::string>> elements_of_kind_with_names(std::span<const Element> elements,
                                                                    ElementType kind) {
    std::vector<std::pair<Id, std::string>> pairs;
    for (const Element& e : elements)
        if (e.kind == kind) pairs.emplace_back(e.id, e.name);
    return pairs;
}

void sort_by_lowercase_name(std::vector<std::pair<Id, std::string>>& pairs) {
    std::vector<std::string> keys;
    keys.reserve(pairs.size());
    for (const auto& p : pairs) keys.push_back(to_lower(p.second));
    // Sorting positions instead of the pairs keeps keys[i] lined up with pairs[i] during the sort.
    // Names "b", "A", "a" have keys "b", "a", "a", giving the order 1, 2, 0 and the result "A",
    // "a", "b".
    std::vector<std::size_t> order(pairs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::pair<Id, std::string>> sorted;
    sorted.reserve(pairs.size());
    // Each position occurs once in order, so no pair is read after it has been moved from.
    for (std::size_t i : order) sorted.push_back(std::move(pairs[i]));
    pairs = std::move(sorted);
}

std::optional<ElementLink> find_element_link(const Model& model, const Id& element, ElementType linked_kind,
                                             RelationshipKind kind, bool element_is_source) {
    for (const Relationship& r : model.relationships) {
        if (r.kind.kind != kind) continue;
        const Id& near = element_is_source ? r.source : r.target;
        const Id& far = element_is_source ? r.target : r.source;
        if (near != element) continue;
        // The lookup runs only for relationships that touch the element on the right side. A far
        // end that is missing or of another kind does not end the search; a later relationship may
        // still fit.
        const Element* other = model.element(far);
        if (other && other->kind == linked_kind) return ElementLink{r.id, far};
    }
    return std::nullopt;
}

std::string_view multiplicity_long_text(Multiplicity m) {
    switch (m) {
        case Multiplicity::ZeroOrOne:
            return "0..1 (hooguit één)";
        case Multiplicity::ExactlyOne:
            return "1 (precies één)";
        case Multiplicity::ZeroOrMany:
            return "0..* (nul of meer)";
        case Multiplicity::OneOrMany:
            return "1..* (één of meer)";
    }
    // Reached when m equals none of the listed values, for instance after a cast from an
    // unexpected number.
    return "";
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view multiplicity_short_text(Multiplicity m) {
    switch (m) {
        case Multiplicity::ZeroOrOne:
            return "0..1";
        case Multiplicity::ExactlyOne:
            return "1";
        case Multiplicity::ZeroOrMany:
            return "0..*";
        case Multiplicity::OneOrMany:
            return "1..*";
    }
    return "";
}

std::string format_cardinality(Multiplicity source, Multiplicity target) {
    std::string text(multiplicity_short_text(source));
    text += " : ";
    text += multiplicity_short_text(target);
    return text;
}

std::vector<Point> snap_points_to_grid(std::span<const Point> points) {
    constexpr float kGrid = 20.0f;
    std::vector<Point> snapped;
    snapped.reserve(points.size());
    // Dividing by the step, rounding and multiplying back takes 29 to 20, 30 to 40 and -30 to -40.
    // Points that land on the same grid position are all kept, so input and output correspond
    // index by index.
    for (const Point& p : points)
        snapped.push_back(Point{std::round(p.x / kGrid) * kGrid, std::round(p.y / kGrid) * kGrid});
    return snapped;
}

}  // namespace morvandel
