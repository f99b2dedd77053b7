// Nesting by notation: the ArchiMate rule reuses or adds a relationship the table allows;
// the BPMN rule follows the shapes and deletes a former nesting relationship unless kept.
#include <gtest/gtest.h>

#include "canvas_fixture.hpp"
#include "core/by_notation/nesting.hpp"
#include "core/canvas/nesting.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"

using namespace morvandel;
using namespace morvandel::testing;

// Moves nodes into new parents under the ArchiMate, BPMN, DMN, ERD and organigram rules and checks
// what is left in the model and the view. Each test builds a fresh fixture, calls nest_node or
// nest_node_archimate with the node first and its new parent second, then reads back the node's
// parent and nesting, the relationship in the model and the line in the view. An empty result
// means no message, a string is a refusal to show. The last argument of nest_node lists
// relationships that must survive even when this view lets go of them.
TEST(NestArchiMate, ReusesANestingRelationshipBeforeAddingTheFirstAllowedKind) {
    ViewFixture f;
    const Id group = f.add(ElementType::Grouping, box(0, 0, 400, 300));
    const Id a = f.add(ElementType::Process, box(10, 10, 140, 60));
    const Id b = f.add(ElementType::Process, box(10, 100, 140, 60));
    // a already has a Composition from the group (not drawn here) and a Serving, which is no
    // nesting kind.
    Relationship serving = Relationship::make(RelationshipKind::Serving, group, a);
    // The Serving goes into the model before the Composition, so a search that took the first
    // relationship between group and a, whatever its kind, would pick the wrong one and fail the
    // check on nesting.
    f.model().append_relationship(serving);
    const Id composition = f.model().add_relationship(RelationshipKind::Composition, group, a).value();

    EXPECT_FALSE(nest_node(Routing::Orthogonal, f.model(), f.view(), a, group, {}));
    EXPECT_EQ(f.node(a).nesting, composition);
    // The Composition had no line in this view; nesting draws it with the routing the caller
    // passed. The BPMN and DMN rules below choose their own routing instead.
    EXPECT_EQ(f.view().connection(composition)->routing, Routing::Orthogonal);

    // b has none: a Grouping parent nests by Aggregation first.
    EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), b, group, {}));
    const Relationship* added = f.model().relationship(*f.node(b).nesting);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->kind.kind, RelationshipKind::Aggregation);
    // The enclosing element is the source and the nested one the target. The direction matters,
    // since later moves look at both ends to decide whether a relationship is the node's own
    // nesting.
    EXPECT_EQ(added->source, group);
    EXPECT_EQ(f.node(b).parent, group);
}

// The actor is first nested in the group, so that there is a former parent and relationship to
// lose, and is then moved to a goal that the table refuses.
TEST(NestArchiMate, RefusalAndUnNestingLeaveTheNodeTopLevelAndTheOldRelationshipInPlace) {
    ViewFixture f;
    const Id goal = f.add(ElementType::Goal, box(0, 0, 300, 200));
    const Id actor = f.add(ElementType::BusinessActor, box(10, 10, 140, 60));
    const Id group = f.add(ElementType::Grouping, box(400, 0, 300, 200));
    // ASSERT rather than EXPECT: the next line dereferences the nesting, which is empty if this
    // first step was refused.
    ASSERT_FALSE(nest_node_archimate(f.model(), f.view(), actor, group, Routing::Straight));
    const Id former = *f.node(actor).nesting;

    // A refusal does not put the node back in the group it came from. It is taken out first, so
    // both parent and nesting end up empty while the message goes back to the caller.
    const auto message = nest_node_archimate(f.model(), f.view(), actor, goal, Routing::Straight);
    EXPECT_EQ(message, "Business Actor kan niet in Goal genest worden: geen toegestane relatie");
    EXPECT_FALSE(f.node(actor).parent);
    EXPECT_FALSE(f.node(actor).nesting);
    // The ArchiMate rule has no list of relationships to keep, because un-nesting deletes nothing
    // here: the old relationship and its line both stay, and only the node stops referring to
    // them.
    EXPECT_TRUE(f.model().relationship(former));
    EXPECT_TRUE(f.view().connection(former));
}

// The steps build on each other: the second lane can only join the pool through the first lane
// once that lane is nested, and the pool must still be empty when the first lane arrives.
TEST(NestBpmn, PoolsStayTopLevelAndLanesJoinThePoolOfTheLaneTheyLandOn) {
    ViewFixture f(Notation::Bpmn);
    const Id pool = f.add(ElementType::BusinessActor, box(0, 0, 600, 300), BpmnKind::Pool);
    const Id other_pool = f.add(ElementType::BusinessActor, box(0, 400, 600, 200), BpmnKind::Pool);
    const Id lane = f.add(ElementType::Role, box(30, 0, 570, 100), BpmnKind::Lane);
    const Id lane2 = f.add(ElementType::Role, box(30, 100, 570, 60), BpmnKind::Lane);

    // Putting a pool in a pool gives no message although nothing is nested, so an empty result
    // alone does not prove that the node got a parent.
    EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), other_pool, pool, {}));
    EXPECT_FALSE(f.node(other_pool).parent);

    // The first lane of the empty pool takes the pool's height.
    EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), lane, pool, {}));
    EXPECT_EQ(f.node(lane).parent, pool);
    // The lane was 100 high from y 0; as the only lane it is stretched over the pool's 300, so its
    // bottom edge moves from 100 to 300.
    EXPECT_EQ(f.node(lane).rect.max.y, 300);
    const Relationship* assignment = f.model().relationship(*f.node(lane).nesting);
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->kind.kind, RelationshipKind::Assignment);
    // Straight was passed in, yet the line is Orthogonal: the BPMN rule sets the routing of its
    // assignment lines itself.
    EXPECT_EQ(f.view().connection(assignment->id)->routing, Routing::Orthogonal);

    // Dropped on the first lane, the second lane joins the pool; it is not the first lane, so
    // it keeps its height.
    EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), lane2, lane, {}));
    // The call named the first lane as parent, but the node records that lane's pool, so lanes end
    // up side by side and not inside one another.
    EXPECT_EQ(f.node(lane2).parent, pool);
    EXPECT_EQ(f.node(lane2).rect.height(), 60);
}

// Both rounds make the same move and differ only in the last argument: once the old assignment is
// free to go, once it is listed as used in another view.
TEST(NestBpmn, MovingATaskBetweenLanesReplacesItsAssignmentUnlessShownElsewhere) {
    for (const bool kept : {false, true}) {
        ViewFixture f(Notation::Bpmn);
        const Id lane1 = f.add(ElementType::Role, box(0, 0, 600, 100), BpmnKind::Lane);
        const Id lane2 = f.add(ElementType::Role, box(0, 100, 600, 100), BpmnKind::Lane);
        const Id task = f.add(ElementType::Process, box(20, 20, 120, 70), BpmnKind::Task);
        const Id old = f.relate(RelationshipKind::Assignment, lane1, task, Routing::Orthogonal);
        // Without this mark the old assignment would count as one that existed before the nesting,
        // and it would stay in the round that expects it to be deleted.
        f.model().relationship_mut(old)->made_by_nesting = true;
        f.nest(task, lane1, old);

        const std::vector<Id> elsewhere = kept ? std::vector<Id>{old} : std::vector<Id>{};
        EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), task, lane2, elsewhere));
        EXPECT_EQ(f.model().relationship(old) != nullptr, kept);
        // The line leaves this view in both rounds. Keeping the relationship protects it in the
        // model only, otherwise the task would still show an assignment to the lane it left.
        EXPECT_FALSE(f.view().connection(old));
        const Relationship* now = f.model().relationship(*f.node(task).nesting);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->source, lane2);
        EXPECT_EQ(now->kind.kind, RelationshipKind::Assignment);
    }
}

// A parent does not imply a nesting relationship: the event gets the lane as parent while nesting
// stays empty, so code that reads nesting must allow for that.
TEST(NestBpmn, AnEventNestsInALaneWithoutARelationship) {
    ViewFixture f(Notation::Bpmn);
    const Id lane = f.add(ElementType::Role, box(0, 0, 600, 100), BpmnKind::Lane);
    const Id event = f.add(ElementType::Event, box(20, 20, 40, 40), BpmnKind::IntermediateEvent);
    EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), event, lane, {}));
    EXPECT_EQ(f.node(event).parent, lane);
    EXPECT_FALSE(f.node(event).nesting);
    EXPECT_TRUE(f.model().relationships.empty());
}

TEST(NestNode, DecisionModelViewsNestByTheirOwnRule) {
    ViewFixture f(Notation::Dmn);
    const Id group = f.add(ElementType::Grouping, box(0, 0, 300, 200));
    const Id decision = f.add(ElementType::Process, box(20, 20, 140, 60));
    // The fixture's add takes a BPMN kind but no DMN kind, so the shapes are set on the nodes
    // afterwards, before nest_node needs them.
    f.view().node_mut(group)->dmn = DmnKind::Group;
    f.view().node_mut(decision)->dmn = DmnKind::Decision;
    EXPECT_FALSE(nest_node(Routing::Orthogonal, f.model(), f.view(), decision, group, {}));
    const Relationship* r = f.model().relationship(*f.node(decision).nesting);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind.kind, RelationshipKind::Aggregation);
    // Orthogonal was passed in and Straight comes out, which shows that the DMN rule ignores the
    // caller's routing.
    EXPECT_EQ(f.view().connection(r->id)->routing, Routing::Straight);
}

// A node whose nesting names a relationship that does not join it to its parent (the view was
// built so in memory): moving it into another parent leaves that relationship and its line in
// place, and the node nested by it rightly, though a nesting made it and nothing else holds
// it. So does a nesting without a parent.
TEST(NestNode, TakingANodeOutNeverRemovesARelationshipThatDoesNotJoinItToItsParent) {
    // The element types of the enclosing and nested node, with their shape in the notation. A
    // shape stays empty where the notation does not use it; ERD goes by element type alone.
    struct Shapes {
        Notation notation;
        ElementType outer, inner;
        std::optional<BpmnKind> outer_bpmn, inner_bpmn;
        std::optional<DmnKind> outer_dmn, inner_dmn;
    };
    const Shapes notations[] = {
        {Notation::Bpmn, ElementType::Role, ElementType::Process, BpmnKind::Lane, BpmnKind::Task, {}, {}},
        {Notation::Erd, ElementType::DataObject, ElementType::Artifact, {}, {}, {}, {}},
        {Notation::Dmn, ElementType::Grouping, ElementType::Process, {}, {}, DmnKind::Group, DmnKind::Decision},
    };
    // Which relationship the node's nesting names: one between two other elements, one from its
    // parent to another element, one from itself to another, or the right one with no parent.
    enum class Names { Others, ParentAndOther, ChildAndOther, NoParent };
    for (const Shapes& n : notations) {
        // Three notations times four kinds of wrong nesting give twelve rounds, each with its own
        // fixture, so a deletion in one cannot hide in the next.
        for (Names names : {Names::Others, Names::ParentAndOther, Names::ChildAndOther, Names::NoParent}) {
            SCOPED_TRACE(EnumInfo<Notation>::names[static_cast<std::size_t>(n.notation)]);
            SCOPED_TRACE(static_cast<int>(names));
            ViewFixture f(n.notation);
            auto place = [&](ElementType kind, Rect r, std::optional<BpmnKind> bpmn, std::optional<DmnKind> dmn) {
                const Id id = f.add(kind, r, bpmn);
                f.view().node_mut(id)->dmn = dmn;
                return id;
            };
            const Id first = place(n.outer, box(0, 0, 400, 200), n.outer_bpmn, n.outer_dmn);
            const Id second = place(n.outer, box(0, 300, 400, 200), n.outer_bpmn, n.outer_dmn);
            const Id inner = place(n.inner, box(20, 20, 120, 60), n.inner_bpmn, n.inner_dmn);
            const Id holder = place(n.outer, box(600, 0, 400, 200), n.outer_bpmn, n.outer_dmn);
            const Id held = place(n.inner, box(620, 20, 120, 60), n.inner_bpmn, n.inner_dmn);
            // Gives these ends: Others runs holder to held, ParentAndOther first to held,
            // ChildAndOther inner to held, NoParent first to inner. Only the last joins the moved
            // node to its old enclosing node, and there the parent is cleared below.
            const Id source = names == Names::ParentAndOther || names == Names::NoParent ? first
                              : names == Names::ChildAndOther                           ? inner
                                                                                        : holder;
            const Id target = names == Names::NoParent ? inner : held;
            const Id other = f.relate(RelationshipKind::Aggregation, source, target);
            // Marked as made by a nesting and left without a name, the relationship has nothing of
            // its own to save it; only its ends, or the missing parent, can stop the deletion.
            f.model().relationship_mut(other)->made_by_nesting = true;
            if (names == Names::Others) f.nest(held, holder, other);
            f.nest(inner, first, other);
            // This must follow f.nest, which sets parent and nesting together; clearing the parent
            // afterwards leaves a nesting without one.
            if (names == Names::NoParent) f.view().node_mut(inner)->parent.reset();

            // The list of relationships to keep is empty, so survival has to come from the rule
            // itself and not from the caller.
            EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), inner, second, {}));
            EXPECT_TRUE(f.model().relationship(other));
            EXPECT_TRUE(f.view().connection(other));
            EXPECT_NE(f.node(inner).nesting, other);
            if (names == Names::Others) {
                EXPECT_EQ(f.node(held).nesting, other);
                EXPECT_EQ(f.node(held).parent, holder);
            }
        }
    }
}

// Every notation that deletes a nesting relationship on un-nesting deletes only one that the
// nesting made, that carries nothing of the user's and that no other view shows or nests by
// (without drawing its line).
TEST(NestNode, TakingANodeOutRemovesOnlyARelationshipTheNestingMadeAndNothingElseHolds) {
    struct Shapes {
        Notation notation;
        ElementType outer, inner;
        std::optional<BpmnKind> outer_bpmn, inner_bpmn;
        std::optional<DmnKind> outer_dmn, inner_dmn;
        // The kind this notation nests by. It is used to put a matching relationship in the model
        // beforehand, which the nesting should then find and reuse.
        RelationshipKind kind;
        bool from_inner;  // the relationship runs from the nested element to the enclosing one
    };
    const Shapes notations[] = {
        {Notation::Bpmn, ElementType::Role, ElementType::Process, BpmnKind::Lane, BpmnKind::Task, {}, {},
         RelationshipKind::Assignment, false},
        {Notation::Erd, ElementType::DataObject, ElementType::Artifact, {}, {}, {}, {},
         RelationshipKind::Realization, true},
        {Notation::Dmn, ElementType::Grouping, ElementType::Process, {}, {}, DmnKind::Group, DmnKind::Decision,
         RelationshipKind::Aggregation, false},
        {Notation::Organigram, ElementType::BusinessActor, ElementType::Role, {}, {}, {}, {},
         RelationshipKind::Assignment, false},
    };
    // Before is what the model holds ahead of the nesting; Then is what happens to the
    // relationship between nesting the node and taking it out.
    enum class Before { Nothing, BareRelationship };
    enum class Then { Nothing, Named, ShownElsewhere, NestedElsewhere };
    struct Case {
        Before before;
        Then then;
        bool removed;
    };
    // Only the first row deletes. Each other row changes one thing against it, so a failing row
    // points at the one condition that was not respected.
    const Case cases[] = {
        {Before::Nothing, Then::Nothing, true},
        {Before::BareRelationship, Then::Nothing, false},
        {Before::Nothing, Then::Named, false},
        {Before::Nothing, Then::ShownElsewhere, false},
        {Before::Nothing, Then::NestedElsewhere, false},
    };
    for (const Shapes& n : notations) {
        for (const Case& c : cases) {
            // An organigram hangs by lines, never by nesting.
            if (n.notation == Notation::Organigram && c.then == Then::NestedElsewhere) continue;
            ViewFixture f(n.notation);
            const Id first = f.add(n.outer, box(0, 0, 400, 200), n.outer_bpmn);
            const Id second = f.add(n.outer, box(0, 300, 400, 200), n.outer_bpmn);
            const Id inner = f.add(n.inner, box(20, 20, 120, 60), n.inner_bpmn);
            f.view().node_mut(first)->dmn = n.outer_dmn;
            f.view().node_mut(second)->dmn = n.outer_dmn;
            f.view().node_mut(inner)->dmn = n.inner_dmn;
            std::optional<Id> had;
            // Added before the first nesting and in the notation's own direction, so that for ERD
            // it runs from the table to the database; reversed, it would not match what the
            // nesting looks for.
            if (c.before == Before::BareRelationship)
                had = n.from_inner ? f.model().add_relationship(n.kind, inner, first).value()
                                   : f.model().add_relationship(n.kind, first, inner).value();

            EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), inner, first, {}));
            // In an organigram the parent is found through the drawn line and not in the node, so
            // the relationship comes from find_org_parent. The id is copied now because the second
            // move may delete what it names.
            const std::optional<Id> nesting = n.notation == Notation::Organigram
                                                  ? std::optional<Id>(find_org_parent(f.model(), f.view(), inner)->relationship)
                                                  : f.node(inner).nesting;
            ASSERT_TRUE(nesting);
            if (had) {
                EXPECT_EQ(nesting, had) << "the nesting reuses the relationship it finds";
            }
            // A name is the user's own content, so from here on the relationship may no longer be
            // deleted, although a nesting made it.
            if (c.then == Then::Named) f.model().relationship_mut(*nesting)->name = "verantwoordelijk";
            if (c.then == Then::ShownElsewhere || c.then == Then::NestedElsewhere) {
                // The second view is added to the document only; nest_node receives just the first
                // view and learns of this one through the list collected below.
                Diagram other = Diagram::make("elders");
                other.notation = n.notation;
                other.nodes = {Node{first, box(0, 0, 400, 200), {}, {}, n.outer_bpmn, n.outer_dmn},
                               Node{inner, box(20, 20, 120, 60), {}, {}, n.inner_bpmn, n.inner_dmn}};
                if (c.then == Then::ShownElsewhere) {
                    other.connections.push_back(Connection{*nesting, Routing::Straight, {}});
                } else {
                    // Index 1 is the inner node. It nests by the relationship while this view has
                    // no connection for it, so collecting from the connections alone would miss
                    // it.
                    other.nodes[1].parent = first;
                    other.nodes[1].nesting = *nesting;
                }
                f.doc.diagrams.push_back(std::move(other));
            }
            // Collected after the second view is added and before the node moves. Index 0 is the
            // view being edited, which is left out; counting it would keep every relationship it
            // still shows.
            const std::vector<Id> kept = collect_relationship_ids_in_other_views(f.doc, 0);

            EXPECT_FALSE(nest_node(Routing::Straight, f.model(), f.view(), inner, second, kept));
            EXPECT_EQ(f.model().relationship(*nesting) == nullptr, c.removed)
                << EnumInfo<Notation>::names[static_cast<std::size_t>(n.notation)] << " case " << static_cast<int>(c.before) << static_cast<int>(c.then);
            // The line goes from the edited view in every case, also where the relationship itself
            // is kept.
            EXPECT_FALSE(f.view().connection(*nesting));
        }
    }
}
