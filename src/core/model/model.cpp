/*
 * Keeps elements and relationships in vectors and finds them by id through an index beside each
 * one. Lookups by id go through the position functions, whose answers are checked against the
 * vector. The pointers handed out point into the vectors, so an append that reallocates makes them
 * invalid.
 */
#include "core/model/model.hpp"

namespace morvandel {

namespace {
const Id& element_key(const Element& e) { return e.id; }
const Id& relationship_key(const Relationship& r) { return r.id; }
}  // namespace

Model Model::make(std::string name) {
    Model m;
    m.name = std::move(name);
    return m;
}

Model Model::from_parts(std::string name, std::vector<Element> elements,
                        std::vector<Relationship> relationships) {
    // The indexes start empty here; the first successful lookup in each list fills its index.
    Model m;
    m.name = std::move(name);
    m.elements = std::move(elements);
    m.relationships = std::move(relationships);
    return m;
}

// Although const, a lookup may repair the cached index, so simultaneous calls on one model need a
// lock.
std::optional<std::size_t> Model::element_position(const Id& id) const {
    return element_index_.position(elements, id, element_key);
}
std::optional<std::size_t> Model::relationship_position(const Id& id) const {
    return relationship_index_.position(relationships, id, relationship_key);
}

const Element* Model::element(const Id& id) const {
    auto p = element_position(id);
    return p ? &elements[*p] : nullptr;
}
Element* Model::element_mut(const Id& id) {
    auto p = element_position(id);
    return p ? &elements[*p] : nullptr;
}
const Relationship* Model::relationship(const Id& id) const {
    auto p = relationship_position(id);
    return p ? &relationships[*p] : nullptr;
}
Relationship* Model::relationship_mut(const Id& id) {
    auto p = relationship_position(id);
    return p ? &relationships[*p] : nullptr;
}

void Model::append_element(Element element) {
    // Must precede the push: size() is still the new element's position, and its id is read before
    // the move.
    element_index_.insert(element.id, elements.size());
    elements.push_back(std::move(element));
}
void Model::append_relationship(Relationship relationship) {
    relationship_index_.insert(relationship.id, relationships.size());
    relationships.push_back(std::move(relationship));
}

}  // namespace morvandel
