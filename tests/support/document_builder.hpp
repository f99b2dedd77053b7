#pragma once
// A small document put together item by item, for tests and for the programs that picture a
// window: views, elements, relationships, and nodes and connections in a view.

#include <optional>
#include <string>
#include <utility>

#include "core/model/document.hpp"

namespace morvandel::testing {

struct DocumentBuilder {
    Document doc;

    // A new, empty view; its index.
    std::size_t view(std::string name, Notation notation = Notation::ArchiMate) {
        doc.diagrams.push_back(Diagram::make(std::move(name)));
        doc.diagrams.back().notation = notation;
        return doc.diagrams.size() - 1;
    }
    Id element(ElementType kind, std::string name, std::string documentation = "") {
        Element e = Element::make(kind, std::move(name));
        e.documentation = std::move(documentation);
        const Id id = e.id;
        doc.model.append_element(std::move(e));
        return id;
    }
    Id relate(RelationshipType kind, const Id& source, const Id& target) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        doc.model.append_relationship(std::move(r));
        return id;
    }
    // A node of the element in view `v`, optionally nested in the node of `parent`.
    void place(std::size_t v, const Id& element, Rect rect, std::optional<Id> parent = std::nullopt) {
        Node n;
        n.element = element;
        n.rect = rect;
        n.parent = parent;
        doc.diagrams[v].nodes.push_back(n);
    }
    // A connection of the relationship in view `v`.
    void draw(std::size_t v, const Id& relationship) {
        doc.diagrams[v].connections.push_back(Connection{relationship, Routing::Straight, {}});
    }
};

}  // namespace morvandel::testing
