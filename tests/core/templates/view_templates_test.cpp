/*
 * Checks the path from template to view and back. A template names its elements by position in its
 * list, while a view names them by id; create_view_from_template turns positions into new ids and
 * appends a diagram, and template_from_view turns ids back into positions. The built-in templates
 * must survive that round trip unchanged, and hand-made ones probe what is skipped: refused
 * relationships, bad positions and loops of parents. The remaining tests cover the combined
 * template list, removal by name and the scale of the preview. Creating a view grows the
 * document's list of views, so references to earlier views must not be used afterwards.
 */
#include "core/templates/view_templates.hpp"

#include <gtest/gtest.h>

#include <set>

namespace morvandel {
namespace {

using RK = RelationshipKind;

// `parent` is a position in the template's element list, not an id; left out, the element stands
// at the top level.
TemplateElement element(ElementType kind, std::string name, Rect rect, std::optional<std::uint64_t> parent = {}) {
    return TemplateElement{kind, std::move(name), rect, parent};
}

TemplateRelationship relation(RelationshipType kind, std::uint64_t source, std::uint64_t target,
                              bool nesting = false) {
    return TemplateRelationship{kind, source, target, nesting, Routing::Straight, {}};
}

const Rect kBox{{0, 0}, {140, 60}};
const Rect kBig{{0, 0}, {400, 300}};

// The parent chain of every node ends within as many steps as there are nodes.
bool parents_end(const Diagram& view) {
    // With 3 nodes a chain without a loop takes at most 2 steps, so a fourth step can only come
    // from a loop. The count is needed because following the parents would otherwise never end. A
    // parent without a node in the view ends the chain too.
    for (const Node& start : view.nodes) {
        const Node* n = &start;
        std::size_t steps = 0;
        while (n->parent) {
            if (++steps > view.nodes.size()) return false;
            n = view.node(*n->parent);
            if (!n) break;
        }
    }
    return true;
}

TEST(BuiltinTemplates, CombinedListStartsWithTheSevenBuiltInsThenTheUserTemplates) {
    const std::vector<Template> builtins = builtin_templates();
    // Stops the test here on a wrong count, because front() and back() need a list that is not
    // empty.
    ASSERT_EQ(builtins.size(), kBuiltinTemplateCount);
    EXPECT_EQ(builtins.front().name, "Lege view");
    EXPECT_TRUE(builtins.front().elements.empty());
    EXPECT_TRUE(builtins.front().relationships.empty());
    EXPECT_EQ(builtins.back().name, "Migratie");
    EXPECT_EQ(all_templates({}), builtins);

    // The first name is also that of a built-in template. Neither replaces the other: the built-in
    // one stays at 4 and the user's follow the seven built-ins, at 7 and 8.
    const std::vector<Template> user = {Template::make("Motivatie", "mijn eigen"), Template::make("B", "")};
    const std::vector<Template> all = all_templates(user);
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all[4].name, "Motivatie");
    EXPECT_FALSE(all[4].elements.empty());  // the built-in one
    EXPECT_EQ(all[7], user[0]);
    EXPECT_EQ(all[8], user[1]);
}

TEST(BuiltinTemplates, AreWellFormed) {
    for (const Template& t : builtin_templates()) {
        SCOPED_TRACE(t.name);
        for (std::size_t i = 0; i < t.elements.size(); ++i) {
            const TemplateElement& e = t.elements[i];
            if (!e.parent) continue;
            // A nested element needs exactly one nesting relationship from its own parent. Without
            // one, creating the view would leave the node without a parent.
            std::size_t nestings = 0;
            for (const TemplateRelationship& r : t.relationships)
                if (r.nesting && r.source == *e.parent && r.target == i) ++nestings;
            EXPECT_EQ(nestings, 1u) << e.name;
        }
        for (const TemplateRelationship& r : t.relationships) {
            EXPECT_LT(r.source, t.elements.size());
            EXPECT_LT(r.target, t.elements.size());
        }
    }
}

TEST(RemoveTemplatesNamed, RemovesExactMatchesOnlyAndKeepsTheOrder) {
    struct Case {
        std::vector<std::string> names;
        std::string removed;
        std::vector<std::string> left;
    };
    // Every template of the name goes, not just the first. A difference in case or a trailing
    // space makes it another name, and an unknown name changes nothing.
    const Case cases[] = {
        {{"Motivatie", "A", "Motivatie", "B"}, "Motivatie", {"A", "B"}},
        {{"Motivatie"}, "motivatie", {"Motivatie"}},
        {{"A", "B"}, "C", {"A", "B"}},
        {{"A "}, "A", {"A "}},
    };
    for (const Case& c : cases) {
        std::vector<Template> user;
        for (const std::string& n : c.names) user.push_back(Template::make(n, ""));
        remove_templates_named(user, c.removed);
        std::vector<std::string> left;
        for (const Template& t : user) left.push_back(t.name);
        EXPECT_EQ(left, c.left) << c.removed;
    }
    std::vector<Template> user = {Template::make("Motivatie", "")};
    remove_templates_named(user, "Motivatie");
    EXPECT_EQ(all_templates(user)[4].name, "Motivatie");  // the built-in stays
}

TEST(CreateViewFromTemplate, EveryBuiltInComesBackUnchangedWhenCaptured) {
    for (const Template& t : builtin_templates()) {
        SCOPED_TRACE(t.name);
        Document doc = Document::new_default();
        const std::size_t elements_before = doc.model.elements.size();
        const std::size_t index = create_view_from_template(t, doc, "Nieuw");
        // The default document already holds one view, at 0, so the new one lands at 1.
        ASSERT_EQ(index, 1u);
        ASSERT_EQ(doc.diagrams.size(), 2u);
        const Diagram& view = doc.diagrams[index];
        EXPECT_EQ(view.name, "Nieuw");
        EXPECT_EQ(view.notation, Notation::ArchiMate);
        EXPECT_FALSE(view.folder);
        EXPECT_EQ(doc.model.elements.size(), elements_before + t.elements.size());
        // Equal counts also show that the model's rules refuse none of the relationships in a
        // built-in template.
        EXPECT_EQ(doc.model.relationships.size(), t.relationships.size());
        EXPECT_EQ(view.connections.size(), t.relationships.size());
        // Equality covers the order as well: relationships refer to elements by position, so
        // elements captured in another order would give other numbers.
        EXPECT_EQ(template_from_view(doc, view, t.name, t.description), t);
    }
}

TEST(CreateViewFromTemplate, MakesNewElementsEachTime) {
    const Template t = builtin_templates()[5];
    Document doc = Document::new_default();
    create_view_from_template(t, doc, "Een");
    create_view_from_template(t, doc, "Twee");
    EXPECT_EQ(doc.model.elements.size(), 2 * t.elements.size());
    // A reused id would be counted once in the set, so twice the element count proves that the two
    // views share no element.
    std::set<Id> ids;
    for (const Diagram& v : doc.diagrams)
        for (const Node& n : v.nodes) ids.insert(n.element);
    EXPECT_EQ(ids.size(), 2 * t.elements.size());
    EXPECT_NE(doc.diagrams[1].id, doc.diagrams[2].id);
}

TEST(CreateViewFromTemplate, SkipsWhatCannotBeMadeAndNestsOnlyThroughMadeRelationships) {
    // Assignment from a business object to a process is not allowed.
    Model rules = Model::make("regels");
    const Id object = rules.add_element(ElementType::BusinessObject, "o");
    const Id process = rules.add_element(ElementType::Process, "p");
    // Secures the premise of the refused nesting 4 -> 5 below. If the rules allowed this
    // relationship, the template would no longer test a refusal.
    ASSERT_FALSE(rules.add_relationship(RK::Assignment, object, process));

    Template t = Template::make("T", "");
    t.elements = {
        element(ElementType::Grouping, "Groep", kBig),                      // 0
        element(ElementType::Process, "Proces", kBox, 0),                   // 1: nested through 0 -> 1
        element(ElementType::Process, "Zonder nesting", kBox, 0),           // 2: no relationship from 0
        element(ElementType::Process, "Ver weg", kBox, 99),                 // 3: parent out of range
        element(ElementType::BusinessObject, "Object", kBig),               // 4
        element(ElementType::Process, "Geweigerd", kBox, 4),                // 5: refused nesting
        element(ElementType::Process, "Elders", kBox, 2),                   // 6: nesting comes from 0
    };
    t.relationships = {
        relation(RK::Aggregation, 0, 1, true),
        relation(RK::Triggering, 1, 7),  // target out of range
        relation(RK::Assignment, 4, 5, true),
        TemplateRelationship{RK::Flow, 1, 2, false, Routing::Orthogonal, {{5, 6}, {7, 8}}},
        relation(RK::Aggregation, 0, 6, true),
    };
    Document doc = Document::new_default();
    // The call finishes before the subscript looks up the view, so the reference is taken after
    // the list has grown.
    const Diagram& view = doc.diagrams[create_view_from_template(t, doc, "V")];
    // All seven elements get a node; a parent that cannot be used costs an element its nesting,
    // not its place in the view.
    ASSERT_EQ(view.nodes.size(), 7u);
    const auto parent_of = [&](std::size_t i) { return view.nodes[i].parent; };
    EXPECT_EQ(parent_of(1), view.nodes[0].element);
    EXPECT_TRUE(view.nodes[1].nesting);
    // Node 2 is the target of a relationship, but that flow comes from 1 and is not marked as
    // nesting, so it gives no parent.
    for (std::size_t i : {2u, 3u, 5u, 6u}) EXPECT_FALSE(parent_of(i)) << i;

    // Made: 0->1, the flow and 0->6 (whose node keeps no parent); skipped: 1->7 and 4->5.
    ASSERT_EQ(doc.model.relationships.size(), 3u);
    ASSERT_EQ(view.connections.size(), 3u);
    // Skipped relationships leave no gap: the flow, at 3 in the template, becomes connection 1,
    // and 0 -> 6 moves from 4 to 2.
    EXPECT_EQ(view.connections[1].routing, Routing::Orthogonal);
    EXPECT_EQ(view.connections[1].bendpoints, (std::vector<Point>{{5, 6}, {7, 8}}));
    EXPECT_EQ(view.connections[2].relationship, doc.model.relationships[2].id);
}

TEST(CreateViewFromTemplate, DropsParentsThatWouldCloseACycle) {
    // A damaged stored record: 0 under 1 and 1 under 0, both nestings allowed; and one
    // element under itself.
    Template t = Template::make("Kring", "");
    t.elements = {element(ElementType::Grouping, "A", kBig, 1), element(ElementType::Grouping, "B", kBig, 0),
                  element(ElementType::Grouping, "C", kBig, 2)};
    t.relationships = {relation(RK::Aggregation, 1, 0, true), relation(RK::Aggregation, 0, 1, true),
                       relation(RK::Aggregation, 2, 2, true)};
    Document doc = Document::new_default();
    const Diagram& view = doc.diagrams[create_view_from_template(t, doc, "V")];
    ASSERT_EQ(view.nodes.size(), 3u);
    EXPECT_TRUE(parents_end(view));
    // Only the link that closes the loop is dropped. A stays under B, so B can no longer go under
    // A; C under itself is a loop of one.
    EXPECT_EQ(view.nodes[0].parent, view.nodes[1].element);
    EXPECT_FALSE(view.nodes[1].parent);
    EXPECT_FALSE(view.nodes[2].parent);
    // Inside a loop no node is at the top level, so an order built from the top down would miss
    // nodes. All three must be listed.
    EXPECT_EQ(view.draw_order().size(), 3u);
}

TEST(CreateViewFromTemplate, EmptyTemplateMakesAnEmptyViewAtTheEnd) {
    Document doc = Document::new_default();
    // Puts a filled view in between, so that the empty one has to land at 2, behind it.
    create_view_from_template(builtin_templates()[2], doc, "Eerst");
    const std::size_t index = create_view_from_template(builtin_templates()[0], doc, "");
    EXPECT_EQ(index, doc.diagrams.size() - 1);
    EXPECT_TRUE(doc.diagrams[index].nodes.empty());
    EXPECT_TRUE(doc.diagrams[index].connections.empty());
}

TEST(TemplateFromView, CapturesNestingRoutingAndBendpointsAndTrimsTheTexts) {
    Document doc = Document::new_default();
    Diagram& view = doc.diagrams[0];
    Model& m = doc.model;
    const Id group = m.add_element(ElementType::Grouping, "Groep");
    const Id a = m.add_element(ElementType::Process, "A");
    const Id b = m.add_element(ElementType::Process, "B");
    const Id outside = m.add_element(ElementType::Role, "Niet in de view");
    const Id ga = m.add_relationship(RK::Aggregation, group, a).value();
    const Id gb = m.add_relationship(RK::Aggregation, group, b).value();
    const Id ab = m.add_relationship(RK::Triggering, a, b).value();
    const Id oa = m.add_relationship(RK::Assignment, outside, a).value();
    // The third field is the id of the parent element and the fourth that of the relationship
    // behind the nesting. It is this fourth field that marks ga and gb as nesting in the captured
    // template.
    view.nodes = {Node{group, Rect{{100, 100}, {500, 300}}, {}, {}, {}, {}},
                  Node{a, Rect{{120, 140}, {260, 200}}, group, ga, {}, {}},
                  Node{b, Rect{{320, 140}, {460, 200}}, group, gb, {}, {}}};
    view.connections = {Connection{ga, Routing::Straight, {}}, Connection{gb, Routing::Straight, {}},
                        Connection{ab, Routing::Orthogonal, {{290, 170}, {290, 250}}},
                        Connection{oa, Routing::Straight, {}}, Connection{Id::new_random(), Routing::Straight, {}}};

    const Template t = template_from_view(doc, view, "  Mijn sjabloon \t", "   ");
    EXPECT_EQ(t.name, "Mijn sjabloon");
    EXPECT_EQ(t.description, "");
    ASSERT_EQ(t.elements.size(), 3u);
    // The parent, an id in the view, has become position 0, that of the group.
    EXPECT_EQ(t.elements[1], element(ElementType::Process, "A", Rect{{120, 140}, {260, 200}}, 0));
    ASSERT_EQ(t.relationships.size(), 3u);  // the role has no node, the last one no relationship
    EXPECT_TRUE(t.relationships[0].nesting);
    EXPECT_FALSE(t.relationships[2].nesting);
    EXPECT_EQ(t.relationships[2].bendpoints, (std::vector<Point>{{290, 170}, {290, 250}}));

    // Made again: the same geometry and nesting with new ids (`view` is not used past here:
    // the list of views grows).
    const Rect a_rect = view.nodes[1].rect;
    const Diagram& again = doc.diagrams[create_view_from_template(t, doc, "Opnieuw")];
    ASSERT_EQ(again.nodes.size(), 3u);
    EXPECT_NE(again.nodes[1].element, a);
    EXPECT_EQ(again.nodes[1].rect, a_rect);
    EXPECT_EQ(again.nodes[2].parent, again.nodes[0].element);
    EXPECT_EQ(again.connections[2].routing, Routing::Orthogonal);
    // Capturing the second view gives the same template although every id differs, since a
    // template holds no ids.
    EXPECT_EQ(template_from_view(doc, again, "Mijn sjabloon", ""), t);

    // The captured view need not be one of the document's own.
    const Template empty = template_from_view(doc, Diagram::make("Leeg"), "x", "");
    EXPECT_TRUE(empty.elements.empty());
    EXPECT_TRUE(empty.relationships.empty());
}

TEST(TemplatePreview, FitsTheContentWithoutEnlargingItAndCentresIt) {
    const Rect area{{100, 50}, {440, 290}};  // 340 x 240
    struct Case {
        Rect bounds;
        float scale;
    };
    // The expected scales leave 12 free on each side: 340 - 24 = 316 and 240 - 24 = 216. The
    // smaller ratio wins, capped at 1. The first bounds are 560 x 500: 316 / 560 is about 0.56 and
    // 216 / 500 is 0.432, so the height decides. For 140 x 60 both ratios exceed 2, so the cap
    // applies.
    const Case cases[] = {
        {Rect{{-10, -10}, {550, 490}}, 216.0f / 500.0f},  // limited by the height
        {Rect{{0, 0}, {1000, 10}}, 316.0f / 1000.0f},     // limited by the width
        {Rect{{0, 0}, {140, 60}}, 1.0f},                  // small: never enlarged
        {Rect{{20, 20}, {20, 200}}, 1.0f},                // no width
        {Rect{{20, 20}, {20, 20}}, 1.0f},                 // a point: both ratios not a number
    };
    for (const Case& c : cases) {
        const ViewTransform t = template_preview_transform(area, c.bounds);
        EXPECT_FLOAT_EQ(t.scale, c.scale);
        const Rect drawn = t.apply(c.bounds);
        // The middle of the area is (100 + 440) / 2 = 270 by (50 + 290) / 2 = 170. Comparing
        // middles also works for bounds without width or height.
        EXPECT_FLOAT_EQ((drawn.min.x + drawn.max.x) / 2, 270);
        EXPECT_FLOAT_EQ((drawn.min.y + drawn.max.y) / 2, 170);
    }
}

}  // namespace
}  // namespace morvandel
