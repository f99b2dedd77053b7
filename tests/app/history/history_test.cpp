#include <gtest/gtest.h>

#include <random>

#include "app/history.hpp"

namespace morvandel {
namespace {

std::string lorem(std::size_t n, char seed) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + static_cast<std::size_t>(seed)) % 26);
    return s;
}

TEST(TextDelta, RebuildsEveryKindOfEditExactlyAndKeepsOnlyTheChangedBytes) {
    const std::string base = lorem(10'000, 'x');
    std::string middle_edit = base;
    middle_edit.replace(5'003, 4, "nieuw");
    std::string binary(300, '\0');
    binary[150] = '\x01';
    struct Case {
        const char* what;
        std::string text, neighbour;
        std::size_t middle;  // the bytes the difference keeps
    };
    const Case cases[] = {
        {"equal texts", base, base, 0},
        {"both empty", "", "", 0},
        {"from an empty text", base, "", base.size()},
        {"to an empty text", "", base, 0},
        {"start changed", "X" + base.substr(1), base, 1},
        {"end changed", base.substr(0, base.size() - 1) + "X", base, 1},
        {"middle replaced", middle_edit, base, 5},
        {"bytes inserted", base.substr(0, 4'097) + "ins" + base.substr(4'097), base, 3},
        {"bytes removed", base.substr(0, 8'191) + base.substr(8'200), base, 0},
        {"whole text changed", lorem(9'000, 'q'), base, 9'000},
        {"repeated bytes, prefix and suffix overlap", "aaaa", "aaaaaaa", 0},
        {"repeated bytes, growing", "aaaaaaa", "aaaa", 3},
        {"zero bytes", binary, std::string(300, '\0'), 1},
        {"shorter than a word", "abc", "abd", 1},
    };
    for (const Case& c : cases) {
        const TextDelta d = text_delta(c.text, c.neighbour);
        EXPECT_EQ(d.middle.size(), c.middle) << c.what;
        EXPECT_EQ(d.size(), c.text.size()) << c.what;
        std::string rebuilt = "oude inhoud";
        apply_delta(d, c.neighbour, rebuilt);
        EXPECT_EQ(rebuilt, c.text) << c.what;
    }
}

TEST(TextDelta, RandomEditsOfLongTextsRebuildExactly) {
    std::mt19937 rng(7);
    std::string text = lorem(50'000, 'a');
    for (int round = 0; round < 300; ++round) {
        std::string next = text;
        const std::size_t at = rng() % (next.size() + 1);
        const std::size_t cut = std::min<std::size_t>(rng() % 40, next.size() - at);
        std::string insert(rng() % 40, '\0');
        for (char& ch : insert) ch = static_cast<char>(rng() % 4 == 0 ? next[rng() % next.size()] : rng());
        next.replace(at, cut, insert);
        std::string rebuilt;
        apply_delta(text_delta(text, next), next, rebuilt);
        ASSERT_EQ(rebuilt, text) << round;
        apply_delta(text_delta(next, text), text, rebuilt);
        ASSERT_EQ(rebuilt, next) << round;
        text = std::move(next);
    }
}

// A text followed through a chain of later texts by composing differences: at every link the
// result is the shortest difference from the latest text, as if it were taken afresh.
TEST(TextDelta, ComposedDifferencesEqualTheDifferenceTakenAfresh) {
    std::mt19937 rng(13);
    for (int chain = 0; chain < 200; ++chain) {
        // Short alphabets make repeated bytes, so common starts and ends run past the edits.
        const char alphabet = chain % 2 == 0 ? 3 : 26;
        std::string base(200 + rng() % 300, 'a');
        for (char& c : base) c = static_cast<char>('a' + rng() % static_cast<unsigned>(alphabet));
        const std::string saved = base;
        std::string text = base;
        TextDelta d = text_delta(saved, text);
        for (int link = 0; link < 12; ++link) {
            std::string next = text;
            switch (rng() % 4) {
                case 0:  // back to the saved text
                    next = saved;
                    break;
                case 1:  // the whole text anew
                    next.assign(rng() % 50, 'b');
                    break;
                default: {
                    const std::size_t at = rng() % (next.size() + 1);
                    const std::size_t cut = std::min<std::size_t>(rng() % 6, next.size() - at);
                    std::string insert(rng() % 6, 'a');
                    for (char& c : insert) c = static_cast<char>('a' + rng() % static_cast<unsigned>(alphabet));
                    next.replace(at, cut, insert);
                }
            }
            d = compose_delta(d, text_delta(text, next), next);
            ASSERT_EQ(d, text_delta(saved, next)) << chain << '/' << link;
            EXPECT_TRUE(delta_text_equals(d, next, saved));
            EXPECT_EQ(delta_text_equals(d, next, next), saved == next);
            text = std::move(next);
        }
    }
}

// A history driven as the application drives it: texts recorded after changes, undos, redos.
// Each step must read back as the whole text it was, however it is held.
TEST(UndoHistory, RecordedUndoneAndRedoneTextsReadBackWhole) {
    const std::string base = lorem(20'000, 'k');
    auto edited = [&](int i) {
        std::string t = base;
        t.replace(static_cast<std::size_t>(i) * 997 % 19'000, 3, "#" + std::to_string(i));
        return t;
    };
    UndoHistory h;
    h.current = base;
    EXPECT_FALSE(h.record(base));  // the same text: no step
    std::vector<std::string> texts{base};
    for (int i = 1; i <= 6; ++i) {
        texts.push_back(edited(i));
        std::string t = h.take_buffer();
        t.assign(texts.back());
        EXPECT_TRUE(h.record(std::move(t)));
    }
    auto expect_history = [&](std::size_t undo_count, const char* when) {
        ASSERT_EQ(h.undo.size(), undo_count) << when;
        ASSERT_EQ(h.redo.size(), texts.size() - 1 - undo_count) << when;
        std::size_t i = 0;
        std::uint64_t bytes = 0;
        for (const auto& t : h.undo) {
            EXPECT_EQ(t, texts[i++]) << when;
            bytes += t.size();
        }
        EXPECT_EQ(h.current, texts[i]) << when;
        EXPECT_EQ(h.undo_bytes, bytes) << when;
        for (const auto& t : h.redo) EXPECT_EQ(t, texts[texts.size() - 1 - (i++ - undo_count)]) << when;
    };
    expect_history(6, "after the edits");
    ASSERT_TRUE(h.step_back());
    ASSERT_TRUE(h.step_back());
    ASSERT_TRUE(h.step_back());
    expect_history(3, "after three undos");
    ASSERT_TRUE(h.step_forward());
    expect_history(4, "after a redo");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(h.step_back());
    EXPECT_FALSE(h.step_back());
    expect_history(0, "back at the start");
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(h.step_forward());
    EXPECT_FALSE(h.step_forward());
    expect_history(6, "all redone");

    // A new text after undos gives up the redo steps.
    h.step_back();
    texts.resize(6);
    texts.push_back(lorem(100, 'z'));
    EXPECT_TRUE(h.record(texts.back()));
    expect_history(6, "a new branch");
}

// What changed in the present text at each record, undo and redo: the bytes between the
// longest common start and end of the old and the new text, all of a text that shares neither.
TEST(UndoHistory, TellsTheBytesOfThePresentTextThatChanged) {
    UndoHistory h;
    h.current = std::string("abcdefgh");
    struct Step {
        const char* what;
        const char* recorded;  // nullptr: undo; "": redo
        ByteRange changed;
    };
    const Step steps[] = {
        {"middle replaced", "abcXYZgh", {3, 6}},
        {"bytes inserted", "abcXYZ12gh", {6, 8}},
        {"bytes removed", "abcgh", {3, 3}},
        {"nothing in common", "zz", {0, 2}},
        {"undo to a text with nothing in common", nullptr, {0, 5}},
        {"undo of a removal", nullptr, {3, 8}},
        {"redo of a removal", "", {3, 3}},
        {"undo of the removal again", nullptr, {3, 8}},
        {"undo of an insertion", nullptr, {6, 6}},
        {"undo to the first text", nullptr, {3, 6}},
        {"redo of a replacement", "", {3, 6}},
    };
    for (const Step& s : steps) {
        if (!s.recorded)
            ASSERT_TRUE(h.step_back()) << s.what;
        else if (*s.recorded == 0)
            ASSERT_TRUE(h.step_forward()) << s.what;
        else
            ASSERT_TRUE(h.record(s.recorded)) << s.what;
        EXPECT_EQ(h.changed(), s.changed) << s.what << ": " << h.current;
    }
}

TEST(UndoHistory, The201stStepDropsTheOldest) {
    UndoHistory h;
    for (int i = 1; i <= 201; ++i) h.push("stap " + std::to_string(i));
    ASSERT_EQ(h.undo.size(), 200u);
    EXPECT_EQ(h.undo.front(), "stap 2");
    EXPECT_EQ(h.undo.back(), "stap 201");
    std::uint64_t bytes = 0;
    for (const auto& t : h.undo) bytes += t.size();
    EXPECT_EQ(h.undo_bytes, bytes);

    // The same through recorded changes: the oldest text goes, the others stay whole.
    UndoHistory r;
    r.current = "stap 0";
    for (int i = 1; i <= 201; ++i) r.record("stap " + std::to_string(i));
    ASSERT_EQ(r.undo.size(), 200u);
    EXPECT_EQ(r.undo.front(), "stap 1");
    EXPECT_EQ(r.undo.at(100), "stap 101");
    EXPECT_EQ(r.undo.back(), "stap 200");
}

// The byte limit counts whole texts, however small their differences are held.
// (A single text above the cap is in app_state_test.)
TEST(UndoHistory, TheByteCapCountsWholeTexts) {
    // Texts of a quarter of the cap that differ in one byte: four fit, the fifth drops the
    // oldest, as when every text was held whole.
    const std::size_t quarter = kUndoMaxBytes / 4;
    std::string text(quarter, 'q');
    UndoHistory r;
    r.current = text;
    for (char c = 'a'; c <= 'f'; ++c) {
        text[quarter / 2] = c;
        std::string t = r.take_buffer();
        t.assign(text);
        r.record(std::move(t));
    }
    ASSERT_EQ(r.undo.size(), 4u);
    EXPECT_EQ(r.undo_bytes, 4 * quarter);
    for (char c = 'e'; c >= 'b'; --c) {
        ASSERT_TRUE(r.step_back());
        EXPECT_EQ(r.current.size(), quarter);
        EXPECT_EQ(r.current.str()[quarter / 2], c);
        EXPECT_EQ(r.undo_bytes, static_cast<std::uint64_t>(c - 'b') * quarter);
    }
    EXPECT_TRUE(r.undo.empty());
}

TEST(UndoHistory, ATextThatBecameAStepLendsItsMemoryOnlyWhenNothingElseHoldsIt) {
    const std::string big(1000, 'a');
    UndoHistory h;
    h.current = big + "0";
    SnapshotText saved = h.current;  // also held elsewhere, as the text at the last save is
    h.record(big + "1");
    EXPECT_TRUE(h.take_buffer().empty()) << "a text the save still holds is not taken";
    EXPECT_EQ(saved, big + "0");

    h.record(big + "2");  // "...1" becomes a step, held by nothing else
    const std::string buffer = h.take_buffer();
    EXPECT_EQ(buffer, big + "1");
    EXPECT_EQ(h.undo.front(), big + "0");
    EXPECT_EQ(h.undo.back(), big + "1");
}

TEST(UndoHistory, SettlingKeepsOneSpareMemoryBesideThePresentText) {
    const std::string big(1000, 'a');
    UndoHistory h;
    h.current = big + "0";
    {
        const SnapshotText during = h.current;  // the check still holds the old text
        h.record(big + "1");
        h.settle();
        EXPECT_EQ(during, big + "0") << "a text still held is not taken";
    }
    h.settle();  // now nothing else holds it: it becomes the spare
    std::string spare = h.take_buffer();
    EXPECT_EQ(spare, big + "0");
    const char* const memory = spare.data();
    spare.assign(big);  // written into the same memory
    spare += '2';
    EXPECT_EQ(spare.data(), memory);
    h.record(std::move(spare));
    h.settle();
    EXPECT_EQ(h.take_buffer(), big + "1") << "the text that became a step is the spare now";
    EXPECT_TRUE(h.take_buffer().empty()) << "and the spare before it was given up";
    EXPECT_EQ(h.undo.front(), big + "0");
    EXPECT_EQ(h.undo.back(), big + "1");
    EXPECT_EQ(h.current, big + "2");
}

}  // namespace
}  // namespace morvandel
