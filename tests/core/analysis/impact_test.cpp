/*
 * Checks the walk over relationships that finds which elements are affected by, or needed for, a
 * start element. trace_impact goes breadth first from the start and gives one result per element,
 * with its step, shortest path and the relationship that first led to it. Those results then feed
 * the filter, the summary and the path names, which look the elements up in the model again.
 * Settings choose the categories that are followed and the maximum depth. Most tests build a small
 * model in which the order of the relationships matters, because it decides the order of results
 * and which of two equal paths is kept.
 */
#include <gtest/gtest.h>

#include "core/analysis/impact.hpp"
#include "fixtures.hpp"

using namespace morvandel;

using namespace morvandel::test_support;

namespace {

const RelationshipType kServing{RelationshipKind::Serving};

// Every category is switched on, so a relationship that is not followed is left out because of its
// direction or kind and not because of the settings.
ImpactSettings all_categories(std::uint32_t depth = 3) {
    ImpactSettings s;
    for (auto& f : s.categories) f.enabled = true;
    s.max_depth = depth;
    return s;
}

// The ids keep the order in which the walk found them, so comparing this list checks the order as
// well as the contents.
std::vector<Id> reached(const Model& m, const Id& start, ImpactDirection d, const ImpactSettings& s) {
    std::vector<Id> ids;
    for (const auto& r : trace_impact(m.relationships, start, d, s)) ids.push_back(r.element);
    return ids;
}

}  // namespace

// For a relationship from A to B: does each walk reach the other end?
TEST(ImpactTrace, OrientationOfEveryKindBothWays) {
    // The four flags cover both directions from both ends. Serving runs downstream from source to
    // target. Composition, Aggregation and reading Access run the other way: a change in the part
    // or in the data reaches the whole or the reader. Writing Access and Association count both
    // ways, and for Association it makes no difference whether it is directed. Specialization has
    // no category and is not followed, even with everything switched on.
    struct Case {
        RelationshipType kind;
        bool down_from_source, down_from_target, up_from_source, up_from_target;
        std::optional<ImpactCategory> category;
    };
    using K = RelationshipKind;
    const Case cases[] = {
        {K::Serving, true, false, false, true, ImpactCategory::Serving},
        {K::Realization, true, false, false, true, ImpactCategory::Realization},
        {K::Assignment, true, false, false, true, ImpactCategory::Assignment},
        {K::Triggering, true, false, false, true, ImpactCategory::TriggeringFlow},
        {K::Flow, true, false, false, true, ImpactCategory::TriggeringFlow},
        {K::Influence, true, false, false, true, ImpactCategory::Influence},
        {K::Composition, false, true, true, false, ImpactCategory::Composition},
        {K::Aggregation, false, true, true, false, ImpactCategory::Aggregation},
        {RelationshipType::make_access(AccessKind::Access), false, true, true, false,
         ImpactCategory::AccessRead},
        {RelationshipType::make_access(AccessKind::Read), false, true, true, false,
         ImpactCategory::AccessRead},
        {RelationshipType::make_access(AccessKind::Write), true, true, true, true,
         ImpactCategory::AccessWrite},
        {RelationshipType::make_access(AccessKind::ReadWrite), true, true, true, true,
         ImpactCategory::AccessWrite},
        {RelationshipType::make_association(false), true, true, true, true, ImpactCategory::Association},
        {RelationshipType::make_association(true), true, true, true, true, ImpactCategory::Association},
        {K::Specialization, false, false, false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Kind and access variant together name the failing row, since four rows share the kind
        // Access and differ only in their variant.
        SCOPED_TRACE(std::string(display_name(c.kind)) + " " + std::string(variant_name(c.kind.access)));
        Model m = Model::make("m");
        const Id a = element(m, "A"), b = element(m, "B");
        const Id r = relate(m, c.kind, a, b);
        const auto s = all_categories();
        EXPECT_EQ(impact_category(c.kind), c.category);
        EXPECT_EQ(reached(m, a, ImpactDirection::Downstream, s),
                  c.down_from_source ? std::vector{b} : std::vector<Id>{});
        EXPECT_EQ(reached(m, b, ImpactDirection::Downstream, s),
                  c.down_from_target ? std::vector{a} : std::vector<Id>{});
        EXPECT_EQ(reached(m, a, ImpactDirection::Upstream, s),
                  c.up_from_source ? std::vector{b} : std::vector<Id>{});
        EXPECT_EQ(reached(m, b, ImpactDirection::Upstream, s),
                  c.up_from_target ? std::vector{a} : std::vector<Id>{});
        // The details of a result are checked once per kind, on the walk from A to B. The row
        // without a category has this flag off, so the category below can be read without a check.
        if (c.down_from_source) {
            const auto res = trace_impact(m.relationships, a, ImpactDirection::Downstream, s);
            ASSERT_EQ(res.size(), 1u);
            EXPECT_EQ(res[0].path, (std::vector{a, b}));
            EXPECT_EQ(res[0].step, 1u);
            EXPECT_EQ(res[0].via, a);
            EXPECT_EQ(res[0].relationship, r);
            EXPECT_EQ(res[0].category, *c.category);
            EXPECT_EQ(res[0].path_count, 1u);
        }
    }
}

// The categories stand in enum order, one entry each, which is why other tests may index the list
// with index_of. Those up to and including AccessWrite are on, and the rest are off.
TEST(ImpactTrace, DefaultSettingsFollowOnlyTheStrongAndAccessCategories) {
    const ImpactSettings d;
    ASSERT_EQ(d.categories.size(), 10u);
    EXPECT_EQ(d.max_depth, 3u);
    for (std::size_t i = 0; i < d.categories.size(); ++i) {
        EXPECT_EQ(index_of(d.categories[i].category), i);
        EXPECT_EQ(d.categories[i].enabled, i <= index_of(ImpactCategory::AccessWrite));
    }

    Model m = Model::make("m");
    const Id a = element(m, "A"), b = element(m, "B"), c = element(m, "C"), e = element(m, "E");
    // Flow, Association and Influence are off by default, so B and C are not reached. E is reached
    // only through the Aggregation, from its target A back to its source.
    relate(m, RelationshipKind::Flow, a, b);
    relate(m, RelationshipType::make_association(true), a, c);
    relate(m, RelationshipKind::Influence, a, e);
    relate(m, RelationshipKind::Aggregation, e, a);  // weak, but on by default
    EXPECT_EQ(reached(m, a, ImpactDirection::Downstream, d), std::vector{e});

    // A category counts as on when any of its pairs is on.
    ImpactSettings twice = d;
    // The list now has two entries for this category, the first off and the added one on. B comes
    // before E because the Flow is earlier in the model than the Aggregation.
    twice.categories.push_back({ImpactCategory::TriggeringFlow, true});
    EXPECT_EQ(reached(m, a, ImpactDirection::Downstream, twice), (std::vector{b, e}));
}

// The walk handles the elements of one step in the order they were found, and the relationships of
// one element in model order. Both rules are needed to predict the results: the first decides that
// D is reached through B, the second that the walk back from F prefers C.
TEST(ImpactTrace, BreadthFirstShortestPathsAndPathCounts) {
    // A serves B and C; B and C serve D; D serves E. Two parallel servings from E to F.
    Model m = Model::make("m");
    const Id a = element(m, "A"), b = element(m, "B"), c = element(m, "C"), d = element(m, "D"),
             e = element(m, "E"), f = element(m, "F");
    relate(m, kServing, a, b);
    relate(m, kServing, a, c);
    // C to D is added before B to D on purpose. If the walk simply took the first relationship
    // that ends in D, the path would go through C and the checks on D would fail.
    const Id cd = relate(m, kServing, c, d);
    const Id bd = relate(m, kServing, b, d);
    relate(m, kServing, d, e);
    relate(m, kServing, e, f);
    relate(m, kServing, e, f);

    const auto res = trace_impact(m.relationships, a, ImpactDirection::Downstream, all_categories(5));
    ASSERT_EQ(res.size(), 5u);
    EXPECT_EQ(res[0].element, b);
    EXPECT_EQ(res[1].element, c);
    // D first found while expanding B (expanded before C), although the C-D edge comes
    // first in the model.
    EXPECT_EQ(res[2].element, d);
    EXPECT_EQ(res[2].path, (std::vector{a, b, d}));
    EXPECT_EQ(res[2].via, b);
    EXPECT_EQ(res[2].relationship, bd);
    EXPECT_NE(res[2].relationship, cd);
    // B to D and C to D each add one, while the path that is kept stays the first one found.
    EXPECT_EQ(res[2].path_count, 2u);
    EXPECT_EQ(res[3].element, e);
    EXPECT_EQ(res[3].step, 3u);
    EXPECT_EQ(res[4].element, f);
    EXPECT_EQ(res[4].path, (std::vector{a, b, d, e, f}));
    // The count covers the relationships that arrive at the element itself and is not multiplied
    // along the way. Counting whole routes from A would give 2 times 2 = 4 here, because D can
    // also be reached in two ways.
    EXPECT_EQ(res[4].path_count, 2u);  // parallel relationships are two paths

    // The depth limit: E sits at step 3, and edges out of it are not looked at.
    const auto three = trace_impact(m.relationships, a, ImpactDirection::Downstream, all_categories(3));
    // B, C, D and E remain. F would be step 4 and is left out.
    ASSERT_EQ(three.size(), 4u);
    EXPECT_EQ(three.back().element, e);

    // Upstream from F walks the same edges backwards.
    const auto up = trace_impact(m.relationships, f, ImpactDirection::Upstream, all_categories(5));
    ASSERT_EQ(up.size(), 5u);
    EXPECT_EQ(up[0].element, e);
    // Both parallel relationships leave F in this direction, so E now has the count of 2.
    EXPECT_EQ(up[0].path_count, 2u);
    EXPECT_EQ(up.back().element, a);
    EXPECT_EQ(up.back().path, (std::vector{f, e, d, c, a}));  // C-D is D's first edge
}

// Loops must neither keep the walk going nor bring the start back, yet relationships that arrive
// at an element already found still add to its path count. The same model is walked with depth 0,
// 1 and 2 to show when each relationship starts to count.
TEST(ImpactTrace, DepthZeroAndOneCyclesAndSelfRelationships) {
    Model m = Model::make("m");
    const Id a = element(m, "A"), b = element(m, "B"), c = element(m, "C");
    relate(m, kServing, a, b);
    relate(m, kServing, b, a);  // back to the start
    relate(m, kServing, b, b);  // a self-relationship of a reached element
    relate(m, kServing, b, c);
    relate(m, kServing, a, c);

    // With depth 0 the start itself is not expanded, so there are no results.
    EXPECT_TRUE(trace_impact(m.relationships, a, ImpactDirection::Downstream, all_categories(0)).empty());

    const auto one = trace_impact(m.relationships, a, ImpactDirection::Downstream, all_categories(1));
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].element, b);
    EXPECT_EQ(one[0].path_count, 1u);  // B is not expanded at depth 1
    EXPECT_EQ(one[1].element, c);
    EXPECT_EQ(one[1].path_count, 1u);

    // Now B is expanded too. Its relationship back to A adds nothing, the one to itself raises B
    // from 1 to 2, and the one to C raises C from 1 to 2. C keeps step 1, so a longer way round
    // also counts as a path.
    const auto two = trace_impact(m.relationships, a, ImpactDirection::Downstream, all_categories(2));
    ASSERT_EQ(two.size(), 2u);  // A never comes back as a result
    EXPECT_EQ(two[0].element, b);
    EXPECT_EQ(two[0].path_count, 2u);  // the self-relationship
    EXPECT_EQ(two[1].element, c);
    EXPECT_EQ(two[1].path_count, 2u);  // from A, then from B

    // An id that no relationship mentions gives an empty list and no error.
    EXPECT_TRUE(
        trace_impact(m.relationships, Id::new_random(), ImpactDirection::Upstream, all_categories()).empty());
}

// The walk reads only the relationships, so it can return an id for which the model has no
// element. The summary counts that id as an element but cannot look up its criticality, owner or
// cost. It is therefore not counted as an element without a cost either.
TEST(ImpactTrace, MissingEndsStillGiveEdges) {
    Model m = Model::make("m");
    const Id a = element(m, "A");
    const Id gone = Id::new_random();
    relate(m, kServing, a, gone);
    const auto res = trace_impact(m.relationships, a, ImpactDirection::Downstream, ImpactSettings{});
    ASSERT_EQ(res.size(), 1u);
    EXPECT_EQ(res[0].element, gone);
    const auto summary = summarize_impact(m, res);
    EXPECT_EQ(summary.element_count, 1u);
    EXPECT_TRUE(summary.criticality_counts.empty());
    EXPECT_TRUE(summary.owner_counts.empty());
    EXPECT_EQ(summary.without_cost, 0u);
}

// A graph is built once from the model and settings and can then be asked for many walks. Each
// answer must equal that of trace_impact, which gets the relationships anew on every call.
TEST(ImpactTrace, OneGraphServesManyWalks) {
    Model m = Model::make("m");
    std::vector<Id> ids;
    for (int i = 0; i < 12; ++i) ids.push_back(element(m, "E" + std::to_string(i)));
    // The factors 5 and 7 have no divisor in common with 12, so each formula hits every element
    // exactly once as target. For i = 0 this gives E0 serving E3, E0 writing to E1, and E4
    // composed of E0. The result is full of loops, so walks cross each other's elements.
    for (int i = 0; i < 12; ++i) {
        relate(m, kServing, ids[i], ids[(i * 5 + 3) % 12]);
        relate(m, RelationshipType::make_access(AccessKind::Write), ids[i], ids[(i * 7 + 1) % 12]);
        relate(m, RelationshipKind::Composition, ids[(i + 4) % 12], ids[i]);
    }
    const ImpactSettings s;
    const DependencyGraph graph(m, s);
    // The second round repeats every walk on the same graph, which would show any state left
    // behind by the first.
    for (int round = 0; round < 2; ++round)
        for (const Id& start : ids)
            for (ImpactDirection d : all_values<ImpactDirection>())
                EXPECT_EQ(graph.trace(start, d), trace_impact(m.relationships, start, d, s));
}

// An element inherits the highest criticality among its downstream dependants, but only when that
// is above its own. An element without one ranks below geen, so it can inherit even that. Between
// equal criticalities the shortest path wins, and between equal lengths the one found last.
TEST(InheritedCriticality, HighestThenShortestThenLatest) {
    using C = Criticality;
    struct Dependant {
        std::optional<C> criticality;
        bool behind_step_one;  // reached at step 2 through a plain dependant at step 1
    };
    struct Case {
        const char* what;
        std::optional<C> own;
        std::vector<Dependant> dependants;
        std::optional<C> inherited;
        // This has no meaning in the rows where nothing is inherited, and is not read there.
        std::size_t chosen;  // index into dependants
    };
    const Case cases[] = {
        {"the highest wins", C::High, {{C::High, false}, {C::Extreme, false}}, C::Extreme, 1},
        {"nothing above its own", C::High, {{C::High, false}, {C::Medium, false}}, std::nullopt, 0},
        {"unset inherits even geen", std::nullopt, {{std::nullopt, false}, {C::None, false}}, C::None, 1},
        {"own geen inherits nothing from unset", C::None, {{std::nullopt, false}}, std::nullopt, 0},
        {"the shorter path wins", std::nullopt, {{C::Extreme, true}, {C::Extreme, false}}, C::Extreme, 1},
        {"equal: the later wins", std::nullopt, {{C::Extreme, false}, {C::Extreme, false}}, C::Extreme, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model m = Model::make("m");
        const Id x = element(m, "X", c.own);
        // Runs parallel to the dependants, so that the chosen index also gives the expected path.
        std::vector<std::vector<Id>> paths;
        for (std::size_t i = 0; i < c.dependants.size(); ++i) {
            const Id d = element(m, "D" + std::to_string(i), c.dependants[i].criticality);
            if (c.dependants[i].behind_step_one) {
                const Id between = element(m, "between");
                relate(m, kServing, x, between);
                relate(m, kServing, between, d);
                paths.push_back({x, between, d});
            } else {
                relate(m, kServing, x, d);
                paths.push_back({x, d});
            }
        }
        const auto got = find_inherited_criticality(m, x, ImpactSettings{});
        // Comparing the two flags first makes it valid to read the expected value inside the
        // branch below.
        ASSERT_EQ(got.has_value(), c.inherited.has_value());
        if (got) {
            EXPECT_EQ(got->criticality, *c.inherited);
            EXPECT_EQ(got->path, paths[c.chosen]);
        }
    }
    // An unknown element in an empty model gives no inherited criticality.
    Model empty = Model::make("m");
    EXPECT_FALSE(find_inherited_criticality(empty, Id::new_random(), ImpactSettings{}).has_value());
}

// The minimum is a number on the scale of Criticality, where geen is 0, High is 3 and Extreme is
// 4. The special value kAllCriticalities switches the filter off. That differs from a minimum of
// 0, which already drops elements without a criticality as well as missing elements.
TEST(ImpactFilter, MinimumCriticality) {
    Model m = Model::make("m");
    const Id start = element(m, "S");
    const Id unset = element(m, "u"), none = element(m, "g", Criticality::None),
             high = element(m, "h", Criticality::High), extreme = element(m, "e", Criticality::Extreme);
    const Id gone = Id::new_random();
    for (const Id& t : {unset, none, gone, high, extreme}) relate(m, kServing, start, t);
    const auto res = trace_impact(m.relationships, start, ImpactDirection::Downstream, ImpactSettings{});
    // Each call filters the full list again, so the minimums do not build on each other.
    auto kept = [&](std::uint8_t minimum) {
        std::vector<Id> ids;
        for (const auto& r : filter_by_min_criticality(res, m, minimum)) ids.push_back(r.element);
        return ids;
    };
    EXPECT_EQ(kept(kAllCriticalities), (std::vector{unset, none, gone, high, extreme}));
    EXPECT_EQ(kept(0), (std::vector{none, high, extreme}));
    EXPECT_EQ(kept(3), (std::vector{high, extreme}));
    EXPECT_EQ(kept(4), (std::vector{extreme}));
}

// The rows mix what has to be counted apart: an unset value against geen, a cost of 0 against no
// cost, and a blank owner against a named one.
TEST(ImpactSummary, CountsOwnersAndCosts) {
    Model m = Model::make("m");
    const Id start = element(m, "S");
    struct Spec {
        std::optional<Criticality> c;
        std::string owner;
        std::optional<double> cost;
    };
    const Spec specs[] = {
        {Criticality::Medium, "P", 100.5},
        {std::nullopt, " P ", std::nullopt},
        {Criticality::High, "A", 2},
        {Criticality::Medium, "A", 0},
        {std::nullopt, "Z", std::nullopt},
        {Criticality::None, "Z", 3},
        {Criticality::High, "Z", 4},
        {std::nullopt, "", 1},
        {std::nullopt, "  ", 1},
        {std::nullopt, "", std::nullopt},
        {std::nullopt, "", 1},
        {std::nullopt, "\t", 1},
    };
    for (const auto& s : specs) relate(m, kServing, start, element(m, "x", s.c, s.owner, s.cost));
    relate(m, kServing, start, Id::new_random());  // a missing element

    const auto res = trace_impact(m.relationships, start, ImpactDirection::Downstream, ImpactSettings{});
    const ImpactSummary s = summarize_impact(m, res);
    // The 12 rows and the missing element.
    EXPECT_EQ(s.element_count, 13u);
    EXPECT_EQ(s.highest, Criticality::High);
    using Count = std::pair<std::optional<Criticality>, std::size_t>;
    // Sorted from high to low with the unset ones last, and levels that do not occur are left out.
    // The numbers add up to 12, because the missing element is not in them.
    EXPECT_EQ(
        s.criticality_counts,
        (std::vector<Count>{
            {Criticality::High, 2}, {Criticality::Medium, 2}, {Criticality::None, 1}, {std::nullopt, 7}}));
    using Owner = std::pair<std::string, std::size_t>;
    // Owners are trimmed, so "P" and " P " are one owner with 2. The order is by count and then by
    // name, which puts A before P. Blank owners are joined under the empty name and stay last,
    // although their 5 is the highest count.
    EXPECT_EQ(s.owner_counts, (std::vector<Owner>{{"Z", 3}, {"A", 2}, {"P", 2}, {"", 5}}));
    // The sum is 100.5 + 2 + 0 + 3 + 4 and four times 1.
    EXPECT_DOUBLE_EQ(s.total_cost, 113.5);
    // A cost of 0 is a known cost, so only the three rows without a value count.
    EXPECT_EQ(s.without_cost, 3u);

    // Without results there is no highest criticality, which is something else than geen.
    EXPECT_FALSE(summarize_impact(m, {}).highest.has_value());
}

TEST(ImpactPaths, NamesOfExistingElementsOnly) {
    Model m = Model::make("m");
    const Id a = element(m, " A "), b = element(m, "B");
    // The id without an element is skipped and leaves no gap in the list. Names come back
    // untrimmed.
    EXPECT_EQ(collect_path_names(m, std::vector{a, Id::new_random(), b}),
              (std::vector<std::string>{" A ", "B"}));
}
