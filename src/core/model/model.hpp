#pragma once
// The repository: elements and relationships in insertion order, with id indexes beside
// them.

#include <optional>
#include <string>
#include <vector>

#include "core/model/id_index.hpp"
#include "core/model/records.hpp"

namespace morvandel {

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
