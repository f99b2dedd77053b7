/*
 * Pins the table that says which relationship kinds may run from one element type to another. A
 * cell is a string of letters, one per permitted kind, looked up by source and then target. The
 * tests check properties of the whole table, then sample single cells, then the lists derived from
 * them: the kinds allowed for a pair, a caller's candidates filtered by a pair, and the kinds used
 * for nesting. Those lists have orders of their own, so order counts in the vector comparisons.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/model/relationship_rules.hpp"

using namespace morvandel;
using ET = ElementType;
using RK = RelationshipKind;

TEST(RelationshipTable, ShapeOfTheWholeTable) {
    // The set compares views by their characters, so it counts different cell texts, not table
    // entries.
    std::set<std::string_view> distinct;
    int only_association = 0;
    for (auto s : all_values<ET>()) {
        for (auto t : all_values<ET>()) {
            auto cell = allowed_relationship_letters(s, t);
            distinct.insert(cell);
            if (cell == "o") ++only_association;
            EXPECT_NE(cell.find('o'), std::string_view::npos) << display_name(s) << "->" << display_name(t);
            // Letters are alphabetical within a cell, which is not the enumeration order of the
            // kinds.
            EXPECT_TRUE(std::is_sorted(cell.begin(), cell.end()));
            for (char c : cell) EXPECT_NE(kRelationshipLetters.find(c), std::string_view::npos);
            EXPECT_TRUE(relationship_allowed(RelationshipType::make_association(true), s, t));
            EXPECT_FALSE(allowed_relationship_kinds(s, t).empty());
        }
        // Every source may reach a Junction with all eleven kinds. The reverse does not hold:
        // Junction to Grouping is only "afinortv" in the next test.
        EXPECT_EQ(allowed_relationship_letters(s, ET::Junction), "acfginorstv");
    }
    // These totals catch edits that the loop accepts. Turning an "o" cell into "or" passes each
    // check above but lowers 538 to 537.
    EXPECT_EQ(distinct.size(), 55u);
    EXPECT_EQ(only_association, 538);
}

TEST(RelationshipTable, Cells) {
    struct Row {
        ET source, target;
        std::string_view cell;
    };
    const Row rows[] = {
        {ET::Resource, ET::Process, "o"},
        {ET::Process, ET::Process, "cfgorstv"},
        {ET::Role, ET::Process, "fiotv"},
        {ET::Junction, ET::Junction, "acfginorstv"},
        {ET::BusinessActor, ET::Role, "fiotv"},
        {ET::Grouping, ET::Process, "cfgiorstv"},
        {ET::Plateau, ET::Event, "cfgort"},
        {ET::Junction, ET::Grouping, "afinortv"},
        {ET::Location, ET::Deliverable, "cgo"},
        {ET::CommunicationNetwork, ET::Stakeholder, "nor"},
        {ET::WorkPackage, ET::Deliverable, "aor"},
        {ET::Deliverable, ET::Plateau, "or"},
        {ET::Collaboration, ET::Artifact, "aio"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(allowed_relationship_letters(r.source, r.target), r.cell)
            << display_name(r.source) << " -> " << display_name(r.target);
    EXPECT_TRUE(relationship_allowed(RK::Assignment, ET::BusinessActor, ET::Role));
    EXPECT_FALSE(relationship_allowed(RK::Serving, ET::BusinessObject, ET::Process));
    EXPECT_TRUE(relationship_allowed(RelationshipType::make_access(AccessKind::Write), ET::Process, ET::DataObject));
}

TEST(RelationshipTable, AllowedKindsInCandidateOrderWithPayloads) {
    using V = std::vector<RelationshipType>;
    EXPECT_EQ(allowed_relationship_kinds(ET::Stakeholder, ET::Driver),
              (V{RK::Influence, RelationshipType::make_association(false)}));
    auto access = allowed_relationship_kinds(ET::Process, ET::BusinessObject);
    ASSERT_EQ(access.size(), 2u);
    EXPECT_EQ(access[0], RelationshipType::make_access(AccessKind::Access));
    EXPECT_EQ(access[1], RelationshipType::make_association(false));
    EXPECT_EQ(allowed_relationship_kinds(ET::Junction, ET::Junction).size(), 11u);

    // The result follows the candidates, not the cell: Process to Process is "cfgorstv", with c
    // before f, yet Flow comes out before Composition. Access drops out because that cell has no
    // a.
    const RelationshipType candidates[] = {RK::Flow, RelationshipType::make_access(AccessKind::Read), RK::Composition};
    EXPECT_EQ(allowed_kinds_for_pair(candidates, ET::Process, ET::Process), (V{RK::Flow, RK::Composition}));
    // The candidate comes back with its own Read mode, whereas allowed_relationship_kinds supplies
    // plain Access.
    EXPECT_EQ(allowed_kinds_for_pair(candidates, ET::Process, ET::DataObject),
              (V{RelationshipType::make_access(AccessKind::Read)}));
    EXPECT_TRUE(allowed_kinds_for_pair(candidates, ET::Resource, ET::Process).empty());
}

TEST(RelationshipTable, NestingKinds) {
    using V = std::vector<RelationshipType>;
    // The cell "cfgiorstv" without f, o, t and v leaves five nesting kinds, and this parent puts
    // Aggregation ahead of Composition.
    EXPECT_EQ(nesting_relationship_kinds(ET::Grouping, ET::Process),
              (V{RK::Aggregation, RK::Composition, RK::Assignment, RK::Realization, RK::Specialization}));
    EXPECT_EQ(nesting_relationship_kinds(ET::Process, ET::Process),
              (V{RK::Composition, RK::Aggregation, RK::Realization, RK::Specialization}));
    EXPECT_TRUE(nesting_relationship_kinds(ET::Resource, ET::Process).empty());
    // Location to a business object: "acgo" gives Aggregation first, then Composition, Access.
    EXPECT_EQ(nesting_relationship_kinds(ET::Location, ET::BusinessObject),
              (V{RK::Aggregation, RK::Composition, RelationshipType::make_access(AccessKind::Access)}));
    // Not one of the aggregating parents: the order of the candidates holds.
    EXPECT_EQ(nesting_relationship_kinds(ET::Node, ET::Device),
              (V{RK::Composition, RK::Aggregation, RK::Assignment, RK::Realization}));
}

TEST(RelationshipTable, NestingKindsAreTheSixStructuralAndDependencyKinds) {
    std::string nesting;
    for (auto k : all_values<RK>())
        if (is_nesting_kind(k)) nesting.push_back(letter(k));
    // This is the enumeration order "cgirvantfso" with v, n, t, f and o left out.
    EXPECT_EQ(nesting, "cgiras");
}
