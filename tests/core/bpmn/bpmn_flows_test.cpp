/*
 * Checks how flows drawn in a BPMN view become ArchiMate relationships, and how those come back as
 * connections. The fixture puts two tasks, an end event and two kinds of data in one view, and the
 * tests draw between them with add_bpmn_flow, which gives the id of a new or reused relationship,
 * or a message when it refuses. The last tests cover the preview, which judges by element types
 * alone, and the connections added for a pasted element.
 */
#include "core/notations/bpmn/bpmn_flows.hpp"

#include <gtest/gtest.h>

#include "core/canvas/canvas_fixture.hpp"

namespace morvandel {
namespace {

using testing::box;
using testing::ViewFixture;

// The view fixture has to stay the first member: members are initialised in the order of
// declaration, and each id below comes from a call on it. GoogleTest builds a new fixture for each
// test, so relationships don't carry over.
struct Flows : ::testing::Test {
    ViewFixture f{Notation::Bpmn};
    Id task = f.add(ElementType::Process, box(0, 0, 120, 70), BpmnKind::Task);
    Id other = f.add(ElementType::Process, box(200, 0, 120, 70), BpmnKind::Task);
    Id event = f.add(ElementType::Event, box(400, 0, 40, 40), BpmnKind::EndEvent);
    Id data = f.add(ElementType::BusinessObject, box(0, 200, 40, 52), BpmnKind::DataObject);
    Id store = f.add(ElementType::DataObject, box(100, 200, 54, 50), BpmnKind::DataStore);

    // Draws a flow that is expected to succeed and returns the relationship from the model. If it
    // is refused, the test is marked as failed with the message and the caller gets an empty
    // relationship. That one is static because a reference to it leaves the function.
    const Relationship& made(BpmnFlowKind kind, const Id& s, const Id& t) {
        auto r = add_bpmn_flow(f.model(), kind, s, t);
        EXPECT_TRUE(r) << (r ? "" : r.error());
        static const Relationship none{};
        return r ? *f.model().relationship(*r) : none;
    }
};

TEST_F(Flows, EachToolMakesItsRelationshipKindAndReusesIt) {
    struct Case {
        BpmnFlowKind flow;
        RelationshipKind kind;
    };
    // All three flows run between the same two tasks, so a relationship of one kind must not be
    // reused for another: each round adds exactly one, although the flow is drawn twice.
    for (const Case c : {Case{BpmnFlowKind::SequenceFlow, RelationshipKind::Triggering},
                         Case{BpmnFlowKind::MessageFlow, RelationshipKind::Flow},
                         Case{BpmnFlowKind::Association, RelationshipKind::Association}}) {
        const std::size_t before = f.model().relationships.size();
        const Relationship& r = made(c.flow, task, other);
        EXPECT_EQ(r.kind.kind, c.kind);
        EXPECT_EQ(r.source, task);
        EXPECT_EQ(r.target, other);
        EXPECT_FALSE(r.kind.directed);
        // Drawn again (here or in another view): the same relationship.
        EXPECT_EQ(*add_bpmn_flow(f.model(), c.flow, task, other), r.id);
        EXPECT_EQ(f.model().relationships.size(), before + 1);
    }
}

TEST_F(Flows, AnAssociationReusesADirectedOneAndKeepsItDirected) {
    const Id directed = f.relate(RelationshipType::make_association(true), task, event);
    EXPECT_EQ(*add_bpmn_flow(f.model(), BpmnFlowKind::Association, task, event), directed);
    EXPECT_TRUE(f.model().relationship(directed)->kind.directed);
}

TEST_F(Flows, ADataAssociationRunsFromTheActivityToTheDataWithTheDrawnDirection) {
    // Drawn from data to task, yet the task becomes the source. The drawn direction survives only
    // in the access kind: towards the task is Read, towards the data is Write.
    const Relationship& read = made(BpmnFlowKind::DataAssociation, data, task);
    EXPECT_EQ(read.kind, RelationshipType::make_access(AccessKind::Read));
    EXPECT_EQ(read.source, task);
    EXPECT_EQ(read.target, data);
    const Id id = read.id;
    // The other way round on the same pair: one relationship, read and write.
    EXPECT_EQ(*add_bpmn_flow(f.model(), BpmnFlowKind::DataAssociation, task, data), id);
    EXPECT_EQ(f.model().relationship(id)->kind.access, AccessKind::ReadWrite);

    const Relationship& write = made(BpmnFlowKind::DataAssociation, event, store);
    EXPECT_EQ(write.kind.access, AccessKind::Write);
    // Drawing the same direction again leaves Write as it is; only the opposite direction would
    // make it ReadWrite.
    EXPECT_EQ(*add_bpmn_flow(f.model(), BpmnFlowKind::DataAssociation, event, store), write.id);
    EXPECT_EQ(f.model().relationship(write.id)->kind.access, AccessKind::Write);

    // An unspecified access takes the drawn direction.
    const Id plain = f.relate(RelationshipType::make_access(AccessKind::Access), other, data);
    EXPECT_EQ(*add_bpmn_flow(f.model(), BpmnFlowKind::DataAssociation, other, data), plain);
    EXPECT_EQ(f.model().relationship(plain)->kind.access, AccessKind::Write);
}

TEST_F(Flows, RefusalsNameTheFlowAndChangeNothing) {
    const std::size_t before = f.model().relationships.size();
    struct Case {
        BpmnFlowKind flow;
        Id source, target;
        std::string message;
    };
    // An id that belongs to no element in the model.
    const Id missing = Id::new_random();
    // The first two cases fail because both ends are on the same side: two activities, or two data
    // elements. The third is refused for its pair of element types, and the fourth before any
    // types can be compared.
    for (const Case& c : {
             Case{BpmnFlowKind::DataAssociation, task, other,
                  "Een data-associatie loopt tussen een activiteit of event en een data-object"},
             Case{BpmnFlowKind::DataAssociation, data, store,
                  "Een data-associatie loopt tussen een activiteit of event en een data-object"},
             Case{BpmnFlowKind::SequenceFlow, data, store,
                  "Sequence flow: Triggering van Business Object naar Data Object is niet toegestaan"},
             Case{BpmnFlowKind::SequenceFlow, task, missing, "element bestaat niet"},
         }) {
        auto r = add_bpmn_flow(f.model(), c.flow, c.source, c.target);
        // Stops the test on an unexpected success, since there would be no error to read.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), c.message);
    }
    EXPECT_EQ(f.model().relationships.size(), before);
}

TEST_F(Flows, ThePreviewPredictsTheDataAssociationEitherWay) {
    using T = ElementType;
    // Both orders are allowed because the activity becomes the source whichever way the flow is
    // drawn. Two processes are refused, as in the real drawing.
    EXPECT_TRUE(bpmn_flow_preview_allowed(BpmnFlowKind::DataAssociation, T::BusinessObject, T::Process));
    EXPECT_TRUE(bpmn_flow_preview_allowed(BpmnFlowKind::DataAssociation, T::Process, T::BusinessObject));
    EXPECT_FALSE(bpmn_flow_preview_allowed(BpmnFlowKind::DataAssociation, T::Process, T::Process));
    EXPECT_TRUE(bpmn_flow_preview_allowed(BpmnFlowKind::SequenceFlow, T::Process, T::Event));
    EXPECT_FALSE(bpmn_flow_preview_allowed(BpmnFlowKind::SequenceFlow, T::BusinessObject, T::BusinessObject));
}

TEST_F(Flows, APastedElementGetsTheConnectionsOfItsFlowsOnly) {
    const Id trigger = f.model().add_relationship(RelationshipType(RelationshipKind::Triggering), task, event).value();
    const Id composed = f.model().add_relationship(RelationshipType(RelationshipKind::Composition), task, other).value();
    const Id access = f.model().add_relationship(RelationshipType::make_access(AccessKind::Read), task, data).value();
    // This element is only in the model and has no node in the view, so its flow to the task can't
    // be shown and must not get a connection.
    const Id hidden = f.model().add_element(ElementType::Event, "Elders");
    f.model().add_relationship(RelationshipType(RelationshipKind::Triggering), hidden, task).value();
    // Starts from a view without connections, so the count below covers just what the call adds.
    f.view().connections.clear();

    add_flow_connections(f.model(), f.view(), task, Routing::Orthogonal);
    ASSERT_EQ(f.view().connections.size(), 2u);
    // The connections come in the order in which the relationships were added to the model. The
    // composition between them is skipped because it is not a flow.
    EXPECT_EQ(f.view().connections[0].relationship, trigger);
    EXPECT_EQ(f.view().connections[0].routing, Routing::Orthogonal);
    EXPECT_EQ(f.view().connections[1].relationship, access);
    EXPECT_FALSE(f.view().connection(composed));
    // Run again: nothing new.
    add_flow_connections(f.model(), f.view(), task, Routing::Orthogonal);
    EXPECT_EQ(f.view().connections.size(), 2u);
}

}  // namespace
}  // namespace morvandel
