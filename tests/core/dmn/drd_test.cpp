/*
 * Checks how DMN requirement lines translate to ArchiMate relationships, and how those
 * relationships are drawn, reused and removed. The rule tests work on element types alone. The
 * other tests build a small model, which holds elements and relationships, and in some cases a
 * view whose nodes and connections refer to them by id. The functions under test change that model
 * or view in place, so the tests compare ids, counts or whole copies taken before a call. Steps
 * within a test build on the state left by earlier steps, so their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notations/dmn/drd.hpp"

using namespace morvandel;

namespace {

using K = ElementType;
using R = DrdRequirementKind;

// The refusal texts are compared in full, both for the bare rule and for adding a requirement, so
// a change of wording has to be made here as well.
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
    // The view stores ids only. A relationship in the model has no line here until a connection
    // with its id is added.
    Diagram view = Diagram::make("DRD");

    // With placed set to false the element exists in the model but gets no node, which is how the
    // tests make an element that the view does not show. Without a dmn argument the node carries
    // no DMN kind.
    Id element(K kind, std::string name, std::optional<DmnKind> dmn = std::nullopt, bool placed = true) {
        Element e = Element::make(kind, std::move(name));
        // The id is copied out first because the element is moved into the model on the next line.
        const Id id = e.id;
        model.append_element(std::move(e));
        if (placed) view.nodes.push_back(Node{id, Rect{}, std::nullopt, std::nullopt, std::nullopt, dmn});
        return id;
    }
    // Adds to the model only and checks no rule, so a test can also set up relationships that a
    // requirement would not produce, or one whose source element does not exist.
    Id relate(RelationshipType kind, const Id& source, const Id& target) {
        Relationship r = Relationship::make(kind, source, target);
        const Id id = r.id;
        model.append_relationship(std::move(r));
        return id;
    }
    // Keeps the order of the view, so comparing the result also checks the order in which lines
    // were added.
    std::vector<Id> connections() const {
        std::vector<Id> out;
        for (const auto& c : view.connections) out.push_back(c.relationship);
        return out;
    }
};

}  // namespace

// In each row from and to follow the requirement as drawn, and reversed says that the relationship
// runs the other way. Information from a BusinessObject to a Process gives a Read access with
// reversed true: the Process is the source and the BusinessObject the target.
TEST(DrdRules, EveryRequirementRow) {
    struct Row {
        R kind;
        K from, to;
        RelationshipType rel;
        bool reversed;
    };
    // Access and association carry a detail besides their kind, a mode or a direction flag, so
    // they are built through their own functions. The other rows convert from the plain kind.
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
        // The result is dereferenced on the next line, so a refusal has to end the test here and
        // print its message.
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(*got, (DrdRelationship{row.rel, row.reversed}));
        // The yes or no form must agree with the full rule for the same row.
        EXPECT_TRUE(drd_requirement_allowed(row.kind, row.from, row.to));
    }
}

// A pair can fail at two stages, and the message shows which. Principle to Goal passes the
// authority rule because it starts at a knowledge source. It then becomes a Realization from Goal
// to Principle, and the relationship table refuses that. The message names the two types in the
// reversed order.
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

// Builds a decision with many relationships around it and checks which of them become lines when
// the decision is placed. Those that must stay out differ from the accepted ones in kind,
// direction, far end or role as a nesting.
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
    // A second access between the same two elements. The expected list holds the read access and
    // not this one.
    const Id write = d.relate(RelationshipType::make_access(AccessKind::Write), decision, data);
    const Id flow = d.relate(RelationshipKind::Flow, other, decision);
    // This joins the same pair as the flow above. Both appear in the result, so one line between
    // two nodes does not keep out a line of another kind.
    const Id serving = d.relate(RelationshipKind::Serving, other, decision);
    const Id realization = d.relate(RelationshipKind::Realization, decision, rule);
    // Lines that express a nesting are passed over, whichever of the two nodes is nested.
    const Id own_nesting = d.relate(RelationshipType::make_association(false), group, decision);
    const Id inner = d.element(K::Function, "Deelbesluit", DmnKind::Decision);
    const Id other_nesting = d.relate(RelationshipKind::Flow, decision, inner);
    // The parent is the containing element and nesting is the relationship that expresses the
    // containment. The decision is tested on both sides: it sits inside the group, and the inner
    // decision sits inside it.
    d.view.node_mut(decision)->parent = group;
    d.view.node_mut(decision)->nesting = own_nesting;
    d.view.node_mut(inner)->parent = decision;
    d.view.node_mut(inner)->nesting = other_nesting;
    d.relate(RelationshipKind::Triggering, decision, other);                      // not a DRD line
    d.relate(RelationshipKind::Aggregation, group, decision);                     // not a DRD line
    d.relate(RelationshipKind::Realization, decision, service);                   // realizes no requirement
    d.relate(RelationshipKind::Flow, decision, data);                             // flow to data: not shown
    d.relate(RelationshipType::make_access(AccessKind::Read), decision, absent);  // other end not in the view
    // Has the same ends as the nesting association but another id, and it is expected in the view.
    // The exclusion therefore goes by the nesting relationship itself, not by the pair of nodes.
    const Id shown = d.relate(RelationshipType::make_association(true), group, decision);
    // Touches the placed decision at neither end, so placing the decision must not draw it,
    // although its own element is in the view.
    const Id unrelated = d.relate(RelationshipKind::Flow, other, other);
    // The serving line is already in the view, with a routing that differs from the one passed
    // below. That makes it visible if the call were to replace it or add it twice.
    d.view.connections.push_back(Connection{serving, Routing::Orthogonal, {}});

    add_drd_connections(d.model, d.view, decision, Routing::Straight);
    // The line that was present stays first, and the new ones follow in the order in which the
    // model holds their relationships: read, flow, realization, shown.
    EXPECT_EQ(d.connections(), (std::vector<Id>{serving, read, flow, realization, shown}));
    EXPECT_EQ(d.view.connection(read)->routing, Routing::Straight);
    EXPECT_EQ(d.view.connection(serving)->routing, Routing::Orthogonal);  // the existing one stays
    EXPECT_TRUE(d.view.connection(read)->bendpoints.empty());
    (void)write;
    (void)unrelated;

    // A second call adds nothing.
    add_drd_connections(d.model, d.view, decision, Routing::Straight);
    // Five is the serving line that was there at the start plus the four added by the first call.
    EXPECT_EQ(d.view.connections.size(), 5u);
}

// An input is the source of a flow into the decision, or the target of an access from it that is
// not a pure write. The relationships below mix both forms with near misses.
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
    // The names follow the order of the relationships. Score comes from the flow, Aanvraag from
    // the read access, the second Aanvraag is dropped as a repeat, and Dossier comes last through
    // the ReadWrite access. The earlier read of Dossier by the other decision does not count.
    EXPECT_EQ(decision_input_names(d.model, decision),
              (std::vector<std::string>{"Score", "Aanvraag", "Dossier"}));
    // The actor's only relationship is a flow going out, so it has no inputs.
    EXPECT_TRUE(decision_input_names(d.model, actor).empty());
}

// Adding a requirement yields the id of the relationship that carries it, whether that is new or
// was already in the model. Comparing ids and counts tells the two cases apart.
TEST(DrdRequirements, MakeOrReuseTheRelationship) {
    Drd d;
    const Id decision = d.element(K::Process, "Besluit");
    const Id other = d.element(K::Function, "Kennismodel");
    const Id data = d.element(K::BusinessObject, "Aanvraag");
    const Id written = d.element(K::DataObject, "Dossier");
    const Id plain = d.element(K::DataObject, "Register");
    const Id service = d.element(K::Service, "Dienst");
    const Id rule = d.element(K::Requirement, "Regel");
    const Id principle = d.element(K::Principle, "Principe");
    const Id principle2 = d.element(K::Principle, "Ander principe");
    const Id goal = d.element(K::Goal, "Doel");

    // Returns a copy, so the value does not depend on later changes to the model. The lookup is
    // dereferenced directly, so the id must be present.
    auto only = [&](const Id& id) { return *d.model.relationship(id); };

    // Information from input data: Access Read from the decision to the data, reused later.
    const auto read = add_drd_requirement(d.model, R::Information, data, decision);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(only(*read).kind, RelationshipType::make_access(AccessKind::Read));
    EXPECT_EQ(only(*read).source, decision);
    EXPECT_EQ(only(*read).target, data);
    // Taken after the first call, so that an extra relationship made by the repeated call would
    // show.
    const std::size_t count = d.model.relationships.size();
    EXPECT_EQ(*add_drd_requirement(d.model, R::Information, data, decision), *read);
    EXPECT_EQ(d.model.relationships.size(), count);

    // An existing access gains reading.
    for (auto [before, after] : {std::pair{AccessKind::Write, AccessKind::ReadWrite},
                                 std::pair{AccessKind::Access, AccessKind::Read},
                                 std::pair{AccessKind::ReadWrite, AccessKind::ReadWrite}}) {
        // A plain Access is tried on one data object and the two writing modes on another.
        const Id target = before == AccessKind::Access ? plain : written;
        // Starts each round with no relationships, so the one created next is the only candidate
        // for reuse and the count of 1 below holds.
        d.model.relationships.clear();
        const Id existing = d.relate(RelationshipType::make_access(before), decision, target);
        const auto got = add_drd_requirement(d.model, R::Information, target, decision);
        ASSERT_TRUE(got.ok());
        EXPECT_EQ(*got, existing);
        EXPECT_EQ(d.model.relationships.size(), 1u);
        // The access is widened in place under its old id. Write becomes ReadWrite, so writing is
        // not lost, Access becomes Read, and ReadWrite stays as it is.
        EXPECT_EQ(only(existing).kind.access, after);
    }

    // The from and to fields are the ends as drawn, source and target the ends as stored. They
    // differ for the authority requirement from rule to decision, which is stored as a Realization
    // from decision to rule.
    struct Made {
        R kind;
        Id from, to;
        RelationshipType rel;
        Id source, target;
    };
    const std::vector<Made> made = {
        {R::Information, other, decision, RelationshipKind::Flow, other, decision},
        {R::Knowledge, service, other, RelationshipKind::Serving, service, other},
        {R::Authority, rule, decision, RelationshipKind::Realization, decision, rule},
        {R::Authority, principle, principle2, RelationshipKind::Influence, principle, principle2},
        {R::Association, goal, data, RelationshipType::make_association(false), goal, data},
    };
    // The rows share one model but each uses another pair of elements, so no row can pick up the
    // relationship made by an earlier one.
    for (const auto& m : made) {
        SCOPED_TRACE(std::string(display_name(m.kind)));
        const auto got = add_drd_requirement(d.model, m.kind, m.from, m.to);
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(only(*got).kind, m.rel);
        EXPECT_EQ(only(*got).source, m.source);
        EXPECT_EQ(only(*got).target, m.target);
    }

    // An existing association is reused whatever its direction flag.
    const Id directed = d.relate(RelationshipType::make_association(true), decision, service);
    EXPECT_EQ(*add_drd_requirement(d.model, R::Association, decision, service), directed);
    // Reuse leaves the flag alone. An undirected association would have been made for a new pair,
    // but the existing one stays directed.
    EXPECT_TRUE(only(directed).kind.directed);

    // Refusals change nothing.
    const Model before = d.model;
    struct Refused {
        R kind;
        Id from, to;
        std::string message;
    };
    // The rows cover the requirement rules, the relationship table and ids without an element. An
    // unknown id gives its own message at either end, also for an association.
    const std::vector<Refused> refused = {
        {R::Information, decision, data, kInformation},
        {R::Knowledge, rule, other, kKnowledge},
        {R::Authority, decision, rule, kAuthority},
        {R::Authority, principle, goal,
         "Authority requirement: een Realization van Goal naar Principle mag niet in ArchiMate"},
        {R::Association, decision, Id::new_random(), "element bestaat niet"},
        {R::Information, Id::new_random(), decision, "element bestaat niet"},
    };
    for (const auto& r : refused) {
        const auto got = add_drd_requirement(d.model, r.kind, r.from, r.to);
        ASSERT_FALSE(got.ok());
        EXPECT_EQ(got.error(), r.message);
    }
    EXPECT_EQ(d.model, before);
}

// Nesting involves three places that must stay in step: the node's parent, the model relationship
// that expresses the containment, and the connection that shows it. The test moves the same few
// nodes in and out of containers, and each block relies on the parents and counts left by the one
// before.
TEST(DmnNesting, IntoAndOutOfContainers) {
    Drd d;
    const Id service = d.element(K::Service, "Dienst", DmnKind::DecisionService);
    const Id group = d.element(K::Grouping, "Groep", DmnKind::Group);
    const Id decision = d.element(K::Process, "Besluit", DmnKind::Decision);
    const Id input = d.element(K::BusinessObject, "Aanvraag", DmnKind::InputData);
    const Id note = d.element(K::Grouping, "Toelichting", DmnKind::Annotation);
    const Id stakeholder =
        d.element(K::Stakeholder, "Raad", DmnKind::Decision);  // the table forbids the realization
    const Id other_service = d.element(K::Service, "Andere dienst", DmnKind::DecisionService);
    const Id unplaced = d.element(K::Process, "Elders", DmnKind::Decision, false);
    // The last argument lists relationships that must survive when a nesting ends. With this empty
    // list, the old nesting relationship is deleted.
    const std::vector<Id> keep_none;

    // Looks the node up again at each use and returns a copy, so every check sees the state after
    // the latest call. The id must have a node in the view.
    auto node = [&](const Id& id) { return *d.view.node(id); };
    auto count = [&] { return d.model.relationships.size(); };

    // A decision into a decision service: a Realization of the service, shown straight.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, service, keep_none), std::nullopt);
    ASSERT_EQ(count(), 1u);
    // Copied because the model's entry is deleted further down, while its id is still needed for
    // the checks.
    const Relationship realization = d.model.relationships[0];
    EXPECT_EQ(realization.kind, RelationshipType(RelationshipKind::Realization));
    EXPECT_EQ(realization.source, decision);
    EXPECT_EQ(realization.target, service);
    EXPECT_EQ(node(decision).parent, service);
    EXPECT_EQ(node(decision).nesting, realization.id);
    // The pointer is used on the next line, so a missing connection has to stop the test first.
    ASSERT_NE(d.view.connection(realization.id), nullptr);
    EXPECT_EQ(d.view.connection(realization.id)->routing, Routing::Straight);

    // Into the same parent again: nothing changes.
    const Diagram view_before = d.view;
    // Compares the whole view, so a second connection or a changed nesting would be noticed, and
    // the count shows that no second Realization was made.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, service, keep_none), std::nullopt);
    EXPECT_EQ(d.view, view_before);
    EXPECT_EQ(count(), 1u);

    // Out again, the relationship kept because another view shows it.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, std::nullopt, {realization.id}), std::nullopt);
    // The model still has the relationship, but this view gives up its connection, parent and
    // nesting all the same.
    EXPECT_EQ(count(), 1u);
    EXPECT_EQ(d.view.connection(realization.id), nullptr);
    EXPECT_EQ(node(decision).parent, std::nullopt);
    EXPECT_EQ(node(decision).nesting, std::nullopt);

    // In again reuses it; out without keeping deletes it.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, service, keep_none), std::nullopt);
    EXPECT_EQ(count(), 1u);
    // The same id shows that the kept Realization was found again. A count of 1 alone would also
    // fit a deletion followed by a new one.
    EXPECT_EQ(node(decision).nesting, realization.id);
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, std::nullopt, keep_none), std::nullopt);
    EXPECT_EQ(count(), 0u);
    EXPECT_TRUE(d.view.connections.empty());

    // Input data and annotations nest without a relationship; so does a decision the
    // relationship table will not let realize the service.
    for (const Id& id : {input, stakeholder}) {
        // Nesting stays empty here although the parent is set, so code that reads a nested node
        // cannot assume that a relationship goes with it.
        EXPECT_EQ(apply_dmn_nesting(d.model, d.view, id, service, keep_none), std::nullopt);
        EXPECT_EQ(node(id).parent, service);
        EXPECT_EQ(node(id).nesting, std::nullopt);
    }
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, note, group, keep_none), std::nullopt);
    EXPECT_EQ(node(note).parent, group);
    EXPECT_EQ(count(), 0u);

    // Into a group: an Aggregation from the group; moving on to a service replaces it.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, group, keep_none), std::nullopt);
    ASSERT_EQ(count(), 1u);
    // The id is saved before the move because the aggregation is gone afterwards, and the check on
    // its connection needs it.
    const Id aggregation = d.model.relationships[0].id;
    EXPECT_EQ(d.model.relationships[0].kind, RelationshipType(RelationshipKind::Aggregation));
    EXPECT_EQ(d.model.relationships[0].source, group);
    EXPECT_EQ(d.model.relationships[0].target, decision);
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, decision, other_service, keep_none), std::nullopt);
    // Still one relationship: moving from group to service removes the Aggregation and adds a
    // Realization, so the decision is not left with two containers in the model.
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(d.model.relationships[0].kind, RelationshipType(RelationshipKind::Realization));
    EXPECT_EQ(d.model.relationships[0].target, other_service);
    EXPECT_EQ(d.view.connection(aggregation), nullptr);
    EXPECT_EQ(node(decision).parent, other_service);

    // A drop onto something that is no container takes the node out.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, input, decision, keep_none), std::nullopt);
    EXPECT_EQ(node(input).parent, std::nullopt);

    // A decision service dropped onto a group is taken out, not nested.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, service, group, keep_none), std::nullopt);
    EXPECT_EQ(node(service).parent, std::nullopt);
    // The service had no parent before the first drop, so that call alone could not tell taking
    // out from doing nothing. Setting the parent by hand and dropping again shows that it is
    // really cleared.
    d.view.node_mut(service)->parent = group;
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, service, group, keep_none), std::nullopt);
    EXPECT_EQ(node(service).parent, std::nullopt);

    // An existing aggregation is reused, and its connection too.
    const Id existing = d.relate(RelationshipKind::Aggregation, group, input);
    d.view.connections.push_back(Connection{existing, Routing::Orthogonal, {}});
    // Both counts are taken after the setup, so equal numbers later mean that neither a
    // relationship nor a connection was added.
    const std::size_t relationships = count(), connections = d.view.connections.size();
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, input, group, keep_none), std::nullopt);
    EXPECT_EQ(node(input).nesting, existing);
    EXPECT_EQ(count(), relationships);
    EXPECT_EQ(d.view.connections.size(), connections);
    // A connection made by nesting is straight, so the orthogonal routing shows that the existing
    // one was left in place.
    EXPECT_EQ(d.view.connection(existing)->routing, Routing::Orthogonal);

    // No node in the view: nothing happens.
    const Model model_before = d.model;
    const Diagram view_after = d.view;
    // The element exists in the model and the group is a valid container, so the missing node is
    // what stops the call. No Aggregation may be left in the model for a nesting that the view
    // cannot show.
    EXPECT_EQ(apply_dmn_nesting(d.model, d.view, unplaced, group, keep_none), std::nullopt);
    EXPECT_EQ(d.model, model_before);
    EXPECT_EQ(d.view, view_after);
}
