// The pointer state machine: which frames report clicks, double clicks and drags, and that a
// press stays with the item it started on.
#include <gtest/gtest.h>

#include <vector>

#include "core/canvas/canvas_input.hpp"

using namespace morvandel;

namespace {

struct Step {
    Point pointer;
    bool down = true;       // primary button down at the end of the frame
    bool pressed = false;   // went down this frame
    bool released = false;  // went up this frame
    bool double_press = false;
};

// Runs the steps; the item under any point is the node `under`.
std::vector<ItemResponse> run(const std::vector<Step>& steps, const Id& under,
                              std::optional<CanvasPress>* end = nullptr) {
    std::optional<CanvasPress> press;
    std::vector<ItemResponse> out;
    Point last = steps.empty() ? Point{} : steps.front().pointer;
    for (const Step& s : steps) {
        CanvasInput in;
        in.hovered = true;
        in.pointer = s.pointer;
        in.delta = {s.pointer.x - last.x, s.pointer.y - last.y};
        last = s.pointer;
        in.primary = {s.pressed, s.released, s.down};
        in.double_press = s.double_press;
        PointerFrame f = advance_pointer(press, in, [&](Point) { return CanvasItem::node(under); });
        EXPECT_TRUE(!f.item || *f.item == CanvasItem::node(under));
        out.push_back(f.response);
    }
    if (end) *end = press;
    return out;
}

}  // namespace

TEST(CanvasPointer, AClickIsAPressAndAReleaseWithoutADrag) {
    const Id n = Id::new_random();
    // Moving less than the threshold still clicks, on the release.
    auto r = run({{{10, 10}, true, true}, {{14, 12}}, {{14, 12}, false, false, true}}, n);
    EXPECT_FALSE(r[0].clicked || r[1].clicked);
    EXPECT_TRUE(r[2].clicked);
    EXPECT_FALSE(r[2].drag_started || r[2].drag_stopped || r[2].double_clicked);
}

TEST(CanvasPointer, ALongDragIsNoClickAndCountsTheMovementBeforeTheThreshold) {
    const Id n = Id::new_random();
    auto r = run({{{10, 10}, true, true},
                  {{13, 10}},                       // below the threshold of 6
                  {{20, 10}},                       // the drag starts: all 10 points so far
                  {{25, 12}},                       // then frame by frame
                  {{25, 12}},                       // held still: still dragged
                  {{30, 12}, false, false, true}},  // moved and released in one frame
                 n);
    EXPECT_FALSE(r[1].drag_started || r[1].dragged);
    EXPECT_TRUE(r[2].drag_started && r[2].dragged);
    EXPECT_EQ(r[2].delta, (Point{10, 0}));
    EXPECT_TRUE(r[3].dragged && !r[3].drag_started);
    EXPECT_EQ(r[3].delta, (Point{5, 2}));
    EXPECT_TRUE(r[4].dragged);
    EXPECT_TRUE(r[5].drag_stopped && r[5].dragged);
    EXPECT_EQ(r[5].delta, (Point{5, 0}));
    for (const auto& x : r) EXPECT_FALSE(x.clicked);
}

TEST(CanvasPointer, ADoubleClickArrivesWithTheSecondRelease) {
    const Id n = Id::new_random();
    auto r = run({{{10, 10}, true, true},
                  {{10, 10}, false, false, true},
                  {{10, 10}, true, true, false, true},
                  {{10, 10}, false, false, true}},
                 n);
    EXPECT_TRUE(r[1].clicked && !r[1].double_clicked);
    EXPECT_FALSE(r[2].double_clicked || r[2].clicked);
    EXPECT_TRUE(r[3].clicked && r[3].double_clicked);
}

TEST(CanvasPointer, APressWhoseButtonIsUpEndsEvenWithoutARelease) {
    const Id n = Id::new_random();
    std::optional<CanvasPress> left;
    // The release fell in a frame the canvas did not see.
    auto r = run({{{10, 10}, true, true}, {{40, 10}}, {{40, 10}, false}}, n, &left);
    EXPECT_TRUE(r[2].drag_stopped);
    EXPECT_FALSE(left.has_value());
}

TEST(CanvasPointer, ThePressStaysWithItsItemAndNothingStartsOutsideTheCanvas) {
    std::optional<CanvasPress> press;
    const Id first = Id::new_random(), second = Id::new_random();
    Id under = first;
    auto step = [&](Point p, PointerButton b, bool hovered = true) {
        CanvasInput in;
        in.hovered = hovered;
        in.pointer = p;
        in.primary = b;
        return advance_pointer(press, in, [&](Point) { return CanvasItem::node(under); });
    };
    // Not hovered (a popup or another pane lies in front): the press is not the canvas's.
    EXPECT_FALSE(step({0, 0}, {true, false, true}, false).item);
    EXPECT_FALSE(press);
    step({0, 0}, {false, true, false});

    step({0, 0}, {true, false, true});
    under = second;  // the node moved away, another lies under the pointer now
    auto f = step({50, 0}, {false, false, true});
    ASSERT_TRUE(f.item);
    EXPECT_EQ(*f.item, CanvasItem::node(first));
    EXPECT_TRUE(f.response.drag_started);
    EXPECT_FALSE(f.of(CanvasItem::node(second)).dragged);
}

TEST(CanvasPointer, TheSecondaryButtonClicksButNeverDrags) {
    std::optional<CanvasPress> press;
    auto step = [&](Point p, PointerButton secondary) {
        CanvasInput in;
        in.hovered = true;
        in.pointer = p;
        in.secondary = secondary;
        return advance_pointer(press, in, [](Point) { return CanvasItem::note(2); });
    };
    step({0, 0}, {true, false, true});
    EXPECT_FALSE(step({80, 0}, {false, false, true}).response.drag_started);
    auto f = step({80, 0}, {false, true, false});
    EXPECT_TRUE(f.response.secondary_clicked);
    EXPECT_FALSE(f.response.clicked);
}
