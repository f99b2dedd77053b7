// The program's own window and frame, started with views sorted into nested folders and a view
// of another notation left out of the tree: the picture of window_picture_test.sh, with the
// Views pane below the Repository.

#include <optional>
#include <string>

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "support/document_builder.hpp"

namespace {

using namespace morvandel;

Document model_with_folders() {
    testing::DocumentBuilder b;
    b.doc.model.name = "Gemeente";
    const Id burgers = b.doc.add_folder("Burgerzaken", std::nullopt);
    const Id archief = b.doc.add_folder("Archief", burgers);
    const Id beheer = b.doc.add_folder("Beheer", std::nullopt);
    b.doc.add_folder("Leeg", std::nullopt);
    auto view = [&](std::string name, std::optional<Id> folder, Notation notation = Notation::ArchiMate) {
        const std::size_t v = b.view(std::move(name), notation);
        b.doc.diagrams[v].folder = folder;
    };
    view("Overzicht", std::nullopt);
    view("Paspoort aanvragen", burgers);
    view("Rijbewijs verlengen", burgers);
    view("Oude aanvraagstraat", archief);
    view("Applicatielandschap", beheer);
    view("Aanvraagproces", burgers, Notation::Bpmn);
    return std::move(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
    return run_application(argc, argv, [](AppState& app) {
        app.install_document(model_with_folders(), std::nullopt);
        app.open_view(1);
        app.open_view(2);
    });
}
