/*
 * Builds a chain of nested nodes in the first diagram of a default document, from the outermost
 * inwards, carrying each element on as the parent of the next.
 */
#include "support/nested_chain.hpp"

#include <optional>
#include <string>

namespace morvandel::bench {

Document make_nested_chain(std::size_t depth) {
    Document doc = Document::new_default();
    Diagram& view = doc.diagrams[0];
    view.nodes.reserve(depth);
    const float inner = 140, height = 60;
    std::optional<Id> parent;
    for (std::size_t i = 0; i < depth; ++i) {
        const Id element =
            doc.model.add_element(ElementType::ApplicationComponent, "Component " + std::to_string(i));
        const float at = 10.0f * static_cast<float>(i);
        // Each level inside adds 10 units on every side. At depth 3 the widths run 0 to 180, 10 to
        // 170 and 20 to 160, the innermost keeping the bare 140.
        const float spare = 20.0f * static_cast<float>(depth - 1 - i);
        Node node{element, Rect{{at, at}, {at + inner + spare, at + height + spare}}, parent, {}, {}, {}};
        if (parent) {
            const Id nesting =
                doc.model.add_relationship(RelationshipKind::Composition, *parent, element).value();
            view.connections.push_back(Connection{nesting, Routing::Straight, {}});
            node.nesting = nesting;
        }
        view.nodes.push_back(node);
        parent = element;
    }
    return doc;
}

}  // namespace morvandel::bench
