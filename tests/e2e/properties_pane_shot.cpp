// The program's own window and frame, started with a small model and one element selected, so
// the Eigenschappen pane shows its type, name, documentation, criticality, owner and cost, the
// criticality it inherits, its nesting and the views showing it: the picture of
// window_picture_test.sh.

#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/document_builder.hpp"

namespace {

using namespace morvandel;

struct Sample {
    Document doc;
    Id selected;
};

Sample sample_model() {
    testing::DocumentBuilder b;
    b.doc.model.name = "Klantreis";
    const std::size_t view = b.view("Klantreis");
    b.view("Applicaties");
    const Id afdeling =
        b.element(ElementType::BusinessActor, "Klantenservice", "De afdeling die klanten helpt.");
    const Id medewerker =
        b.element(ElementType::BusinessActor, "Medewerker", "Beantwoordt vragen van klanten.");
    const Id rol = b.element(ElementType::Role, "Behandelaar");
    const Id nesting = b.relate(RelationshipKind::Composition, afdeling, medewerker);
    b.relate(RelationshipKind::Assignment, medewerker, rol);
    b.place(view, afdeling, Rect{{40, 40}, {420, 260}});
    b.place(view, medewerker, Rect{{80, 100}, {220, 160}}, afdeling);
    b.doc.diagrams[view].nodes.back().nesting = nesting;
    b.place(view, rol, Rect{{520, 100}, {660, 160}});
    b.place(1, medewerker, Rect{{40, 40}, {180, 100}});
    Element* e = b.doc.model.element_mut(medewerker);
    e->criticality = Criticality::Medium;
    e->owner = "Klantenservice";
    e->cost = 48000.5;
    b.doc.model.element_mut(rol)->criticality = Criticality::High;
    return Sample{std::move(b.doc), medewerker};
}

}  // namespace

int main(int argc, char** argv) {
    return run_application(argc, argv, [](AppState& app) {
        Sample s = sample_model();
        app.install_document(std::move(s.doc), std::nullopt);
        app.canvas.select(SelectionKind::element(s.selected));
        // The canvas over a taller Eigenschappen pane, so the whole pane is in the picture.
        if (app.dock.surfaces.at(0).root) {
            DockNode& right = app.dock.surfaces[0].root->children.at(1);
            right.children.at(0).fraction = 0.4f;
        }
    });
}
