// The tree layout: golden positions of a small tree and of a forest, a second run that moves
// nothing, and views whose lines form cycles.
#include <gtest/gtest.h>

#include "core/canvas/canvas_fixture.hpp"
#include "core/notations/organigram/org_layout.hpp"

using namespace morvandel;
using namespace morvandel::testing;

namespace {

Rect dept_at(float x, float y) { return box(x, y, 160, 60); }
Rect func_at(float x, float y) { return box(x, y, 140, 40); }

// Department A with function F and sub-departments B and C (left to right); B has function G.
// The nodes below A stand anywhere right of A's left edge; only B left of C matters.
struct Tree : ViewFixture {
    Id a, f, b, c, g;
    explicit Tree(Point a_at = {100, 100}) : ViewFixture(Notation::Organigram) {
        a = add(ElementType::BusinessActor, dept_at(a_at.x, a_at.y));
        f = add(ElementType::Role, func_at(600, 20));
        b = add(ElementType::BusinessActor, dept_at(140, 500));
        c = add(ElementType::BusinessActor, dept_at(400, 420));
        g = add(ElementType::Role, func_at(900, 900));
        relate(RelationshipKind::Composition, a, c);
        relate(RelationshipKind::Assignment, a, f);
        relate(RelationshipKind::Composition, a, b);
        relate(RelationshipKind::Assignment, b, g);
    }
    Rect at(const Id& e) { return node(e).rect; }
};

}  // namespace

TEST(OrgLayout, ASmallTree) {
    Tree t;
    arrange_organigram(t.model(), t.view());
    EXPECT_EQ(t.at(t.a), dept_at(195, 100));  // centred above the row, 422 wide
    EXPECT_EQ(t.at(t.f), func_at(287, 170));  // 12 right of A's centre line, 10 below
    EXPECT_EQ(t.at(t.b), dept_at(100, 260));  // the row 50 below F
    EXPECT_EQ(t.at(t.g), func_at(192, 330));
    EXPECT_EQ(t.at(t.c), dept_at(362, 260));  // 30 right of B's subtree (232 wide)

    // Laid out already: a second run moves nothing.
    const Diagram once = t.view();
    arrange_organigram(t.model(), t.view());
    EXPECT_EQ(t.view(), once);
}

TEST(OrgLayout, AForestStandsSideBySideFromTheRootsTopLeft) {
    Tree t;
    // D (its function column reaching past its right edge) and a loose function H are roots of
    // their own; D stands higher than A, H lowest.
    const Id d = t.add(ElementType::BusinessActor, dept_at(700, 80));
    const Id k = t.add(ElementType::Role, func_at(300, 0));
    const Id h = t.add(ElementType::Role, func_at(1200, 300));
    t.relate(RelationshipKind::Assignment, d, k);
    arrange_organigram(t.model(), t.view());
    EXPECT_EQ(t.at(t.a), dept_at(195, 80));
    EXPECT_EQ(t.at(t.c), dept_at(362, 240));
    // 100 + 422 + 30: D's subtree is 80 + 12 + 140 = 232 wide, so D stands at its left edge.
    EXPECT_EQ(t.at(d), dept_at(552, 80));
    EXPECT_EQ(t.at(k), func_at(644, 150));
    EXPECT_EQ(t.at(h), func_at(814, 80));
}

TEST(OrgLayout, RootsWithEqualLeftEdgesKeepTheirNodeOrder) {
    ViewFixture f(Notation::Organigram);
    const Id first = f.add(ElementType::BusinessActor, dept_at(0, 300));
    const Id second = f.add(ElementType::BusinessActor, dept_at(0, 0));
    arrange_organigram(f.model(), f.view());
    EXPECT_EQ(f.node(first).rect, dept_at(0, 0));
    EXPECT_EQ(f.node(second).rect, dept_at(190, 0));
}

TEST(OrgLayout, TwoLinesToOneChildCountItOnce) {
    // Lines to B, to C, and to B again, B and C on one left edge: B's width is counted once.
    ViewFixture f(Notation::Organigram);
    const Id a = f.add(ElementType::BusinessActor, dept_at(0, 0));
    const Id b = f.add(ElementType::BusinessActor, dept_at(0, 200));
    const Id c = f.add(ElementType::BusinessActor, dept_at(0, 300));
    f.relate(RelationshipKind::Composition, a, b);
    f.relate(RelationshipKind::Composition, a, c);
    f.relate(RelationshipKind::Composition, a, b);
    arrange_organigram(f.model(), f.view());
    EXPECT_EQ(f.node(a).rect, dept_at(95, 0));  // (160 + 30 + 160 − 160) / 2
    EXPECT_EQ(f.node(b).rect, dept_at(0, 110));
    EXPECT_EQ(f.node(c).rect, dept_at(190, 110));
}

TEST(OrgLayout, CyclesOfLines) {
    // Only a cycle: no root, nothing moves.
    {
        ViewFixture f(Notation::Organigram);
        const Id a = f.add(ElementType::BusinessActor, dept_at(0, 0));
        const Id b = f.add(ElementType::BusinessActor, dept_at(500, 500));
        f.relate(RelationshipKind::Composition, a, b);
        f.relate(RelationshipKind::Composition, b, a);
        const Diagram before = f.view();
        arrange_organigram(f.model(), f.view());
        EXPECT_EQ(f.view(), before);
    }
    // R over A over B, and B over A again: met the second time through the cycle, A counts 0
    // wide and is placed once.
    ViewFixture f(Notation::Organigram);
    const Id r = f.add(ElementType::BusinessActor, dept_at(0, 0));
    const Id a = f.add(ElementType::BusinessActor, dept_at(0, 200));
    const Id b = f.add(ElementType::BusinessActor, dept_at(0, 400));
    f.relate(RelationshipKind::Composition, r, a);
    f.relate(RelationshipKind::Composition, a, b);
    f.relate(RelationshipKind::Composition, b, a);
    arrange_organigram(f.model(), f.view());
    EXPECT_EQ(f.node(r).rect, dept_at(0, 0));
    EXPECT_EQ(f.node(a).rect, dept_at(0, 110));
    EXPECT_EQ(f.node(b).rect, dept_at(0, 220));
}

TEST(OrgLayout, ASecondRunKeepsTheFunctionColumnAndTheOrigin) {
    // F1's line comes first but F2 stands further left; B stands left of A.
    ViewFixture f(Notation::Organigram);
    const Id a = f.add(ElementType::BusinessActor, dept_at(300, 0));
    const Id f1 = f.add(ElementType::Role, func_at(600, 300));
    const Id f2 = f.add(ElementType::Role, func_at(100, 300));
    const Id b = f.add(ElementType::BusinessActor, dept_at(0, 400));
    f.relate(RelationshipKind::Assignment, a, f1);
    f.relate(RelationshipKind::Assignment, a, f2);
    f.relate(RelationshipKind::Composition, a, b);
    arrange_organigram(f.model(), f.view());
    EXPECT_EQ(f.node(a).rect, dept_at(0, 0));  // the tree starts at B's left edge
    EXPECT_EQ(f.node(f2).rect, func_at(92, 70));
    EXPECT_EQ(f.node(f1).rect, func_at(92, 120));
    EXPECT_EQ(f.node(b).rect, dept_at(36, 210));
    const Diagram once = f.view();
    arrange_organigram(f.model(), f.view());
    EXPECT_EQ(f.view(), once);
}

TEST(OrgLayout, CrossingCyclesInAFileDoNotHoldTheLayoutUp) {
    // R over D0; every Di over Ai and Bi, both over D(i+1); the last D over D0 again. Each
    // subtree below the cycle is met along 2^i paths.
    ViewFixture f(Notation::Organigram);
    const Id r = f.add(ElementType::BusinessActor, dept_at(0, 0));
    std::vector<Id> d{f.add(ElementType::BusinessActor, dept_at(0, 100))};
    for (int i = 0; i < 40; ++i) {
        const Id a = f.add(ElementType::BusinessActor, dept_at(0, 200));
        const Id b = f.add(ElementType::BusinessActor, dept_at(10, 200));
        const Id next = f.add(ElementType::BusinessActor, dept_at(0, 300));
        f.relate(RelationshipKind::Composition, d.back(), a);
        f.relate(RelationshipKind::Composition, d.back(), b);
        f.relate(RelationshipKind::Composition, a, next);
        f.relate(RelationshipKind::Composition, b, next);
        d.push_back(next);
    }
    f.relate(RelationshipKind::Composition, r, d.front());
    f.relate(RelationshipKind::Composition, d.back(), d.front());
    arrange_organigram(f.model(), f.view());
    EXPECT_EQ(f.node(r).rect.min.y, 0);
    EXPECT_EQ(f.node(d.front()).rect.min.y, 110);
}
