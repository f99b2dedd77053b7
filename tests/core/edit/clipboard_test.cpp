/*
 * Checks copying part of a view and pasting it into the same or another view. copy_selection takes
 * a snapshot, paste_offset works out how far to shift it, and paste_clipboard adds it to the
 * target. An element still in the model but absent from the target view is placed there again;
 * otherwise, or when duplicating, a copy with a new id is made. paste_offset counts its calls per
 * view inside the clipboard content, so it has to run once for each paste. The target's notation
 * decides which elements have a shape there and which are skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/edit/clipboard.hpp"
#include "support/document_builder.hpp"

using namespace morvandel;
using morvandel::testing::DocumentBuilder;

namespace {

// Rect holds two corners, so the size is added to the first: at(20, 40) runs from (20, 40) to
// (160, 100).
Rect at(float x, float y, float w = 140, float h = 60) { return Rect{{x, y}, {x + w, y + h}}; }

// Two views; in A a Grouping holding a Process and a Service, nested through Aggregations with
// connections, a Serving between the two with bendpoints, a loose Goal, a note and a reference to B.
struct Fixture {
    DocumentBuilder b;
    // Views are kept by index and looked up again through view_a() and view_b(), so a test can add
    // more views after the fixture is built.
    std::size_t a = b.view("A");
    std::size_t v2 = b.view("B");
    Id group = b.element(ElementType::Grouping, "Groep");
    Id process = b.element(ElementType::Process, "Orderverwerking");
    Id service = b.element(ElementType::Service, "Orderdienst");
    Id goal = b.element(ElementType::Goal, "Doel");
    Id nest1 = b.relate(RelationshipKind::Aggregation, group, process);
    Id nest2 = b.relate(RelationshipKind::Aggregation, group, service);
    Id serving = b.relate(RelationshipKind::Serving, service, process);

    Fixture() {
        b.place(a, group, at(0, 0, 500, 300));
        b.place(a, process, at(20, 40), group);
        b.place(a, service, at(220, 40), group);
        b.place(a, goal, at(600, 0));
        Diagram& v = view_a();
        // Nodes are numbered in the order of the place calls above: group 0, process 1, service 2,
        // goal 3. Changing that order would hang the nestings on the wrong nodes.
        v.nodes[1].nesting = nest1;
        v.nodes[2].nesting = nest2;
        b.draw(a, nest1);
        b.draw(a, nest2);
        b.draw(a, serving);
        // Index 2 is the Serving, the third line drawn. Manual routing and bendpoints set it apart
        // from a freshly made straight line, so a test can see whether a paste kept the copied
        // one.
        v.connections[2].routing = Routing::Manual;
        v.connections[2].bendpoints = {{100, 200}, {300, 200}};
        v.notes.push_back(Note{at(0, 400), "Let op"});
        v.view_refs.push_back(ViewRef{view_b().id, at(200, 400)});
    }
    Diagram& view_a() { return b.doc.diagrams[a]; }
    Diagram& view_b() { return b.doc.diagrams[v2]; }
    Model& model() { return b.doc.model; }
    // On a refused copy this records a failure and returns empty content, so the test runs on
    // without reading an empty optional.
    ClipboardContent copy(std::vector<Id> ids, std::vector<std::size_t> notes = {},
                          std::vector<std::size_t> refs = {}) {
        auto c = copy_selection(model(), view_a(), ids, notes, refs);
        EXPECT_TRUE(c.has_value());
        return c ? *c : ClipboardContent{};
    }
    // Copy, offset and paste, as the paste command does.
    PasteResult paste(ClipboardContent& c, Diagram& view) {
        // The content is passed by non-const reference because the call raises the count for this
        // view. A second call for the same paste would shift it another 40.
        const Point d = paste_offset(c, model(), view);
        return paste_clipboard(model(), view, c, false, Routing::Straight, d.x, d.y);
    }
};

// Reduces relationships to their ids in order, so that one comparison checks which were copied and
// how they are sorted.
std::vector<Id> ids_of(const std::vector<Relationship>& rs) {
    std::vector<Id> out;
    for (const auto& r : rs) out.push_back(r.id);
    return out;
}

}  // namespace

TEST(Copy, AGroupTakesItsNestedNodesNestingsAndConnections) {
    Fixture f;
    const ClipboardContent c = f.copy({f.group});
    ASSERT_EQ(c.nodes.size(), 3u);
    EXPECT_EQ(c.nodes[0].element, f.group);
    EXPECT_EQ(c.nodes[1].parent, f.group);
    EXPECT_EQ(c.nodes[1].nesting, f.nest1);
    EXPECT_EQ(c.elements.size(), 3u);
    // Only the group was selected. The nested nodes come along with it, and each of the three
    // relationships then has both its ends in the copy.
    EXPECT_EQ(ids_of(c.relationships), (std::vector<Id>{f.nest1, f.nest2, f.serving}));
    ASSERT_EQ(c.connections.size(), 3u);
    EXPECT_EQ(c.connections[2].bendpoints.size(), 2u);
    EXPECT_EQ(c.text, "Groep\nOrderverwerking\nOrderdienst");
    // Nothing has been pasted yet, so no view has a count.
    EXPECT_TRUE(c.paste_counts.empty());
}

TEST(Copy, ANestedNodeAloneLosesItsParentAndOneEndCopiesNoRelationship) {
    Fixture f;
    const ClipboardContent c = f.copy({f.process});
    ASSERT_EQ(c.nodes.size(), 1u);
    // The parent isn't in the selection. Keeping its id would tie the copy to a node that may be
    // absent from the target view.
    EXPECT_FALSE(c.nodes[0].parent);
    EXPECT_FALSE(c.nodes[0].nesting);
    EXPECT_TRUE(c.relationships.empty());
    EXPECT_TRUE(c.connections.empty());
}

TEST(Copy, TextListsNamesInDrawOrderThenNotesAndNothingCopiesNone) {
    Fixture f;
    // The nested service is drawn after the top-level goal: the text follows the draw order.
    const ClipboardContent c = f.copy({f.service, f.goal}, {0, 7}, {0});
    // The selection names the service first, yet the goal leads the text. The view reference is
    // copied but adds no line.
    EXPECT_EQ(c.text, "Doel\nOrderdienst\nLet op");
    EXPECT_EQ(c.notes.size(), 1u);  // index 7 is skipped
    EXPECT_EQ(c.view_refs.size(), 1u);
    EXPECT_EQ(ids_of(c.relationships), std::vector<Id>{});

    // With nothing to copy the result is an empty optional, not empty content. An unknown id and a
    // note index past the end are passed over, which leaves nothing here either.
    EXPECT_FALSE(copy_selection(f.model(), f.view_a(), {}, {}, {}));            // a lone connection
    EXPECT_FALSE(copy_selection(f.model(), f.view_a(), {Id::new_random()}, {3}, {}));  // nothing there
}

TEST(Paste, IntoAnotherViewPlacesTheSameElementsThenCopiesFurtherOn) {
    Fixture f;
    ClipboardContent c = f.copy({f.process, f.service});
    const std::size_t elements_before = f.model().elements.size();

    const PasteResult first = f.paste(c, f.view_b());
    EXPECT_EQ(first.elements, (std::vector<Id>{f.process, f.service}));
    EXPECT_EQ(f.model().elements.size(), elements_before);
    // View B has had no paste of this content and shows none of it, so the offset is 0 and the
    // process keeps its place.
    EXPECT_EQ(f.view_b().node(f.process)->rect, at(20, 40));  // offset 0
    // The relationship is reused and its connection keeps routing and bendpoints.
    const Connection* line = f.view_b().connection(f.serving);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->routing, Routing::Manual);
    EXPECT_EQ(line->bendpoints, (std::vector<Point>{{100, 200}, {300, 200}}));
    // Still the three from the fixture: the first paste adds a line to B, not a relationship to
    // the model.
    EXPECT_EQ(f.model().relationships.size(), 3u);

    const PasteResult second = f.paste(c, f.view_b());
    ASSERT_EQ(second.elements.size(), 2u);
    const Element* copy = f.model().element(second.elements[0]);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "Orderverwerking (kopie)");
    // B now shows both elements, so this paste makes copies, and its count for B is one: (20, 40)
    // moves to (60, 80).
    EXPECT_EQ(f.view_b().node(second.elements[0])->rect, at(60, 80));
    // A new relationship between the copies, with its connection moved by the offset.
    ASSERT_EQ(f.model().relationships.size(), 4u);
    const Relationship& made = f.model().relationships.back();
    // Results follow the order process, service. The Serving runs from service to process, so its
    // source is entry 1 and its target entry 0.
    EXPECT_EQ(made.source, second.elements[1]);
    EXPECT_EQ(made.target, second.elements[0]);
    EXPECT_EQ(f.view_b().connection(made.id)->bendpoints, (std::vector<Point>{{140, 240}, {340, 240}}));
}

TEST(Paste, RoundTripsInTheSourceViewAfterDeletionAndIntoAViewShowingThem) {
    struct Case {
        const char* name;
        bool delete_originals;
        bool into_b_showing_them;
        // The x expected for the pasted group after the first paste. The original stands at x 0,
        // so this equals the offset itself.
        float first_offset;
        bool same_ids;
    };
    const Case cases[] = {
        {"same view", false, false, 40, false},
        {"originals deleted", true, false, 0, false},
        {"other view already showing them", false, true, 0, false},
    };
    for (const Case& k : cases) {
        Fixture f;
        ClipboardContent c = f.copy({f.group});
        // These nodes stand at (900, 900), away from the copied places. Their presence forces
        // copies, but the offset starts at 0 because nothing stands where the paste will land.
        if (k.into_b_showing_them) {
            f.view_b().nodes.push_back(Node{f.group, at(900, 900), {}, {}, {}, {}});
            f.view_b().nodes.push_back(Node{f.process, at(900, 900), {}, {}, {}, {}});
            f.view_b().nodes.push_back(Node{f.service, at(900, 900), {}, {}, {}, {}});
        }
        // The content holds its own data on the elements, so it can still be pasted after they
        // leave the model. They come back as copies under new ids, not under the old ones.
        if (k.delete_originals) f.b.doc.delete_elements({f.group, f.process, f.service});
        Diagram& target = k.into_b_showing_them ? f.view_b() : f.view_a();
        const PasteResult r = f.paste(c, target);
        ASSERT_EQ(r.elements.size(), 3u) << k.name;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NE(r.elements[i], c.elements[i].id) << k.name;
            EXPECT_EQ(f.model().element(r.elements[i])->name, c.elements[i].name + " (kopie)") << k.name;
        }
        const Node* g = target.node(r.elements[0]);
        EXPECT_EQ(g->rect.min.x, k.first_offset) << k.name;
        // The nestings come back between the copies, with new relationships.
        const Node* p = target.node(r.elements[1]);
        EXPECT_EQ(p->parent, r.elements[0]) << k.name;
        ASSERT_TRUE(p->nesting) << k.name;
        EXPECT_EQ(f.model().relationship(*p->nesting)->source, r.elements[0]) << k.name;
        // In the source view the three original lines are still there beside the three new ones,
        // so 6 - 3 = 3. Deleting the originals took their lines away, and B had none, so nothing
        // is subtracted in those cases.
        EXPECT_EQ(target.connections.size() - (k.delete_originals || k.into_b_showing_them ? 0 : 3), 3u) << k.name;

        const PasteResult again = f.paste(c, target);
        // One more paste into the same view shifts by a further 40: the group lands at x 80 in the
        // source view, where the first stood at 40, and at 40 in the other two cases.
        EXPECT_EQ(target.node(again.elements[0])->rect.min.x, k.first_offset + 40) << k.name;
    }
}

TEST(Paste, NotationsSkipShapesWithoutFormAndCountThem) {
    Fixture f;
    const std::size_t erd = f.b.view("ERD", Notation::Erd);
    const std::size_t bpmn = f.b.view("Proces", Notation::Bpmn);
    const std::size_t org = f.b.view("Organisatie", Notation::Organigram);
    const Id table = f.b.element(ElementType::DataObject, "Klant");
    const Id table2 = f.b.element(ElementType::DataObject, "Order");
    const Id relation = f.b.relate(RelationshipKind::Association, table, table2);
    f.model().relationship_mut(relation)->name = "plaatst";
    f.model().relationship_mut(relation)->cardinality = Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrOne};
    // Joins the goal to a table, so one of its ends has no shape in an ERD view. The line must
    // then be left out even though both ends are in the copied content.
    const Id tied = f.b.relate(RelationshipKind::Association, f.goal, table);
    f.b.place(f.a, table, at(800, 0, 420, 260));
    f.b.place(f.a, table2, at(800, 400, 420, 260));
    f.b.draw(f.a, relation);
    f.b.draw(f.a, tied);
    ClipboardContent c = f.copy({f.goal, table, table2});

    // ERD: the tables only; the Goal and its relationship are left out.
    {
        Diagram& v = f.b.doc.diagrams[erd];
        const PasteResult r = f.paste(c, v);
        EXPECT_EQ(r.skipped, 1u);
        EXPECT_EQ(paste_status(r), "1 element heeft geen vorm in deze view en is overgeslagen");
        // The ids are the originals: the ERD view didn't show these tables yet, so this paste
        // places them and makes no copies.
        EXPECT_EQ(r.elements, (std::vector<Id>{table, table2}));
        EXPECT_TRUE(v.connection(relation));
        EXPECT_FALSE(v.connection(tied));
    }
    // Pasted again into the ERD view: a new relation between the copies keeps its name only.
    {
        Diagram& v = f.b.doc.diagrams[erd];
        const PasteResult r = f.paste(c, v);
        // The second paste makes one relationship, between the two table copies, so the last in
        // the model is the new one.
        const Relationship& made = f.model().relationships.back();
        EXPECT_EQ(made.source, r.elements[0]);
        EXPECT_EQ(made.name, "plaatst");
        EXPECT_FALSE(made.cardinality);
    }
    // BPMN: Data Objects become data stores of their default size, centred where they were.
    {
        Diagram& v = f.b.doc.diagrams[bpmn];
        const PasteResult r = f.paste(c, v);
        EXPECT_EQ(r.skipped, 1u);
        const Node* n = v.node(table);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->bpmn, BpmnKind::DataStore);
        // The table was 420 by 260 at (800, 0), so its centre is (1010, 130). The store measures
        // 54 by 50, and half of each is taken off and added around that centre. The offset is 0
        // because the earlier pastes went into another view and counts are kept per view.
        EXPECT_EQ(n->rect, (Rect{{1010 - 27, 130 - 25}, {1010 + 27, 130 + 25}}));
    }
    // Organigram: nothing fits; no notes either, so the skip count is the status.
    {
        Diagram& v = f.b.doc.diagrams[org];
        const PasteResult r = f.paste(c, v);
        // The goal and both tables are all skipped; the status uses the plural form from two
        // upwards, against the singular for one in the ERD paste.
        EXPECT_EQ(r.skipped, 3u);
        EXPECT_EQ(paste_status(r), "3 elementen hebben geen vorm in deze view en zijn overgeslagen");
    }
}

TEST(Paste, BpmnKindsComeBackAndArchiMateDropsThem) {
    DocumentBuilder b;
    const std::size_t bpmn = b.view("Proces", Notation::Bpmn);
    const std::size_t bpmn2 = b.view("Proces 2", Notation::Bpmn);
    const std::size_t plain = b.view("Plaat");
    const Id task = b.element(ElementType::Process, "Controleren");
    b.place(bpmn, task, at(0, 0, 100, 80));
    // Set by hand on the node. The kind belongs to the node in this view and not to the element,
    // so it has to travel with the copied node.
    b.doc.diagrams[bpmn].nodes[0].bpmn = BpmnKind::UserTask;
    auto c = copy_selection(b.doc.model, b.doc.diagrams[bpmn], {task}, {}, {});
    ASSERT_TRUE(c);

    paste_clipboard(b.doc.model, b.doc.diagrams[bpmn2], *c, false, Routing::Straight, 0, 0);
    // Between two BPMN views the kind and the rectangle are kept exactly.
    EXPECT_EQ(*b.doc.diagrams[bpmn2].node(task), (Node{task, at(0, 0, 100, 80), {}, {}, BpmnKind::UserTask, {}}));
    paste_clipboard(b.doc.model, b.doc.diagrams[plain], *c, false, Routing::Straight, 0, 0);
    // Without its BPMN kind the node takes the size 140 by 60 around the old centre. That centre
    // is (50, 40), so the corner becomes (50 - 70, 40 - 30) = (-20, 10); a negative coordinate is
    // allowed.
    EXPECT_EQ(*b.doc.diagrams[plain].node(task), (Node{task, at(-20, 10), {}, {}, {}, {}}));
}

TEST(Paste, DuplicateAlwaysCopiesAndNotesAndViewReferencesFollow) {
    Fixture f;
    ClipboardContent c = f.copy({f.goal}, {0}, {0});
    // A reference to B pasted into B is dropped without a count.
    const PasteResult into_b = paste_clipboard(f.model(), f.view_b(), c, false, Routing::Straight, 0, 0);
    EXPECT_EQ(into_b.elements, std::vector<Id>{f.goal});
    // Notes and view references are reported by their index in the target view. B had no notes, so
    // the pasted one is 0; in A it comes after the original and is 1.
    EXPECT_EQ(into_b.notes, std::vector<std::size_t>{0});
    EXPECT_TRUE(into_b.view_refs.empty());
    EXPECT_TRUE(f.view_b().view_refs.empty());

    // The flag true asks for copies. The offset is given directly, so the goal moves from (600, 0)
    // to (640, 40) and the note from (0, 400) to (40, 440).
    const PasteResult dup = paste_clipboard(f.model(), f.view_a(), c, true, Routing::Straight, 40, 40);
    ASSERT_EQ(dup.elements.size(), 1u);
    EXPECT_NE(dup.elements[0], f.goal);
    EXPECT_EQ(f.view_a().node(dup.elements[0])->rect, at(640, 40));
    EXPECT_EQ(dup.notes, std::vector<std::size_t>{1});
    EXPECT_EQ(f.view_a().notes[1], (Note{at(40, 440), "Let op"}));
    EXPECT_EQ(dup.view_refs, std::vector<std::size_t>{1});
    // A paste that placed something and skipped nothing has no status. Only an empty result or a
    // skip produces a text.
    EXPECT_EQ(paste_status(dup), std::nullopt);
    EXPECT_EQ(paste_status(PasteResult{}), "Niets om hier te plakken");
}

// A node nested by a relationship that does not join it to its parent (the view was built so in
// memory) is pasted without that nesting; the relationship comes along as any other.
TEST(Paste, ANestingByARelationshipBetweenOtherElementsIsNotTakenOver) {
    Fixture f;
    // The Serving runs from service to process and doesn't involve the group, so it can't justify
    // the process standing inside the group.
    f.view_a().node_mut(f.process)->nesting = f.serving;  // from the service, not the group
    ClipboardContent c = f.copy({f.group});
    const PasteResult dup = paste_clipboard(f.model(), f.view_a(), c, true, Routing::Straight, 40, 40);
    ASSERT_EQ(dup.elements.size(), 3u);
    const Node& process = *f.view_a().node(dup.elements[1]);
    const Node& service = *f.view_a().node(dup.elements[2]);
    // Parent and nesting are dropped together, leaving the process at the top level. The service
    // beside it, with a valid Aggregation, keeps its parent.
    EXPECT_EQ(process.parent, std::nullopt);
    EXPECT_EQ(process.nesting, std::nullopt);
    EXPECT_EQ(service.parent, dup.elements[0]);
    // Relationships are copied in model order and the Serving is the last of the three, so its
    // copy ends up at the back.
    const Relationship* serving = f.model().relationship(f.model().relationships.back().id);
    EXPECT_EQ(std::pair(serving->source, serving->target), std::pair(dup.elements[2], dup.elements[1]));
}

// A chain of 2,000 nodes of one size, each nested in the one before by a composition and
// standing 10 further right and down, copied whole. Duplicated in its own view it comes back as
// a chain of copies as deep, moved by (40, 40), each copy grown to hold the next with 10 to
// spare; pasted into another view it shows the same elements nested and grown the same way.
TEST(Paste, ADeepChainComesBackAsDeepWhenDuplicatedAndWhenPastedElsewhere) {
    constexpr std::size_t kDepth = 2000;
    DocumentBuilder b;
    const std::size_t source = b.view("Keten");
    const std::size_t other = b.view("Elders");
    std::vector<Id> chain, nestings;
    for (std::size_t i = 0; i < kDepth; ++i) {
        chain.push_back(b.element(ElementType::ApplicationComponent, "C" + std::to_string(i)));
        const float corner = 10.0f * static_cast<float>(i);
        if (i == 0) {
            b.place(source, chain[i], at(corner, corner));
            continue;
        }
        nestings.push_back(b.relate(RelationshipKind::Composition, chain[i - 1], chain[i]));
        b.place(source, chain[i], at(corner, corner), chain[i - 1]);
        // place has just appended this node, so back() is the one to nest. Its relationship must
        // already exist, which is why relate comes first.
        b.doc.diagrams[source].nodes.back().nesting = nestings.back();
        b.draw(source, nestings.back());
    }
    Model& model = b.doc.model;
    Diagram& view = b.doc.diagrams[source];
    // A full copy, not a reference: the paste adds to view.nodes, and the originals are compared
    // with their old state afterwards.
    const std::vector<Node> before = view.nodes;
    ClipboardContent c = *copy_selection(model, view, view.draw_order(), {}, {});
    ASSERT_EQ(c.nodes.size(), kDepth);

    // Each node of `placed` keeps the corner of its original, moved by `d`, and reaches 10
    // beyond the next, nested in the node before it by a relationship from that one's element
    // to its own, drawn in the view.
    auto expect_chain = [&](const Diagram& v, const std::vector<Id>& placed, float d) {
        // Inside the lambda a failed ASSERT leaves only the lambda; the rest of the test still
        // runs.
        ASSERT_EQ(placed.size(), kDepth);
        const float last = 10.0f * static_cast<float>(kDepth - 1);
        for (std::size_t i = 0; i < kDepth; ++i) {
            const Node* n = v.node(placed[i]);
            ASSERT_TRUE(n) << i;
            // The innermost node has corner 19990 + d and the same reach, so it keeps 140 by 60.
            // Each step outwards moves the corner back 10 and the reach out 10: the next is 160 by
            // 80, and the outermost ends at (40120, 40040) when d is 0. Such a size comes out
            // right only if the node inside has been grown first. The values are whole numbers a
            // float holds exactly, so plain equality works.
            const float corner = 10.0f * static_cast<float>(i) + d, reach = 2 * last - corner + 2 * d;
            EXPECT_EQ(n->rect, (Rect{{corner, corner}, {reach + 140, reach + 60}})) << i;
            if (i == 0) {
                EXPECT_FALSE(n->parent);
                continue;
            }
            ASSERT_EQ(n->parent, placed[i - 1]) << i;
            ASSERT_TRUE(n->nesting) << i;
            const Relationship* r = model.relationship(*n->nesting);
            ASSERT_TRUE(r) << i;
            EXPECT_EQ(r->kind.kind, RelationshipKind::Composition);
            // Each nesting has to join the placed pair itself. After duplicating, a relationship
            // that still pointed at the originals would fail here.
            EXPECT_EQ(std::pair(r->source, r->target), std::pair(placed[i - 1], placed[i])) << i;
            EXPECT_TRUE(v.connection(r->id)) << i;
        }
    };

    const PasteResult copies = paste_clipboard(model, view, c, true, Routing::Straight, 40, 40);
    expect_chain(view, copies.elements, 40);
    for (std::size_t i = 0; i < kDepth; ++i) {
        EXPECT_EQ(model.element(copies.elements[i])->name, "C" + std::to_string(i) + " (kopie)");
        // Copies are appended, so the originals keep indexes 0 to 1999. They also keep their old
        // size: growing applies to the pasted nodes only.
        EXPECT_EQ(view.nodes[i], before[i]) << "the original stays as it was";
    }
    EXPECT_EQ(view.nodes.size(), 2 * kDepth);
    // A chain of 2,000 nodes has 1,999 links, each drawn once for the originals and once for the
    // copies.
    EXPECT_EQ(view.connections.size(), 2 * (kDepth - 1));

    Diagram& elsewhere = b.doc.diagrams[other];
    // The duplicate above got its offset directly and raised no count, and this view is still
    // empty, so the offset is zero.
    EXPECT_EQ(paste_offset(c, model, elsewhere), (Point{0, 0}));
    const PasteResult same = paste_clipboard(model, elsewhere, c, false, Routing::Straight, 0, 0);
    EXPECT_EQ(same.elements, chain);
    expect_chain(elsewhere, same.elements, 0);
    // Since the elements are reused, so are their relationships: the nesting is the original
    // composition, not a new one.
    EXPECT_EQ(elsewhere.node(chain[1])->nesting, nestings[0]);
    EXPECT_EQ(elsewhere.connections.size(), kDepth - 1);
}

TEST(Paste, OffsetCountsPerViewAndSeesUnchangedNotes) {
    Fixture f;
    // A note alone is enough for a copy; the content has no nodes.
    ClipboardContent c = f.copy({}, {0});
    // The shift is 40 for each earlier call for that view, plus 40 if the content still stands
    // unchanged at its old place. In A that gives 40 and then 80, in B 0 and then 40. The call
    // itself does the counting: nothing is pasted between these lines.
    EXPECT_EQ(paste_offset(c, f.model(), f.view_a()), (Point{40, 40}));  // the note still stands there
    EXPECT_EQ(paste_offset(c, f.model(), f.view_a()), (Point{80, 80}));
    EXPECT_EQ(paste_offset(c, f.model(), f.view_b()), (Point{0, 0}));
    EXPECT_EQ(paste_offset(c, f.model(), f.view_b()), (Point{40, 40}));
}

TEST(Paste, AReusedElementBringsItsOtherLines) {
    Fixture f;
    // The Serving's other end already stands in B; pasting the process alone adds the line.
    f.view_b().nodes.push_back(Node{f.service, at(500, 500), {}, {}, {}, {}});
    // The service is not selected, so the content carries neither the Serving nor its line. The
    // paste has to find the relationship in the model.
    ClipboardContent c = f.copy({f.process});
    f.paste(c, f.view_b());
    ASSERT_TRUE(f.view_b().connection(f.serving));
    // The manual line in A wasn't copied, so this one is new and takes the routing passed to
    // paste_clipboard.
    EXPECT_EQ(f.view_b().connection(f.serving)->routing, Routing::Straight);
}

TEST(Paste, DmnTakesItsKindsAndRaciTakesEveryElement) {
    DocumentBuilder b;
    const std::size_t plain = b.view("Plaat");
    const std::size_t dmn = b.view("Besluiten", Notation::Dmn);
    const std::size_t raci = b.view("RACI", Notation::Raci);
    const Id decision = b.element(ElementType::Process, "Beoordelen");
    const Id input = b.element(ElementType::DataObject, "Aanvraag");
    const Id goal = b.element(ElementType::Goal, "Doel");
    b.place(plain, decision, at(0, 0));
    b.place(plain, input, at(200, 0));
    b.place(plain, goal, at(400, 0));
    auto c = copy_selection(b.doc.model, b.doc.diagrams[plain], {decision, input, goal}, {}, {});
    ASSERT_TRUE(c);

    Diagram& d = b.doc.diagrams[dmn];
    const PasteResult r = paste_clipboard(b.doc.model, d, *c, false, Routing::Straight, 0, 0);
    EXPECT_EQ(r.skipped, 1u);
    EXPECT_EQ(d.node(decision)->dmn, DmnKind::Decision);
    EXPECT_EQ(d.node(input)->dmn, DmnKind::InputData);
    // The data object was 140 by 60 at (200, 0), with its centre at (270, 30). Its DMN shape is
    // 130 by 46 around that same point.
    EXPECT_EQ(d.node(input)->rect, (Rect{{270 - 65, 30 - 23}, {270 + 65, 30 + 23}}));

    // The same content serves a second notation: skipping the goal in the DMN view didn't remove
    // it from the clipboard.
    const PasteResult all = paste_clipboard(b.doc.model, b.doc.diagrams[raci], *c, false, Routing::Straight, 0, 0);
    EXPECT_EQ(all.skipped, 0u);
    EXPECT_EQ(all.elements.size(), 3u);
}
