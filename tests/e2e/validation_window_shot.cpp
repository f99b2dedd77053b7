// The program's own window and frame, started with a small model whose validation gives
// errors, warnings and tips, and the window "Modelvalidatie" open with all three kinds shown:
// the picture of validation_window_test.sh.

#include <cstdio>
#include <memory>
#include <string>

#include "app/app_state.hpp"
#include "platform/glfw_runner.hpp"

namespace {

using namespace morvandel;

struct Builder {
    Document doc;
    Id add(ElementType kind, std::string name, std::string documentation = "") {
        Element e = Element::make(kind, std::move(name));
        e.documentation = std::move(documentation);
        const Id id = e.id;
        doc.model.append_element(std::move(e));
        return id;
    }
    Id relate(RelationshipType kind, const Id& source, const Id& target) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        doc.model.append_relationship(std::move(r));
        return id;
    }
    void place(Diagram& view, const Id& element, float x, float y, std::optional<Id> parent = std::nullopt) {
        Node n;
        n.element = element;
        n.rect = Rect{{x, y}, {x + 140, y + 60}};
        n.parent = parent;
        view.nodes.push_back(n);
    }
};

Document model_with_findings() {
    Builder b;
    b.doc.model.name = "Klantreis";
    b.doc.diagrams.push_back(Diagram::make("Klantreis"));
    b.doc.diagrams.push_back(Diagram::make("Concept"));  // empty: a tip
    Diagram& view = b.doc.diagrams[0];

    const Id klant = b.add(ElementType::BusinessActor, "Klant", "Wie een aanvraag doet.");
    const Id rol = b.add(ElementType::Role, "Aanvrager", "De klant in de rol van aanvrager.");
    const Id proces = b.add(ElementType::Process, "Aanvraag behandelen");
    const Id portaal = b.add(ElementType::ApplicationComponent, "Klantportaal");
    b.add(ElementType::BusinessActor, " klant", "Dezelfde klant nog eens.");
    b.add(ElementType::BusinessObject, "");
    b.place(view, klant, 40, 40);
    b.place(view, rol, 260, 40);
    b.place(view, proces, 260, 180, rol);  // nested without a relationship: an error
    b.place(view, portaal, 480, 180);
    view.connections.push_back(
        Connection{b.relate(RelationshipKind::Assignment, klant, rol), Routing::Straight, {}});
    view.connections.push_back(
        Connection{b.relate(RelationshipKind::Serving, portaal, proces), Routing::Straight, {}});
    b.relate(RelationshipKind::Assignment, klant, rol);              // a second one: a warning
    b.relate(RelationshipKind::Serving, portaal, Id::new_random());  // a missing end: an error
    b.relate(RelationshipKind::Composition, klant, portaal);         // not allowed: an error
    return std::move(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
    RunOptions options;
    options.title = "Morvandel";
    options.width = 1200;
    options.height = 800;
    options.app_id = "morvandel";
    options.storage_name = "morvandel-validatie";
    options.clear_color = {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 1.0f};
    options.args.assign(argv, argv + argc);

    auto result = run_glfw(options, [](const CreationContext& context) -> std::unique_ptr<App> {
        auto app = std::make_unique<AppState>(AppState::make(context));
        app->install_document(model_with_findings(), std::nullopt);
        app->validation_filters.shown = {true, true, true};
        app->validation_open = true;
        return app;
    });
    if (!result) {
        std::fprintf(stderr, "Error: %s\n", result.error().c_str());
        return 1;
    }
    return 0;
}
