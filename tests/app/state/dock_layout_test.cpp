#include <gtest/gtest.h>

#include <cmath>

#include "app/dock_layout.hpp"

namespace morvandel {
namespace {

using D = SplitDirection;

void expect_leaf(const DockNode& n, Pane pane) {
    ASSERT_TRUE(n.is_leaf());
    EXPECT_EQ(n.tabs, std::vector<Pane>{pane});
    EXPECT_EQ(n.active, 0u);
}

void expect_split(const DockNode& n, D direction, float fraction) {
    ASSERT_EQ(n.children.size(), 2u);
    EXPECT_EQ(n.direction, direction);
    EXPECT_EQ(n.fraction, fraction);
}

TEST(DockLayout, DefaultHasSixSingleTabLeavesInTheirPlaces) {
    DockLayout layout = default_dock_layout();
    ASSERT_EQ(layout.surfaces.size(), 1u);
    EXPECT_EQ(layout.focused_surface, std::nullopt);
    ASSERT_TRUE(layout.surfaces[0].root);
    const DockNode& root = *layout.surfaces[0].root;
    expect_split(root, D::Horizontal, 0.18f);
    const DockNode& left = root.children[0];
    expect_split(left, D::Vertical, 0.6f);
    expect_leaf(left.children[0], Pane::Repository);
    expect_leaf(left.children[1], Pane::Views);
    const DockNode& right = root.children[1];
    expect_split(right, D::Horizontal, 0.8f);
    expect_leaf(right.children[1], Pane::Tools);
    const DockNode& middle = right.children[0];
    expect_split(middle, D::Vertical, 0.72f);
    expect_leaf(middle.children[0], Pane::Canvas);
    expect_split(middle.children[1], D::Horizontal, 0.55f);
    expect_leaf(middle.children[1].children[0], Pane::Properties);
    expect_leaf(middle.children[1].children[1], Pane::Relations);
    EXPECT_TRUE(is_usable(layout));
}

TEST(DockLayout, PaneTitles) {
    std::vector<std::string_view> titles;
    for (Pane p : all_values<Pane>()) titles.push_back(pane_title(p));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Repository", "Tekencanvas", "Eigenschappen",
                                                     "Gereedschap", "Views", "Relaties"}));
}

TEST(DockLayout, UsableLayouts) {
    auto one = [](DockNode root) {
        DockLayout l;
        l.surfaces.push_back(DockSurface{std::move(root)});
        return l;
    };
    DockNode two_tabs = DockNode::leaf(Pane::Canvas);
    two_tabs.tabs.push_back(Pane::Tools);
    two_tabs.active = 1;

    DockNode empty_leaf = DockNode::leaf(Pane::Canvas);
    empty_leaf.tabs.clear();
    DockNode bad_active = DockNode::leaf(Pane::Canvas);
    bad_active.active = 1;
    DockNode one_child =
        DockNode::split(D::Vertical, 0.5f, DockNode::leaf(Pane::Canvas), DockNode::leaf(Pane::Tools));
    one_child.children.pop_back();

    DockLayout floating = one(DockNode::leaf(Pane::Canvas));
    floating.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Tools)});
    floating.focused_surface = 1;
    DockLayout floating_twice = floating;
    floating_twice.surfaces[1].root = DockNode::leaf(Pane::Canvas);
    DockLayout focus_outside = floating;
    focus_outside.focused_surface = 2;
    DockLayout empty_main = floating;
    empty_main.surfaces[0].root.reset();

    struct Case {
        const char* what;
        DockLayout layout;
        bool usable;
    };
    const Case cases[] = {
        {"one leaf", one(DockNode::leaf(Pane::Canvas)), true},
        {"two tabs, second active", one(two_tabs), true},
        {"a floating window", floating, true},
        {"no surfaces", DockLayout{}, false},
        {"empty main area", empty_main, false},
        {"a leaf without tabs", one(empty_leaf), false},
        {"active tab past the end", one(bad_active), false},
        {"a split with one child", one(one_child), false},
        {"a pane twice in one split",
         one(DockNode::split(D::Vertical, 0.5f, DockNode::leaf(Pane::Canvas), DockNode::leaf(Pane::Canvas))),
         false},
        {"a pane in the main area and a window", floating_twice, false},
        {"focus on a missing surface", focus_outside, false},
        {"fraction above 1",
         one(DockNode::split(D::Vertical, 1.5f, DockNode::leaf(Pane::Canvas), DockNode::leaf(Pane::Tools))),
         false},
        {"fraction not a number",
         one(DockNode::split(D::Vertical, std::nanf(""), DockNode::leaf(Pane::Canvas),
                             DockNode::leaf(Pane::Tools))),
         false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_usable(c.layout), c.usable) << c.what;
}

}  // namespace
}  // namespace morvandel
