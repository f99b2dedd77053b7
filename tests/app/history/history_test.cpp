#include <gtest/gtest.h>

#include "app/history.hpp"

namespace morvandel {
namespace {

TEST(UndoHistory, The201stStepDropsTheOldest) {
    UndoHistory h;
    for (int i = 1; i <= 201; ++i) h.push("stap " + std::to_string(i));
    ASSERT_EQ(h.undo.size(), 200u);
    EXPECT_EQ(h.undo.front(), "stap 2");
    EXPECT_EQ(h.undo.back(), "stap 201");
    std::uint64_t bytes = 0;
    for (const std::string& t : h.undo) bytes += t.size();
    EXPECT_EQ(h.undo_bytes, bytes);
}

TEST(UndoHistory, TheByteCapDropsOldTextsButKeepsTheNewestWhateverItsSize) {
    UndoHistory h;
    h.push("klein");
    h.push("ook klein");
    h.push(std::string(kUndoMaxBytes + 1, 'b'));  // one text over the cap on its own
    ASSERT_EQ(h.undo.size(), 1u);
    EXPECT_EQ(h.undo.back().size(), kUndoMaxBytes + 1);
    EXPECT_EQ(h.undo_bytes, kUndoMaxBytes + 1);
}

TEST(UndoHistory, AGivenUpTextLendsItsMemoryOnlyWhenNothingElseHoldsIt) {
    UndoHistory h;
    const std::string big(1000, 'a');
    SnapshotText saved(big + "1");  // also held elsewhere, as the text at the last save is
    h.push(saved);
    for (int i = 2; i <= 201; ++i) h.push(big + std::to_string(i));
    EXPECT_TRUE(h.spare.empty()) << "a text the save still holds is not taken";
    EXPECT_EQ(saved, big + "1");

    h.push(big + "202");  // gives up "...2", held by nothing else
    EXPECT_EQ(h.spare, big + "2");
    ASSERT_EQ(h.undo.size(), 200u);
    EXPECT_EQ(h.undo.front(), big + "3");
}

}  // namespace
}  // namespace morvandel
