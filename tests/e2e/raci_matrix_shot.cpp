// The program's own window with the window "RACI-matrix" open over a repository with more
// performers than its first size shows.
#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/document_builder.hpp"

int main(int argc, char** argv) {
    using namespace morvandel;
    return run_application(argc, argv, [](AppState& app) {
        testing::DocumentBuilder b;
        b.view("Overzicht");
        const char* performers[] = {"Klantenservice", "Inkoopafdeling", "Magazijnbeheer", "Financiële administratie",
                                    "Juridische zaken", "Directiesecretariaat", "Informatiebeheer",
                                    "Kwaliteitszorg", "Laatste kolom"};
        const Id bestellen = b.element(ElementType::Process, "Bestellen");
        b.element(ElementType::Process, "Leveren");
        for (const char* p : performers) {
            const Id r = b.element(ElementType::Role, p);
            b.relate(RelationshipKind::Assignment, r, bestellen);
        }
        app.install_document(std::move(b.doc), std::nullopt);
        app.raci_window = RaciWindowState{};
    });
}
