/*
 * Builds the list of elements that a notation and an optional search let through, grouped by layer
 * and sorted by name, and two short display texts. Both repository_groups overloads filter the
 * elements, put them in one bucket per layer, order each bucket that is not empty and hand it to
 * make_group. They differ in the ordering: one sorts from list order, the other starts from the
 * order of an earlier result and merges the runs that are still ascending. No state is kept
 * between calls, so the caller passes the earlier groups back in.
 */
#include "core/model/repository_tree.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/model/name_order.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

using T = ElementType;

// The tables are independent and may overlap: DataObject stands in the BPMN, ERD and DMN ones.
// ArchiMate has none, since notation_offers_kind accepts every kind for it.
constexpr std::array kBpmnKinds = {T::Process,    T::Event,         T::Role,
                                   T::Grouping,   T::BusinessActor, T::BusinessObject,
                                   T::DataObject, T::Artifact,      T::Junction};
constexpr std::array kErdKinds = {T::DataObject, T::Artifact};
constexpr std::array kOrganigramKinds = {T::BusinessActor, T::Role};
constexpr std::array kDmnKinds = {T::Process,        T::Function,   T::Service,   T::Grouping,
                                  T::BusinessObject, T::DataObject, T::Principle, T::Requirement};
constexpr std::array kRaciKinds = {T::Process, T::Function, T::Role, T::BusinessActor};

bool among(std::span<const ElementType> kinds, ElementType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A name to sort with whether it is plain ASCII, found once rather than in every comparison.
struct SortName {
    const Element* element;
    bool ascii;
};

// One group's members in list order, for each layer.
std::array<std::vector<SortName>, enum_count<Layer>()> members_by_layer(const std::vector<Element>& elements,
                                                                        Notation notation,
                                                                        const SearchState* search) {
    std::array<std::vector<SortName>, enum_count<Layer>()> members;
    for (const Element& e : elements) {
        if (!notation_offers_kind(notation, e.kind)) continue;
        // A null search means no search, so only the notation decides.
        if (search && !element_matches_search(*search, e)) continue;
        members[static_cast<std::size_t>(layer(e.kind))].push_back(SortName{&e, is_ascii(e.name)});
    }
    return members;
}

unsigned char ascii_fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// compare_names_ci(a, b) < 0, with the ASCII case inline.
bool name_before(const SortName& a, const SortName& b) {
    const std::string_view x = a.element->name;
    const std::string_view y = b.element->name;
    // Folding single bytes is only valid when both names are ASCII; one other name sends the pair
    // to compare_names_ci.
    if (!a.ascii || !b.ascii) return compare_names_ci(x, y) < 0;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char p = ascii_fold(static_cast<unsigned char>(x[i]));
        const unsigned char q = ascii_fold(static_cast<unsigned char>(y[i]));
        if (p != q) return p < q;
    }
    // With no difference in the shared length, the shorter name comes first. Names that differ
    // only in case fall to byte order: "Abc" comes before "abc", as A is 65 and a is 97.
    if (x.size() != y.size()) return x.size() < y.size();
    return x < y;
}

// The stable order by name made total: equal names keep their list order.
bool before_in_list(const SortName& a, const SortName& b) {
    if (name_before(a, b)) return true;
    if (name_before(b, a)) return false;
    // Both pointers point into the same vector, so the lower address is the earlier element.
    // merge_runs needs this tie-break because its input is not in list order.
    return a.element < b.element;
}

RepositoryGroup make_group(Layer l, const std::vector<SortName>& names) {
    RepositoryGroup group{l, {}, {}};
    group.elements.reserve(names.size());
    for (const SortName& n : names) group.elements.push_back(n.element);
    // The count is taken from the filled vector, so the header must be built after the loop; it
    // counts the shown elements, not all those of the layer.
    group.header = std::string(display_name(l)) + " (" + std::to_string(group.elements.size()) + ")";
    return group;
}

// Sorts a list made of a few ascending runs by merging its runs: about one comparison per
// element when only a few of them are out of place.
void merge_runs(std::vector<SortName>& names) {
    // Holds the start of each run, closed by the list size as an end mark. Names b, d, a, c, e
    // give 0, 2, 5: two runs, joined by a single merge.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < names.size(); ++i)
        if (before_in_list(names[i], names[i - 1])) starts.push_back(i);
    starts.push_back(names.size());
    // Two entries mean one run is left. Each pass merges neighbouring pairs, so the number of runs
    // about halves.
    while (starts.size() > 2) {
        std::vector<std::size_t> merged{0};
        for (std::size_t r = 0; r + 2 < starts.size(); r += 2) {
            std::inplace_merge(names.begin() + static_cast<std::ptrdiff_t>(starts[r]),
                               names.begin() + static_cast<std::ptrdiff_t>(starts[r + 1]),
                               names.begin() + static_cast<std::ptrdiff_t>(starts[r + 2]), before_in_list);
            merged.push_back(starts[r + 2]);
        }
        // An odd last run has no partner and is carried over by restoring the end mark: 0, 2, 4, 6
        // becomes 0, 4, 6, then 0, 6.
        if (merged.back() != names.size()) merged.push_back(names.size());
        starts = std::move(merged);
    }
}

}  // namespace

bool notation_offers_kind(Notation notation, ElementType kind) {
    switch (notation) {
        case Notation::ArchiMate:
            return true;
        case Notation::Bpmn:
            return among(kBpmnKinds, kind);
        case Notation::Erd:
            return among(kErdKinds, kind);
        case Notation::Organigram:
            return among(kOrganigramKinds, kind);
        case Notation::Dmn:
            return among(kDmnKinds, kind);
        case Notation::Raci:
            return among(kRaciKinds, kind);
    }
    return false;
}

std::vector<RepositoryGroup> repository_groups(const std::vector<Element>& elements, Notation notation,
                                               const SearchState* search) {
    auto members = members_by_layer(elements, notation, search);
    std::vector<RepositoryGroup> groups;
    for (Layer l : all_values<Layer>()) {
        std::vector<SortName>& names = members[static_cast<std::size_t>(l)];
        if (names.empty()) continue;
        // The bucket is in list order, so a stable sort leaves equal names in that order without
        // comparing addresses.
        std::stable_sort(names.begin(), names.end(), name_before);
        groups.push_back(make_group(l, names));
    }
    return groups;
}

std::vector<RepositoryGroup> repository_groups(const std::vector<Element>& elements, Notation notation,
                                               const SearchState* search,
                                               const std::vector<RepositoryGroup>& earlier) {
    // Marks an element as filtered out or already taken; it must differ from every layer value.
    constexpr std::uint8_t kHidden = 0xFF;
    std::vector<std::uint8_t> group_of(elements.size(), kHidden);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (!notation_offers_kind(notation, e.kind)) continue;
        if (search && !element_matches_search(*search, e)) continue;
        // The layer is worked out afresh, so an element whose kind has changed since the earlier
        // groups lands in its new layer.
        group_of[i] = static_cast<std::uint8_t>(layer(e.kind));
    }
    // Each group's members in their earlier order, then those not shown before in list order.
    std::array<std::vector<SortName>, enum_count<Layer>()> names;
    const auto take = [&](std::size_t i) {
        const Element& e = elements[i];
        names[group_of[i]].push_back(SortName{&e, is_ascii(e.name)});
        // Clearing the mark keeps an element from being taken twice, and leaves for the last loop
        // only those the earlier groups lacked.
        group_of[i] = kHidden;
    };
    for (const RepositoryGroup& g : earlier)
        for (const Element* e : g.elements) {
            // The index comes from the pointer's offset, which is why the earlier groups must
            // point into this same vector.
            const auto i = static_cast<std::size_t>(e - elements.data());
            if (i < elements.size() && group_of[i] != kHidden) take(i);
        }
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (group_of[i] != kHidden) take(i);

    std::vector<RepositoryGroup> groups;
    for (Layer l : all_values<Layer>()) {
        std::vector<SortName>& group = names[static_cast<std::size_t>(l)];
        if (group.empty()) continue;
        merge_runs(group);
        groups.push_back(make_group(l, group));
    }
    return groups;
}

std::string repository_hover_text(const Element& element, bool in_view) {
    std::string text(display_name(element.kind));
    if (!in_view) text += " (niet in deze view: sleep naar het canvas)";
    return text;
}

std::string repository_relations_label(std::size_t relationships) {
    return std::to_string(relationships) + " relaties";
}

}  // namespace morvandel
