// A click on a Repository row as a selection: plain, Ctrl or command, Shift ranges from the
// anchor, and the placing tool for an element not yet in the view.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/canvas/repository_click.hpp"

namespace morvandel {
namespace {

enum Keys : unsigned { kPlain = 0, kCtrl = 1, kShift = 2, kCommand = 4 };

struct Rows {
    std::array<Id, 6> row;
    std::vector<Id> visible{};
    CanvasState canvas;
    std::optional<Id> anchor;

    Rows() {
        for (Id& id : row) id = Id::new_random();
        visible.assign(row.begin(), row.end());
    }
    void click(std::size_t r, unsigned keys, bool in_view = true) {
        RepositoryClick c;
        c.element = row[r];
        c.in_view = in_view;
        c.ctrl = keys & kCtrl;
        c.shift = keys & kShift;
        c.command = keys & kCommand;
        apply_repository_click(canvas, anchor, visible, c);
    }
    // The selected elements as row numbers, in selection order (9: not a row).
    std::vector<std::size_t> selected() const {
        std::vector<std::size_t> out;
        for (const Id& id : canvas.selected_items().elements) {
            std::size_t r = 0;
            while (r < row.size() && row[r] != id) ++r;
            out.push_back(r < row.size() ? r : 9);
        }
        return out;
    }
};

using Picks = std::vector<std::size_t>;

TEST(RepositoryClick, PlainClickSelectsOneAndMovesTheAnchor) {
    Rows t;
    t.canvas.extra_selected = {t.row[0], t.row[1]};
    t.click(3, kPlain);
    EXPECT_EQ(t.canvas.selection, SelectionKind::element(t.row[3]));
    EXPECT_TRUE(t.canvas.extra_selected.empty());
    EXPECT_EQ(t.anchor, t.row[3]);
}

TEST(RepositoryClick, ShiftRangesRunFromTheAnchorWhichStays) {
    Rows t;
    // No anchor yet: just the clicked row, which becomes the anchor.
    t.click(4, kShift);
    EXPECT_EQ(t.selected(), (Picks{4}));
    EXPECT_EQ(t.anchor, t.row[4]);

    t.click(2, kPlain);
    t.click(5, kShift);
    EXPECT_EQ(t.selected(), (Picks{2, 3, 4, 5}));
    EXPECT_FALSE(t.canvas.selection);  // several: all in the extra list
    EXPECT_EQ(t.anchor, t.row[2]);
    t.click(3, kShift);
    EXPECT_EQ(t.selected(), (Picks{2, 3}));
    t.click(0, kShift);  // upwards
    EXPECT_EQ(t.selected(), (Picks{0, 1, 2}));
    EXPECT_EQ(t.anchor, t.row[2]);
}

TEST(RepositoryClick, CtrlOrCommandShiftAddsTheRangeWithoutDuplicates) {
    for (unsigned key : {kCtrl, kCommand}) {
        Rows t;
        t.click(0, kPlain);
        t.click(3, key);
        t.click(2, key);  // the anchor
        EXPECT_EQ(t.selected(), (Picks{0, 3, 2}));
        t.click(4, key | kShift);
        EXPECT_EQ(t.selected(), (Picks{0, 3, 2, 4})) << key;
        EXPECT_EQ(t.anchor, t.row[2]);
    }
}

TEST(RepositoryClick, CtrlTogglesOneElement) {
    Rows t;
    t.click(1, kPlain);
    t.click(1, kCtrl);
    EXPECT_EQ(t.selected(), Picks{});
    EXPECT_FALSE(t.canvas.selection);
    EXPECT_EQ(t.anchor, t.row[1]);

    // Toggling one of two off leaves the other as the single selection, the Select tool kept
    // even though that element is not in the view: only the clicked element is placed.
    t.click(1, kCtrl);
    t.click(2, kCtrl);
    EXPECT_EQ(t.selected(), (Picks{1, 2}));
    t.click(2, kCtrl, false);
    EXPECT_EQ(t.canvas.selection, SelectionKind::element(t.row[1]));
    EXPECT_EQ(t.canvas.tool, CanvasTool::select());
}

TEST(RepositoryClick, CtrlStartsFromTheElementsOfTheCanvasSelectionOnly) {
    Rows t;
    t.canvas.selection = SelectionKind::relationship(Id::new_random());
    t.click(0, kCtrl);
    EXPECT_EQ(t.canvas.selection, SelectionKind::element(t.row[0]));
    // A selected element without a row (elsewhere on the canvas) stays in a Ctrl selection.
    const Id other = Id::new_random();
    t.canvas.select(SelectionKind::element(other));
    t.click(5, kCtrl);
    EXPECT_EQ(t.canvas.extra_selected, (std::vector<Id>{other, t.row[5]}));
}

TEST(RepositoryClick, AnElementNotInTheViewArmsPlacingIt) {
    struct Case {
        const char* what;
        unsigned keys;
        bool in_view;
        bool placing;
    };
    const Case cases[] = {
        {"plain, not in view", kPlain, false, true},
        {"plain, in view", kPlain, true, false},
        {"ctrl onto an empty selection, not in view", kCtrl, false, true},
        {"shift without anchor, not in view", kShift, false, true},
    };
    for (const Case& c : cases) {
        Rows t;
        t.canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);
        t.click(2, c.keys, c.in_view);
        CanvasTool expected = CanvasTool::select();
        if (c.placing) {
            expected = CanvasTool::of(CanvasTool::Tag::PlaceExisting);
            expected.element = t.row[2];
        }
        EXPECT_EQ(t.canvas.tool, expected) << c.what;
    }
    // Several selected: the Select tool, whatever the clicked element.
    Rows t;
    t.click(1, kPlain, false);
    t.click(2, kCtrl, false);
    EXPECT_EQ(t.canvas.tool, CanvasTool::select());
}

TEST(RepositoryClick, AnAnchorWhoseRowIsNotShownMakesShiftAPlainClick) {
    Rows t;
    t.click(1, kPlain);
    t.visible.erase(t.visible.begin() + 1);  // the search hides row 1
    t.click(4, kShift);
    EXPECT_EQ(t.selected(), (Picks{4}));
    EXPECT_EQ(t.anchor, t.row[4]);

    // A clicked element that is not among the shown rows is taken alone as well.
    t.visible = {t.row[3], t.row[4]};
    t.click(0, kShift);
    EXPECT_EQ(t.selected(), (Picks{0}));
    EXPECT_EQ(t.anchor, t.row[0]);
}

}  // namespace
}  // namespace morvandel
