// The dock in headless frames: choosing, closing and dropping tabs, the splitters, and the drag
// of a tab to an edge of the dock area. The window is 1200 × 800; the dock fills it above the
// status bar.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// The widget showing `text` outside the Views pane's tree, which lists the views as well.
std::optional<WidgetRecord> outside_views_tree(const GuiHarness& h, std::string_view text) {
    return h.gui.find_outside("views-boom", text);
}

// The top of the dock area: below the menu bar and the notation bar.
float dock_top() {
    const ImGuiWindow* bar = ImGui::FindWindowByName("notatie");
    return bar ? bar->Pos.y + bar->Size.y : 0.0f;
}

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

ImVec2 tab(GuiHarness& h, std::string_view title) {
    auto w = h.gui.find(title, WidgetKind::Tab);
    if (!w) {
        ADD_FAILURE() << "no tab " << title;
        return ImVec2(-1, -1);
    }
    return centre(*w);
}

void press(GuiHarness& h, ImVec2 at) {
    h.gui.move_mouse(at);
    h.frame();
    h.gui.mouse_down();
    h.frame();
}

void move(GuiHarness& h, ImVec2 to) {
    h.gui.move_mouse(to);
    h.frame();
}

void release(GuiHarness& h) {
    h.gui.mouse_up();
    h.frame();
}

DockLayout moved(Pane pane, Pane target, std::optional<DockEdge> side) {
    DockLayout l = default_dock_layout();
    move_pane_to_leaf(l, pane, target, side);
    return l;
}

TEST(TabDrag, APressThatMovesTenUnitsOrLessDocksNothing) {
    GuiHarness h;
    h.frames(2);
    const ImVec2 at = tab(h, "Tekencanvas");
    press(h, at);
    EXPECT_EQ(h.app().dragged_pane, Pane::Canvas);
    move(h, ImVec2(at.x + 6, at.y + 8));  // 10 units away
    EXPECT_EQ(h.app().dock_edge, std::nullopt);
    release(h);
    EXPECT_EQ(h.app().dragged_pane, std::nullopt);
    EXPECT_EQ(h.app().dock, default_dock_layout());
}

TEST(TabDrag, ToAnEdgeAndBackToTheMiddleDocksNothing) {
    GuiHarness h;
    h.frames(2);
    press(h, tab(h, "Tekencanvas"));
    move(h, ImVec2(1190, 400));
    EXPECT_EQ(h.app().dock_edge, DockEdge::Right);
    move(h, ImVec2(600, 300));  // the middle of the canvas leaf
    EXPECT_EQ(h.app().dock_edge, std::nullopt);
    release(h);
    EXPECT_EQ(h.app().dragged_pane, std::nullopt);
    EXPECT_EQ(h.app().dock, default_dock_layout());
}

TEST(TabDrag, ReleasedOnAnEdgeDocksThere) {
    struct Case {
        const char* tab;
        Pane pane;
        ImVec2 at;
        DockEdge edge;
    };
    const Case cases[] = {
        {"Gereedschap", Pane::Tools, ImVec2(5, 400), DockEdge::Left},
        {"Repository", Pane::Repository, ImVec2(600, 760), DockEdge::Bottom},
        {"Tekencanvas", Pane::Canvas, ImVec2(600, 20), DockEdge::Top},  // y below the dock's top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        GuiHarness h;
        h.frames(2);
        press(h, tab(h, c.tab));
        const ImVec2 at(c.at.x, c.edge == DockEdge::Top ? dock_top() + c.at.y : c.at.y);
        move(h, ImVec2((at.x + 600) / 2, (at.y + 400) / 2));
        move(h, at);
        EXPECT_EQ(h.app().dock_edge, c.edge);
        release(h);
        DockLayout expected = default_dock_layout();
        dock_pane_at_edge(expected, c.pane, c.edge);
        EXPECT_EQ(h.app().dock, expected);
        EXPECT_EQ(h.app().dock_edge, std::nullopt);
        EXPECT_EQ(h.app().dragged_pane, std::nullopt);
    }
}

TEST(DockWidget, ATabDroppedInTheMiddleOfALeafJoinsItsTabs) {
    GuiHarness h;
    h.frames(2);
    press(h, tab(h, "Relaties"));
    move(h, ImVec2(500, 300));
    move(h, ImVec2(600, 300));  // the middle of the canvas leaf
    release(h);
    EXPECT_EQ(h.app().dock, moved(Pane::Relations, Pane::Canvas, std::nullopt));

    // Relations is now the canvas leaf's shown tab; choosing Tekencanvas shows the canvas again.
    h.frame();
    EXPECT_FALSE(outside_views_tree(h, "Standaardview"));
    h.click_at(tab(h, "Tekencanvas"));
    h.frame();
    EXPECT_TRUE(outside_views_tree(h, "Standaardview"));
}

TEST(DockWidget, ATabDroppedNearALeafsSideTakesThatSide) {
    GuiHarness h;
    h.frames(2);
    press(h, tab(h, "Gereedschap"));
    move(h, ImVec2(300, dock_top() + 60));
    move(h, ImVec2(107, dock_top() + 60));  // the top quarter of the Repository leaf, below its tabs
    release(h);
    EXPECT_EQ(h.app().dock, moved(Pane::Tools, Pane::Repository, DockEdge::Top));
}

TEST(DockWidget, ATabsCloseButtonHidesThePane) {
    GuiHarness h;
    h.frames(2);
    auto views = h.gui.find("Views", WidgetKind::Tab);
    ASSERT_TRUE(views);
    // The close button shows while the pointer is over the tab, at its right end.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float size = ImGui::GetFontSize();
    h.click_at(ImVec2(views->max.x - style.FramePadding.x - size / 2,
                      views->min.y + style.FramePadding.y + size / 2));
    EXPECT_EQ(find_pane(h.app().dock, Pane::Views), std::nullopt);
    h.frame();
    EXPECT_FALSE(h.gui.find("Views", WidgetKind::Tab));
    set_pane_visible(h.app().dock, Pane::Views, true);
    EXPECT_EQ(h.app().dock, default_dock_layout());
}

TEST(DockWidget, ASplitterFollowsThePointer) {
    GuiHarness h;
    h.frames(2);
    // The gap between the left column (18 % of 1196) and the rest.
    press(h, ImVec2(217, 300));
    move(h, ImVec2(300, 300));
    release(h);
    EXPECT_NEAR(h.app().dock.surfaces[0].root->fraction, (300.0f - 2.0f) / 1196.0f, 1e-4f);
    EXPECT_EQ(h.app().dragged_pane, std::nullopt);
}

TEST(DockWidget, AFloatingWindowHoldsItsTabsUntilTheLastIsDraggedOut) {
    GuiHarness h;
    DockLayout layout = default_dock_layout();
    remove_pane(layout, Pane::Tools);
    layout.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Tools)});
    h.app().dock = layout;
    h.frames(2);
    auto tools = h.gui.find("Gereedschap", WidgetKind::Tab);
    ASSERT_TRUE(tools);
    EXPECT_NE(tools->window.find("zwevend"), std::string::npos) << tools->window;

    press(h, centre(*tools));
    move(h, ImVec2(650, 300));
    move(h, ImVec2(600, 300));  // the middle of the canvas leaf, beside the window
    release(h);
    EXPECT_EQ(h.app().dock.surfaces.size(), 1u);
    auto place = find_pane(h.app().dock, Pane::Tools);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->path, find_pane(h.app().dock, Pane::Canvas)->path);
}

TEST(DockWidget, AWindowTooSmallForThePanesStillDraws) {
    GuiHarness h;
    for (ImVec2 size : {ImVec2(30, 20), ImVec2(0, 0), ImVec2(1200, 800)}) {
        ImGui::GetIO().DisplaySize = size;
        h.frames(2);
    }
    EXPECT_EQ(h.app().dock, default_dock_layout());
    EXPECT_TRUE(h.gui.find("Tekencanvas", WidgetKind::Tab));
}

}  // namespace
}  // namespace morvandel::testing
