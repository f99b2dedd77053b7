/*
 * Builds one document with two views by way of a small builder that adds to the model and to the
 * current view together. Positions are fixed numbers, chosen so that the groups of shapes stay
 * apart: the story and the component at the top left, the grid of element kinds below them and the
 * relationship legend to the right. The second view holds the process, and the first refers to it,
 * so that link can be filled in only after the second view has been started.
 */
#pragma once
// Sample views for painting in tests and for the frame pictures people look at: an
// ArchiMate view with every element kind and every relationship kind, and a BPMN process.

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/model/document.hpp"

namespace morvandel::samples {

// Elements and relationships go into the model, while their nodes and connections go into the view
// last started. start_view() must therefore come before node(), connect() or nest().
struct SampleBuilder {
    Document doc;
    // Points into doc.diagrams, so it is valid only as long as that list does not reallocate;
    // whoever adds several views reserves the room first.
    Diagram* view = nullptr;

    Diagram& start_view(std::string name, Notation notation) {
        doc.diagrams.push_back(Diagram::make(std::move(name)));
        view = &doc.diagrams.back();
        view->notation = notation;
        return *view;
    }
    // Takes a corner and a size, and stores two corners: 40, 60, 140, 60 becomes (40, 60) to (180,
    // 120). The result is the element's id, which connect() and nest() take.
    Id node(ElementType kind, float x, float y, float w, float h, std::string name,
            std::optional<BpmnKind> bpmn = std::nullopt) {
        Element e = Element::make(kind, std::move(name));
        // Copied before the element is moved into the model.
        const Id id = e.id;
        doc.model.append_element(std::move(e));
        Node n;
        n.element = id;
        n.rect = Rect{{x, y}, {x + w, y + h}};
        n.bpmn = bpmn;
        view->nodes.push_back(n);
        return id;
    }
    // The connection carries the id of the relationship, which ties the drawn line to the model.
    Id connect(RelationshipType kind, const Id& source, const Id& target, Routing routing = Routing::Straight,
               std::vector<Point> bendpoints = {}) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        doc.model.append_relationship(std::move(r));
        view->connections.push_back(Connection{id, routing, std::move(bendpoints)});
        return id;
    }
    // Finds the child by its element id in the current view and records its parent and the
    // relationship that the nesting stands for. The rectangle is left as it is, so the caller
    // places the child inside the parent in view coordinates. A child that is not in the view
    // changes nothing.
    void nest(const Id& child, const Id& parent, const Id& relationship) {
        for (Node& n : view->nodes)
            if (n.element == child) n.parent = parent, n.nesting = relationship;
    }
};

// The ArchiMate view is the first of the document, the BPMN view the second.
inline Document sample_document() {
    SampleBuilder b;
    b.doc.diagrams.reserve(2);  // the builder points into the list
    b.start_view("Klantreis", Notation::ArchiMate);

    // A grouping with a small story inside it.
    const Id group = b.node(ElementType::Grouping, 20, 20, 620, 240, "Klantdomein");
    // The grouping runs from (20, 20) to (640, 260), and these six lie within it: the last one
    // ends at (600, 230).
    const Id klant = b.node(ElementType::BusinessActor, 40, 60, 140, 60, "Klant");
    const Id rol = b.node(ElementType::Role, 240, 60, 140, 60, "Aanvrager");
    const Id aanvraag = b.node(ElementType::BusinessObject, 460, 60, 140, 60, "Aanvraag");
    const Id proces = b.node(ElementType::Process, 240, 170, 140, 60, "Aanvraag behandelen");
    const Id event = b.node(ElementType::Event, 40, 170, 140, 60, "Aanvraag ontvangen");
    const Id dienst = b.node(ElementType::Service, 460, 170, 140, 60, "Klantportaal");
    // Each child gets an aggregation of its own, because nest() needs the id of a relationship
    // between the two. connect() also adds it to the view's connections.
    for (const Id& id : {klant, rol, aanvraag, proces, event, dienst})
        b.nest(id, group, b.connect(RelationshipKind::Aggregation, group, id));
    b.connect(RelationshipKind::Assignment, klant, rol);
    b.connect(RelationshipKind::Assignment, rol, proces, Routing::Orthogonal);
    b.connect(RelationshipType::make_access(AccessKind::Write), proces, aanvraag, Routing::Orthogonal);
    b.connect(RelationshipKind::Triggering, event, proces);
    b.connect(RelationshipKind::Realization, proces, dienst);

    // An application component with a nested interface, served over a bent line.
    const Id crm = b.node(ElementType::ApplicationComponent, 680, 20, 260, 140, "CRM-systeem");
    const Id api = b.node(ElementType::ApplicationInterface, 700, 80, 140, 60, "Web-API");
    b.nest(api, crm, b.connect(RelationshipKind::Composition, crm, api));
    // The bends lead straight down from the middle of the interface, x = 770, and then left at y =
    // 200, half the height of the service.
    b.connect(RelationshipKind::Serving, api, dienst, Routing::Manual, {{770, 200}, {680, 200}});

    // Every element kind once.
    const auto kinds = all_values<ElementType>();
    // Eight columns 160 apart and rows 80 apart: kind 9 stands in column 1 of row 1, at (180,
    // 380). The first row, at 300, clears the grouping above, and the last column ends at 1280,
    // short of the legend at 1320.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const float x = 20 + static_cast<float>(i % 8) * 160;
        const float y = 300 + static_cast<float>(i / 8) * 80;
        b.node(kinds[i], x, y, 140, 60, std::string(display_name(kinds[i])));
    }

    // Every relationship kind once, as a legend.
    const RelationshipType legend[] = {
        RelationshipKind::Composition,
        RelationshipKind::Aggregation,
        RelationshipKind::Assignment,
        RelationshipKind::Realization,
        RelationshipKind::Serving,
        RelationshipType::make_access(AccessKind::Access),
        RelationshipType::make_access(AccessKind::Read),
        RelationshipType::make_access(AccessKind::Write),
        RelationshipType::make_access(AccessKind::ReadWrite),
        RelationshipKind::Influence,
        RelationshipKind::Triggering,
        RelationshipKind::Flow,
        RelationshipKind::Specialization,
        RelationshipType::make_association(false),
        RelationshipType::make_association(true),
    };
    // The 20-high junction is set 10 lower than the 40-high process, so their centres are level
    // and the line is horizontal: for i = 2 both centres are at y = 140.
    for (std::size_t i = 0; i < std::size(legend); ++i) {
        const float y = 20 + static_cast<float>(i) * 50;
        const Id from = b.node(ElementType::Junction, 1320, y + 10, 20, 20, "");
        const Id to = b.node(ElementType::Process, 1480, y, 150, 40, std::string(display_name(legend[i])));
        b.connect(legend[i], from, to);
    }

    b.view->notes.push_back(Note{Rect{{980, 40}, {1280, 110}},
                                 "Een notitie bij de view: wat hier staat, loopt door over meer regels."});
    // The target does not exist yet; its id is filled in once the process view has been started.
    b.view->view_refs.push_back(ViewRef{Id{}, Rect{{980, 140}, {1160, 200}}});

    // The BPMN process.
    b.start_view("Aanvraagproces", Notation::Bpmn);
    // start_view() has already moved the builder on to the second view, so the first is reached by
    // its index. back() is the reference added just above.
    b.doc.diagrams[0].view_refs.back().view = b.view->id;
    // The two lanes fill the pool from x = 50 to its right edge at 1220 and meet at y = 230, which
    // leaves a strip of 30 at the left. Only the rectangles show what lies in what: nest() is not
    // called in this view.
    const Id pool = b.node(ElementType::BusinessActor, 20, 20, 1200, 420, "Gemeente", BpmnKind::Pool);
    const Id lane = b.node(ElementType::Role, 50, 20, 1170, 210, "Balie", BpmnKind::Lane);
    const Id lane2 = b.node(ElementType::Role, 50, 230, 1170, 210, "Backoffice", BpmnKind::Lane);
    (void)pool, (void)lane, (void)lane2;
    // The shapes of the main flow differ in height but share the centre line y = 118: 100 + 36 / 2
    // here, 83 + 70 / 2 for a task and 93 + 50 / 2 for a gateway. A shape of another height needs
    // its y adapted to stay on it.
    const Id start = b.node(ElementType::Event, 100, 100, 36, 36, "Aanvraag ontvangen", BpmnKind::StartEvent);
    const Id task =
        b.node(ElementType::Process, 190, 83, 120, 70, "Aanvraag registreren", BpmnKind::UserTask);
    const Id gate = b.node(ElementType::Junction, 360, 93, 50, 50, "Volledig?", BpmnKind::ExclusiveGateway);
    const Id script = b.node(ElementType::Process, 460, 83, 120, 70, "Leges berekenen", BpmnKind::ScriptTask);
    const Id par = b.node(ElementType::Junction, 630, 93, 50, 50, "", BpmnKind::ParallelGateway);
    const Id sub =
        b.node(ElementType::Process, 560, 280, 160, 110, "Aanvraag beoordelen", BpmnKind::SubProcess);
    const Id call = b.node(ElementType::Process, 760, 83, 120, 70, "Betaling innen", BpmnKind::CallActivity);
    const Id incl = b.node(ElementType::Junction, 930, 93, 50, 50, "", BpmnKind::InclusiveGateway);
    const Id mid = b.node(ElementType::Event, 1030, 100, 36, 36, "Wachten", BpmnKind::IntermediateEvent);
    const Id end = b.node(ElementType::Event, 1130, 100, 36, 36, "Afgehandeld", BpmnKind::EndEvent);
    const Id data =
        b.node(ElementType::DataObject, 200, 300, 40, 52, "Aanvraagformulier", BpmnKind::DataObject);
    const Id store = b.node(ElementType::DataObject, 360, 300, 54, 50, "Zaaksysteem", BpmnKind::DataStore);
    // These four get no connections; they are here so that their kinds are painted too. The
    // message lies inside the group's rectangle, and the annotation and the loose task lie below
    // the pool, which ends at 440.
    b.node(ElementType::BusinessObject, 900, 300, 46, 32, "Bericht", BpmnKind::Message);
    b.node(ElementType::Grouping, 820, 260, 360, 160, "Afronding", BpmnKind::Group);
    b.node(ElementType::Grouping, 1000, 470, 200, 50, "", BpmnKind::Annotation);
    b.node(ElementType::Process, 60, 470, 160, 60, "Taak", BpmnKind::Task);
    b.connect(RelationshipKind::Triggering, start, task);
    b.connect(RelationshipKind::Triggering, task, gate);
    b.connect(RelationshipKind::Triggering, gate, script);
    b.connect(RelationshipKind::Triggering, script, par);
    // The subprocess stands in the lower lane, off the centre line, so this line is routed with
    // corners.
    b.connect(RelationshipKind::Triggering, par, sub, Routing::Orthogonal);
    b.connect(RelationshipKind::Triggering, par, call);
    b.connect(RelationshipKind::Triggering, call, incl);
    b.connect(RelationshipKind::Triggering, incl, mid);
    b.connect(RelationshipKind::Triggering, mid, end);
    // The activity is the source in both cases; the access kind alone tells writing from reading.
    b.connect(RelationshipType::make_access(AccessKind::Write), task, data);
    b.connect(RelationshipType::make_access(AccessKind::Read), script, store);
    // A member of a local variable is not moved on return by itself, so without std::move the
    // whole document would be copied.
    return std::move(b.doc);
}

}  // namespace morvandel::samples
