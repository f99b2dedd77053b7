/*
 * Fills one diagram with a grid of nodes 50 columns wide and joins them with seeded random lines,
 * adding the matching elements and relationships to the model. Nodes come first, because the lines
 * use their ids and rectangles. The grid's extent is gathered while the nodes are placed.
 */
#include "support/large_view.hpp"

#include <random>
#include <string>

namespace morvandel::bench {

LargeView make_large_view(int nodes, int connections, unsigned seed) {
    LargeView out;
    out.doc.diagrams.push_back(Diagram::make("Groot"));
    Diagram& view = out.doc.diagrams.back();
    const int columns = 50;
    const auto kinds = all_values<ElementType>();
    std::vector<Id> ids;
    for (int i = 0; i < nodes; ++i) {
        Element e =
            Element::make(kinds[static_cast<std::size_t>(i) % kinds.size()], "Element " + std::to_string(i));
        ids.push_back(e.id);
        Node n;
        n.element = e.id;
        const float x = static_cast<float>(i % columns) * 160;
        const float y = static_cast<float>(i / columns) * 80;
        n.rect = Rect{{x, y}, {x + 140, y + 60}};
        // The last right and bottom edges count without the gap after them: 2,000 nodes make 40
        // rows, so the extent is 49 * 160 + 140 = 7980 by 39 * 80 + 60 = 3180.
        out.width = std::max(out.width, x + 140);
        out.height = std::max(out.height, y + 60);
        view.nodes.push_back(n);
        out.doc.model.append_element(std::move(e));
    }
    const RelationshipType kinds_of_lines[] = {RelationshipKind::Composition,
                                               RelationshipKind::Aggregation,
                                               RelationshipKind::Assignment,
                                               RelationshipKind::Realization,
                                               RelationshipKind::Serving,
                                               RelationshipType::make_access(AccessKind::ReadWrite),
                                               RelationshipKind::Influence,
                                               RelationshipKind::Triggering,
                                               RelationshipKind::Flow,
                                               RelationshipKind::Specialization,
                                               RelationshipType::make_association(true)};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> near(-3, 3);
    for (int i = 0; i < connections; ++i) {
        const int from = static_cast<int>(rng() % static_cast<unsigned>(nodes));
        // Moves up to three columns and three rows away; a column step past a row's end lands in
        // the neighbouring row. Targets outside the grid or equal to the source fall back to the
        // next node, which needs at least two nodes to avoid a self-line.
        int to = from + near(rng) + columns * near(rng);
        if (to < 0 || to >= nodes || to == from) to = (from + 1) % nodes;
        const RelationshipType kind = kinds_of_lines[static_cast<std::size_t>(i) % std::size(kinds_of_lines)];
        Relationship r =
            Relationship::make(kind, ids[static_cast<std::size_t>(from)], ids[static_cast<std::size_t>(to)]);
        Connection c{r.id, static_cast<Routing>(i % 3), {}};
        if (c.routing == Routing::Manual) {
            const Rect& a = view.nodes[static_cast<std::size_t>(from)].rect;
            // Nodes are 20 units apart both ways, so 10 past the corner is the middle of the gap.
            c.bendpoints.push_back({a.max.x + 10, a.max.y + 10});
        }
        view.connections.push_back(std::move(c));
        out.doc.model.append_relationship(std::move(r));
    }
    return out;
}

}  // namespace morvandel::bench
