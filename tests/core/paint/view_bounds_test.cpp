/*
 * Checks the rectangle view_content_bounds reports for a view: none when no item has an area,
 * otherwise a box around nodes, view references, notes and connection routes. Each test fills a
 * Scene, whose model holds the records and whose view holds the placed items, and compares the
 * corners exactly.
 */
#include "core/paint/view_bounds.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "paint_fixture.hpp"

namespace morvandel {
namespace {

using testing::rect_xywh;
using testing::Scene;

TEST(ViewBounds, NoneWithoutContentOrWithoutArea) {
    Scene s;
    EXPECT_FALSE(view_content_bounds(s.model, s.view));
    s.add(ElementType::Process, rect_xywh(10, 10, 0, 50));  // no width
    EXPECT_FALSE(view_content_bounds(s.model, s.view));
}

TEST(ViewBounds, TakesInNodesViewReferencesAndNotes) {
    Scene s;
    s.add(ElementType::Process, rect_xywh(10, 20, 100, 50));
    s.view.view_refs.push_back(ViewRef{Id::new_random(), rect_xywh(-40, 30, 10, 10)});
    s.view.notes.push_back(Note{rect_xywh(50, 100, 10, 15), "x"});
    EXPECT_EQ(view_content_bounds(s.model, s.view), (Rect{{-40, 20}, {110, 115}}));
}

TEST(ViewBounds, BpmnNodesMakeRoomForTheirLabelsInAnyNotation) {
    Scene s;
    // The label gets room for 40 on either side of the 36-wide event and 20 below it: 100 - 40 =
    // 60, 136 + 40 = 176 and 136 + 20 = 156.
    s.add(ElementType::Event, Rect{{100, 100}, {136, 136}}, "Start", BpmnKind::StartEvent);
    EXPECT_EQ(view_content_bounds(s.model, s.view), (Rect{{60, 100}, {176, 156}}));
}

TEST(ViewBounds, ConnectionsCountThroughTheirRoutes) {
    Scene s;
    const Id a = s.add(ElementType::Process, rect_xywh(0, 0, 100, 50));
    const Id b = s.add(ElementType::Process, rect_xywh(300, 0, 100, 50));
    s.relate(RelationshipKind::Flow, a, b, Routing::Manual, {{200, 400}});
    EXPECT_EQ(view_content_bounds(s.model, s.view), (Rect{{0, 0}, {400, 400}}));

    // A connection to an element without a node adds nothing, not even its bendpoints.
    const Element ghost = Element::make(ElementType::Process, "");
    s.model.append_element(ghost);
    s.relate(RelationshipKind::Flow, a, ghost.id, Routing::Manual, {{-500, -500}});
    EXPECT_EQ(view_content_bounds(s.model, s.view), (Rect{{0, 0}, {400, 400}}));
}

TEST(ViewBounds, CoordinatesThatAreNotNumbersAreIgnored) {
    Scene s;
    s.add(ElementType::Process, rect_xywh(0, 0, 100, 50));
    // Each coordinate counts on its own: the right edge at 500 still widens the box from 100,
    // while the two NaN edges change nothing.
    s.add(ElementType::Process, Rect{{NAN, 10}, {500, NAN}});
    EXPECT_EQ(view_content_bounds(s.model, s.view), (Rect{{0, 0}, {500, 50}}));
}

}  // namespace
}  // namespace morvandel
