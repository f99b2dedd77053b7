#pragma once
// Small helpers shared by the analysis tests.

#include <optional>
#include <ostream>
#include <string>

#include "core/model/model.hpp"

namespace morvandel {
inline void PrintTo(const Id& id, std::ostream* os) { *os << id.to_string(); }
}  // namespace morvandel

namespace morvandel::test_support {

// Appends without the relationship table: the analysis must cope with anything a file holds.
inline Id relate(Model& m, RelationshipType kind, const Id& source, const Id& target) {
    Relationship r = Relationship::make(kind, source, target);
    m.append_relationship(r);
    return r.id;
}

inline Id element(Model& m, std::string name, std::optional<Criticality> c = std::nullopt,
                  std::string owner = "", std::optional<double> cost = std::nullopt,
                  ElementType kind = ElementType::ApplicationComponent) {
    const Id id = m.add_element(kind, std::move(name));
    Element* e = m.element_mut(id);
    e->criticality = c;
    e->owner = std::move(owner);
    e->cost = cost;
    return id;
}

}  // namespace morvandel::test_support
