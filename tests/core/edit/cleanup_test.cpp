/*
 * Checks the cleanup of elements that stand in no view. collect_cleanup_candidates lists them
 * unmarked, the caller sets remove on those to delete, and delete_marked_candidates looks at the
 * document again before it deletes, together with the relationships and their connections.
 */
#include <gtest/gtest.h>

#include "core/edit/cleanup.hpp"
#include "support/document_builder.hpp"

using namespace morvandel;
using morvandel::testing::DocumentBuilder;

namespace {

// Members initialise in the order they are declared, so the views and elements exist before the
// relationships that use their ids. Of the four elements, loose and loose2 are placed nowhere.
struct Fixture {
    DocumentBuilder b;
    std::size_t plain = b.view("Plaat");
    std::size_t erd = b.view("ERD", Notation::Erd);
    Id shown = b.element(ElementType::BusinessActor, "Getoond");
    Id loose = b.element(ElementType::Role, "Los");
    Id in_erd = b.element(ElementType::DataObject, "Tabel");
    Id loose2 = b.element(ElementType::Goal, "   ");
    Id to_loose = b.relate(RelationshipKind::Assignment, shown, loose);
    Id self = b.relate(RelationshipKind::Association, loose, loose);
    Fixture() {
        b.place(plain, shown, Rect{{0, 0}, {140, 60}});
        b.place(erd, in_erd, Rect{{0, 0}, {140, 60}});
        // The connection is drawn although loose has no node. A line to an element doesn't count
        // as use: loose remains a candidate.
        b.draw(plain, to_loose);
    }
};

}  // namespace

TEST(Cleanup, CandidatesAreElementsInNoViewOfAnyNotation) {
    Fixture f;
    const auto candidates = collect_cleanup_candidates(f.b.doc);
    EXPECT_EQ(candidates, (std::vector<CleanupCandidate>{{f.loose, false}, {f.loose2, false}}));
    const auto counts = count_relationships_of(f.b.doc.model, candidates);
    // to_loose and self make two; counting both ends of self would give three.
    EXPECT_EQ(counts.at(f.loose), 2u);  // the self-relationship counts once
    EXPECT_EQ(counts.at(f.loose2), 0u);
    EXPECT_EQ(relationship_count_label(0), "");
    EXPECT_EQ(relationship_count_label(1), "1 relatie");
    EXPECT_EQ(relationship_count_label(2), "2 relaties");

    f.b.place(f.plain, f.loose, Rect{});
    f.b.place(f.plain, f.loose2, Rect{});
    EXPECT_TRUE(collect_cleanup_candidates(f.b.doc).empty());
}

TEST(Cleanup, DeletesMarkedElementsWithTheirRelationshipsAndConnections) {
    Fixture f;
    auto candidates = collect_cleanup_candidates(f.b.doc);
    // Candidates start unmarked, so a freshly collected list deletes nothing.
    EXPECT_EQ(delete_marked_candidates(f.b.doc, candidates), 0u);
    EXPECT_EQ(f.b.doc.model.elements.size(), 4u);
    for (auto& c : candidates) c.remove = true;
    EXPECT_EQ(delete_marked_candidates(f.b.doc, candidates), 2u);
    EXPECT_FALSE(f.b.doc.model.element(f.loose));
    EXPECT_FALSE(f.b.doc.model.relationship(f.to_loose));
    // The line disappears along with to_loose, although its other end, shown, stays in the view.
    EXPECT_TRUE(f.b.doc.diagrams[f.plain].connections.empty());
    EXPECT_EQ(f.b.doc.model.elements.size(), 2u);
}

// The list is not refreshed while the dialog is open: by then a candidate may stand in a view
// again (an undo) or be gone. Only those still unused are deleted, and only they are counted.
TEST(Cleanup, ApplyLeavesCandidatesThatCameBackIntoUseOrAreGone) {
    Fixture f;
    auto candidates = collect_cleanup_candidates(f.b.doc);
    for (auto& c : candidates) c.remove = true;
    f.b.place(f.erd, f.loose, Rect{});       // back in a view
    f.b.doc.model.remove_element(f.loose2);  // gone
    // Both marks are stale now: one element is in use again, the other no longer exists.
    EXPECT_EQ(delete_marked_candidates(f.b.doc, candidates), 0u);
    EXPECT_TRUE(f.b.doc.model.element(f.loose));
    EXPECT_TRUE(f.b.doc.model.relationship(f.to_loose));
    EXPECT_EQ(cleanup_status(0), "Niets verwijderd.");
    EXPECT_EQ(cleanup_status(1), "1 element verwijderd.");
    EXPECT_EQ(cleanup_status(5), "5 elementen verwijderd.");
}
