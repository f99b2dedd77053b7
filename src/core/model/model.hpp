#pragma once
// The repository: elements and relationships in insertion order, with id indexes beside
// them.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/id_index.hpp"
#include "core/model/records.hpp"
#include "core/result.hpp"

namespace morvandel {

// Why a relationship cannot be added or given a kind.
struct RelationshipError {
    enum class Variant : std::uint8_t { UnknownElement, NotAllowed };
    Variant variant = Variant::UnknownElement;
    Id element;                     // UnknownElement: the id that names nothing
    ElementType source{};           // NotAllowed: the source type,
    ElementType target{};           // the target type
    RelationshipType relationship;  // and the refused kind with its payload

    static RelationshipError unknown_element(const Id& id);
    static RelationshipError not_allowed(ElementType source, ElementType target, RelationshipType kind);

    // "element {} bestaat niet" or "{} van {} naar {} is niet toegestaan".
    std::string to_string() const;
    friend bool operator==(const RelationshipError&, const RelationshipError&) = default;
};

// The RACI role of a letter (a, c, i, r) or word ("accountable", ...), ASCII case ignored,
// white space around it ignored.
std::optional<RaciRole> raci_role_from_text(std::string_view text);
// The criticality of a Dutch word ("geen", "beperkt", "gemiddeld", "hoog", "extreem"),
// letter case and white space around it ignored.
std::optional<Criticality> criticality_from_dutch(std::string_view text);

class Model {
public:
    std::string name;
    std::vector<Element> elements;
    std::vector<Relationship> relationships;

    Model() = default;  // empty name, nothing else (the start of an import)
    static Model make(std::string name);
    // Takes the lists as they are; the first lookup fills the indexes.
    static Model from_parts(std::string name, std::vector<Element> elements,
                            std::vector<Relationship> relationships);

    std::optional<std::size_t> element_position(const Id& id) const;
    std::optional<std::size_t> relationship_position(const Id& id) const;

    // Pointers are good only until the list they point into next changes.
    const Element* element(const Id& id) const;
    Element* element_mut(const Id& id);
    const Relationship* relationship(const Id& id) const;
    Relationship* relationship_mut(const Id& id);

    std::optional<std::pair<Id, Id>> relationship_ends(const Id& id) const;
    // The first relationship from `source` to `target` whose kind has the variant of `kind`
    // (payload not compared); only Composition, Aggregation, Assignment, Realization, Access
    // and Specialization can match.
    std::optional<Id> find_nesting_relationship(const Id& source, const Id& target,
                                                RelationshipType kind) const;

    // A new element with a fresh id; the name is taken as given.
    Id add_element(ElementType kind, std::string name);
    // Both ends must exist and the table must allow the kind between their types.
    Expected<Id, RelationshipError> add_relationship(RelationshipType kind, const Id& source,
                                                     const Id& target);
    // Gives the relationship a new kind (name, RACI letter and cardinality kept) when the
    // table allows it between its ends; nothing changes on failure.
    Expected<void, RelationshipError> change_relationship_kind(const Id& relationship, RelationshipType kind);
    // Every relationship checked as add_relationship checks a new one; the first failure.
    Expected<void, RelationshipError> check_relationships() const;
    // Retypes the element unless one of its relationships would no longer be allowed; the
    // failure names the first such relationship's kind.
    Result<void> change_element_kind(const Id& element, ElementType kind);
    // Removes the element(s) with that id, clears column references to it and removes every
    // relationship that starts or ends at it. Views are not touched.
    void remove_element(const Id& id);
    // As remove_element for each id, in one pass over the lists.
    void remove_elements(std::span<const Id> ids);
    // Removes every relationship with that id. Views are not touched.
    void remove_relationship(const Id& id);
    // As add_relationship, the new relationship marked as made by a nesting.
    Expected<Id, RelationshipError> add_nesting_relationship(RelationshipType kind, const Id& source,
                                                             const Id& target);
    // Whether the relationship exists and runs between the two elements, either way: the only
    // relationship a nesting of one in the other may name.
    bool joins(const Id& relationship, const Id& one, const Id& other) const;
    // Undoing the nesting of `child` in `parent`: removes its relationship only when it joins the
    // two, a nesting made it, it carries no name, RACI letter or cardinality, and no other view
    // shows it or nests by it (it is not in `kept`). A relationship the user had, or has since
    // given something of their own, stays, and so does any that joins other elements. True when
    // it was removed. Views are not touched.
    bool release_nesting_relationship(const Id& id, const Id& child, const Id& parent,
                                      const std::vector<Id>& kept);

    const IdIndex& element_index() const { return element_index_; }
    const IdIndex& relationship_index() const { return relationship_index_; }

    // Appends without any rule check, entering the new id into the index at once. The
    // checked operations build on these.
    void append_element(Element element);
    void append_relationship(Relationship relationship);

    friend bool operator==(const Model& a, const Model& b) {
        return a.name == b.name && a.elements == b.elements && a.relationships == b.relationships;
    }

private:
    IdIndex element_index_;
    IdIndex relationship_index_;
};

}  // namespace morvandel
