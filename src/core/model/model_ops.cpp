// Changes of the repository: adding, retyping and removing elements and relationships
// under the relationship table. No operation here touches a view.

#include <algorithm>
#include <array>
#include <unordered_set>

#include "core/model/model.hpp"
#include "core/model/relationship_rules.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// Checks the lengths first, which also keeps b[i] in range. Only A to Z is folded, so the bytes of
// a non-ASCII character must match exactly.
bool equals_ascii_caseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// The first failure of a relationship of `kind` from `source` to `target`, if any.
std::optional<RelationshipError> check_relationship(const Model& model, RelationshipType kind,
                                                    const Id& source, const Id& target) {
    // The source is looked up before the target, so when both are missing the error names the
    // source.
    const Element* s = model.element(source);
    if (!s) return RelationshipError::unknown_element(source);
    const Element* t = model.element(target);
    if (!t) return RelationshipError::unknown_element(target);
    if (!relationship_allowed(kind, s->kind, t->kind))
        return RelationshipError::not_allowed(s->kind, t->kind, kind);
    return std::nullopt;
}

}  // namespace

// The fields that belong to the other variant keep their defaults. The defaulted comparison looks
// at them too, so two errors with the same cause are equal.
RelationshipError RelationshipError::unknown_element(const Id& id) {
    RelationshipError e;
    e.variant = Variant::UnknownElement;
    e.element = id;
    return e;
}

RelationshipError RelationshipError::not_allowed(ElementType source, ElementType target,
                                                 RelationshipType kind) {
    RelationshipError e;
    e.variant = Variant::NotAllowed;
    e.source = source;
    e.target = target;
    e.relationship = kind;
    return e;
}

std::string RelationshipError::to_string() const {
    if (variant == Variant::UnknownElement) return "element " + element.to_string() + " bestaat niet";
    std::string out(display_name(relationship));
    out += " van ";
    out += display_name(source);
    out += " naar ";
    out += display_name(target);
    out += " is niet toegestaan";
    return out;
}

std::optional<RaciRole> raci_role_from_text(std::string_view text) {
    const std::string_view t = trim_white_space(text);
    // A single character is decided here and never reaches the word comparison, so "x" fails at
    // once while "Accountable" goes on to the loop.
    if (t.size() == 1) {
        switch (t[0]) {
            case 'a':
            case 'A':
                return RaciRole::Accountable;
            case 'c':
            case 'C':
                return RaciRole::Consulted;
            case 'i':
            case 'I':
                return RaciRole::Informed;
            case 'r':
            case 'R':
                return RaciRole::Responsible;
            default:
                return std::nullopt;
        }
    }
    for (RaciRole role : all_values<RaciRole>())
        if (equals_ascii_caseless(t, variant_name(role))) return role;
    return std::nullopt;
}

std::optional<Criticality> criticality_from_dutch(std::string_view text) {
    // Only the input is lower-cased, so a display name has to be lower case itself to be found.
    const std::string word = to_lower(trim_white_space(text));
    for (Criticality c : all_values<Criticality>())
        if (word == display_name(c)) return c;
    return std::nullopt;
}

std::optional<std::pair<Id, Id>> Model::relationship_ends(const Id& id) const {
    const Relationship* r = relationship(id);
    if (!r) return std::nullopt;
    return std::pair{r->source, r->target};
}

std::optional<Id> Model::find_nesting_relationship(const Id& source, const Id& target,
                                                   RelationshipType kind) const {
    // These six kinds must stay the same as kNestingCandidates in relationship_rules.cpp. Any
    // other kind returns before the list is searched, even when such a relationship exists between
    // the two.
    switch (kind.kind) {
        case RelationshipKind::Composition:
        case RelationshipKind::Aggregation:
        case RelationshipKind::Assignment:
        case RelationshipKind::Realization:
        case RelationshipKind::Access:
        case RelationshipKind::Specialization:
            break;
        default:
            return std::nullopt;
    }
    // Direction counts, so a relationship from target to source is passed over. With several
    // matches the earliest in the list wins.
    for (const Relationship& r : relationships)
        if (r.source == source && r.target == target && r.kind.kind == kind.kind) return r.id;
    return std::nullopt;
}

Id Model::add_element(ElementType kind, std::string name) {
    Element e = Element::make(kind, std::move(name));
    // The id is copied out first because the element is moved into the list on the next line.
    const Id id = e.id;
    append_element(std::move(e));
    return id;
}

Expected<Id, RelationshipError> Model::add_relationship(RelationshipType kind, const Id& source,
                                                        const Id& target) {
    if (auto error = check_relationship(*this, kind, source, target)) return *error;
    Relationship r = Relationship::make(kind, source, target);
    const Id id = r.id;
    append_relationship(std::move(r));
    return id;
}

Expected<void, RelationshipError> Model::change_relationship_kind(const Id& id, RelationshipType kind) {
    const Relationship* r = relationship(id);
    if (!r) return RelationshipError::unknown_element(id);
    if (auto error = check_relationship(*this, kind, r->source, r->target)) return *error;
    // The pointer from the first lookup is const, so the write goes through a second, mutable one.
    // It comes after the check, so a refused kind leaves the old one in place.
    relationship_mut(id)->kind = kind;
    return {};
}

Expected<void, RelationshipError> Model::check_relationships() const {
    for (const Relationship& r : relationships)
        if (auto error = check_relationship(*this, r.kind, r.source, r.target)) return *error;
    return {};
}

// Tests every relationship at the element as if it already had the new kind, and writes only after
// all have passed. A BusinessActor with an Assignment to a Role cannot become a Process: the cell
// from Process to Role is "fotv", which has no i for Assignment.
Result<void> Model::change_element_kind(const Id& id, ElementType kind) {
    for (const Relationship& r : relationships) {
        if (r.source != id && r.target != id) continue;
        const Element* s = r.source == id ? nullptr : element(r.source);
        const Element* t = r.target == id ? nullptr : element(r.target);
        // A relationship whose other end does not exist has no type to test against, so it does
        // not block the change.
        if (r.source != id && !s) continue;
        if (r.target != id && !t) continue;
        // After the two skips a null pointer can only mean that this end is the element being
        // retyped. When both ends are that element, the new kind is used on both sides.
        const ElementType source_type = s ? s->kind : kind;
        const ElementType target_type = t ? t->kind : kind;
        if (!relationship_allowed(r.kind, source_type, target_type)) {
            std::string message = "Kan geen ";
            message += display_name(kind);
            message += " worden: de ";
            message += display_name(r.kind);
            message += "-relatie mag dan niet meer";
            return fail(std::move(message));
        }
    }
    if (Element* e = element_mut(id)) e->kind = kind;
    return {};
}

void Model::remove_element(const Id& id) { remove_elements(std::span<const Id>(&id, 1)); }

void Model::remove_elements(std::span<const Id> ids) {
    if (ids.empty()) return;
    // The ids are copied before anything is erased, so the span may point at an id stored in the
    // lists being changed. Duplicate ids fall together in the set.
    const std::unordered_set<Id, IdHash> gone(ids.begin(), ids.end());
    std::erase_if(elements, [&](const Element& e) { return gone.count(e.id) != 0; });
    // The column itself stays and only loses its reference, unlike a relationship, which is
    // removed whole when either end is gone.
    for (Element& e : elements)
        for (Column& c : e.columns)
            if (c.references && gone.count(*c.references)) c.references.reset();
    std::erase_if(relationships,
                  [&](const Relationship& r) { return gone.count(r.source) || gone.count(r.target); });
}

void Model::remove_relationship(const Id& id) {
    std::erase_if(relationships, [&](const Relationship& r) { return r.id == id; });
}

Expected<Id, RelationshipError> Model::add_nesting_relationship(RelationshipType kind, const Id& source,
                                                                const Id& target) {
    auto added = add_relationship(kind, source, target);
    // The mark is set only after a successful add, on the stored record found by its new id.
    // release_nesting_relationship refuses any relationship without this mark.
    if (added) relationship_mut(added.value())->made_by_nesting = true;
    return added;
}

bool Model::joins(const Id& id, const Id& one, const Id& other) const {
    const Relationship* r = relationship(id);
    // Both directions are tried because the relationship behind a nesting may run from child to
    // parent as well as from parent to child. An unknown id gives false.
    return r && ((r->source == one && r->target == other) || (r->source == other && r->target == one));
}

bool Model::release_nesting_relationship(const Id& id, const Id& child, const Id& parent,
                                         const std::vector<Id>& kept) {
    // This test must come first: joins is true only for an existing relationship, which is why the
    // pointer below is used without a null check.
    if (!joins(id, child, parent)) return false;
    const Relationship* r = relationship(id);
    if (!r->made_by_nesting || !r->name.empty() || r->raci || r->cardinality) return false;
    if (std::find(kept.begin(), kept.end(), id) != kept.end()) return false;
    remove_relationship(id);
    return true;
}

}  // namespace morvandel
