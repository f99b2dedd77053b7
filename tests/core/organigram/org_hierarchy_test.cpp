// Which lines make the organigram, who hangs under whom, and hanging and taking off with the
// cycle check.
#include <gtest/gtest.h>

#include "core/canvas/canvas_fixture.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"

using namespace morvandel;
using namespace morvandel::testing;

namespace {

// A (department) over B over C, function F under A; G a loose function, O a Business Object.
// The lines are the ones hanging the nodes made.
struct Chart : ViewFixture {
    // ab, bc and af are relationship ids, named parent first; the other six are element ids.
    Id a, b, c, f, g, o, ab, bc, af;
    Chart() : ViewFixture(Notation::Organigram) {
        a = add(ElementType::BusinessActor, box(0, 0, 160, 60), std::nullopt, "A");
        b = add(ElementType::BusinessActor, box(0, 200, 160, 60), std::nullopt, "B");
        c = add(ElementType::BusinessActor, box(0, 400, 160, 60), std::nullopt, "C");
        f = add(ElementType::Role, box(300, 100, 140, 40), std::nullopt, "F");
        g = add(ElementType::Role, box(500, 100, 140, 40), std::nullopt, "G");
        o = add(ElementType::BusinessObject, box(700, 100, 140, 40), std::nullopt, "O");
        // Each relate also shows the line in the view, in call order, so ab is the first
        // connection. The test on two parents relies on that when it erases connections.begin().
        ab = relate(RelationshipKind::Composition, a, b);
        bc = relate(RelationshipKind::Composition, b, c);
        af = relate(RelationshipKind::Assignment, a, f);
        // Every line that a test below expects to leave the model when its child is moved or taken
        // off carries this mark, so a line added by relate needs it set by hand.
        for (const Id& line : {ab, bc, af}) model().relationship_mut(line)->made_by_nesting = true;
    }
};

}  // namespace

TEST(OrgHierarchy, WhatCountsAsAnOrganigramLine) {
    Chart ch;
    Model& m = ch.model();
    const Id actor_actor_assignment = ch.relate(RelationshipKind::Assignment, ch.a, ch.c);
    const Id actor_role_composition = ch.relate(RelationshipKind::Composition, ch.a, ch.g);
    // The same kind and the same two elements as af, with the ends swapped: the department has to
    // be the source.
    const Id role_actor = ch.relate(RelationshipKind::Assignment, ch.f, ch.a);
    const Id serving = ch.relate(RelationshipKind::Serving, ch.a, ch.b);
    EXPECT_TRUE(is_org_line(m, ch.ab));
    EXPECT_TRUE(is_org_line(m, ch.af));
    // The random id names no relationship in the model, and the answer for it has to be a plain
    // false.
    for (const Id& r :
         {actor_actor_assignment, actor_role_composition, role_actor, serving, Id::new_random()})
        EXPECT_FALSE(is_org_line(m, r));
}

TEST(OrgHierarchy, RefusalsChangeNothing) {
    struct Case {
        const char* what;
        // The table is built before any Chart exists, so it names nodes by pointer to member.
        // `ch.*k.child` then reads the id from the chart made for that case.
        Id Chart::*child;
        Id Chart::*parent;
        const char* message;
    };
    // The first three fail on the pair of types. The last three fail on the cycle check, with the
    // new parent 0, 1 and 2 lines below A (A itself, B through ab, C through ab and bc).
    const Case cases[] = {
        {"function under function", &Chart::f, &Chart::g, "Een Functie kan niet onder een Functie hangen"},
        {"department under function", &Chart::a, &Chart::f, "Een Afdeling kan niet onder een Functie hangen"},
        {"object under department", &Chart::o, &Chart::a,
         "Een Business Object kan niet onder een Afdeling hangen"},
        {"department under itself", &Chart::a, &Chart::a, "Een afdeling kan niet onder zichzelf hangen"},
        {"under its own sub-department", &Chart::a, &Chart::b, "Een afdeling kan niet onder zichzelf hangen"},
        {"under a department two levels down", &Chart::a, &Chart::c,
         "Een afdeling kan niet onder zichzelf hangen"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Chart ch;
        // A full copy, so that comparing the model and the diagrams afterwards catches a refusal
        // that came only after one of them was already changed.
        const Document before = ch.doc;
        // A refusal comes back as its message and success as std::nullopt, so a filled return
        // value means that nothing was hung.
        EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.*k.child, ch.*k.parent, {}), k.message);
        EXPECT_EQ(ch.doc.model, before.model);
        EXPECT_EQ(ch.doc.diagrams, before.diagrams);
    }
    Chart ch;
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.f, Id::new_random(), {}), "element bestaat niet");
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), Id::new_random(), ch.a, {}), "element bestaat niet");
}

TEST(OrgHierarchy, TheCycleCheckLooksAtThisViewsLinesOnly) {
    // Another view shows A over B over C; this one shows the three apart.
    Chart ch;
    ch.doc.diagrams.push_back(Diagram::make("ander"));
    // Only the connections change views. The relationships ab and bc stay in the model, so a cycle
    // check reading the model instead of this view would still find C below A and refuse.
    ch.doc.diagrams[1].connections = ch.view().connections;
    ch.view().connections.clear();
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.a, ch.c, {ch.ab, ch.bc, ch.af}), std::nullopt);
    EXPECT_EQ(find_org_parent(ch.model(), ch.view(), ch.a)->parent, ch.c);
}

TEST(OrgHierarchy, HangingWhereItAlreadyHangsAddsNothing) {
    Chart ch;
    const Document before = ch.doc;
    // A repeated hanging counts as success. Dropping af and making a fresh line would leave the
    // same picture but a different model, which the comparison would show.
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.f, ch.a, {}), std::nullopt);
    EXPECT_EQ(ch.doc.model, before.model);
    EXPECT_EQ(ch.doc.diagrams, before.diagrams);
}

TEST(OrgHierarchy, MovingAFunctionDropsItsOldLineUnlessShownElsewhereAndReusesTheNewOne) {
    for (bool shown_elsewhere : {false, true}) {
        SCOPED_TRACE(shown_elsewhere);
        Chart ch;
        // The model already holds an Assignment from B to F, shown in no view.
        Relationship bf = Relationship::make(RelationshipKind::Assignment, ch.b, ch.f);
        const Id bf_id = bf.id;
        ch.model().append_relationship(bf);
        // The last argument of set_org_parent lists the lines that other views show. The old line
        // leaves this view either way, but leaves the model only when it is not in that list.
        const std::vector<Id> kept = shown_elsewhere ? std::vector<Id>{ch.af} : std::vector<Id>{};
        EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.f, ch.b, kept), std::nullopt);
        EXPECT_EQ(find_org_parent(ch.model(), ch.view(), ch.f), (OrgParent{bf_id, ch.b}));
        EXPECT_FALSE(ch.view().connection(ch.af));
        EXPECT_EQ(ch.model().relationship(ch.af) != nullptr, shown_elsewhere);
        // ab, bc, af and bf make 4, and 3 once af is gone. A new line from B to F instead of the
        // reused one would make it one more.
        EXPECT_EQ(ch.model().relationships.size(), shown_elsewhere ? 4u : 3u);
        EXPECT_EQ(ch.view().connection(bf_id)->routing, Routing::Straight);
    }
    // A department under another: a new Composition, shown straight.
    Chart ch;
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.c, ch.a, {}), std::nullopt);
    const auto line = find_org_parent(ch.model(), ch.view(), ch.c);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->parent, ch.a);
    // The child's type decides the kind of line: Composition for a department, Assignment for a
    // function.
    EXPECT_EQ(ch.model().relationship(line->relationship)->kind.kind, RelationshipKind::Composition);
    EXPECT_FALSE(ch.model().relationship(ch.bc));
}

TEST(OrgHierarchy, TakingOffRemovesTheLineAndNeverFails) {
    Chart ch;
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.b, std::nullopt, {}), std::nullopt);
    EXPECT_FALSE(find_org_parent(ch.model(), ch.view(), ch.b));
    EXPECT_FALSE(ch.model().relationship(ch.ab));
    // B hangs under nothing by now, and taking it off again still succeeds. So does an unknown id
    // below, while hanging an unknown id is refused.
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.b, std::nullopt, {}), std::nullopt);
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), Id::new_random(), std::nullopt, {}), std::nullopt);
}

TEST(OrgHierarchy, TheFirstConnectionNamesTheParent) {
    Chart ch;
    const Id cb_second = ch.relate(RelationshipKind::Composition, ch.c, ch.b);  // B under C too
    EXPECT_EQ(find_org_parent(ch.model(), ch.view(), ch.b), (OrgParent{ch.ab, ch.a}));
    // Only the connection is erased and the relationship ab stays in the model, so the changed
    // answer shows that the parent is read from the view's connections, in their order.
    ch.view().connections.erase(ch.view().connections.begin());  // A's line goes
    EXPECT_EQ(find_org_parent(ch.model(), ch.view(), ch.b), (OrgParent{cb_second, ch.c}));
    EXPECT_FALSE(find_org_parent(ch.model(), ch.view(), ch.g));
}

TEST(OrgHierarchy, ChildrenByLeftEdgeEachOnce) {
    ViewFixture f(Notation::Organigram);
    const Id top = f.add(ElementType::BusinessActor, box(0, 0, 160, 60));
    const Id x = f.add(ElementType::BusinessActor, box(100, 200, 160, 60));
    const Id y = f.add(ElementType::Role, box(100, 300, 140, 40));
    const Id z = f.add(ElementType::BusinessActor, box(-50, 200, 160, 60));
    // In the model but without a node in the view, so it has no left edge to sort by and is left
    // out of the children.
    const Id hidden = f.model().add_element(ElementType::Role, "");
    f.relate(RelationshipKind::Composition, top, x);
    f.relate(RelationshipKind::Assignment, top, y);
    f.relate(RelationshipKind::Composition, top, x);  // a second line to x, after y at the same edge
    f.relate(RelationshipKind::Composition, top, top);
    f.relate(RelationshipKind::Assignment, top, hidden);
    f.relate(RelationshipKind::Composition, top, z);
    // z stands at -50, then x and y tie at 100. x goes first because its first line precedes y's;
    // counting x at its second line would put y ahead. The line from top to itself yields no
    // child.
    EXPECT_EQ(org_children(f.model(), f.view(), top), (std::vector<Id>{z, x, y}));
}

TEST(OrgHierarchy, ACycleOfLinesInAFileEndsEveryWalk) {
    // A over B over C over A, read from a file: every element has a parent.
    Chart ch;
    const Id ca = ch.relate(RelationshipKind::Composition, ch.c, ch.a);
    ch.model().relationship_mut(ca)->made_by_nesting = true;
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.b, ch.c, {}),
              "Een afdeling kan niet onder zichzelf hangen");
    // Going up from C gives B, A and then C again, without meeting G or a department that has no
    // parent. A walk that stops only at one of those would never end.
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.g, ch.c, {}), std::nullopt);
    EXPECT_EQ(set_org_parent(ch.model(), ch.view(), ch.a, std::nullopt, {}), std::nullopt);
    EXPECT_FALSE(ch.model().relationship(ca));
}

TEST(OrgHierarchy, ParentCandidatesAreTheOtherShownDepartments) {
    Chart ch;
    // B itself and everything that is no department are left out. C is offered although it hangs
    // under B, so set_org_parent can still refuse a candidate from this list.
    const auto candidates = org_parent_candidates(ch.model(), ch.view().nodes, ch.b);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], (std::pair<Id, std::string>{ch.a, "A"}));
    EXPECT_EQ(candidates[1], (std::pair<Id, std::string>{ch.c, "C"}));
}
