/*
 * Checks what the impact window and the impact panel show, without drawing anything. The window
 * tests follow the dialog state: opening it for an element, then building a downstream and an
 * upstream section from its settings and minimum criticality. The panel tests take results of
 * trace_impact or a summary and check the Dutch texts and groups made from them. Many helpers look
 * up ids in the model again, so missing elements and relationships are part of the cases.
 */
#include <gtest/gtest.h>

#include "core/analysis/impact_window.hpp"
#include "fixtures.hpp"

using namespace morvandel;
using namespace morvandel::test_support;

namespace {
const RelationshipType kServing{RelationshipKind::Serving};
}  // namespace

// The state exists only while the window is open. Opening creates it with default settings and no
// minimum, while opening again for another element replaces just the element.
TEST(ImpactWindow, OpeningKeepsFiltersOfAnOpenWindow) {
    std::optional<ImpactDialogState> state;
    const Id a = Id::new_random(), b = Id::new_random();
    open_impact_window(state, a);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(*state, (ImpactDialogState{ImpactSettings{}, a, kAllCriticalities}));

    state->settings.max_depth = 5;
    state->settings.categories[index_of(ImpactCategory::Influence)].enabled = true;
    state->min_criticality = 2;
    // A copy, because the state itself goes through the next call and would otherwise be compared
    // with itself.
    const ImpactSettings edited = state->settings;
    open_impact_window(state, b);
    EXPECT_EQ(state->element, b);
    EXPECT_EQ(state->settings, edited);
    EXPECT_EQ(state->min_criticality, 2);

    // "Standaard" puts the categories back and leaves the depth.
    restore_default_categories(state->settings);
    EXPECT_EQ(state->settings.categories, ImpactSettings{}.categories);
    EXPECT_EQ(state->settings.max_depth, 5u);
}

// One minimum applies to both sections, and their order is fixed: downstream first, then upstream.
// X's own criticality has no influence on what is kept.
TEST(ImpactWindow, SectionsAreFilteredInBothDirections) {
    Model m = Model::make("m");
    const Id x = element(m, "X", Criticality::Medium);
    const Id down_plain = element(m, "d0"), down_rated = element(m, "d1", Criticality::None);
    const Id up_plain = element(m, "u0"), up_rated = element(m, "u1", Criticality::Extreme);
    relate(m, kServing, x, down_plain);
    relate(m, kServing, x, down_rated);
    relate(m, kServing, up_plain, x);
    relate(m, kServing, up_rated, x);

    ImpactDialogState state{ImpactSettings{}, x, kAllCriticalities};
    auto ids = [](const ImpactSection& s) {
        std::vector<Id> out;
        for (const auto& r : s.results) out.push_back(r.element);
        return out;
    };
    auto all = build_impact_sections(m, state);
    EXPECT_EQ(all[0].direction, ImpactDirection::Downstream);
    EXPECT_EQ(all[1].direction, ImpactDirection::Upstream);
    EXPECT_EQ(ids(all[0]), (std::vector{down_plain, down_rated}));
    EXPECT_EQ(ids(all[1]), (std::vector{up_plain, up_rated}));

    state.min_criticality = 0;  // "geen" hides every element without criticality
    auto rated = build_impact_sections(m, state);
    EXPECT_EQ(ids(rated[0]), std::vector{down_rated});
    EXPECT_EQ(ids(rated[1]), std::vector{up_rated});
}

// The number in a title comes from the results, while rows are made only for elements that exist.
// Step 2 therefore says 2 and has one row.
TEST(ImpactPanel, StepGroupsSkipEmptyStepsAndCountMissingElements) {
    // X serves A (step 1), A serves a missing element and B (step 2), B serves C (step 3).
    Model m = Model::make("m");
    const Id x = element(m, "X");
    const Id a = element(m, "A", Criticality::High), b = element(m, "B"),
             c = element(m, "C", Criticality::High);
    relate(m, kServing, x, a);
    relate(m, kServing, a, Id::new_random());
    relate(m, kServing, a, b);
    relate(m, kServing, b, c);
    const auto results = trace_impact(m.relationships, x, ImpactDirection::Downstream, ImpactSettings{});
    ASSERT_EQ(results.size(), 4u);

    auto groups = impact_step_groups(m, results);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].title, "Direct (1)");
    EXPECT_EQ(groups[1].title, "2 stappen (2)");
    ASSERT_EQ(groups[1].rows.size(), 1u);  // the missing element has no row
    EXPECT_EQ(groups[1].rows[0].element->id, b);
    EXPECT_EQ(groups[2].title, "3 stappen (1)");

    // A minimum of "hoog" removes step 2 but keeps steps 1 and 3.
    const auto high = filter_by_min_criticality(results, m, 3);
    groups = impact_step_groups(m, high);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].title, "Direct (1)");
    EXPECT_EQ(groups[1].step, 3u);
    EXPECT_EQ(groups[1].title, "3 stappen (1)");

    EXPECT_TRUE(impact_step_groups(m, {}).empty());
}

TEST(ImpactPanel, SummaryTexts) {
    // An empty summary gives a dash in the owners line and no criticality labels at all.
    ImpactSummary s;
    s.element_count = 4;
    EXPECT_EQ(impact_elements_label(s), "· 4 elementen:");
    EXPECT_EQ(impact_owners_line(s), "Eigenaren: –");
    EXPECT_TRUE(impact_criticality_count_labels(s).empty());
    // The empty owner name stands for elements without an owner and is replaced by words, as is
    // the missing criticality.
    s.owner_counts = {{"Beheer", 2}, {"", 1}};
    s.criticality_counts = {{Criticality::High, 3}, {std::nullopt, 2}};
    EXPECT_EQ(impact_owners_line(s), "Eigenaren: Beheer (2), geen eigenaar (1)");
    EXPECT_EQ(impact_criticality_count_labels(s), (std::vector<std::string>{"hoog 3", "onbekend 2"}));
}

TEST(ImpactPanel, RowTexts) {
    Model m = Model::make("m");
    const Id b = element(m, "B"), a = element(m, " \t", Criticality::Extreme);
    const Id e = element(m, "Eind", Criticality::Extreme);
    relate(m, kServing, b, a);
    relate(m, kServing, a, e);
    // From B this finds A first and then Eind. Only the first result is used for the row text.
    const auto down = trace_impact(m.relationships, b, ImpactDirection::Downstream, ImpactSettings{});
    const auto up = trace_impact(m.relationships, a, ImpactDirection::Upstream, ImpactSettings{});
    ASSERT_FALSE(down.empty());
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(impact_row_relation(m, down[0]), "Serving ▶");
    EXPECT_EQ(impact_row_relation(m, up[0]), "◀ Serving");
    // A result that outlives its relationship: the id is no longer found in the model, and the
    // text is empty.
    ImpactResult stale = down[0];
    stale.relationship = Id::new_random();
    EXPECT_EQ(impact_row_relation(m, stale), "");

    // The name of spaces and tabs is not empty but counts as blank, so the row shows a
    // placeholder.
    const Element& blank = *m.element(a);
    EXPECT_EQ(impact_row_name(blank), "(zonder naam)");
    EXPECT_EQ(impact_row_name(*m.element(b)), "B");
    EXPECT_EQ(impact_row_hover(blank), "Application Component · klik om te selecteren");
    EXPECT_EQ(impact_dependency_hint(ImpactCategory::Serving), "sterke afhankelijkheid");
    EXPECT_EQ(impact_dependency_hint(ImpactCategory::TriggeringFlow), "zwakke afhankelijkheid");
    EXPECT_EQ(path_count_label(2), "2 paden");

    // Both A and Eind are Extreme. A is one step away and Eind two, so the path is B, A.
    const auto inherited = find_inherited_criticality(m, b, ImpactSettings{});
    ASSERT_TRUE(inherited.has_value());
    EXPECT_EQ(inherited_criticality_label(*inherited), "⚠ geërfd: extreem");
    // The path uses names as they are, without the placeholder: after the arrow and its space
    // comes A's own name, a space and a tab.
    EXPECT_EQ(inherited_criticality_hover(m, *inherited), "Bedient iets met kriticiteit extreem:\nB ▶  \t");
}

TEST(ImpactWindow, FactsAndChoices) {
    Element e = Element::make(ElementType::BusinessActor, "Jan");
    // Only an owner that is really empty reads as onbekend. One of two spaces is shown as it is,
    // although the summary counts such owners as blank.
    EXPECT_EQ(impact_owner_fact(e), "Eigenaar: onbekend");
    e.owner = "  ";
    EXPECT_EQ(impact_owner_fact(e), "Eigenaar:   ");
    EXPECT_EQ(impact_header_caption(ElementType::WorkPackage), "Work Package · Implementation & Migration");
    // The minimum and its button text share one number: 0 is geen, 4 is extreem, and the value
    // that switches the filter off reads alles.
    EXPECT_EQ(min_criticality_face(kAllCriticalities), "alles");
    EXPECT_EQ(min_criticality_face(0), "geen");
    EXPECT_EQ(min_criticality_face(4), "extreem");
    EXPECT_EQ(impact_category_menu_label(ImpactCategory::AccessRead), "Access (lezen) (sterk)");
    EXPECT_EQ(impact_category_menu_label(ImpactCategory::TriggeringFlow), "Triggering en Flow (zwak)");
    EXPECT_EQ(impact_export_file_name("R&D <team>", "csv"), "Impactanalyse R&D <team>.csv");
}

// Whole amounts have no decimals and others have two, with a dot between thousands. The part in
// brackets is left out when no cost is missing, and its noun is singular for exactly one.
TEST(ImpactPanel, CostTexts) {
    ImpactSummary s;
    EXPECT_EQ(impact_cost_line(s), "Kosten: € 0 per jaar");
    s.total_cost = 1234.5;
    s.without_cost = 1;
    EXPECT_EQ(impact_cost_line(s), "Kosten: € 1.234,50 per jaar (1 element zonder bedrag)");
    s.without_cost = 3;
    EXPECT_EQ(impact_cost_line(s), "Kosten: € 1.234,50 per jaar (3 elementen zonder bedrag)");

    Element e = Element::make(ElementType::BusinessActor, "Jan");
    // A cost that is not set reads as onbekend, whereas a total of 0 above is shown as an amount.
    EXPECT_EQ(impact_cost_fact(e), "Kosten: onbekend");
    e.cost = 1500;
    EXPECT_EQ(impact_cost_fact(e), "Kosten: € 1.500");
}
