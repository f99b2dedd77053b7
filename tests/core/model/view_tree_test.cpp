// The Views pane's tree without pixels: level orders per notation, move targets and the
// folders unfolded above a folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/view_tree.hpp"

using namespace morvandel;

namespace {

struct Tree {
    Document doc;
    Id folder(std::string name, std::optional<Id> parent = {}) {
        return doc.add_folder(std::move(name), parent);
    }
    void view(std::string name, std::optional<Id> folder = {}, Notation notation = Notation::ArchiMate) {
        Diagram d = Diagram::make(std::move(name));
        d.notation = notation;
        d.folder = folder;
        doc.diagrams.push_back(std::move(d));
    }
    std::vector<std::string> folder_names(const ViewTree& tree, const std::optional<Id>& level) const {
        std::vector<std::string> out;
        for (std::size_t i : tree.level(level).folders) out.push_back(doc.folders[i].name);
        return out;
    }
    std::vector<std::string> view_names(const ViewTree& tree, const std::optional<Id>& level) const {
        std::vector<std::string> out;
        for (std::size_t i : tree.level(level).views) out.push_back(doc.diagrams[i].name);
        return out;
    }
};

using Names = std::vector<std::string>;

}  // namespace

TEST(ViewTree, LevelsSortCaselesslyKeepEqualNamesInOrderAndFilterViewsByNotation) {
    Tree t;
    const Id b = t.folder("b");
    const Id upper = t.folder("A");
    t.folder("a");
    t.folder("Ä");  // after every ASCII letter once lower-cased
    t.folder("Binnen", b);
    t.view("zeta", upper);
    t.view("Proces", upper, Notation::Bpmn);
    t.view("beta", std::nullopt);
    t.view("Alpha", std::nullopt);
    t.view("alpha", std::nullopt);
    t.view("Al", std::nullopt);  // a prefix comes first
    t.view("Proces 1", std::nullopt, Notation::Bpmn);

    const ViewTree archimate(t.doc, Notation::ArchiMate);
    EXPECT_EQ(t.folder_names(archimate, std::nullopt), (Names{"A", "a", "b", "Ä"}));
    EXPECT_EQ(t.view_names(archimate, std::nullopt), (Names{"Al", "Alpha", "alpha", "beta"}));
    EXPECT_EQ(t.view_names(archimate, upper), (Names{"zeta"}));
    EXPECT_EQ(t.folder_names(archimate, b), (Names{"Binnen"}));

    // Folders are shared by all notations; a level lists only the notation's views.
    const ViewTree bpmn(t.doc, Notation::Bpmn);
    EXPECT_EQ(t.folder_names(bpmn, std::nullopt), (Names{"A", "a", "b", "Ä"}));
    EXPECT_EQ(t.view_names(bpmn, std::nullopt), (Names{"Proces 1"}));
    EXPECT_EQ(t.view_names(bpmn, upper), (Names{"Proces"}));
    EXPECT_TRUE(bpmn.level(Id::new_random()).folders.empty());
}

TEST(ViewTree, MoveTargetsLeaveOutTheMovedFolderAndItsSubtree) {
    Tree t;
    const Id klanten = t.folder("Klanten");
    const Id archief = t.folder("Archief", klanten);
    const Id oud = t.folder("oud", archief);
    const Id beheer = t.folder("Beheer");

    // A view may go anywhere; sorted by path the nested folder follows its parent.
    std::vector<MoveTarget> all = list_move_targets(t.doc.folders, std::nullopt);
    EXPECT_EQ(all, (std::vector<MoveTarget>{{klanten, "Klanten"},
                                            {archief, "Klanten / Archief"},
                                            {oud, "Klanten / Archief / oud"},
                                            {beheer, "Beheer"}}));
    sort_move_targets(all);
    EXPECT_EQ(all.front().path, "Beheer");
    EXPECT_EQ(all[1].path, "Klanten");

    EXPECT_EQ(list_move_targets(t.doc.folders, klanten),
              (std::vector<MoveTarget>{{beheer, "Beheer"}}));
    EXPECT_EQ(list_move_targets(t.doc.folders, archief).size(), 2u);  // Klanten and Beheer

    // A cycle that does not hold the moved folder ends its walk and is offered.
    t.doc.folders[0].parent = oud;  // Klanten -> Archief -> oud -> Klanten
    EXPECT_EQ(list_move_targets(t.doc.folders, beheer).size(), 3u);
    EXPECT_EQ(list_move_targets(t.doc.folders, klanten).size(), 1u);
}

TEST(ViewTree, FolderAndAncestorsStopsAtTheTopAMissingParentOrACycle) {
    Tree t;
    const Id a = t.folder("a");
    const Id b = t.folder("b", a);
    const Id c = t.folder("c", b);
    EXPECT_TRUE(folder_and_ancestors(t.doc, std::nullopt).empty());
    EXPECT_EQ(folder_and_ancestors(t.doc, c), (std::vector<Id>{c, b, a}));

    const Id gone = Id::new_random();
    t.doc.folders[0].parent = gone;
    EXPECT_EQ(folder_and_ancestors(t.doc, b), (std::vector<Id>{b, a, gone}));

    t.doc.folders[0].parent = c;  // a -> c -> b -> a
    EXPECT_EQ(folder_and_ancestors(t.doc, c).size(), t.doc.folders.size() + 1);
}
