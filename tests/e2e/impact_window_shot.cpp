// The program's own window and frame, started with a small model and the impact analysis of
// its portal open: criticalities, owners and costs, two steps downstream, an element reached
// twice and inherited criticalities. The picture of window_picture_test.sh.

#include <cstdio>
#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/run_application.hpp"

namespace {

using namespace morvandel;

struct Builder {
    Document doc;
    Id add(ElementType kind, std::string name, std::optional<Criticality> criticality, std::string owner = "",
           std::optional<double> cost = std::nullopt) {
        Element e = Element::make(kind, std::move(name));
        e.criticality = criticality;
        e.owner = std::move(owner);
        e.cost = cost;
        const Id id = e.id;
        doc.model.append_element(std::move(e));
        return id;
    }
    void relate(RelationshipType kind, const Id& source, const Id& target) {
        doc.model.append_relationship(Relationship::make(kind, source, target));
    }
    void place(const Id& element, float x, float y) {
        Node n;
        n.element = element;
        n.rect = Rect{{x, y}, {x + 140, y + 60}};
        doc.diagrams[0].nodes.push_back(n);
    }
};

// Klantportaal serves two processes and a role; the role serves one of them again (reached
// twice) and realises a service one step further. Below the portal: the data it reads and the
// server it runs on.
Document sample_document(Id& portaal) {
    Builder b;
    b.doc = Document::new_default();
    b.doc.model.name = "Klantcontact";
    portaal = b.add(ElementType::ApplicationComponent, "Klantportaal", Criticality::High, "IT-beheer", 18500);
    const Id orders = b.add(ElementType::Process, "Orders afhandelen", Criticality::Extreme, "Verkoop");
    const Id retour = b.add(ElementType::Process, "Retouren", Criticality::Medium, "Logistiek", 4200);
    const Id balie = b.add(ElementType::Role, "Klantenservice", std::nullopt, "Verkoop");
    const Id dienst = b.add(ElementType::Service, "Klantondersteuning", Criticality::Limited, "", 750.5);
    const Id data = b.add(ElementType::DataObject, "Klantgegevens", Criticality::High, "IT-beheer");
    const Id server = b.add(ElementType::Node, "Webserver", Criticality::None, "Infra", 3200);
    b.relate(RelationshipKind::Serving, portaal, orders);
    b.relate(RelationshipKind::Serving, portaal, retour);
    b.relate(RelationshipKind::Serving, portaal, balie);
    b.relate(RelationshipKind::Serving, balie, orders);
    b.relate(RelationshipKind::Realization, balie, dienst);
    b.relate(RelationshipType::make_access(AccessKind::Read), portaal, data);
    b.relate(RelationshipKind::Serving, server, portaal);
    b.place(portaal, 40, 40);
    b.place(orders, 260, 40);
    b.place(balie, 260, 160);
    b.place(server, 40, 160);
    return std::move(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
    return run_application(argc, argv, [](AppState& app) {
        Id portaal;
        app.install_document(sample_document(portaal), std::nullopt);
        open_impact_window(app.impact, portaal);
    });
}
