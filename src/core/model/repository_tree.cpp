#include "core/model/repository_tree.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "core/model/name_order.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

using T = ElementType;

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

unsigned char ascii_fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// compare_names_ci(a, b) < 0, with the ASCII case inline.
bool name_before(const SortName& a, const SortName& b) {
    const std::string_view x = a.element->name;
    const std::string_view y = b.element->name;
    if (!a.ascii || !b.ascii) return compare_names_ci(x, y) < 0;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char p = ascii_fold(static_cast<unsigned char>(x[i]));
        const unsigned char q = ascii_fold(static_cast<unsigned char>(y[i]));
        if (p != q) return p < q;
    }
    if (x.size() != y.size()) return x.size() < y.size();
    return x < y;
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

std::optional<std::size_t> next_repository_element(const std::vector<Element>& elements, std::size_t from,
                                                   Layer group, Notation notation,
                                                   const SearchState* search) {
    for (std::size_t i = from; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (layer(e.kind) != group || !notation_offers_kind(notation, e.kind)) continue;
        if (search && !element_matches_search(*search, e)) continue;
        return i;
    }
    return std::nullopt;
}

std::vector<RepositoryGroup> repository_groups(const std::vector<Element>& elements, Notation notation,
                                               const SearchState* search) {
    std::vector<RepositoryGroup> groups;
    for (Layer l : all_values<Layer>()) {
        std::vector<SortName> names;
        for (auto i = next_repository_element(elements, 0, l, notation, search); i;
             i = next_repository_element(elements, *i + 1, l, notation, search))
            names.push_back(SortName{&elements[*i], is_ascii(elements[*i].name)});
        if (names.empty()) continue;
        std::stable_sort(names.begin(), names.end(), name_before);
        RepositoryGroup group{l, {}, {}};
        group.elements.reserve(names.size());
        for (const SortName& n : names) group.elements.push_back(n.element);
        group.header = std::string(display_name(l)) + " (" + std::to_string(group.elements.size()) + ")";
        groups.push_back(std::move(group));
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
