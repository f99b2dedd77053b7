// The program's own window over a model whose names are Greek, Cyrillic, Hebrew and Chinese,
// with the view of the first argument open ("archimate", "erd" or "bpmn"): the canvas, the
// Repository pane and Eigenschappen show the letters, and the lines between shapes nested in a
// Node, between tables inside their database and from pool to pool stand out from the fills
// beneath them. The pictures of window_picture_test.sh.

#include <string>
#include <utility>

#include "app/app_state.hpp"
#include "app/run_application.hpp"
#include "core/notations/erd/erd_model.hpp"
#include "support/document_builder.hpp"

namespace {

using namespace morvandel;

Document sample_document(Id& selected) {
    testing::DocumentBuilder b;
    b.doc.model.name = "Ωμέγα";

    const std::size_t arch = b.view("Υποδομή Инфраструктура");
    const Id server = b.element(ElementType::Node, "Сервер Ωμέγα");
    const Id os = b.element(ElementType::SystemSoftware, "Дмитрий ОС");
    const Id app = b.element(ElementType::ApplicationComponent, "שלום מערכת");
    const Id db = b.element(ElementType::Artifact, "中文数据库");
    const Id user = b.element(ElementType::BusinessActor, "Αλέξανδρος");
    selected = app;
    b.place(arch, server, Rect{{40, 40}, {640, 380}});
    b.place(arch, os, Rect{{80, 120}, {240, 200}}, server);
    b.place(arch, app, Rect{{420, 120}, {580, 200}}, server);
    b.place(arch, db, Rect{{240, 280}, {420, 340}}, server);
    b.place(arch, user, Rect{{760, 140}, {920, 200}});
    b.draw(arch, b.relate(RelationshipKind::Serving, os, app));
    b.draw(arch, b.relate(RelationshipKind::Composition, os, db));
    b.draw(arch, b.relate(RelationshipKind::Aggregation, app, db));
    b.draw(arch, b.relate(RelationshipKind::Serving, app, user));

    const std::size_t erd = b.view("Βάση δεδομένων", Notation::Erd);
    const Id base = b.element(ElementType::DataObject, "Δεδομένα");
    const Id klant = b.element(ElementType::Artifact, "Клиент");
    const Id order = b.element(ElementType::Artifact, "订单");
    b.place(erd, base, Rect{{40, 40}, {720, 360}});
    b.place(erd, klant, Rect{{80, 120}, {280, 300}}, base);
    b.place(erd, order, Rect{{480, 120}, {680, 300}}, base);
    const Id rel = b.relate(RelationshipKind::Association, klant, order);
    b.doc.model.relationship_mut(rel)->cardinality = Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany};
    b.draw(erd, rel);
    fit_table_nodes(b.doc.model, b.doc.diagrams[erd]);  // as the canvas fits them, so nothing changes

    const std::size_t bpmn = b.view("Διαδικασία", Notation::Bpmn);
    const Id pool_a = b.element(ElementType::BusinessActor, "Πελάτης");
    const Id pool_b = b.element(ElementType::BusinessActor, "Поставщик");
    const Id order_task = b.element(ElementType::Process, "הזמנה");
    const Id deliver = b.element(ElementType::Process, "交付");
    b.place(bpmn, pool_a, Rect{{40, 40}, {760, 200}});
    b.place(bpmn, pool_b, Rect{{40, 300}, {760, 460}});
    b.place(bpmn, order_task, Rect{{200, 80}, {340, 160}}, pool_a);
    b.place(bpmn, deliver, Rect{{440, 340}, {580, 420}}, pool_b);
    auto& nodes = b.doc.diagrams[bpmn].nodes;
    nodes[0].bpmn = BpmnKind::Pool;
    nodes[1].bpmn = BpmnKind::Pool;
    nodes[2].bpmn = BpmnKind::Task;
    nodes[3].bpmn = BpmnKind::Task;
    b.draw(bpmn, b.relate(RelationshipKind::Flow, order_task, deliver));
    return std::move(b.doc);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string which = argc > 1 ? argv[1] : "archimate";
    // The program reads no arguments of its own: the view's name stays out of its command line.
    return run_application(1, argv, [&](AppState& app) {
        Id selected;
        app.install_document(sample_document(selected), std::nullopt);
        app.open_view(which == "erd" ? 1 : which == "bpmn" ? 2 : 0);
        if (which == "archimate") app.canvas.select(SelectionKind::element(selected));
    });
}
