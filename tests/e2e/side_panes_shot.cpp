// The program's own window and frame, started with a small model in which every side pane has
// something to show: elements and a folder for the Repository and Views panes, and a selected
// element, with details and relationships both ways, for Eigenschappen and Relaties. The
// picture of window_picture_test.sh.

#include <utility>

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/document_builder.hpp"

namespace {

using namespace morvandel;

// Klantportaal serves a process and a role, reads customer data and runs on a server; the
// process realises a service. The first view, in a folder, shows most of it.
Document sample_document(Id& portaal) {
    testing::DocumentBuilder b;
    b.doc.model.name = "Klantcontact";
    const std::size_t view = b.view("Klantcontact");
    b.view("Infrastructuur");
    const Id folder = b.doc.add_folder("Ketens", std::nullopt);
    b.doc.diagrams[view].folder = folder;

    portaal = b.element(ElementType::ApplicationComponent, "Klantportaal",
                        "Het portaal waarin klanten hun aanvragen volgen.");
    Element& details = *b.doc.model.element_mut(portaal);
    details.criticality = Criticality::High;
    details.owner = "IT-beheer";
    details.cost = 18500;
    const Id proces = b.element(ElementType::Process, "Aanvraag behandelen");
    const Id balie = b.element(ElementType::Role, "Klantenservice");
    const Id gegevens = b.element(ElementType::DataObject, "Klantgegevens");
    const Id server = b.element(ElementType::Node, "Webserver");
    const Id dienst = b.element(ElementType::Service, "Klantondersteuning");

    b.place(view, portaal, Rect{{40, 40}, {180, 100}});
    b.place(view, proces, Rect{{300, 40}, {440, 100}});
    b.place(view, balie, Rect{{300, 160}, {440, 220}});
    b.place(view, gegevens, Rect{{40, 160}, {180, 220}});
    b.place(view, server, Rect{{40, 280}, {180, 340}});
    b.draw(view, b.relate(RelationshipKind::Serving, portaal, proces));
    b.draw(view, b.relate(RelationshipKind::Serving, portaal, balie));
    b.draw(view, b.relate(RelationshipType::make_access(AccessKind::Read), portaal, gegevens));
    b.draw(view, b.relate(RelationshipKind::Serving, server, portaal));
    b.relate(RelationshipKind::Realization, proces, dienst);
    return std::move(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
    return run_application(argc, argv, [](AppState& app) {
        Id portaal;
        app.install_document(sample_document(portaal), std::nullopt);
        app.canvas.select(SelectionKind::element(portaal));
    });
}
