#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/view_commands.hpp"

namespace morvandel {
namespace {

std::vector<Diagram> views_named(std::initializer_list<const char*> names) {
    std::vector<Diagram> views;
    for (const char* n : names) views.push_back(Diagram::make(n));
    return views;
}

TEST(ViewNames, TakeTheSmallestFreeNumberPerNotation) {
    struct Case {
        std::vector<const char*> existing;
        Notation notation;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"Proces 1", "Proces 3"}, Notation::Bpmn, "Proces 2"},
        {{"Proces 1", "Proces 2"}, Notation::Bpmn, "Proces 3"},
        {{"View 1"}, Notation::ArchiMate, "View 2"},
        {{"View 1", "View 3", "view 2"}, Notation::ArchiMate, "View 2"},  // exact comparison
        {{}, Notation::Erd, "ERD 1"},
        {{"Organigram 1"}, Notation::Organigram, "Organigram 2"},
        {{"Proces 1"}, Notation::Dmn, "Beslismodel 1"},
        {{"RACI 2"}, Notation::Raci, "RACI 1"},
    };
    for (const Case& c : cases) {
        std::vector<Diagram> views;
        for (const char* n : c.existing) views.push_back(Diagram::make(n));
        EXPECT_EQ(default_view_name(views, c.notation), c.expected);
    }
}

TEST(NewView, AppendsAnEmptyViewInTheFolderWithoutOpeningIt) {
    AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
    const Id folder = s.edit_document().add_folder("Map", std::nullopt);
    const std::size_t i = s.new_view(Notation::Bpmn, folder);
    ASSERT_EQ(i, 1u);
    const Diagram& v = s.edit_document().diagrams[i];
    EXPECT_EQ(v.name, "Proces 1");
    EXPECT_EQ(v.notation, Notation::Bpmn);
    EXPECT_EQ(v.folder, folder);
    EXPECT_TRUE(v.nodes.empty());
    EXPECT_EQ(s.current_view, 0u);
    EXPECT_EQ(s.open_views.size(), 1u);
}

struct DeleteFixture {
    AppState s = AppState::make(CreationContext{nullptr, {"morvandel"}});
    std::vector<Id> ids;
    explicit DeleteFixture(std::size_t views) {
        s.edit_document().diagrams = views_named({"A", "B", "C", "D"});
        s.edit_document().diagrams.resize(views);
        for (const Diagram& v : s.edit_document().diagrams) ids.push_back(v.id);
    }
};

TEST(DeleteView, TheLastViewStays) {
    DeleteFixture f(1);
    f.s.open_views = {f.ids[0]};
    f.s.delete_view(0);
    EXPECT_EQ(f.s.edit_document().diagrams.size(), 1u);
    f.s.delete_view(5);
    EXPECT_EQ(f.s.edit_document().diagrams.size(), 1u);
}

TEST(DeleteView, KeepsTabsAndTheCurrentViewConsistent) {
    struct Case {
        std::vector<std::size_t> open;  // tabs, by view index
        std::size_t current;
        std::size_t deleted;
        std::size_t expected_current;  // by original index
    };
    const std::vector<Case> cases = {
        {{0, 1, 2}, 2, 0, 2},  // a view before the current one: the same view stays current
        {{0, 1, 2}, 1, 1, 2},  // the current one: the view moving into its place, open as a tab
        {{0, 1, 3}, 1, 1, 3},  // that view is closed: the last tab's view
        {{0, 3}, 3, 3, 0},     // the last one: the new last view is closed, so the last tab's
        {{2, 3}, 3, 3, 2},
    };
    for (const Case& c : cases) {
        DeleteFixture f(4);
        f.s.open_views.clear();
        for (std::size_t i : c.open) f.s.open_views.push_back(f.ids[i]);
        f.s.current_view = c.current;
        f.s.canvas.selection = SelectionKind::note(0);
        f.s.delete_view(c.deleted);

        ASSERT_EQ(f.s.edit_document().diagrams.size(), 3u);
        EXPECT_EQ(f.s.edit_document().diagrams[f.s.current_view].id, f.ids[c.expected_current])
            << "deleting " << c.deleted;
        for (const Id& tab : f.s.open_views) EXPECT_NE(tab, f.ids[c.deleted]);
        EXPECT_EQ(f.s.open_views.size(), c.open.size() - 1);
        EXPECT_EQ(f.s.canvas.selection, std::nullopt);
    }
}

TEST(DeleteView, TheViewShownAfterwardsIsOfTheCurrentNotationOrNone) {
    struct Case {
        std::vector<Notation> notations;  // of views A, B, C, D; all open as tabs
        std::size_t current;
        std::size_t deleted;
        std::optional<std::size_t> shown;  // by original index; none: the placeholder
    };
    using N = Notation;
    const std::vector<Case> cases = {
        // The view moving into the place is of another notation: the last tab of this one.
        {{N::ArchiMate, N::ArchiMate, N::Bpmn, N::ArchiMate}, 1, 1, 3},
        {{N::ArchiMate, N::Bpmn, N::ArchiMate, N::Bpmn}, 2, 2, 0},
        // No other view of the notation: nothing is shown.
        {{N::Bpmn, N::ArchiMate, N::Bpmn, N::Bpmn}, 1, 1, std::nullopt},
        // Another view deleted: the shown one stays.
        {{N::Bpmn, N::ArchiMate, N::Bpmn, N::Bpmn}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        DeleteFixture f(4);
        f.s.open_views.clear();
        for (std::size_t i = 0; i < 4; ++i) {
            f.s.edit_document().diagrams[i].notation = c.notations[i];
            f.s.open_views.push_back(f.ids[i]);
        }
        f.s.current_view = c.current;
        f.s.notation = c.notations[c.current];
        f.s.delete_view(c.deleted);

        EXPECT_EQ(f.s.notation, c.notations[c.current]);
        EXPECT_EQ(f.s.current_view_is_shown(), c.shown.has_value()) << "deleting " << c.deleted;
        if (c.shown) {
            EXPECT_EQ(f.s.document().diagrams[f.s.current_view].id, f.ids[*c.shown]);
        }
    }
}

TEST(DeleteView, DropsViewReferencesToIt) {
    DeleteFixture f(2);
    f.s.edit_document().diagrams[0].view_refs.push_back(ViewRef{f.ids[1], Rect{{0, 0}, {140, 60}}});
    f.s.delete_view(1);
    EXPECT_TRUE(f.s.edit_document().diagrams[0].view_refs.empty());
}

}  // namespace
}  // namespace morvandel
