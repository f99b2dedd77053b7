#include "support/generated_model.hpp"

#include <algorithm>
#include <random>
#include <unordered_set>

#include "core/model/relationship_rules.hpp"

namespace morvandel::bench {

Document generate_document(const ModelShape& shape) {
    std::mt19937 rng(shape.seed);
    Document doc;
    doc.model = Model::make("generated");
    Model& m = doc.model;
    m.elements.reserve(shape.elements);
    for (std::size_t i = 0; i < shape.elements; ++i) {
        const auto kind = static_cast<ElementType>(rng() % kElementTypeCount);
        m.add_element(kind, "element " + std::to_string(i));
    }
    m.relationships.reserve(shape.relationships);
    while (m.relationships.size() < shape.relationships && !m.elements.empty()) {
        const Element& s = m.elements[rng() % m.elements.size()];
        const Element& t = m.elements[rng() % m.elements.size()];
        const auto kinds = allowed_relationship_kinds(s.kind, t.kind);
        (void)m.add_relationship(kinds[rng() % kinds.size()], s.id, t.id);
    }
    for (std::size_t v = 0; v < shape.views; ++v) {
        Diagram d = Diagram::make("view " + std::to_string(v));
        std::unordered_set<Id, IdHash> shown;
        while (d.nodes.size() < std::min(shape.nodes_per_view, m.elements.size())) {
            const Id& e = m.elements[rng() % m.elements.size()].id;
            if (!shown.insert(e).second) continue;
            const float x = static_cast<float>(d.nodes.size() % 10) * 150;
            const float y = static_cast<float>(d.nodes.size() / 10) * 100;
            Node n{e, Rect{{x, y}, {x + 120, y + 55}}, {}, {}, {}, {}};
            if (d.nodes.size() > 4 && rng() % 4 == 0)
                n.parent = d.nodes[rng() % (d.nodes.size() / 2)].element;
            d.nodes.push_back(n);
        }
        for (const Relationship& r : m.relationships) {
            if (d.connections.size() >= shape.connections_per_view) break;
            if (shown.count(r.source) && shown.count(r.target))
                d.connections.push_back(Connection{r.id, Routing::Straight, {}});
        }
        doc.diagrams.push_back(std::move(d));
    }
    return doc;
}

Diagram generate_nested_view(std::size_t nodes, std::size_t roots, std::size_t depth, std::uint32_t seed) {
    std::mt19937 rng(seed);
    Diagram d = Diagram::make("nested");
    std::vector<std::vector<Id>> levels(depth + 1);
    for (std::size_t i = 0; i < nodes; ++i) {
        const std::size_t level = i < roots ? 0 : 1 + (i - roots) % depth;
        const Id e = Id::new_random();
        Node n{e, Rect{{0, 0}, {100, 60}}, {}, {}, {}, {}};
        if (level > 0) {
            const auto& above = levels[level - 1];
            n.parent = above[rng() % above.size()];
        }
        levels[level].push_back(e);
        d.nodes.push_back(n);
    }
    std::shuffle(d.nodes.begin(), d.nodes.end(), rng);
    return d;
}

}  // namespace morvandel::bench
