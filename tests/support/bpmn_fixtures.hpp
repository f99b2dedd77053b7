#pragma once
// Small BPMN views for the writer's tests and the outside checks: each shows one thing the
// BPMN 2.0 XML must get right (no pools, pools with lanes and message flows, data
// associations, artifacts among flow elements, sub-processes, untagged nodes, odd names,
// shapes that get no element of their own).

#include <string>
#include <utility>
#include <vector>

#include "support/document_builder.hpp"

namespace morvandel::testing {

struct BpmnFixtures {
    DocumentBuilder b;

    // A node of `kind` in view `v`.
    Id shape(std::size_t v, BpmnKind kind, ElementType type, std::string name, Rect rect,
             std::optional<Id> parent = std::nullopt) {
        const Id id = b.element(type, std::move(name));
        b.place(v, id, rect, parent);
        b.doc.diagrams[v].nodes.back().bpmn = kind;
        return id;
    }
    Id flow(std::size_t v, RelationshipType kind, const Id& source, const Id& target, std::string name = "") {
        const Id id = b.relate(kind, source, target);
        b.doc.model.relationship_mut(id)->name = std::move(name);
        b.doc.diagrams[v].connections.push_back(Connection{id, Routing::Orthogonal, {}});
        return id;
    }
    void nest(std::size_t v, const Id& child, const Id& parent, std::optional<Id> relationship = std::nullopt) {
        Node* n = b.doc.diagrams[v].node_mut(child);
        n->parent = parent;
        n->nesting = relationship;
    }

    static Rect at(float x, float y, float w, float h) { return Rect{{x, y}, {x + w, y + h}}; }
};

inline const RelationshipType kTriggering{RelationshipKind::Triggering};
inline const RelationshipType kFlow{RelationshipKind::Flow};

// Every fixture as one view of one document, with the name of the case.
inline std::pair<Document, std::vector<std::string>> bpmn_fixture_document() {
    BpmnFixtures f;
    std::vector<std::string> names;
    using K = BpmnKind;
    using T = ElementType;
    const auto read = RelationshipType::make_access(AccessKind::Read);
    const auto write = RelationshipType::make_access(AccessKind::Write);
    const auto read_write = RelationshipType::make_access(AccessKind::ReadWrite);

    names.push_back("leeg");
    f.b.view("Leeg", Notation::Bpmn);

    // No pools: one main process with everything, text annotations and a group among flows.
    names.push_back("zonder-pools");
    {
        const std::size_t v = f.b.view("Bestelling <\"snel\"> & 'goed'", Notation::Bpmn);
        const Id start = f.shape(v, K::StartEvent, T::Event, "", f.at(0, 40, 40, 40));
        const Id task = f.shape(v, K::UserTask, T::Process, "Controleer & keur", f.at(100, 20, 120, 70));
        const Id gateway = f.shape(v, K::ExclusiveGateway, T::Junction, "", f.at(280, 30, 50, 50));
        const Id end = f.shape(v, K::EndEvent, T::Event, "Klaar", f.at(400, 40, 40, 40));
        const Id data = f.shape(v, K::DataObject, T::BusinessObject, "Order", f.at(100, 160, 40, 52));
        const Id group = f.shape(v, K::Group, T::Grouping, "Fase 1", f.at(80, 0, 280, 120));
        const Id other = f.shape(v, K::Task, T::Process, "Archiveer", f.at(400, 160, 120, 70));
        f.flow(v, kTriggering, start, task, "start");
        f.flow(v, kTriggering, task, gateway);
        f.flow(v, kTriggering, gateway, end, "ja");
        f.flow(v, read, task, data);
        f.flow(v, RelationshipType::make_association(false), group, other);
        f.flow(v, kFlow, task, other);  // without pools a Flow is an association
        f.b.doc.diagrams[v].notes.push_back(Note{f.at(500, 0, 140, 50), "Let op: <b> & \"c\""});
    }

    // Two pools with lanes and a message flow; annotations go to the first pool's process.
    names.push_back("twee-pools");
    {
        const std::size_t v = f.b.view("Samenwerking", Notation::Bpmn);
        const Id klant = f.shape(v, K::Pool, T::BusinessActor, "Klant", f.at(0, 0, 640, 220));
        const Id lane_a = f.shape(v, K::Lane, T::Role, "Inkoop", f.at(30, 0, 610, 110), klant);
        const Id lane_b = f.shape(v, K::Lane, T::Role, "Financiën", f.at(30, 110, 610, 110), klant);
        const Id start = f.shape(v, K::StartEvent, T::Event, "", f.at(60, 40, 40, 40), lane_a);
        const Id bestel = f.shape(v, K::UserTask, T::Process, "Bestel", f.at(140, 20, 120, 70), lane_a);
        const Id betaal = f.shape(v, K::ServiceTask, T::Process, "Betaal", f.at(140, 130, 120, 70), lane_b);
        const Id end = f.shape(v, K::EndEvent, T::Event, "", f.at(320, 150, 40, 40), lane_b);
        const Id leverancier = f.shape(v, K::Pool, T::BusinessActor, "Leverancier", f.at(0, 260, 640, 220));
        const Id lever = f.shape(v, K::ManualTask, T::Process, "Lever", f.at(140, 300, 120, 70), leverancier);
        const Id order = f.shape(v, K::DataObject, T::BusinessObject, "Order", f.at(300, 30, 40, 52), lane_a);
        const Id loose = f.shape(v, K::DataObject, T::BusinessObject, "Los", f.at(700, 30, 40, 52));
        const Id store = f.shape(v, K::DataStore, T::DataObject, "Archief", f.at(700, 300, 54, 50));
        const Id bericht = f.shape(v, K::Message, T::BusinessObject, "Bericht", f.at(300, 230, 46, 32));
        const Id outside = f.shape(v, K::ScriptTask, T::Process, "Buiten", f.at(700, 120, 120, 70));
        f.flow(v, kTriggering, start, bestel);
        f.flow(v, kTriggering, bestel, betaal);
        f.flow(v, kTriggering, betaal, end);
        f.flow(v, kFlow, bestel, lever, "Order");
        f.flow(v, read_write, bestel, order);
        f.flow(v, write, lever, store);
        f.flow(v, RelationshipType::make_association(false), bericht, lever);
        f.flow(v, kTriggering, outside, loose);  // a triggering to data is an association
        f.b.doc.diagrams[v].notes.push_back(Note{f.at(700, 400, 140, 50), "Toelichting"});
    }

    // A sub-process with its own flow elements and a group inside it; a call activity; an
    // untagged AND junction (an exclusive gateway) and an untagged Application Component
    // (left out with its connection).
    names.push_back("subproces");
    {
        const std::size_t v = f.b.view("Subproces", Notation::Bpmn);
        const Id sub = f.shape(v, K::SubProcess, T::Process, "Behandel", f.at(0, 0, 400, 200));
        const Id inner_a = f.shape(v, K::Task, T::Process, "Stap 1", f.at(20, 40, 120, 70), sub);
        const Id inner_b = f.shape(v, K::Task, T::Process, "Stap 2", f.at(200, 40, 120, 70), sub);
        f.shape(v, K::Group, T::Grouping, "", f.at(10, 30, 340, 100), sub);
        const Id call = f.shape(v, K::CallActivity, T::Process, "Hergebruik", f.at(500, 40, 120, 70));
        const Id junction = f.b.element(T::Junction, "");
        f.b.place(v, junction, f.at(450, 200, 50, 50));
        const Id app = f.b.element(T::ApplicationComponent, "CRM");
        f.b.place(v, app, f.at(600, 200, 140, 60));
        const Id composed = f.flow(v, RelationshipType(RelationshipKind::Composition), sub, inner_a);
        f.nest(v, inner_a, sub, composed);
        f.flow(v, kTriggering, inner_a, inner_b);
        f.flow(v, kTriggering, sub, call);
        f.flow(v, kTriggering, call, junction);
        f.flow(v, RelationshipType(RelationshipKind::Serving), app, call);
        f.flow(v, RelationshipType(RelationshipKind::Serving), call, app);
    }

    // Shapes that get no element of their own in the document (a lane outside every pool, an
    // annotation node, sub-processes inside each other in a cycle) with lines to them, and a
    // data store, a message and a group shown twice.
    names.push_back("weggelaten");
    {
        const std::size_t v = f.b.view("Weggelaten", Notation::Bpmn);
        const Id pool = f.shape(v, K::Pool, T::BusinessActor, "Pool", f.at(0, 0, 600, 200));
        const Id task = f.shape(v, K::Task, T::Process, "Taak", f.at(60, 40, 120, 70), pool);
        const Id lane = f.shape(v, K::Lane, T::Role, "Losse baan", f.at(0, 300, 600, 110));
        const Id note = f.shape(v, K::Annotation, T::BusinessObject, "Notitie", f.at(700, 40, 100, 50));
        const Id outer = f.shape(v, K::SubProcess, T::Process, "Kring 1", f.at(0, 500, 400, 200));
        const Id inner = f.shape(v, K::SubProcess, T::Process, "Kring 2", f.at(20, 520, 300, 150), outer);
        f.nest(v, outer, inner);
        const Id step = f.shape(v, K::Task, T::Process, "Stap", f.at(40, 540, 120, 70), inner);
        const Id data = f.shape(v, K::DataObject, T::BusinessObject, "Gegevens", f.at(200, 540, 40, 52), inner);
        const Id store = f.shape(v, K::DataStore, T::DataObject, "Archief", f.at(700, 300, 54, 50));
        f.b.place(v, store, f.at(800, 300, 54, 50));
        f.b.doc.diagrams[v].nodes.back().bpmn = K::DataStore;
        const Id message = f.shape(v, K::Message, T::BusinessObject, "Bericht", f.at(700, 500, 46, 32));
        f.b.place(v, message, f.at(800, 500, 46, 32));
        const Id group = f.shape(v, K::Group, T::Grouping, "Groep", f.at(0, 0, 300, 300));
        f.b.place(v, group, f.at(0, 0, 320, 320));
        f.flow(v, RelationshipType::make_association(false), task, lane);
        f.flow(v, RelationshipType::make_association(false), note, task);
        f.flow(v, kFlow, task, lane);
        f.flow(v, kFlow, lane, task);
        f.flow(v, kTriggering, task, step);
        f.flow(v, kTriggering, step, task);
        f.flow(v, kTriggering, task, inner);
        f.flow(v, read_write, task, data);
        f.flow(v, read_write, step, store);
        f.flow(v, RelationshipType::make_association(false), data, task);
        f.flow(v, write, task, store);
        f.flow(v, RelationshipType::make_association(false), message, task);
        f.flow(v, RelationshipType::make_association(false), group, task);
    }
    return {std::move(f.b.doc), std::move(names)};
}

}  // namespace morvandel::testing
