/*
 * Generates documents and views from seeded random draws. generate_document works in stages that
 * depend on each other: elements first, then relationships between them, then views that pick from
 * both; generate_rated_document adds analysis facts to its result with a generator of its own.
 * generate_nested_view stands apart and makes only a diagram, with no model behind its ids.
 */
#include "support/generated_model.hpp"

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/model/relationship_rules.hpp"

namespace morvandel::bench {

Document generate_rated_document(const ModelShape& shape) {
    Document doc = generate_document(shape);
    std::mt19937 rng(7);
    for (Element& e : doc.model.elements) {
        if (rng() % 6 != 0) e.criticality = static_cast<Criticality>(rng() % 5);
        e.owner = "team " + std::to_string(rng() % 12);
        if (rng() % 3 != 0) e.cost = static_cast<double>(rng() % 100000) / 100.0;
        // Replaces the generated sentences in about half of the elements; the others keep their
        // long text.
        if (rng() % 2 == 0) e.documentation = "doc";
    }
    return doc;
}

Document generate_document(const ModelShape& shape) {
    std::mt19937 rng(shape.seed);
    Document doc;
    doc.model = Model::make("generated");
    Model& m = doc.model;
    const std::size_t n = shape.elements;
    m.elements.reserve(n);
    // Documentation of one to three sentences of about 150 characters, as real models carry.
    const std::string sentence =
        "Dit element beschrijft een onderdeel van de architectuur, met zijn verantwoordelijkheden, "
        "eigenaar en de afspraken die erbij horen.\n";
    for (std::size_t i = 0; i < n; ++i) {
        const auto kind = static_cast<ElementType>(rng() % kElementTypeCount);
        m.add_element(kind, "element " + std::to_string(i));
        std::string& doc_text = m.elements.back().documentation;
        for (std::size_t k = 0; k <= i % 3; ++k) doc_text += sentence;
    }

    // Most relationships join elements at most a quarter of a view apart in the list; one in
    // twenty reaches anywhere.
    const std::size_t reach = std::max<std::size_t>(1, shape.nodes_per_view / 4);
    std::vector<std::vector<std::size_t>> outgoing(n);  // relationship positions by source
    m.relationships.reserve(shape.relationships);
    // A refused relationship is not counted and a new pair is drawn, so the loop ends only once
    // the model has accepted the full number. A shape must not ask for more than its elements can
    // take.
    while (m.relationships.size() < shape.relationships && n > 0) {
        const std::size_t si = rng() % n;
        std::size_t ti = rng() % n;
        if (rng() % 20 != 0) {
            const std::size_t step = rng() % (2 * reach + 1);
            // Shifts the target by -reach to +reach around the source, wrapping at the ends of the
            // list. Adding n first keeps the unsigned sum from dropping below zero: with n 2000,
            // reach 15, source 5 and step 0 the target is 1990.
            ti = (si + n - reach % n + step) % n;
        }
        const Element& s = m.elements[si];
        const Element& t = m.elements[ti];
        const auto kinds = allowed_relationship_kinds(s.kind, t.kind);
        if (m.add_relationship(kinds[rng() % kinds.size()], s.id, t.id).ok())
            outgoing[si].push_back(m.relationships.size() - 1);
    }

    // A view shows a run of neighbouring elements from a random start, and the relationships
    // among them as far as its shape asks.
    std::unordered_map<Id, std::size_t, IdHash> position;
    position.reserve(n);
    for (std::size_t i = 0; i < n; ++i) position.emplace(m.elements[i].id, i);
    // Stamping with the view number spares clearing the list for every view: a stamp left by an
    // earlier view no longer equals v + 1, and 0 means not shown yet.
    std::vector<std::size_t> shown_in(n, 0);  // the view number + 1 that shows the element
    for (std::size_t v = 0; v < shape.views; ++v) {
        Diagram d = Diagram::make("view " + std::to_string(v));
        const std::size_t count = std::min(shape.nodes_per_view, n);
        const std::size_t start = n > 0 ? rng() % n : 0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t ei = (start + k) % n;
            shown_in[ei] = v + 1;
            const float x = static_cast<float>(k % 10) * 150;
            const float y = static_cast<float>(k / 10) * 100;
            Node node{m.elements[ei].id, Rect{{x, y}, {x + 120, y + 55}}, {}, {}, {}, {}};
            // The parent comes from the first half of the nodes already placed, so it precedes its
            // child and nesting cannot form a cycle. At k = 5 it is node 0 or 1.
            if (k > 4 && rng() % 4 == 0) node.parent = d.nodes[rng() % (k / 2)].element;
            d.nodes.push_back(node);
        }
        // Runs after all nodes of the view are stamped, because a target may stand later in the
        // run than its source.
        for (std::size_t k = 0; k < count && d.connections.size() < shape.connections_per_view; ++k) {
            for (std::size_t r : outgoing[(start + k) % n]) {
                if (d.connections.size() >= shape.connections_per_view) break;
                const Relationship& rel = m.relationships[r];
                if (shown_in[position.at(rel.target)] != v + 1) continue;
                Connection c{rel.id, Routing::Straight, {}};
                if (d.connections.size() % 4 == 0) {
                    c.routing = Routing::Manual;
                    c.bendpoints = {{75.0f, static_cast<float>(k) * 10},
                                    {160.5f, static_cast<float>(k) * 10}};
                }
                d.connections.push_back(std::move(c));
            }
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
        // After the roots, nodes go to levels 1 to depth in turn: with 50 roots and depth 3, nodes
        // 50, 51, 52 and 53 get levels 1, 2, 3 and 1. The level above is thus already filled when
        // a parent is drawn, provided roots and depth are at least 1.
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
    // Parents are held by id, not by position, so shuffling leaves the nesting intact.
    std::shuffle(d.nodes.begin(), d.nodes.end(), rng);
    return d;
}

}  // namespace morvandel::bench
