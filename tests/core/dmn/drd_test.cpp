#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notations/dmn/drd.hpp"

using namespace morvandel;

namespace {

using K = ElementType;
using R = DrdRequirementKind;

const std::string kInformation =
    "Een information requirement loopt van input data of een decision naar een decision";
const std::string kKnowledge =
    "Een knowledge requirement loopt van een kennismodel of decision service naar een decision of "
    "kennismodel";
const std::string kAuthority =
    "Een authority requirement loopt vanuit een knowledge source (naar een decision, kennismodel, input data "
    "of "
    "bron)";

// A repository with named elements and a DMN view, built for one test.
struct Drd {
    Model model;
    Diagram view = Diagram::make("DRD");

    Id element(K kind, std::string name, std::optional<DmnKind> dmn = std::nullopt, bool placed = true) {
        Element e = Element::make(kind, std::move(name));
        const Id id = e.id;
        model.append_element(std::move(e));
        if (placed) view.nodes.push_back(Node{id, Rect{}, std::nullopt, std::nullopt, std::nullopt, dmn});
        return id;
    }
    Id relate(RelationshipType kind, const Id& source, const Id& target) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        model.append_relationship(std::move(r));
        return id;
    }
    std::vector<Id> connections() const {
        std::vector<Id> out;
        for (const auto& c : view.connections) out.push_back(c.relationship);
        return out;
    }
};

}  // namespace

TEST(DrdRules, EveryRequirementRow) {
    struct Row {
        R kind;
        K from, to;
        RelationshipType rel;
        bool reversed;
    };
    const RelationshipType read = RelationshipType::make_access(AccessKind::Read);
    const RelationshipType association = RelationshipType::make_association(false);
    const std::vector<Row> rows = {
        {R::Information, K::Process, K::Function, RelationshipKind::Flow, false},
        {R::Information, K::Function, K::Process, RelationshipKind::Flow, false},
        {R::Information, K::BusinessObject, K::Process, read, true},
        {R::Information, K::DataObject, K::Function, read, true},
        {R::Knowledge, K::Function, K::Process, RelationshipKind::Serving, false},
        {R::Knowledge, K::Service, K::Function, RelationshipKind::Serving, false},
        {R::Authority, K::Principle, K::Requirement, RelationshipKind::Influence, false},
        {R::Authority, K::Requirement, K::Requirement, RelationshipKind::Influence, false},
        {R::Authority, K::Requirement, K::Process, RelationshipKind::Realization, true},
        {R::Authority, K::Principle, K::BusinessObject, RelationshipKind::Realization, true},
        {R::Authority, K::Principle, K::Grouping, RelationshipKind::Realization, true},
        {R::Association, K::BusinessObject, K::Grouping, association, false},
        {R::Association, K::Goal, K::Stakeholder, association, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(display_name(row.kind)) + " " + std::string(display_name(row.from)) +
                     " -> " + std::string(display_name(row.to)));
        const auto got = drd_requirement_rule(row.kind, row.from, row.to);
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(*got, (DrdRelationship{row.rel, row.reversed}));
        EXPECT_TRUE(drd_requirement_allowed(row.kind, row.from, row.to));
    }
}

TEST(DrdRules, Refusals) {
    struct Row {
        R kind;
        K from, to;
        std::string message;
    };
    const std::vector<Row> rows = {
        {R::Information, K::Process, K::BusinessObject, kInformation},
        {R::Information, K::BusinessObject, K::DataObject, kInformation},
        {R::Information, K::Service, K::Process, kInformation},
        {R::Knowledge, K::Requirement, K::Function, kKnowledge},
        {R::Knowledge, K::Process, K::Function, kKnowledge},
        {R::Knowledge, K::Service, K::Service, kKnowledge},
        {R::Authority, K::Process, K::Requirement, kAuthority},
        {R::Authority, K::BusinessObject, K::Principle, kAuthority},
        // accepted by the requirement rules, refused by the ArchiMate table
        {R::Authority, K::Principle, K::Goal,
         "Authority requirement: een Realization van Goal naar Principle mag niet in ArchiMate"},
        {R::Authority, K::Requirement, K::Stakeholder,
         "Authority requirement: een Realization van Stakeholder naar Requirement mag niet in ArchiMate"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(display_name(row.from)) + " -> " + std::string(display_name(row.to)));
        const auto got = drd_requirement_rule(row.kind, row.from, row.to);
        ASSERT_FALSE(got.ok());
        EXPECT_EQ(got.error(), row.message);
        EXPECT_FALSE(drd_requirement_allowed(row.kind, row.from, row.to));
    }
}

TEST(DrdConnections, PlacedElementGetsTheLinesADrdShows) {
    Drd d;
    const Id decision = d.element(K::Process, "Besluit", DmnKind::Decision);
    const Id other = d.element(K::Function, "Ander besluit", DmnKind::Decision);
    const Id data = d.element(K::BusinessObject, "Aanvraag", DmnKind::InputData);
    const Id rule = d.element(K::Requirement, "Regel", DmnKind::KnowledgeSource);
    const Id service = d.element(K::Service, "Dienst", DmnKind::DecisionService);
    const Id group = d.element(K::Grouping, "Groep", DmnKind::Group);
    const Id absent = d.element(K::DataObject, "Niet in de view", std::nullopt, false);

    const Id read = d.relate(RelationshipType::make_access(AccessKind::Read), decision, data);
    const Id write = d.relate(RelationshipType::make_access(AccessKind::Write), decision, data);
    const Id flow = d.relate(RelationshipKind::Flow, other, decision);
    const Id serving = d.relate(RelationshipKind::Serving, other, decision);
    const Id realization = d.relate(RelationshipKind::Realization, decision, rule);
    // Lines that express a nesting are passed over, whichever of the two nodes is nested.
    const Id own_nesting = d.relate(RelationshipType::make_association(false), group, decision);
    const Id inner = d.element(K::Function, "Deelbesluit", DmnKind::Decision);
    const Id other_nesting = d.relate(RelationshipKind::Flow, decision, inner);
    d.view.node_mut(decision)->parent = group;
    d.view.node_mut(decision)->nesting = own_nesting;
    d.view.node_mut(inner)->parent = decision;
    d.view.node_mut(inner)->nesting = other_nesting;
    d.relate(RelationshipKind::Triggering, decision, other);                      // not a DRD line
    d.relate(RelationshipKind::Aggregation, group, decision);                     // not a DRD line
    d.relate(RelationshipKind::Realization, decision, service);                   // realizes no requirement
    d.relate(RelationshipKind::Flow, decision, data);                             // flow to data: not shown
    d.relate(RelationshipType::make_access(AccessKind::Read), decision, absent);  // other end not in the view
    const Id shown = d.relate(RelationshipType::make_association(true), group, decision);
    const Id unrelated = d.relate(RelationshipKind::Flow, other, other);
    d.view.connections.push_back(Connection{serving, Routing::Orthogonal, {}});

    add_drd_connections(d.model, d.view, decision, Routing::Straight);
    EXPECT_EQ(d.connections(), (std::vector<Id>{serving, read, flow, realization, shown}));
    EXPECT_EQ(d.view.connection(read)->routing, Routing::Straight);
    EXPECT_EQ(d.view.connection(serving)->routing, Routing::Orthogonal);  // the existing one stays
    EXPECT_TRUE(d.view.connection(read)->bendpoints.empty());
    (void)write;
    (void)unrelated;

    // A second call adds nothing.
    add_drd_connections(d.model, d.view, decision, Routing::Straight);
    EXPECT_EQ(d.view.connections.size(), 5u);
}

TEST(DrdInputs, DecisionInputNames) {
    Drd d;
    const Id decision = d.element(K::Process, "Besluit");
    const Id a = d.element(K::BusinessObject, "Aanvraag");
    const Id a2 = d.element(K::DataObject, "Aanvraag");  // same name: listed once
    const Id score = d.element(K::Function, "Score");
    const Id written = d.element(K::DataObject, "Uitslag");
    const Id next = d.element(K::Process, "Vervolg");
    const Id actor = d.element(K::BusinessActor, "Klant");
    const Id both = d.element(K::DataObject, "Dossier");
    d.relate(RelationshipKind::Flow, score, decision);
    d.relate(RelationshipType::make_access(AccessKind::Read), decision, a);
    d.relate(RelationshipType::make_access(AccessKind::Access), decision, a2);
    d.relate(RelationshipType::make_access(AccessKind::Write), decision, written);  // Write: no input
    d.relate(RelationshipKind::Flow, decision, next);                               // outgoing flow
    d.relate(RelationshipType::make_access(AccessKind::Read), next, both);  // another decision's input
    d.relate(RelationshipKind::Flow, actor, decision);                      // not input data or a decision
    d.relate(RelationshipType::make_access(AccessKind::ReadWrite), decision, both);
    d.relate(RelationshipKind::Flow, Id::new_random(), decision);  // missing element
    EXPECT_EQ(decision_input_names(d.model, decision),
              (std::vector<std::string>{"Score", "Aanvraag", "Dossier"}));
    EXPECT_TRUE(decision_input_names(d.model, actor).empty());
}
