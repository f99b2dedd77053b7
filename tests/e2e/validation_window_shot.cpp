// The program's own window and frame, started with a small model whose validation gives
// errors, warnings and tips, and the window "Modelvalidatie" open with all three kinds shown:
// the picture of window_picture_test.sh.

#include <cstdio>
#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/document_builder.hpp"

namespace {

using namespace morvandel;

Document model_with_findings() {
    testing::DocumentBuilder b;
    b.doc.model.name = "Klantreis";
    const std::size_t view = b.view("Klantreis");
    b.view("Concept");  // empty: a tip

    const Id klant = b.element(ElementType::BusinessActor, "Klant", "Wie een aanvraag doet.");
    const Id rol = b.element(ElementType::Role, "Aanvrager", "De klant in de rol van aanvrager.");
    const Id proces = b.element(ElementType::Process, "Aanvraag behandelen");
    const Id portaal = b.element(ElementType::ApplicationComponent, "Klantportaal");
    b.element(ElementType::BusinessActor, " klant", "Dezelfde klant nog eens.");
    b.element(ElementType::BusinessObject, "");
    b.place(view, klant, Rect{{40, 40}, {180, 100}});
    b.place(view, rol, Rect{{260, 40}, {400, 100}});
    b.place(view, proces, Rect{{260, 180}, {400, 240}}, rol);  // nested without a relationship: an error
    b.place(view, portaal, Rect{{480, 180}, {620, 240}});
    b.draw(view, b.relate(RelationshipKind::Assignment, klant, rol));
    b.draw(view, b.relate(RelationshipKind::Serving, portaal, proces));
    b.relate(RelationshipKind::Assignment, klant, rol);              // a second one: a warning
    b.relate(RelationshipKind::Serving, portaal, Id::new_random());  // a missing end: an error
    b.relate(RelationshipKind::Composition, klant, portaal);         // not allowed: an error
    return std::move(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
    return run_application(argc, argv, [](AppState& app) {
        app.install_document(model_with_findings(), std::nullopt);
        app.validation_filters.shown = {true, true, true};
        app.validation_open = true;
    });
}
