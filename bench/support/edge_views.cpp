/*
 * Builds documents of one diagram each, with geometry that strains whatever draws them. The three
 * makers start from empty_document, place nodes with add_node and join the returned ids with
 * add_line. Both helpers write to the model and the first diagram together, so each drawn node or
 * line has its element or relationship in the model.
 */
#include "support/edge_views.hpp"

#include <cmath>
#include <random>
#include <string>

namespace morvandel::bench {

namespace {

Id add_node(Document& doc, ElementType kind, const std::string& name, float x, float y) {
    Element e = Element::make(kind, name);
    const Id id = e.id;
    doc.model.append_element(std::move(e));
    Node n;
    n.element = id;
    // Far out, float rounding distorts the size: around 1e9 floats lie 64 apart, so 140 by 60
    // becomes 128 by 64, and at 2^31 the added 60 is lost and the height is zero.
    n.rect = Rect{{x, y}, {x + 140, y + 60}};
    doc.diagrams.front().nodes.push_back(n);
    return id;
}

void add_line(Document& doc, RelationshipType kind, const Id& a, const Id& b, Routing routing = Routing::Straight,
              std::vector<Point> bendpoints = {}) {
    Relationship r = Relationship::make(kind, a, b);
    // The connection must be made while r still holds its id; the append below moves r away.
    doc.diagrams.front().connections.push_back(Connection{r.id, routing, std::move(bendpoints)});
    doc.model.append_relationship(std::move(r));
}

const RelationshipType kDashed[] = {RelationshipKind::Flow, RelationshipKind::Realization,
                                    RelationshipKind::Influence, RelationshipType::make_access(AccessKind::Read)};

Document empty_document() {
    Document doc;
    doc.diagrams.push_back(Diagram::make("Rand"));
    return doc;
}

}  // namespace

Document make_far_lines_view() {
    Document doc = empty_document();
    std::vector<Id> far, near;
    // Far nodes on a circle of radius 1e9 and on the square of ±2^31, each facing the one
    // opposite it, so the lines between them cross the canvas around the origin.
    const float two31 = 2147483648.f;
    for (int i = 0; i < 24; ++i) {
        const double angle = 2 * 3.141592653589793 * i / 24;
        const float r = i % 3 == 0 ? two31 : 1e9f;
        far.push_back(add_node(doc, ElementType::ApplicationComponent, "ver " + std::to_string(i),
                               static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))));
    }
    for (float corner : {-two31, two31}) {
        far.push_back(add_node(doc, ElementType::Node, "hoek", corner, corner));
        far.push_back(add_node(doc, ElementType::Node, "hoek", corner, -corner));
    }
    for (int i = 0; i < 12; ++i)
        near.push_back(add_node(doc, ElementType::Node, "dichtbij " + std::to_string(i),
                                static_cast<float>(i % 4) * 300 + 100, static_cast<float>(i / 4) * 250 + 100));
    int k = 0;
    for (std::size_t i = 0; i < far.size(); ++i) {
        // far holds 24 + 4 = 28 nodes, so i is joined to i + 14, wrapped round: 20 goes to 6. k
        // runs on through all three calls, giving successive lines the four dashed kinds in turn.
        add_line(doc, kDashed[k++ % 4], far[i], far[(i + far.size() / 2) % far.size()]);
        add_line(doc, kDashed[k++ % 4], far[i], near[i % near.size()]);
        add_line(doc, kDashed[k++ % 4], near[i % near.size()], far[(i + 5) % far.size()], Routing::Orthogonal);
    }
    return doc;
}

Document make_far_bendpoint_line(int bendpoints, float reach) {
    Document doc = empty_document();
    const Id a = add_node(doc, ElementType::ApplicationComponent, "a", 100, 100);
    const Id b = add_node(doc, ElementType::Node, "b", 900, 500);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-reach, reach);
    std::vector<Point> bends;
    bends.reserve(static_cast<std::size_t>(bendpoints));
    for (int i = 0; i < bendpoints; ++i) bends.push_back({spread(rng), spread(rng)});
    add_line(doc, RelationshipKind::Flow, a, b, Routing::Manual, std::move(bends));
    return doc;
}

Document make_stacked_fills_view(int nodes, int lines) {
    Document doc = empty_document();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> jitter(0, 10);
    std::vector<Id> ids;
    for (int i = 0; i < nodes; ++i)
        ids.push_back(add_node(doc, ElementType::Node, "Node " + std::to_string(i), 400 + jitter(rng), 300 + jitter(rng)));
    for (int i = 0; i < lines; ++i) {
        const auto a = rng() % ids.size();
        auto b = rng() % ids.size();
        // Keeps a line from joining a node to itself, given at least two nodes: of 5 nodes, the
        // draw 4 and 4 becomes 4 and 0.
        if (a == b) b = (b + 1) % ids.size();
        add_line(doc, kDashed[i % 4], ids[a], ids[b]);
    }
    return doc;
}

}  // namespace morvandel::bench
