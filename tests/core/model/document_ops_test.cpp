/*
 * Checks that a document stays consistent when its folders, model or views change. Views refer to
 * elements, relationships, folders and other views by id only, so an operation that removes or
 * replaces one of these also has to repair the nodes, nestings, connections and links that name
 * it. The tests build a document in memory, often with links that are broken on purpose, run an
 * operation and compare what is left, list order included. Within a test the calls build on each
 * other: later expectations rely on the state that earlier calls left behind, so steps cannot be
 * reordered freely.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "core/model/document.hpp"
#include "core/model/relationship_rules.hpp"
#include "core/model/view_tree.hpp"

using namespace morvandel;

namespace {

// Leaves the BPMN kind and the last field empty, so comparing a whole node with one made here also
// proves that parent and nesting were cleared when they are not passed.
Node node(Id e, Rect r = {}, std::optional<Id> parent = {}, std::optional<Id> nesting = {}) {
    return Node{e, r, parent, nesting, {}, {}};
}
// The routing is the same for each connection made here, so comparisons turn on the relationship
// and the bendpoints.
Connection connection(Id r, std::vector<Point> bendpoints = {}) {
    return Connection{r, Routing::Straight, std::move(bendpoints)};
}
Rect rect(float x0, float y0, float x1, float y1) { return Rect{{x0, y0}, {x1, y1}}; }

Document empty_document() {
    Document doc;
    doc.model = Model::make("m");
    return doc;
}

}  // namespace

// Builds A > B > C, with two more folders beside B in A and one inside C. The moves and deletions
// further down all work on this one tree.
TEST(Folders, NewNamePathMoveAndDelete) {
    Document doc = empty_document();
    const Id a = doc.add_folder("A", {});
    const Id b = doc.add_folder("B", a);
    const Id c = doc.add_folder("C", b);
    const Id other = doc.add_folder("Nieuwe map", a);
    doc.add_folder("Nieuwe map 2", a);
    doc.add_folder("nieuwe map", c);

    // Only the direct children of the given folder count. A holds "Nieuwe map" and "Nieuwe map 2",
    // so the first free number is 3; the plain name stands for number 1.
    EXPECT_EQ(doc.new_folder_name(a), "Nieuwe map 3");
    EXPECT_EQ(doc.new_folder_name(std::nullopt), "Nieuwe map");
    EXPECT_EQ(doc.new_folder_name(c), "Nieuwe map");  // names compared exactly
    // B holds just C. The "nieuwe map" one level deeper and the "Nieuwe map" beside B do not take
    // the name here.
    EXPECT_EQ(doc.new_folder_name(b), "Nieuwe map");

    EXPECT_EQ(doc.folder_path(c), "A / B / C");
    EXPECT_EQ(doc.folder_path(a), "A");
    EXPECT_EQ(doc.folder_path(Id::new_random()), "");

    struct Move {
        Id folder;
        std::optional<Id> parent;
        bool accepted;
    };
    // The rows run in order on the same document, refused moves first. C leaves B in the fifth
    // row, so moving B to the top level in the sixth no longer carries C along.
    const Move moves[] = {
        {a, c, false},                 // into its own grandchild
        {a, a, false},                 // into itself
        {a, Id::new_random(), false},  // into no folder
        {Id::new_random(), a, false},  // an unknown folder
        {c, other, true},
        {b, std::nullopt, true},
    };
    for (const auto& m : moves) {
        // A refused move must leave the whole folder list untouched, not just the parent of the
        // folder that was to move.
        const auto before = doc.folders;
        EXPECT_EQ(doc.move_folder(m.folder, m.parent), m.accepted);
        if (!m.accepted) {
            EXPECT_EQ(doc.folders, before);
        }
    }
    EXPECT_EQ(doc.folder_path(c), "A / Nieuwe map / C");
    EXPECT_EQ(doc.folder_path(b), "B");

    // Deleting a folder moves its views and folders one level up.
    Diagram v = Diagram::make("v");
    v.folder = other;
    doc.diagrams.push_back(v);
    // The view and C both sit in this folder, which sits in A, so both end up in A. Deleting A
    // next leaves them without a parent, at the top level.
    doc.delete_folder(other);
    EXPECT_EQ(doc.diagrams[0].folder, a);
    EXPECT_EQ(doc.folder_path(c), "A / C");
    doc.delete_folder(a);
    EXPECT_EQ(doc.diagrams[0].folder, std::nullopt);
    EXPECT_EQ(doc.folder_path(c), "C");
    const auto before = doc.folders;
    // An id that no folder has is ignored.
    doc.delete_folder(Id::new_random());
    EXPECT_EQ(doc.folders, before);
}

TEST(Folders, CycleAboveTargetDoesNotBlockAMoveAndPathsEnd) {
    Document doc = empty_document();
    const Id x = Id::new_random(), y = Id::new_random(), z = Id::new_random();
    // X and Y are each other's parent, so a walk up from either never reaches a top level. Z
    // stands apart.
    doc.folders = {Folder{x, "X", y}, Folder{y, "Y", x}, Folder{z, "Z", {}}};
    // As many links as there are folders (three), then the walk stops.
    EXPECT_EQ(doc.folder_path(x), "Y / X / Y / X");
    // The walk up from X goes round the cycle without meeting Z, so it must end by itself and
    // accept the move. Treating an endless chain as a refusal would make this fail.
    EXPECT_TRUE(doc.move_folder(z, x));
    EXPECT_FALSE(doc.move_folder(x, z));  // z now lies below x
}

TEST(Folders, ADeepFolderNamesOnlyItsNearestAncestors) {
    Document doc = empty_document();
    std::vector<Id> chain;
    // Makes one folder more than a path may name, each inside the one before: the last in the
    // chain is the first whose path has to be shortened.
    for (std::size_t i = 0; i <= kPathFolders; ++i)
        chain.push_back(doc.add_folder(std::to_string(i), chain.empty() ? std::nullopt : std::optional(chain.back())));
    std::string whole = "0";
    for (std::size_t i = 1; i < kPathFolders; ++i) whole += " / " + std::to_string(i);
    EXPECT_EQ(doc.folder_path(chain[kPathFolders - 1]), whole);
    // Dropping four characters removes "0 / ", the top folder's name and its separator. With a
    // limit of 3, the folder named 2 would give "0 / 1 / 2" and the folder named 3 would give "… /
    // 1 / 2 / 3": still three names, with the ellipsis in front of them.
    EXPECT_EQ(doc.folder_path(chain.back()), "… / " + whole.substr(4) + " / " + std::to_string(kPathFolders));
}

TEST(Normalize, ViewIdsFoldersAndViewReferences) {
    Document doc = empty_document();
    const Id shared = Id::new_random();
    const Id a = Id::new_random(), b = Id::new_random(), s = Id::new_random(), lost = Id::new_random(),
             d = Id::new_random(), e = Id::new_random();
    // One folder list with each kind of parent link: a cycle of two, a folder that is its own
    // parent, a parent that does not exist, and a valid link from D to E that has to survive.
    doc.folders = {Folder{a, "A", b}, Folder{b, "B", a},
                   Folder{s, "S", s}, Folder{lost, "L", Id::new_random()},
                   Folder{d, "D", e}, Folder{e, "E", {}}};
    for (int i = 0; i < 4; ++i) doc.diagrams.push_back(Diagram::make("v" + std::to_string(i)));
    // Two views share an id and a third has the nil id. The first view in the list keeps the
    // shared id; the second and third must get new ones.
    doc.diagrams[0].id = shared;
    doc.diagrams[1].id = shared;
    doc.diagrams[2].id = Id::nil();
    doc.diagrams[0].folder = d;
    doc.diagrams[1].folder = Id::new_random();
    const Id kept_view = doc.diagrams[3].id;
    // A reference to the shared id stays valid, because the first view still has that id. The
    // reference to an unknown view goes, and the view's reference to itself is kept.
    doc.diagrams[3].view_refs = {ViewRef{shared, {}}, ViewRef{Id::new_random(), {}}, ViewRef{kept_view, {}}};

    doc.normalize();
    EXPECT_EQ(doc.diagrams[0].id, shared);
    // A set drops duplicates, so a size of 4 for four views proves that no two ids are equal.
    std::set<Id> ids;
    for (const auto& v : doc.diagrams) {
        EXPECT_FALSE(v.id.is_nil());
        ids.insert(v.id);
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(doc.diagrams[0].folder, d);
    EXPECT_EQ(doc.diagrams[1].folder, std::nullopt);

    // Of the cycle A <-> B only A, first in the list, loses its parent.
    EXPECT_EQ(doc.folders[0].parent, std::nullopt);
    // Cutting one link is enough to end the cycle, so B keeps A as its parent.
    EXPECT_EQ(doc.folders[1].parent, a);
    EXPECT_EQ(doc.folders[2].parent, std::nullopt);
    EXPECT_EQ(doc.folders[3].parent, std::nullopt);
    EXPECT_EQ(doc.folders[4].parent, e);

    ASSERT_EQ(doc.diagrams[3].view_refs.size(), 2u);
    EXPECT_EQ(doc.diagrams[3].view_refs[0].view, shared);
    EXPECT_EQ(doc.diagrams[3].view_refs[1].view, kept_view);
}

// Long folder chains from a file: each folder is walked over once, the cycle at the deep end
// loses the parent of its first member in list order, and a repeated folder id gets a new one
// (it could only ever name the first folder that has it).
TEST(Normalize, LongFolderChainsAndRepeatedFolderIds) {
    Document doc = empty_document();
    // Long enough to make a walk to the top from each folder costly: that would be n * (n - 1) /
    // 2, or 449,985,000 steps, against 30,000 when each folder is visited once.
    constexpr std::size_t n = 30000;
    for (std::size_t i = 0; i < n; ++i)
        doc.folders.push_back(Folder{Id::new_random(), "f" + std::to_string(i),
                                     i == 0 ? std::optional<Id>{} : std::optional<Id>{doc.folders[i - 1].id}});
    // f2 -> f1 -> f0 and the last three form a cycle listed backwards: c (first) -> b -> a -> c.
    const Id a = Id::new_random(), b = Id::new_random(), c = Id::new_random();
    // These land at n, n + 1 and n + 2. The list order decides which link is cut: c comes first
    // and loses its parent, while b and a keep theirs.
    doc.folders.push_back(Folder{c, "c", b});
    doc.folders.push_back(Folder{b, "b", a});
    doc.folders.push_back(Folder{a, "a", c});
    const Id repeated = doc.folders[5].id;
    doc.folders.push_back(Folder{repeated, "dubbel", doc.folders[7].id});
    doc.diagrams.push_back(Diagram::make("v"));
    // The view names the repeated id. That id stays with the folder at index 5, so the view's
    // folder must not change when the later folder gets a new id.
    doc.diagrams[0].folder = repeated;

    doc.normalize();
    // ASSERT stops at the first wrong link; EXPECT could print nearly 30,000 failures.
    for (std::size_t i = 1; i < n; ++i) ASSERT_EQ(doc.folders[i].parent, doc.folders[i - 1].id) << i;
    EXPECT_EQ(doc.folders[n].parent, std::nullopt);
    EXPECT_EQ(doc.folders[n + 1].parent, a);
    EXPECT_EQ(doc.folders[n + 2].parent, c);
    EXPECT_NE(doc.folders[n + 3].id, repeated);
    // Only the id of the repeated folder is replaced; its parent link was valid and stays.
    EXPECT_EQ(doc.folders[n + 3].parent, doc.folders[7].id);
    EXPECT_EQ(doc.folders[5].id, repeated);
    EXPECT_EQ(doc.diagrams[0].folder, repeated);
}

TEST(Normalize, NodesNestingsAndConnectionsFollowTheRepository) {
    Document doc = empty_document();
    // A reference into the document, so the last check of this test looks at the same model that
    // normalize was given.
    Model& m = doc.model;
    const Id p = m.add_element(ElementType::ApplicationComponent, "p");
    const Id c = m.add_element(ElementType::ApplicationComponent, "c");
    const Id q = m.add_element(ElementType::ApplicationComponent, "q");
    const Id hidden = m.add_element(ElementType::ApplicationComponent, "not in the view");
    const Id pc = m.add_relationship(RelationshipKind::Composition, p, c).value();
    const Id ph = m.add_relationship(RelationshipKind::Composition, p, hidden).value();
    const Id qp = m.add_relationship(RelationshipKind::Serving, q, p).value();
    const Id gone_rel = Id::new_random(), gone_el = Id::new_random();

    Diagram v = Diagram::make("v");
    // Nodes whose element is missing are removed, while nodes with a bad parent or nesting stay
    // and move to the top level. Of the seven nodes in total, two go and five remain in their old
    // order.
    v.nodes = {node(p, rect(0, 0, 100, 100)), node(c, rect(10, 10, 20, 20), p, pc),  // kept as it is
               node(gone_el),                          // element missing: removed
               node(q, rect(5, 5, 9, 9), hidden, ph),  // parent has no node here
               node(Id{}, {}, {}, {})};                // nil element: removed
    // Here the parent does have a node, but the relationship it is nested through is not in the
    // model. That alone is enough to lose both parent and nesting.
    v.nodes.push_back(node(m.add_element(ElementType::ApplicationComponent, "x"), {}, p, gone_rel));
    const Id x = v.nodes.back().element;
    // ph's target has no node: its connection goes and nodes nested through it lose parent.
    v.nodes.push_back(node(m.add_element(ElementType::ApplicationComponent, "y"), {}, p, ph));
    const Id y = v.nodes.back().element;
    // A connection survives only when its relationship exists and both ends have a node. That
    // holds for pc and qp, not for gone_rel, which the model lacks, or ph, whose target is hidden.
    v.connections = {connection(pc), connection(gone_rel), connection(ph), connection(qp)};
    doc.diagrams.push_back(v);

    doc.normalize();
    const Diagram& r = doc.diagrams[0];
    ASSERT_EQ(r.nodes.size(), 5u);
    EXPECT_EQ(r.nodes[0], node(p, rect(0, 0, 100, 100)));
    EXPECT_EQ(r.nodes[1], node(c, rect(10, 10, 20, 20), p, pc));
    EXPECT_EQ(r.nodes[2], node(q, rect(5, 5, 9, 9)));
    EXPECT_EQ(r.nodes[3], node(x));
    EXPECT_EQ(r.nodes[4], node(y));
    ASSERT_EQ(r.connections.size(), 2u);
    EXPECT_EQ(r.connections[0].relationship, pc);
    EXPECT_EQ(r.connections[1].relationship, qp);
    EXPECT_EQ(m.relationships.size(), 3u);  // the model is never touched
}

TEST(DocumentOps, DeleteElementRepairsEveryView) {
    Document doc = empty_document();
    Model& m = doc.model;
    const Id e = m.add_element(ElementType::DataObject, "e");
    const Id child = m.add_element(ElementType::DataObject, "child");
    const Id other = m.add_element(ElementType::DataObject, "other");
    // A column that refers to the element about to be deleted. The column itself must stay and
    // only its reference is cleared.
    m.element_mut(other)->columns = {Column{"e_id", "INTEGER", false, false, false, e}};
    const Id ec = m.add_relationship(RelationshipKind::Composition, e, child).value();
    const Id co = m.add_relationship(RelationshipKind::Composition, child, other).value();
    // Two equal views, so that a repair which stops after the first one is noticed.
    for (int i = 0; i < 2; ++i) {
        Diagram v = Diagram::make("v");
        v.nodes = {node(e, rect(0, 0, 100, 100)), node(child, rect(10, 10, 20, 20), e, ec), node(other)};
        v.connections = {connection(ec), connection(co)};
        doc.diagrams.push_back(v);
    }
    doc.delete_element(e);
    EXPECT_EQ(m.element(e), nullptr);
    EXPECT_EQ(m.relationship(ec), nullptr);
    EXPECT_EQ(m.element(other)->columns[0].references, std::nullopt);
    for (const Diagram& v : doc.diagrams) {
        ASSERT_EQ(v.nodes.size(), 2u);
        // The child sat in the deleted element's node. It is not deleted along with it but moves
        // to the top level, with its rect unchanged.
        EXPECT_EQ(v.nodes[0], node(child, rect(10, 10, 20, 20)));
        ASSERT_EQ(v.connections.size(), 1u);
        EXPECT_EQ(v.connections[0].relationship, co);
    }

    // Deleting a relationship also takes its connection out of the views.
    doc.delete_relationship(co);
    EXPECT_EQ(m.relationships.size(), 0u);
    EXPECT_TRUE(doc.diagrams[0].connections.empty());
}

// Deleting many elements at once gives what deleting them one by one gives.
TEST(DocumentOps, DeleteElementsEqualsOneByOne) {
    // The seed is fixed, and the numbers are taken with % instead of a standard distribution,
    // whose results differ between library implementations. A failing run can therefore be
    // repeated exactly.
    std::mt19937 rng(7);
    Document doc = empty_document();
    Model& m = doc.model;
    std::vector<Id> ids;
    for (int i = 0; i < 60; ++i) ids.push_back(m.add_element(ElementType::ApplicationComponent, "e"));
    // Source and target are drawn independently, so loops and repeated pairs can occur and must be
    // accepted.
    for (int i = 0; i < 150; ++i) {
        const Id s = ids[rng() % ids.size()], t = ids[rng() % ids.size()];
        const auto kind = (i % 2) ? RelationshipType(RelationshipKind::Composition)
                                  : RelationshipType::make_association(false);
        ASSERT_TRUE(m.add_relationship(kind, s, t).ok());
    }
    for (int v = 0; v < 4; ++v) {
        Diagram d = Diagram::make("v");
        for (const Id& e : ids)
            if (rng() % 3 != 0) d.nodes.push_back(node(e));
        // About half the nodes are nested through a random relationship, without checking that its
        // source has a node in this view.
        for (Node& n : d.nodes) {
            if (rng() % 2 == 0) continue;
            const Relationship& r = m.relationships[rng() % m.relationships.size()];
            n.parent = r.source;
            n.nesting = r.id;
        }
        for (const Relationship& r : m.relationships)
            if (rng() % 2) d.connections.push_back(connection(r.id));
        doc.diagrams.push_back(d);
    }
    // Repairs the random views first, so that both ways of deleting start from a normalized
    // document and a difference can only come from the deletion.
    doc.normalize();
    std::vector<Id> doomed;
    for (const Id& e : ids)
        if (rng() % 3 == 0) doomed.push_back(e);
    // An unknown id among the real ones must not make the two results differ.
    doomed.push_back(Id::new_random());
    // Guards against a draw that tests next to nothing: more than five ids, one of them unknown,
    // means at least five real elements are deleted.
    ASSERT_GT(doomed.size(), 5u);

    Document one_by_one = doc;
    for (const Id& e : doomed) one_by_one.delete_element(e);
    Document at_once = doc;
    at_once.delete_elements(doomed);
    EXPECT_EQ(at_once, one_by_one);
    // Equality alone would also hold if neither way deleted anything.
    EXPECT_LT(at_once.model.elements.size(), doc.model.elements.size());
}

// Sets up a merge of B into A with the cases that can collide: a relationship that becomes a copy,
// one that becomes a loop, fields filled in on one or both sides, and views that show both
// elements or only B.
class Merge : public ::testing::Test {
protected:
    void SetUp() override {
        doc = empty_document();
        Model& m = doc.model;
        a = m.add_element(ElementType::ApplicationComponent, "A");
        b = m.add_element(ElementType::ApplicationComponent, "B");
        c = m.add_element(ElementType::ApplicationComponent, "C");
        n = m.add_element(ElementType::ApplicationComponent, "N");
        table = m.add_element(ElementType::DataObject, "T");
        // The relationships below rely on these kinds being allowed between two components. If the
        // rules change, this fails here with a clear cause instead of inside add.
        for (RelationshipKind k :
             {RelationshipKind::Serving, RelationshipKind::Flow, RelationshipKind::Composition})
            ASSERT_TRUE(relationship_allowed(k, ElementType::ApplicationComponent,
                                             ElementType::ApplicationComponent));
        // Made before a_c on purpose. When the two become equal, the one that was already A's is
        // kept, even though b_c comes first in the list. Between b_c2 and b_c3, both redirected,
        // the earlier one is kept.
        b_c = add(RelationshipKind::Serving, b, c);  // becomes a copy of a_c
        a_c = add(RelationshipKind::Serving, a, c);
        a_b = add(RelationshipKind::Serving, a, b);  // becomes a loop: removed
        b_n = add(RelationshipKind::Composition, b, n);
        c_b = add(RelationshipKind::Flow, c, b);   // redirected to c -> a
        b_c2 = add(RelationshipKind::Flow, b, c);  // redirected to a -> c
        b_c3 = add(RelationshipKind::Flow, b, c);  // then a copy of the one before
        // Documentation of only white space counts as empty, so B's text is taken over. Owner and
        // cost are filled in on both sides and keep A's value; criticality is set only on B and is
        // copied.
        m.element_mut(a)->documentation = " \n";
        m.element_mut(a)->owner = "eigen";
        m.element_mut(a)->cost = 5;
        Element& from = *m.element_mut(b);
        from.documentation = "doc B";
        from.owner = "ander";
        from.criticality = Criticality::High;
        from.cost = 7;
        from.columns = {Column{"x", "INT", false, false, false, {}}};
        m.element_mut(table)->columns = {Column{"b_id", "INTEGER", false, false, false, b}};

        // Six connections become four: a_b goes as a loop, and those of b_c and a_c collapse into
        // one. The connection of b_c3 passes to b_c2, which has no connection of its own in this
        // view.
        Diagram both = Diagram::make("both");
        both.nodes = {node(a, rect(0, 0, 10, 10)), node(b, rect(100, 0, 300, 200)),
                      node(n, rect(110, 10, 120, 20), b, b_n), node(c, rect(400, 0, 410, 10))};
        both.connections = {connection(b_c, {{1, 1}}), connection(a_c, {{2, 2}}), connection(a_b),
                            connection(b_n),           connection(c_b),           connection(b_c3)};
        // Without a node for A, B's node must be reused, so what is nested in it can stay there. C
        // is nested through b_c, which does not survive, so its nesting has to switch to a_c.
        Diagram only_b = Diagram::make("only B");
        only_b.nodes = {node(b, rect(100, 0, 300, 200)), node(c, rect(110, 10, 120, 20), b, b_c),
                        node(n, rect(150, 10, 160, 20), b, b_n)};
        only_b.connections = {connection(b_c), connection(b_n), connection(b_c2)};
        doc.diagrams = {both, only_b};
    }
    // The relationship must be accepted, as value() is taken without a check.
    Id add(RelationshipKind k, Id s, Id t) { return doc.model.add_relationship(k, s, t).value(); }

    Document doc;
    // Relationship ids are named after source and target before the merge; afterwards b_n runs
    // from A to N and c_b from C to A.
    Id a, b, c, n, table, b_c, a_c, a_b, b_n, c_b, b_c2, b_c3;
};

TEST_F(Merge, RedirectsRelationshipsAndRepairsViews) {
    ASSERT_TRUE(doc.merge_elements(a, b).ok());
    const Model& m = doc.model;
    EXPECT_EQ(m.element(b), nullptr);
    const Element& kept = *m.element(a);
    EXPECT_EQ(kept.name, "A");
    EXPECT_EQ(kept.kind, ElementType::ApplicationComponent);
    EXPECT_EQ(kept.documentation, "doc B");
    EXPECT_EQ(kept.owner, "eigen");
    EXPECT_EQ(kept.criticality, Criticality::High);
    EXPECT_EQ(kept.cost, 5);
    // B's columns are not carried over, unlike its other fields.
    EXPECT_TRUE(kept.columns.empty());
    EXPECT_EQ(m.element(table)->columns[0].references, std::nullopt);  // not redirected

    std::vector<Id> left;
    for (const auto& r : m.relationships) left.push_back(r.id);
    EXPECT_EQ(left, (std::vector<Id>{a_c, b_n, c_b, b_c2}));
    EXPECT_EQ(m.relationship_ends(b_n), (std::pair{a, n}));
    EXPECT_EQ(m.relationship_ends(c_b), (std::pair{c, a}));
    EXPECT_EQ(m.relationship_ends(b_c2), (std::pair{a, c}));
    EXPECT_TRUE(m.check_relationships().ok());

    // Both shown: B's node goes, N stands at the top, B's connections join A's node, and the
    // copy's connection is taken over by the relationship that exists (first one kept).
    const Diagram& both = doc.diagrams[0];
    ASSERT_EQ(both.nodes.size(), 3u);
    // N does not move into A's node, although b_n now runs from A to N: its rect lies outside A's.
    EXPECT_EQ(both.nodes[1], node(n, rect(110, 10, 120, 20)));
    ASSERT_EQ(both.connections.size(), 4u);
    // The relationship is a_c but the bendpoints are those drawn for b_c, because that connection
    // comes first in the view.
    EXPECT_EQ(both.connections[0], connection(a_c, {{1, 1}}));
    EXPECT_EQ(both.connections[1].relationship, b_n);
    EXPECT_EQ(both.connections[2].relationship, c_b);
    EXPECT_EQ(both.connections[3].relationship, b_c2);

    // Only B shown: the node stays and shows A; nestings follow.
    const Diagram& only_b = doc.diagrams[1];
    ASSERT_EQ(only_b.nodes.size(), 3u);
    EXPECT_EQ(only_b.nodes[0], node(a, rect(100, 0, 300, 200)));
    EXPECT_EQ(only_b.nodes[1], node(c, rect(110, 10, 120, 20), a, a_c));
    EXPECT_EQ(only_b.nodes[2], node(n, rect(150, 10, 160, 20), a, b_n));
    ASSERT_EQ(only_b.connections.size(), 3u);
    EXPECT_EQ(only_b.connections[0].relationship, a_c);
    EXPECT_EQ(only_b.connections[2].relationship, b_c2);
}

TEST_F(Merge, RefusesDifferentKindsAndIgnoresMissingKeep) {
    const Document before = doc;
    auto refused = doc.merge_elements(a, table);
    ASSERT_FALSE(refused.ok());
    // The message names the type of the element that would disappear first, then the type of the
    // one that is kept.
    EXPECT_EQ(refused.error(),
              "Alleen elementen van hetzelfde type kunnen worden samengevoegd: een Data Object is geen "
              "Application Component");
    EXPECT_EQ(doc, before);

    // A missing element to keep and a merge of an element with itself both count as success and
    // change nothing. B must not be deleted when nothing can take its place.
    EXPECT_TRUE(doc.merge_elements(Id::new_random(), b).ok());
    EXPECT_TRUE(doc.merge_elements(a, a).ok());
    EXPECT_EQ(doc, before);
}

TEST(Raci, OneRelationshipPerPairAfterEachCall) {
    Document doc = empty_document();
    Model& m = doc.model;
    const Id actor = m.add_element(ElementType::BusinessActor, "actor");
    const Id process = m.add_element(ElementType::Process, "process");
    const Id other = m.add_element(ElementType::Process, "other");
    ASSERT_TRUE(
        relationship_allowed(RelationshipKind::Assignment, ElementType::BusinessActor, ElementType::Process));
    const RelationshipType directed = RelationshipType::make_association(true);

    // Collects what counts as RACI in one direction: each Assignment, with or without a letter,
    // and any other relationship with a letter. The pointers point into the model's list, so the
    // result has to be read again after a call that adds or removes relationships.
    auto raci_between = [&](Id from, Id to) {
        std::vector<const Relationship*> out;
        for (const auto& r : m.relationships)
            if (r.source == from && r.target == to && (r.raci || r.kind.kind == RelationshipKind::Assignment))
                out.push_back(&r);
        return out;
    };

    // A lettered directed Association C is replaced by one Assignment A.
    const Id consulted = m.add_relationship(directed, actor, process).value();
    m.relationship_mut(consulted)->raci = RaciRole::Consulted;
    m.relationship_mut(consulted)->name = "Consulted";
    ASSERT_TRUE(doc.set_raci(actor, process, RaciRole::Accountable).ok());
    auto now = raci_between(actor, process);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->kind, RelationshipType(RelationshipKind::Assignment));
    EXPECT_EQ(now[0]->raci, RaciRole::Accountable);
    EXPECT_EQ(now[0]->name, "Accountable");
    EXPECT_EQ(m.relationship(consulted), nullptr);

    // The Assignment is kept for Responsible: its RACI word is replaced, a name of its own stays.
    const Id assignment = now[0]->id;
    // The id was copied beforehand, so the Assignment can still be found after this call. Finding
    // it under the same id shows that it was changed in place, not replaced.
    ASSERT_TRUE(doc.set_raci(actor, process, RaciRole::Responsible).ok());
    EXPECT_EQ(m.relationship(assignment)->name, "Responsible");
    m.relationship_mut(assignment)->name = "voert uit";
    ASSERT_TRUE(doc.set_raci(actor, process, RaciRole::Accountable).ok());
    EXPECT_EQ(m.relationship(assignment)->name, "voert uit");
    EXPECT_EQ(m.relationship(assignment)->raci, RaciRole::Accountable);

    // Consulted: the named Assignment goes, a directed Association named "Consulted" comes.
    ASSERT_TRUE(doc.set_raci(actor, process, RaciRole::Consulted).ok());
    now = raci_between(actor, process);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->kind, directed);
    EXPECT_EQ(now[0]->name, "Consulted");
    EXPECT_EQ(m.relationship(assignment), nullptr);

    // No role: every Assignment and lettered relationship of the pair goes, nothing else.
    const Id plain = m.add_relationship(RelationshipType::make_association(false), actor, process).value();
    // This Assignment has no letter but still goes with the role. Of the ones that stay, plain has
    // neither a letter nor the Assignment kind, elsewhere has another target, and reverse runs the
    // other way.
    const Id extra = m.add_relationship(RelationshipKind::Assignment, actor, process).value();
    const Id elsewhere = m.add_relationship(RelationshipKind::Assignment, actor, other).value();
    const Id reverse = m.add_relationship(directed, process, actor).value();
    m.relationship_mut(reverse)->raci = RaciRole::Informed;
    ASSERT_TRUE(doc.set_raci(actor, process, std::nullopt).ok());
    EXPECT_TRUE(raci_between(actor, process).empty());
    EXPECT_EQ(m.relationship(extra), nullptr);
    for (Id stays : {plain, elsewhere, reverse}) EXPECT_NE(m.relationship(stays), nullptr);
}

TEST(Raci, FallsBackToDirectedAssociationAndReportsMissingEnds) {
    Document doc = empty_document();
    Model& m = doc.model;
    const Id object = m.add_element(ElementType::BusinessObject, "object");
    const Id process = m.add_element(ElementType::Process, "process");
    // The fallback is only reached while the rules forbid an Assignment between these two types.
    ASSERT_FALSE(relationship_allowed(RelationshipKind::Assignment, ElementType::BusinessObject,
                                      ElementType::Process));
    ASSERT_TRUE(doc.set_raci(object, process, RaciRole::Responsible).ok());
    ASSERT_EQ(m.relationships.size(), 1u);
    EXPECT_EQ(m.relationships[0].kind, RelationshipType::make_association(true));
    EXPECT_EQ(m.relationships[0].raci, RaciRole::Responsible);

    // The lettered Association goes first (an Assignment is wanted, as the missing end leaves
    // nothing to check against the table); then adding it fails on the missing end.
    Diagram v = Diagram::make("v");
    v.nodes = {node(object), node(process)};
    v.connections = {connection(m.relationships[0].id)};
    doc.diagrams.push_back(v);
    const Id missing = Id::new_random();
    // Set directly, past the checks of add_relationship, to get a relationship whose target is not
    // in the model.
    m.relationships[0].target = missing;
    auto failed = doc.set_raci(object, missing, RaciRole::Accountable);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), RelationshipError::unknown_element(missing));
    // The removal is not undone when adding fails, so after an error the old relationship and its
    // connection are both gone.
    EXPECT_TRUE(m.relationships.empty());
    EXPECT_TRUE(doc.diagrams[0].connections.empty());
}
