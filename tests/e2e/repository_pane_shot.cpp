// The program's own window and frame, started with a small model over several layers, some
// elements in the view and two selected: the picture of the Repository pane for
// window_picture_test.sh.

#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/document_builder.hpp"

namespace {

using namespace morvandel;

// Builds a document in memory and hands it to the running application from a setup callback.
// sample_model fills a DocumentBuilder and returns the document together with the ids of two of
// its elements. The callback installs that document first and then puts the two ids in the
// canvas's extra selection.
struct Sample {
    Document doc;
    Id selected_a, selected_b;
};

Sample sample_model() {
    testing::DocumentBuilder b;
    b.doc.model.name = "Klantreis";
    const std::size_t view = b.view("Klantreis");
    const Id klant = b.element(ElementType::BusinessActor, "Klant");
    const Id proces = b.element(ElementType::Process, "Aanvraag behandelen");
    const Id rol = b.element(ElementType::Role, "aanvrager");
    const Id portaal = b.element(ElementType::ApplicationComponent, "Klantportaal");
    b.element(ElementType::DataObject, "Aanvraaggegevens");
    b.element(ElementType::Node, "Applicatieserver");
    b.element(ElementType::Capability, "Klantcontact");
    b.element(ElementType::Goal, "Snellere afhandeling");
    b.element(ElementType::WorkPackage, "Portaal vernieuwen");
    b.place(view, klant, Rect{{40, 40}, {180, 100}});
    b.place(view, proces, Rect{{260, 40}, {400, 100}});
    b.place(view, portaal, Rect{{260, 180}, {400, 240}});
    // This relationship gets a line in the view. The assignment below stays in the model only, as
    // rol has no node in the view for a line to end on.
    b.draw(view, b.relate(RelationshipKind::Serving, portaal, proces));
    b.relate(RelationshipKind::Assignment, klant, rol);
    // One selected element, proces, has a node in the view and the other, rol, has none.
    return Sample{std::move(b.doc), proces, rol};
}

}  // namespace

int main(int argc, char** argv) {
    return run_application(argc, argv, [](AppState& app) {
        Sample s = sample_model();
        app.install_document(std::move(s.doc), std::nullopt);
        app.canvas.extra_selected = {s.selected_a, s.selected_b};
    });
}
