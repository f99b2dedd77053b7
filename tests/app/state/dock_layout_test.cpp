/*
 * Checks the functions that build, change and measure a dock layout, mostly by applying an
 * operation and comparing the resulting tree. A layout is a list of surfaces, the main area at
 * index 0 and floating windows after it; a surface has an optional root, and a node is either a
 * leaf with tabs or a split with two children. A split's fraction is the share of its first child,
 * the left or top one. The operations change the layout in place, so references to nodes are taken
 * after the call that moves them. The last test chains random operations and checks the rules
 * after each step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ui/dock/dock_layout.hpp"

namespace morvandel {
namespace {

using D = SplitDirection;

// Requires the pane to be the sole tab, so a pane that joined other tabs fails here even when it
// is the active one.
void expect_leaf(const DockNode& n, Pane pane) {
    ASSERT_TRUE(n.is_leaf());
    EXPECT_EQ(n.tabs, std::vector<Pane>{pane});
    EXPECT_EQ(n.active, 0u);
}

// Fractions are compared exactly, without a tolerance. That suits constants carried into the tree
// unchanged; computed fractions are checked with EXPECT_FLOAT_EQ in SplitGeometry instead.
void expect_split(const DockNode& n, D direction, float fraction) {
    ASSERT_EQ(n.children.size(), 2u);
    EXPECT_EQ(n.direction, direction);
    EXPECT_EQ(n.fraction, fraction);
}

// Nested fractions multiply. Leaving splitters aside, the left column takes 0.18 of the width and
// the rest 0.82, of which Tools gets 0.2 (0.164 of the whole) and the middle 0.8 (0.656).
TEST(DockLayout, DefaultHasSixSingleTabLeavesInTheirPlaces) {
    DockLayout layout = default_dock_layout();
    ASSERT_EQ(layout.surfaces.size(), 1u);
    EXPECT_EQ(layout.focused_surface, std::nullopt);
    // The root is optional, and the next line dereferences it, so the test has to stop here when
    // it is empty.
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
    // The comparison is ordered, so the list below pins the order in which the panes are
    // enumerated as well as their titles. A new pane needs its title at the matching position.
    for (Pane p : all_values<Pane>()) titles.push_back(pane_title(p));
    EXPECT_EQ(titles, (std::vector<std::string_view>{"Repository", "Tekencanvas", "Eigenschappen",
                                                     "Gereedschap", "Views", "Relaties"}));
}

// Each unusable layout breaks one rule and is otherwise sound, so a failing case points at the
// check that went missing.
TEST(DockLayout, UsableLayouts) {
    auto one = [](DockNode root) {
        DockLayout l;
        l.surfaces.push_back(DockSurface{std::move(root)});
        return l;
    };
    DockNode two_tabs = DockNode::leaf(Pane::Canvas);
    two_tabs.tabs.push_back(Pane::Tools);
    // With two tabs, 1 is the last valid index. The same value in bad_active below is past the
    // end, because that leaf has one tab.
    two_tabs.active = 1;

    DockNode empty_leaf = DockNode::leaf(Pane::Canvas);
    empty_leaf.tabs.clear();
    DockNode bad_active = DockNode::leaf(Pane::Canvas);
    bad_active.active = 1;
    // DockNode::split takes both children at once, so a split with one child has to be made by
    // removing one afterwards.
    DockNode one_child =
        DockNode::split(D::Vertical, 0.5f, DockNode::leaf(Pane::Canvas), DockNode::leaf(Pane::Tools));
    one_child.children.pop_back();

    DockLayout floating = one(DockNode::leaf(Pane::Canvas));
    floating.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Tools)});
    floating.focused_surface = 1;
    DockLayout floating_twice = floating;
    // Canvas now stands in both surfaces while each tree on its own is fine, so the duplicate is
    // found only by looking across surfaces.
    floating_twice.surfaces[1].root = DockNode::leaf(Pane::Canvas);
    DockLayout focus_outside = floating;
    // Surfaces 0 and 1 exist, so 2 is the first index past the end.
    focus_outside.focused_surface = 2;
    DockLayout empty_main = floating;
    // The window still holds Tools: a floating window does not make up for an empty main area.
    empty_main.surfaces[0].root.reset();

    struct Case {
        const char* what;
        DockLayout layout;
        bool usable;
    };
    // The not-a-number case is separate from the one above 1 because comparisons with NaN are
    // false: a check that only asks whether the fraction is below 0 or above 1 would let it
    // through.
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
    // EXPECT rather than ASSERT, so one wrong case does not hide those after it.
    for (const Case& c : cases) EXPECT_EQ(is_usable(c.layout), c.usable) << c.what;
}

DockLayout one_leaf(Pane pane) {
    DockLayout l;
    l.surfaces.push_back(DockSurface{DockNode::leaf(pane)});
    return l;
}

// The layout must have a main area with a root: at(0) throws without a surface, and an empty root
// must not be dereferenced. The reference points into the layout, so it is good only until the
// layout changes.
const DockNode& root(const DockLayout& l) { return *l.surfaces.at(0).root; }

// Counts through the whole subtree instead of stopping at the first hit, so a duplicated pane
// shows up as 2. Each comparison adds 0 or 1.
int occurrences(const DockNode& n, Pane pane) {
    int count = 0;
    for (Pane p : n.tabs) count += p == pane;
    for (const DockNode& c : n.children) count += occurrences(c, pane);
    return count;
}

// Adds up the main area and the floating windows. An empty root counts as 0, which lets callers
// ask about a layout whose last main pane was removed.
int occurrences(const DockLayout& l, Pane pane) {
    int count = 0;
    for (const DockSurface& s : l.surfaces)
        if (s.root) count += occurrences(*s.root, pane);
    return count;
}

// The fraction belongs to the first child, so the pane's own share depends on the side. Tools at
// the right has 0.8 because the rest gets 80% and Tools 20%; Canvas has 0.7 at the left and 0.3 at
// the right, which is 70% for Canvas both times.
TEST(DockLayout, DockingAtAnEdgeSplitsTheWholeMainArea) {
    struct Case {
        Pane pane;
        DockEdge edge;
        SplitDirection direction;
        float fraction;
        bool pane_first;
    };
    const Case cases[] = {
        {Pane::Tools, DockEdge::Left, D::Horizontal, 0.2f, true},
        {Pane::Tools, DockEdge::Right, D::Horizontal, 0.8f, false},
        {Pane::Tools, DockEdge::Top, D::Vertical, 0.25f, true},
        {Pane::Tools, DockEdge::Bottom, D::Vertical, 0.75f, false},
        {Pane::Canvas, DockEdge::Left, D::Horizontal, 0.7f, true},
        {Pane::Canvas, DockEdge::Right, D::Horizontal, 0.3f, false},
        {Pane::Canvas, DockEdge::Top, D::Vertical, 0.7f, true},
        {Pane::Canvas, DockEdge::Bottom, D::Vertical, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(variant_name(c.pane)) + " " + std::string(variant_name(c.edge)));
        DockLayout layout = default_dock_layout();
        // The expected other half: the same layout with the pane taken out. Comparing it with the
        // sibling shows that docking removes the pane from its old place and puts the remaining
        // tree, otherwise unchanged, under a new root split.
        DockLayout rest = layout;
        remove_pane(rest, c.pane);

        dock_pane_at_edge(layout, c.pane, c.edge);
        expect_split(root(layout), c.direction, c.fraction);
        // Left and Top put the pane in child 0, Right and Bottom in child 1.
        expect_leaf(root(layout).children[c.pane_first ? 0 : 1], c.pane);
        EXPECT_EQ(root(layout).children[c.pane_first ? 1 : 0], root(rest));
        EXPECT_TRUE(is_usable(layout));
    }
}

TEST(DockLayout, DockingTheOnlyPaneLeavesALayoutOfThatPane) {
    DockLayout alone = one_leaf(Pane::Canvas);
    dock_pane_at_edge(alone, Pane::Canvas, DockEdge::Bottom);
    EXPECT_EQ(alone, one_leaf(Pane::Canvas));

    // The floating windows of the old layout go with it.
    DockLayout floating = one_leaf(Pane::Canvas);
    floating.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Tools)});
    floating.focused_surface = 1;
    // Once Canvas is taken out, the main area has nothing left to split, so the result is a single
    // leaf rather than a split with an empty side.
    dock_pane_at_edge(floating, Pane::Canvas, DockEdge::Left);
    EXPECT_EQ(floating, one_leaf(Pane::Canvas));

    // The docking above reduced floating to one leaf, so this copy starts with a single surface.
    // Views is in neither surface here, which also shows that docking brings in a pane that was
    // not shown.
    DockLayout empty_main = floating;
    empty_main.surfaces[0].root.reset();
    empty_main.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Tools)});
    dock_pane_at_edge(empty_main, Pane::Views, DockEdge::Top);
    EXPECT_EQ(empty_main, one_leaf(Pane::Views));
}

TEST(DockLayout, RemovingATabCollapsesWhatIsLeftEmpty) {
    DockLayout layout = default_dock_layout();
    // The result tells whether the pane was found: true here, false for the second removal below,
    // when Canvas is already gone.
    ASSERT_TRUE(remove_pane(layout, Pane::Canvas));
    // Properties | Relations takes the place of Canvas over them.
    const DockNode& right = root(layout).children[1];
    // The vertical split lost one child and is replaced by the other, so the horizontal split
    // moves up one level and keeps its own fraction of 0.55.
    expect_split(right.children[0], D::Horizontal, 0.55f);
    expect_leaf(right.children[0].children[0], Pane::Properties);
    EXPECT_FALSE(remove_pane(layout, Pane::Canvas));

    DockNode three = DockNode::leaf(Pane::Canvas);
    three.tabs = {Pane::Canvas, Pane::Tools, Pane::Views};
    // Index 2 is Views. Removing Canvas at index 0 shifts it to 1, and the active index has to
    // follow for Views to stay active.
    three.active = 2;
    DockLayout tabs;
    tabs.surfaces.push_back(DockSurface{three});
    remove_pane(tabs, Pane::Canvas);  // before the active tab
    EXPECT_EQ(root(tabs).tabs, (std::vector<Pane>{Pane::Tools, Pane::Views}));
    EXPECT_EQ(root(tabs).active, 1u);
    remove_pane(tabs, Pane::Views);  // the active tab, last
    // The removed tab was at index 1 and one tab is left, so the index steps back to 0 to stay
    // inside the list.
    EXPECT_EQ(root(tabs).active, 0u);
    remove_pane(tabs, Pane::Tools);
    // The main area stays as a surface with no root, unlike a floating window, which is erased
    // when empty. Index 0 therefore keeps meaning the main area.
    ASSERT_EQ(tabs.surfaces.size(), 1u);
    EXPECT_FALSE(tabs.surfaces[0].root);

    // A floating window left empty goes; the focus follows the windows that stay.
    DockLayout windows = one_leaf(Pane::Canvas);
    windows.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Tools)});
    windows.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Views)});
    windows.focused_surface = 2;
    remove_pane(windows, Pane::Tools);
    ASSERT_EQ(windows.surfaces.size(), 2u);
    // The focus was on the Views window at index 2. Erasing the Tools window at index 1 moves it
    // to 1, so the number changes while the focused window stays the same.
    EXPECT_EQ(windows.focused_surface, 1u);
    remove_pane(windows, Pane::Views);
    // When the focused window itself goes, the focus is cleared and does not pass to another
    // surface.
    EXPECT_EQ(windows.focused_surface, std::nullopt);
}

TEST(DockLayout, HiddenPanesComeBackAtTheirHomePlaces) {
    // Views and Relations return beside their neighbours, exactly where the default had them.
    for (Pane pane : {Pane::Views, Pane::Relations}) {
        DockLayout layout = default_dock_layout();
        set_pane_visible(layout, pane, false);
        EXPECT_EQ(occurrences(layout, pane), 0);
        set_pane_visible(layout, pane, true);
        // Comparing whole layouts also covers the split fractions, 0.6 for Views and 0.55 for
        // Relations, which were lost when the splits collapsed and have to be made again.
        EXPECT_EQ(layout, default_dock_layout()) << variant_name(pane);
    }

    // Without their neighbours they go to an edge.
    DockLayout left = default_dock_layout();
    set_pane_visible(left, Pane::Repository, false);
    set_pane_visible(left, Pane::Views, false);
    set_pane_visible(left, Pane::Views, true);
    expect_split(root(left), D::Horizontal, 0.2f);
    expect_leaf(root(left).children[0], Pane::Views);
    // Repository does not look for Views in turn: it takes the left edge of the whole main area,
    // and the split that holds Views becomes the right child.
    set_pane_visible(left, Pane::Repository, true);
    expect_split(root(left), D::Horizontal, 0.2f);
    expect_leaf(root(left).children[0], Pane::Repository);
    expect_leaf(root(left).children[1].children[0], Pane::Views);

    DockLayout bottom = default_dock_layout();
    // Properties is the neighbour of Relations. With it hidden, Relations goes to the bottom edge,
    // where 0.75 leaves it a quarter of the height.
    set_pane_visible(bottom, Pane::Properties, false);
    set_pane_visible(bottom, Pane::Relations, false);
    set_pane_visible(bottom, Pane::Relations, true);
    expect_split(root(bottom), D::Vertical, 0.75f);
    expect_leaf(root(bottom).children[1], Pane::Relations);

    // Repository in a floating window does not count as a neighbour of Views.
    DockLayout floating = one_leaf(Pane::Canvas);
    floating.surfaces.push_back(DockSurface{DockNode::leaf(Pane::Repository)});
    // Views lands in the main area at the left edge, not in the window beside Repository.
    set_pane_visible(floating, Pane::Views, true);
    expect_split(root(floating), D::Horizontal, 0.2f);
    expect_leaf(root(floating).children[0], Pane::Views);

    struct Home {
        Pane pane;
        SplitDirection direction;
        float fraction;
        std::size_t child;
    };
    // These panes return to an edge of the whole main area, not to their default places. Canvas
    // comes back at the right with 0.3, which gives it 70% of the width, as docking it there does.
    const Home homes[] = {
        {Pane::Repository, D::Horizontal, 0.2f, 0},
        {Pane::Canvas, D::Horizontal, 0.3f, 1},
        {Pane::Properties, D::Vertical, 0.75f, 1},
        {Pane::Tools, D::Horizontal, 0.8f, 1},
    };
    for (const Home& h : homes) {
        DockLayout layout = default_dock_layout();
        set_pane_visible(layout, h.pane, false);
        set_pane_visible(layout, h.pane, true);
        SCOPED_TRACE(variant_name(h.pane));
        expect_split(root(layout), h.direction, h.fraction);
        expect_leaf(root(layout).children[h.child], h.pane);
    }

    // Showing a shown pane or hiding a hidden one changes nothing.
    DockLayout same = default_dock_layout();
    // Docking Tools again would not be harmless: it would move it from the nested split to a new
    // split at the root, so a shown pane has to be left where it is.
    set_pane_visible(same, Pane::Tools, true);
    EXPECT_EQ(same, default_dock_layout());
    set_pane_visible(same, Pane::Tools, false);
    DockLayout hidden = same;
    set_pane_visible(same, Pane::Tools, false);
    EXPECT_EQ(same, hidden);
}

TEST(DockLayout, ATabDroppedOnALeafJoinsItsTabsOrSplitsIt) {
    DockLayout among = default_dock_layout();
    // No side means joining the tabs. Relations is added after Canvas and becomes the active tab,
    // at index 1.
    move_pane_to_leaf(among, Pane::Relations, Pane::Canvas, std::nullopt);
    const DockNode& middle = root(among).children[1].children[0];
    EXPECT_EQ(middle.children[0].tabs, (std::vector<Pane>{Pane::Canvas, Pane::Relations}));
    EXPECT_EQ(middle.children[0].active, 1u);
    expect_leaf(middle.children[1], Pane::Properties);  // the split Relations left collapsed

    DockLayout beside = default_dock_layout();
    // A side splits the target leaf itself, not the whole area: Tools and Repository share
    // Repository's old place half and half, with Tools first because Top comes before the rest.
    move_pane_to_leaf(beside, Pane::Tools, Pane::Repository, DockEdge::Top);
    const DockNode& top = root(beside).children[0].children[0];
    expect_split(top, D::Vertical, 0.5f);
    expect_leaf(top.children[0], Pane::Tools);
    expect_leaf(top.children[1], Pane::Repository);

    // A leaf holding only the dragged pane, or a drop among the tabs it already stands in: nothing.
    DockLayout same = default_dock_layout();
    // Tools is alone in its leaf, so taking it out first would leave no target to split.
    move_pane_to_leaf(same, Pane::Tools, Pane::Tools, DockEdge::Left);
    move_pane_to_leaf(same, Pane::Relations, Pane::Canvas, std::nullopt);
    // Copied after Relations has joined Canvas, so the comparison below sees just the effect of
    // repeating that drop.
    const DockLayout joined = same;
    move_pane_to_leaf(same, Pane::Relations, Pane::Canvas, std::nullopt);
    EXPECT_EQ(same, joined);
}

TEST(DockLayout, EdgeUnderThePointer) {
    // The two points are opposite corners, not an origin and a size: the area is 400 wide and 300
    // high.
    const Rect area{{100, 50}, {500, 350}};
    struct Case {
        Point p;
        std::optional<DockEdge> edge;
        const char* what;
    };
    // An edge counts when the point lies inside the area, borders included, and less than 32 from
    // it. The nearest edge wins: at (131.9, 60) Top is 10 away and Left 31.9, so it is Top. At
    // equal distance Left and Right come before Top, and Right before Bottom.
    const Case cases[] = {
        {{131.9f, 60}, DockEdge::Top, "31.9 from the left, 10 from the top"},
        {{131.9f, 200}, DockEdge::Left, "31.9 from the left only"},
        {{132, 200}, std::nullopt, "32 from the left"},
        {{100, 200}, DockEdge::Left, "on the left border"},
        {{500, 350}, DockEdge::Right, "on the bottom-right corner: Right before Bottom"},
        {{100, 50}, DockEdge::Left, "on the top-left corner: Left before Top"},
        {{110, 60}, DockEdge::Left, "as far from Left as from Top"},
        {{490, 60}, DockEdge::Right, "as far from Right as from Top"},
        {{300, 340}, DockEdge::Bottom, "near the bottom"},
        {{99.9f, 200}, std::nullopt, "just outside"},
        {{300, 200}, std::nullopt, "the middle"},
    };
    for (const Case& c : cases) EXPECT_EQ(dock_edge_at(area, c.p), c.edge) << c.what;
    // The limit itself is outside the band, so in a square of 64 the exact centre belongs to no
    // edge.
    EXPECT_EQ(dock_edge_at(Rect{{0, 0}, {64, 64}}, Point{32, 32}), std::nullopt) << "32 from every edge";
}

TEST(DockLayout, SplitGeometry) {
    const Rect r{{0, 0}, {204, 100}};
    // The splitter's 4 comes off first, leaving 200 to share: 0.25 gives the left side 50, and the
    // right one starts at 54 behind the gap.
    auto [left, right] = split_rects(r, D::Horizontal, 0.25f, 4);
    EXPECT_EQ(left, (Rect{{0, 0}, {50, 100}}));
    EXPECT_EQ(right, (Rect{{54, 0}, {204, 100}}));
    // Of the height of 100, 96 remains, so each half is 48 and the gap runs from 48 to 52.
    auto [top, below] = split_rects(r, D::Vertical, 0.5f, 4);
    EXPECT_EQ(top.max.y, 48);
    EXPECT_EQ(below.min.y, 52);

    // The reverse of split_rects: 52 is the middle of the gap from 50 to 54, and (52 - 2) / 200 is
    // 0.25 again. With a minimum of 40 per side the result stays between 40 / 200 = 0.2 and 160 /
    // 200 = 0.8.
    EXPECT_FLOAT_EQ(splitter_fraction(r, D::Horizontal, 4, 52, 40), 0.25f);
    EXPECT_FLOAT_EQ(splitter_fraction(r, D::Horizontal, 4, 0, 40), 0.2f);    // keeps 40 on the left
    EXPECT_FLOAT_EQ(splitter_fraction(r, D::Horizontal, 4, 300, 40), 0.8f);  // and on the right
    // Of 96 available, two sides of 80 do not fit and the lower limit would lie above the upper
    // one, so an even split is expected.
    EXPECT_FLOAT_EQ(splitter_fraction(r, D::Vertical, 4, 50, 80), 0.5f);     // no room for both sides
    // A pointer position that is not a number gives the lower limit. Passing NaN on would make a
    // fraction that is_usable rejects.
    EXPECT_FLOAT_EQ(splitter_fraction(r, D::Horizontal, 4, std::nanf(""), 40), 0.2f);

    // The result has the form move_pane_to_leaf takes as its side: none joins the tabs, an edge
    // splits the leaf. The last two points bracket the limit, as 26 from the right border still
    // joins and 24 splits.
    const Rect leaf{{0, 0}, {100, 100}};
    EXPECT_EQ(leaf_drop_side(leaf, {10, 50}), DockEdge::Left);
    EXPECT_EQ(leaf_drop_side(leaf, {50, 90}), DockEdge::Bottom);
    EXPECT_EQ(leaf_drop_side(leaf, {50, 50}), std::nullopt);
    EXPECT_EQ(leaf_drop_side(leaf, {74, 50}), std::nullopt);
    EXPECT_EQ(leaf_drop_side(leaf, {76, 50}), DockEdge::Right);
}

// Any sequence of operations keeps every pane at most once, every leaf with an active tab among
// its tabs, and a pane shown exactly when the last operation on it said so.
TEST(DockLayout, RandomOperationsNeverShowAPaneTwice) {
    // The fixed seed repeats the same sequence on each run, so a reported run and step can be
    // found again. Another standard library may draw other numbers, because the distribution's
    // algorithm is not prescribed.
    std::mt19937 random(20240611);
    // Gives an index from 0 to n - 1. n must be at least 1, because n - 1 wraps around for 0.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const auto panes = all_values<Pane>();
    const auto edges = all_values<DockEdge>();
    for (int run = 0; run < 20; ++run) {
        DockLayout layout = default_dock_layout();
        // Both panes leave the main area before they go into the window; otherwise they would be
        // shown twice before the first step.
        if (run % 2 == 1) {  // with a floating window of two tabs
            remove_pane(layout, Pane::Tools);
            remove_pane(layout, Pane::Views);
            DockNode window = DockNode::leaf(Pane::Tools);
            window.tabs.push_back(Pane::Views);
            layout.surfaces.push_back(DockSurface{window});
        }
        for (int step = 0; step < 300; ++step) {
            const Pane pane = panes[pick(panes.size())];
            switch (pick(4)) {
                case 0: {
                    const bool visible = pick(2) == 0;
                    set_pane_visible(layout, pane, visible);
                    ASSERT_EQ(occurrences(layout, pane), visible ? 1 : 0);
                    break;
                }
                case 1:
                    // Docking shows the pane even when it was hidden, so the count must be 1
                    // whatever it was before.
                    dock_pane_at_edge(layout, pane, edges[pick(edges.size())]);
                    ASSERT_EQ(occurrences(layout, pane), 1);
                    break;
                case 2: {
                    // Read before the move, which must neither lose a shown pane nor bring in a
                    // hidden one, also when the target is hidden or is the pane itself.
                    const bool shown = occurrences(layout, pane) == 1;
                    const Pane target = panes[pick(panes.size())];
                    // Stays empty for about half the moves, which then join the target's tabs
                    // instead of splitting its leaf.
                    std::optional<DockEdge> side;
                    if (pick(2) == 0) side = edges[pick(edges.size())];
                    move_pane_to_leaf(layout, pane, target, side);
                    ASSERT_EQ(occurrences(layout, pane), shown ? 1 : 0);
                    break;
                }
                case 3:
                    // The result is ignored because the pane may already be hidden; the count must
                    // be 0 either way.
                    remove_pane(layout, pane);
                    ASSERT_EQ(occurrences(layout, pane), 0);
                    break;
            }
            // Looks at the other panes too, since an operation rearranges the tree around them.
            // Just an upper bound is asked, because docking the main area's only pane drops the
            // floating windows and what they show.
            for (Pane p : panes) ASSERT_LE(occurrences(layout, p), 1);
            // Removals can empty the main area, which is_usable rejects by rule, so the check
            // waits until a pane is back. at(0) still insists that the main surface itself exists.
            if (layout.surfaces.at(0).root) {
                ASSERT_TRUE(is_usable(layout)) << "run " << run << " step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace morvandel
