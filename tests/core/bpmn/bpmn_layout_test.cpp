#include "core/notations/bpmn/bpmn_layout.hpp"

#include <gtest/gtest.h>

#include <random>

#include "core/canvas/canvas_fixture.hpp"
#include "core/file/snapshot.hpp"

namespace morvandel {
namespace {

using testing::box;
using testing::ViewFixture;

struct Layout : ::testing::Test {
    ViewFixture f{Notation::Bpmn};
    Id pool(Rect r) { return f.add(ElementType::BusinessActor, r, BpmnKind::Pool); }
    Id lane(Rect r, const Id& in) {
        const Id id = f.add(ElementType::Role, r, BpmnKind::Lane);
        f.nest(id, in);
        return id;
    }
    Id task(Rect r, const Id& in) {
        const Id id = f.add(ElementType::Process, r, BpmnKind::Task);
        f.nest(id, in);
        return id;
    }
    void relayout(std::optional<Id> selected = std::nullopt) {
        std::optional<SelectionKind> s;
        if (selected) s = SelectionKind::element(*selected);
        relayout_bpmn_pools(f.view(), s);
    }
    Rect rect(const Id& id) { return f.node(id).rect; }
};

TEST_F(Layout, AllTopLevelPoolsTakeOneWidth) {
    const Id a = pool(box(0, 0, 500, 200));
    const Id b = pool(box(0, 300, 640, 200));
    relayout();
    EXPECT_EQ(rect(a), box(0, 0, 640, 200));
    EXPECT_EQ(rect(b), box(0, 300, 640, 200));

    // The selected pool's width wins; a selected lane's width plus the band likewise.
    f.view().node_mut(a)->rect.max.x = 700;
    relayout(a);
    EXPECT_EQ(rect(b).width(), 700);
    const Id l = lane(box(30, 300, 500, 100), b);
    relayout(l);
    EXPECT_EQ(rect(a).width(), 530);
    // The lane stacks from the pool's top in the band, and the pool ends at its bottom.
    EXPECT_EQ(rect(l), box(30, 300, 500, 100));
    EXPECT_EQ(rect(b), box(0, 300, 530, 100));
}

TEST_F(Layout, LanesStackInTheBandAndTheLastOneTakesThePoolsHeight) {
    const Id p = pool(box(0, 0, 640, 220));
    const Id first = lane(box(30, 0, 610, 110), p);
    const Id last = lane(box(30, 110, 610, 110), p);

    f.view().node_mut(p)->rect.max.y = 300;  // the user drags the pool taller
    relayout(p);
    EXPECT_EQ(rect(first), box(30, 0, 610, 110));
    EXPECT_EQ(rect(last), box(30, 110, 610, 190));
    EXPECT_EQ(rect(p), box(0, 0, 640, 300));

    f.view().node_mut(p)->rect.max.y = 150;  // and then much shorter: the last lane keeps 60
    relayout(p);
    EXPECT_EQ(rect(last), box(30, 110, 610, 60));
    EXPECT_EQ(rect(p), box(0, 0, 640, 170));

    // With a task in it, the last lane keeps the task's room.
    const Id t = task(box(100, 120, 120, 70), last);
    f.view().node_mut(p)->rect.max.y = 150;
    relayout(p);
    EXPECT_EQ(rect(last).max.y, rect(t).max.y + 10);
}

TEST_F(Layout, AMovedLaneSnapsBackWithItsContent) {
    const Id p = pool(box(0, 0, 640, 220));
    const Id l = lane(box(30, 0, 610, 220), p);
    const Id t = task(box(100, 40, 120, 70), l);
    f.view().node_mut(l)->rect = box(80, 20, 610, 220);
    f.view().node_mut(t)->rect = box(150, 60, 120, 70);
    relayout();
    EXPECT_EQ(rect(l), box(30, 0, 610, 220));
    EXPECT_EQ(rect(t), box(100, 40, 120, 70));
}

// At once, so that a second layout (the next frame, or the next opening of the saved file)
// finds the view in shape.
TEST_F(Layout, ContentStickingOutWidensEveryPoolAtOnce) {
    const Id a = pool(box(0, 0, 640, 200));
    const Id b = pool(box(0, 300, 640, 200));
    const Id c = pool(box(0, 600, 660, 200));
    task(box(600, 40, 120, 70), a);
    relayout(a);  // the user just dropped it while the pool is selected
    for (const Id& p : {a, b, c}) EXPECT_EQ(rect(p).max.x, 720);

    // Content of a lane reaching further, with nothing selected (as after reading a file).
    const Id l = lane(box(30, 300, 610, 200), b);
    task(box(700, 320, 120, 70), l);
    relayout();
    for (const Id& p : {a, b, c}) EXPECT_EQ(rect(p).max.x, 830);
    EXPECT_EQ(rect(l).max.x, 830);
}

TEST_F(Layout, OverlappingPoolsArePushedFortyApartAndNestedPoolsLeftAlone) {
    const Id a = pool(box(0, 0, 640, 200));
    const Id b = pool(box(0, 100, 640, 200));
    const Id c = pool(box(0, 150, 640, 200));
    const Id inner = f.add(ElementType::BusinessActor, box(50, 50, 100, 100), BpmnKind::Pool);
    f.nest(inner, a);
    relayout();
    EXPECT_EQ(rect(a).min.y, 0);
    EXPECT_EQ(rect(b).min.y, 240);
    EXPECT_EQ(rect(c).min.y, 480);
    EXPECT_EQ(rect(inner), box(50, 50, 100, 100));
}

TEST_F(Layout, APoolPushedApartStartsOnTheGridAtLeastFortyBelow) {
    // Three lanes of 110 end the first pool at 330: 40 below is 370, off the grid of 20.
    const Id a = pool(box(0, 0, 640, 330));
    for (int i = 0; i < 3; ++i) lane(box(30, 110.0f * i, 610, 110), a);
    const Id b = pool(box(0, 100, 640, 110));
    const Id l = lane(box(30, 100, 610, 110), b);
    relayout();
    EXPECT_EQ(rect(b), box(0, 380, 640, 110));
    EXPECT_EQ(rect(l), box(30, 380, 610, 110));
}

TEST_F(Layout, AViewInShapeIsLeftExactlyAsItIs) {
    const Id a = pool(box(0, 0, 640, 220));
    const Id l1 = lane(box(30, 0, 610, 110), a);
    lane(box(30, 110, 610, 110), a);
    task(box(100, 20, 120, 70), l1);
    pool(box(0, 300, 640, 220));
    relayout();
    const std::string before = serialize_document(f.doc);
    for (int i = 0; i < 3; ++i) relayout();
    relayout(a);
    relayout(l1);
    EXPECT_EQ(serialize_document(f.doc), before);
}

TEST_F(Layout, AParentCycleReadFromAFileEnds) {
    const Id p = pool(box(0, 0, 640, 220));
    const Id l = lane(box(30, 0, 610, 220), p);
    const Id x = f.add(ElementType::Role, box(40, 10, 100, 50), BpmnKind::Lane);
    const Id y = f.add(ElementType::Role, box(40, 10, 100, 50), BpmnKind::Lane);
    f.nest(x, y);
    f.nest(y, x);
    const Id self = f.add(ElementType::Role, box(40, 10, 100, 50), BpmnKind::Lane);
    f.nest(self, self);
    task(box(60, 20, 120, 70), l);
    relayout(p);
    EXPECT_EQ(rect(l).min.x, 30);
}

// The layout's own walk over lane content answers what the view's children bounds answer.
TEST(LaneBounds, AgreeWithTheViewsChildrenBounds) {
    std::mt19937 dice(7);
    for (int round = 0; round < 20; ++round) {
        ViewFixture f{Notation::Bpmn};
        const Id p = f.add(ElementType::BusinessActor, box(0, 0, 100, 100), BpmnKind::Pool);
        std::vector<Id> holders{p};
        for (int i = 0; i < 12; ++i) {
            const bool is_lane = dice() % 2;
            const float x = static_cast<float>(dice() % 900), y = static_cast<float>(dice() % 900);
            const Id id = f.add(is_lane ? ElementType::Role : ElementType::Process, box(x, y, 100, 60),
                                is_lane ? BpmnKind::Lane : BpmnKind::Task);
            f.nest(id, holders[dice() % holders.size()]);
            if (is_lane) holders.push_back(id);
        }
        // What the widening step saw: the pool ends where the farthest content does.
        Diagram copy = f.view();
        relayout_bpmn_pools(copy, SelectionKind::element(p));
        float expected = 100;
        for (const Node& n : f.view().nodes) {
            if (n.parent != p) continue;
            if (n.bpmn == BpmnKind::Lane) {
                if (auto b = f.view().children_bounds(n.element)) expected = std::max(expected, b->max.x);
            } else {
                expected = std::max(expected, n.rect.max.x);
            }
        }
        EXPECT_EQ(copy.node(p)->rect.max.x, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace morvandel
