/*
 * Checks the map from ids to list positions that a Model keeps for its elements and a Diagram for
 * its nodes, and the draw order and hit testing built on node parents. The lists are plain vectors
 * that callers also change directly, so a cached position is a hint: whatever the map holds, a
 * lookup must answer what a linear scan of the list would answer at that moment. The tests use
 * cached() and entry_count() to see the map itself, and the position and pointer lookups to see
 * the answer, which may repair the map on the way. For that reason the order of the checks within
 * a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "core/model/document.hpp"

using namespace morvandel;

namespace {
std::vector<Element> elements(int n) {
    std::vector<Element> out;
    for (int i = 0; i < n; ++i) out.push_back(Element::make(ElementType::Process, "e" + std::to_string(i)));
    return out;
}
}  // namespace

// Building from parts leaves the map empty. Asking for the third element then enters all four,
// which is why the fourth has its position 3 cached without ever being asked for.
TEST(IdIndex, FromPartsFillsWholeMapOnFirstLookup) {
    auto list = elements(4);
    Model m = Model::from_parts("m", list, {});
    EXPECT_EQ(m.element_index().entry_count(), 0u);
    EXPECT_EQ(m.element_position(list[2].id), 2u);
    EXPECT_EQ(m.element_index().entry_count(), 4u);
    EXPECT_EQ(m.element_index().cached(list[3].id), 3u);
}

TEST(IdIndex, SingleItemListAddsSinglePair) {
    auto list = elements(1);
    Model m = Model::from_parts("m", list, {});
    EXPECT_EQ(m.element_position(list[0].id), 0u);
    EXPECT_EQ(m.element_index().entry_count(), 1u);
}

// Erasing the first of three leaves two items, so the cached 2 is past the end. Repairing that one
// entry would not do: the second item also moved, from 1 to 0, and it is correct afterwards
// without a lookup of its own.
TEST(IdIndex, StaleEntryAfterRemovalIsRepaired) {
    auto list = elements(3);
    Model m = Model::from_parts("m", list, {});
    ASSERT_EQ(m.element_position(list[0].id), 0u);  // fully indexed
    m.elements.erase(m.elements.begin());
    // The map still says 2 for the moved item: beyond the list, so it scans and rebuilds.
    EXPECT_EQ(m.element_index().cached(list[2].id), 2u);
    EXPECT_EQ(m.element_position(list[2].id), 1u);
    EXPECT_EQ(m.element_index().cached(list[2].id), 1u);
    EXPECT_EQ(m.element_index().cached(list[1].id), 0u);
}

// A failed lookup does not clean the map, so an entry in cached() is no proof that the element
// still exists. Code that needs to know must ask element_position() or element().
TEST(IdIndex, RemovedIdAnswersNoneAndMapKeepsItsEntry) {
    auto list = elements(3);
    Model m = Model::from_parts("m", list, {});
    ASSERT_EQ(m.element_position(list[0].id), 0u);
    m.elements.pop_back();
    EXPECT_EQ(m.element_position(list[2].id), std::nullopt);
    EXPECT_EQ(m.element(list[2].id), nullptr);
    EXPECT_EQ(m.element_index().cached(list[2].id), 2u);
    EXPECT_EQ(m.element_index().entry_count(), 3u);
}

TEST(IdIndex, EmptyListAndUnknownIdsAnswerNone) {
    Model m;
    EXPECT_EQ(m.element_position(Id::new_random()), std::nullopt);
    EXPECT_EQ(m.element_index().entry_count(), 0u);
    EXPECT_EQ(m.relationship(Id::nil()), nullptr);
    Diagram d = Diagram::make("v");
    EXPECT_EQ(d.node(Id::new_random()), nullptr);
    EXPECT_EQ(d.connection_mut(Id::new_random()), nullptr);
}

// No lookup comes before these checks, so the five entries can only come from append_element. The
// loop runs over a temporary list, hence the ids are read back from the model.
TEST(IdIndex, AppendEntersAtOnce) {
    Model m = Model::make("m");
    for (auto& e : elements(5)) m.append_element(e);
    EXPECT_EQ(m.element_index().entry_count(), 5u);
    EXPECT_EQ(m.element_index().cached(m.elements[4].id), 4u);
    EXPECT_EQ(m.element(m.elements[4].id)->name, "e4");
}

TEST(DiagramIndex, LearnsThroughLookupsOnly) {
    Diagram d = Diagram::make("v");
    auto list = elements(3);
    for (auto& e : list) d.nodes.push_back(Node{e.id, {}, {}, {}, {}, {}});
    EXPECT_EQ(d.node_index().entry_count(), 0u);
    EXPECT_EQ(d.node(list[1].id)->element, list[1].id);
    EXPECT_EQ(d.node_index().entry_count(), 3u);
    // Appended after the last lookup: found by the scan, then through the index.
    Id late = Id::new_random();
    d.nodes.push_back(Node{late, {}, {}, {}, {}, {}});
    EXPECT_EQ(d.node_position(late), 3u);
    EXPECT_EQ(d.node_index().cached(late), 3u);
    // After a removal the node that moved up is still found, not its neighbour.
    d.nodes.erase(d.nodes.begin() + 1);
    // The map has 2 for this node, but it now sits at 1 and the late node sits at 2. That position
    // is within the list, so a range check alone would return the wrong node; the id found there
    // has to be compared too.
    EXPECT_EQ(d.node(list[2].id)->element, list[2].id);
    EXPECT_EQ(d.node(late)->element, late);
}

// Two nodes of one element (a file may hold them): every lookup answers the first, before and
// after the index is filled.
TEST(DiagramIndex, ARepeatedIdAnswersTheFirstItemAlways) {
    Diagram d = Diagram::make("v");
    auto list = elements(2);
    d.nodes.push_back(Node{list[0].id, Rect{{0, 0}, {1, 1}}, {}, {}, {}, {}});
    d.nodes.push_back(Node{list[1].id, {}, {}, {}, {}, {}});
    d.nodes.push_back(Node{list[0].id, Rect{{5, 5}, {6, 6}}, {}, {}, {}, {}});
    EXPECT_EQ(d.node_position(list[0].id), 0u);  // the scan, which fills the index
    // Three nodes share two ids, so there are two entries. If the later node overwrote the earlier
    // one during filling, the next lookup would answer 2 instead of 0.
    EXPECT_EQ(d.node_index().entry_count(), 2u);
    EXPECT_EQ(d.node_position(list[0].id), 0u);  // through the index
    EXPECT_EQ(d.node(list[0].id)->rect.max.x, 1.0f);
}

TEST(IdIndex, RandomisedAgainstLinearScan) {
    std::mt19937 rng(12345);
    Model m = Model::make("m");
    std::vector<Id> known;
    for (int step = 0; step < 4000; ++step) {
        int op = static_cast<int>(rng() % 10);
        // Of the ten values, four add, two erase, one shuffles and three look up. An empty list
        // forces an add, which keeps the erase below from taking a remainder by zero and makes
        // sure that known has an id before the first lookup.
        if (op < 4 || m.elements.empty()) {
            auto e = Element::make(ElementType::Role, "x");
            known.push_back(e.id);
            if (rng() % 2) m.append_element(e);
            else m.elements.push_back(e);  // bypasses the index, like a list read whole
        } else if (op < 6) {
            m.elements.erase(m.elements.begin() + static_cast<long>(rng() % m.elements.size()));
        } else if (op < 7) {
            std::shuffle(m.elements.begin(), m.elements.end(), rng);
        } else {
            // Ids of erased elements stay in known, so the lookups also cover ids that must answer
            // none, including those with a leftover map entry.
            const Id& key = known[rng() % known.size()];
            std::optional<std::size_t> expect;
            for (std::size_t i = 0; i < m.elements.size(); ++i)
                if (m.elements[i].id == key) {
                    expect = i;
                    break;
                }
            ASSERT_EQ(m.element_position(key), expect) << "step " << step;
        }
    }
}

TEST(DrawOrder, DepthFirstStableAndCycleSafe) {
    Diagram d = Diagram::make("v");
    Id a = Id::new_random(), b = Id::new_random(), c = Id::new_random(), x = Id::new_random(),
       y = Id::new_random(), s = Id::new_random(), orphan = Id::new_random();
    auto node = [](Id e, std::optional<Id> parent, Rect r = {}) { return Node{e, r, parent, {}, {}, {}}; };
    // Children stand before their parents here, so keeping list order would give c, b, a. The
    // nodes x and y are each other's parent and s is its own, which would trap a walk up the
    // parents that has no stop.
    d.nodes = {node(c, b), node(b, a), node(a, {}), node(x, y), node(y, x), node(s, s),
               node(orphan, Id::new_random())};
    auto order = d.draw_order();
    ASSERT_EQ(order.size(), 7u);
    auto pos = [&](Id id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    EXPECT_EQ(order[0], a);
    EXPECT_LT(pos(a), pos(b));
    EXPECT_LT(pos(b), pos(c));
    // A parent with no node counts 0: the orphan sits at depth 1, with b.
    EXPECT_LT(pos(b), pos(orphan));
    // Cycles end; every node appears once.
    std::set<Id> unique(order.begin(), order.end());
    EXPECT_EQ(unique.size(), 7u);
}

TEST(DrawOrder, TopmostNodeAtPrefersNestedAndLaterAndSkips) {
    Diagram d = Diagram::make("v");
    EXPECT_EQ(d.topmost_node_at({}, {0, 0}), std::nullopt);
    Id outer = Id::new_random(), inner = Id::new_random(), right = Id::new_random();
    // The inner node is listed before its parent, so it can win at (20, 20) only through its
    // depth, not through its place in the list.
    d.nodes = {Node{inner, Rect{{10, 10}, {50, 50}}, outer, {}, {}, {}},
               Node{outer, Rect{{0, 0}, {100, 100}}, {}, {}, {}, {}},
               Node{right, Rect{{100, 0}, {200, 100}}, {}, {}, {}, {}}};
    EXPECT_EQ(d.topmost_node_at({}, {20, 20}), inner);
    EXPECT_EQ(d.topmost_node_at({inner}, {20, 20}), outer);
    EXPECT_EQ(d.topmost_node_at({}, {100, 50}), right);  // shared edge: the later one
    EXPECT_EQ(d.topmost_node_at({}, {300, 50}), std::nullopt);
}
