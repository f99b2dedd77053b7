// The exchange files of other tools imported, and our own exports read back.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"
#include "core/paint/routing.hpp"
#include "exchange_support.hpp"

using namespace morvandel;

namespace {

// A failure is recorded here but does not end the calling test: EXPECT goes on, and a file that
// cannot be parsed yields an empty AmeffImport. Callers therefore assert a size before they index
// into the result.
AmeffImport import_file(const std::string& name) {
    const std::string text = test::read_file(test::testdata("ameff/" + name));
    EXPECT_FALSE(text.empty()) << name;
    auto r = read_ameff(text);
    // error() is read just when the result is not ok; the conditional keeps it from being called
    // on a good result while the message is built.
    EXPECT_TRUE(r.ok()) << name << ": " << (r.ok() ? "" : r.error());
    return r.ok() ? std::move(r.value()) : AmeffImport{};
}

// Sums over all views of a document. Two documents whose ids differ can still be compared by them,
// which is how an import is held against the import of its own export.
struct Totals {
    std::size_t nodes = 0, nested = 0, connections = 0, bendpoints = 0;
};

Totals totals(const Document& doc) {
    Totals t;
    for (const auto& v : doc.diagrams) {
        t.nodes += v.nodes.size();
        t.connections += v.connections.size();
        // has_value() adds 1 for a node inside another node and 0 for one at the top level, so
        // nested is a part of nodes and not a separate group.
        for (const auto& n : v.nodes) t.nested += n.parent.has_value();
        for (const auto& c : v.connections) t.bendpoints += c.bendpoints.size();
    }
    return t;
}

// Counts after folding: an element counts under the kind the import gave it, so several types of
// the file can end up in one number.
std::size_t count_kind(const Model& m, ElementType kind) {
    std::size_t n = 0;
    for (const auto& e : m.elements) n += e.kind == kind;
    return n;
}

// Every nesting is expressed by a relationship from the parent to the nested
// element.
void expect_nestings_fit(const Document& doc) {
    for (const auto& v : doc.diagrams) {
        for (const auto& n : v.nodes) {
            if (!n.parent) continue;
            // ASSERT leaves just this helper, not the test that called it. It must come before the
            // next line, which dereferences nesting.
            ASSERT_TRUE(n.nesting.has_value());
            const Relationship* r = doc.model.relationship(*n.nesting);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->source, *n.parent);
            EXPECT_EQ(r->target, n.element);
            // A nested node keeps a connection for its nesting relationship in the same view,
            // besides the parent link on the node itself.
            EXPECT_NE(v.connection(*n.nesting), nullptr);
        }
    }
}

}  // namespace

// The counts pin how much of a large foreign file survives the import. A change in the folding of
// types, in the table of allowed relationships or in the nesting rules shows up as a shifted
// number here.
TEST(AmeffTestData, Archisurance) {
    const AmeffImport r = import_file("archisurance.xml");
    const Document& doc = r.document;
    const Model& m = doc.model;
    EXPECT_EQ(m.name, "Archisurance");
    EXPECT_EQ(m.elements.size(), 122u);
    // Contract and Representation fold onto Business Object, whose realisation of
    // another Business Object the relationship table does not allow.
    EXPECT_EQ(r.messages, std::vector<std::string>{"relatie overgeslagen: Realization van Business "
                                                   "Object naar Business Object is niet "
                                                   "toegestaan"});
    // The relationship named in the message above is left out of this count: it is skipped, and
    // the rest of the file is still imported.
    EXPECT_EQ(m.relationships.size(), 178u);
    // Layer-specific types fold onto the generic kinds.
    EXPECT_EQ(count_kind(m, ElementType::Process),
              11u);  // 9 BusinessProcess, 2 BusinessInteraction
    EXPECT_EQ(count_kind(m, ElementType::Service), 14u);
    EXPECT_EQ(count_kind(m, ElementType::Function), 11u);
    EXPECT_EQ(count_kind(m, ElementType::BusinessObject), 12u);
    EXPECT_EQ(count_kind(m, ElementType::Role), 5u);
    // The access kind is part of the relationship type, so comparing with make_access(Write)
    // counts write access and passes over the other three access kinds.
    std::size_t access_write = 0;
    for (const auto& rel : m.relationships)
        access_write += rel.kind == RelationshipType::make_access(AccessKind::Write);
    EXPECT_EQ(access_write, 11u);
    // Its property definitions are none of ours.
    for (const auto& e : m.elements) {
        // The optional fields are tested for being set, not for their value: an imported cost of 0
        // would fail here too.
        EXPECT_FALSE(e.cost || e.criticality || !e.owner.empty()) << e.name;
    }

    // This has to be an ASSERT, since front(), back() and index 1 below need views to be there.
    ASSERT_EQ(doc.diagrams.size(), 18u);
    EXPECT_EQ(doc.diagrams.front().name,
              "Archimate View");  // view references only: empty
    EXPECT_TRUE(doc.diagrams.front().nodes.empty());
    EXPECT_EQ(doc.diagrams[1].name, "Layered View");
    EXPECT_EQ(doc.diagrams[1].nodes.size(), 30u);
    EXPECT_EQ(doc.diagrams.back().name, "A View");
    const Totals t = totals(doc);
    EXPECT_EQ(t.nodes,
              223u);  // 224 element nodes, one of them a second node of an element
    EXPECT_EQ(t.bendpoints, 38u);
    EXPECT_EQ(t.nested,
              3u);  // the others lack a relationship that fits their nesting
    // The three nested nodes counted above are checked here one by one: each must name a
    // relationship that runs from its parent to itself.
    expect_nestings_fit(doc);
    // Every item under "organizations" is a container: the views come out at the
    // top level.
    EXPECT_TRUE(doc.folders.empty());
    for (const auto& v : doc.diagrams) EXPECT_EQ(v.folder, std::nullopt);
}

TEST(AmeffTestData, SmallFiles) {
    const AmeffImport sample = import_file("sample1.xml");
    EXPECT_TRUE(sample.messages.empty());
    const Model& m = sample.document.model;
    // The checks below index both elements, so the test stops here if the count is off.
    ASSERT_EQ(m.elements.size(), 2u);
    EXPECT_EQ(m.elements[0].kind, ElementType::Role);
    EXPECT_EQ(m.elements[0].name, "Sales Person");
    EXPECT_EQ(m.elements[0].documentation, "A description of a sales person");
    EXPECT_EQ(m.elements[1].kind, ElementType::Process);
    ASSERT_EQ(m.relationships.size(), 1u);
    EXPECT_EQ(m.relationships[0].kind.kind, RelationshipKind::Assignment);
    // The role is the first element of the file and the source of the assignment, which shows that
    // the ends were mapped from the file's identifiers to the new ids.
    EXPECT_EQ(m.relationships[0].source, m.elements[0].id);
    ASSERT_EQ(sample.document.diagrams.size(), 1u);
    EXPECT_EQ(sample.document.diagrams[0].name, "Standaardview");

    // A view without xsi:type; attachments of connection ends are not bend
    // points.
    const AmeffImport bend = import_file("bendpoint.xml");
    EXPECT_TRUE(bend.messages.empty());
    ASSERT_EQ(bend.document.diagrams.size(), 1u);
    const Diagram& v = bend.document.diagrams[0];
    EXPECT_EQ(v.name, "View");
    ASSERT_EQ(v.nodes.size(), 2u);
    // A Rect holds two corners, not a corner and a size: from (0, 138) to (200, 208) is a node 200
    // wide and 70 high.
    EXPECT_EQ(v.nodes[1].rect, (Rect{{0, 138}, {200, 208}}));
    ASSERT_EQ(v.connections.size(), 2u);
    // A connection without bend points is read as Straight; Manual is what a connection with bend
    // points gets.
    for (const auto& c : v.connections) {
        EXPECT_EQ(c.routing, Routing::Straight);
        EXPECT_TRUE(c.bendpoints.empty());
    }
}

// Every test file, imported and exported again (whole and per view), is valid
// against the schema and reads back to the same repository and views.
TEST(AmeffTestData, ExportsOfImportsAreValidAndReadBack) {
    // The trace names the file in each failure, as the same checks run for three of them.
    for (const char* name : {"archisurance.xml", "bendpoint.xml", "sample1.xml"}) {
        SCOPED_TRACE(name);
        const Document doc = import_file(name).document;
        const std::string text = write_ameff(doc, std::nullopt);
        EXPECT_SCHEMA_VALID(text);
        // The second argument is the position of a view in doc.diagrams, so every view is also
        // exported on its own.
        for (std::size_t v = 0; v < doc.diagrams.size(); ++v) EXPECT_SCHEMA_VALID(write_ameff(doc, v));

        auto back = read_ameff(text);
        ASSERT_TRUE(back.ok()) << back.error();
        // The first import already dropped what does not fit the model, so the second one has
        // nothing left to report.
        EXPECT_TRUE(back->messages.empty());
        const Document& again = back->document;
        ASSERT_EQ(again.model.elements.size(), doc.model.elements.size());
        for (std::size_t i = 0; i < doc.model.elements.size(); ++i) {
            // Elements are compared by position because the import hands out new ids; this relies
            // on the export keeping their order.
            EXPECT_EQ(again.model.elements[i].kind, doc.model.elements[i].kind);
            EXPECT_EQ(again.model.elements[i].name, doc.model.elements[i].name);
        }
        EXPECT_EQ(again.model.relationships.size(), doc.model.relationships.size());
        ASSERT_EQ(again.diagrams.size(), doc.diagrams.size());
        const Totals a = totals(doc), b = totals(again);
        EXPECT_EQ(b.nodes, a.nodes);
        // The total stays the same just when every nesting is written and found again, since the
        // nested nodes are told apart by their parent alone.
        EXPECT_EQ(b.nested, a.nested);
        EXPECT_EQ(b.connections, a.connections);
        EXPECT_EQ(b.bendpoints, a.bendpoints);
    }
}

// One document with an example of each thing that has to survive the trip: characters that need
// escaping, an empty name, each property, typed relationships, nested folders, a nested node and
// the three routings. Where the file cannot hold a value as it is, the checks below compute the
// changed value they expect.
TEST(AmeffRoundTrip, OwnModel) {
    Document doc;
    Model& m = doc.model;
    m.name = "Eigen & model";
    const Id actor = m.add_element(ElementType::BusinessActor, "Klant <A>");
    const Id role = m.add_element(ElementType::Role, "Rol \"B\"");
    // An empty name is not written as empty: it comes back as the display name of the kind, which
    // the name check below allows for.
    const Id process = m.add_element(ElementType::Process, "");
    const Id data = m.add_element(ElementType::DataObject, "Gegevens");
    const Id app = m.add_element(ElementType::ApplicationComponent, "App");
    const Id junction = m.add_element(ElementType::Junction, "");
    m.element_mut(junction)->or_junction = true;
    // The reference is taken after the last add_element; adding another element could move the
    // elements and leave it dangling.
    Element& a = *m.element_mut(actor);
    a.documentation = "Regel 1\nRegel 2 & 'meer'";
    a.criticality = Criticality::Extreme;
    a.owner = "Team X";
    a.cost = 1234.5;
    // 0.1 has no exact binary form, and the costs are compared exactly below, so the written
    // decimal text must carry enough digits to give the same double again.
    m.element_mut(app)->cost = 0.1;

    // A refused relationship fails the test at once but still returns an Id, an empty one, so the
    // set-up can go on.
    auto add = [&m](RelationshipType kind, const Id& s, const Id& t) {
        auto r = m.add_relationship(kind, s, t);
        EXPECT_TRUE(r.ok());
        return r.ok() ? r.value() : Id{};
    };
    const Id assigns = add(RelationshipKind::Assignment, actor, role);
    m.relationship_mut(assigns)->name = "vervult";
    m.relationship_mut(assigns)->raci = RaciRole::Responsible;
    const Id reads = add(RelationshipType::make_access(AccessKind::Read), process, data);
    const Id directed = add(RelationshipType::make_association(true), role, junction);
    const Id realizes = add(RelationshipKind::Realization, app, process);
    const Id serves = add(RelationshipKind::Serving, app, role);

    const Id outer = doc.add_folder("Buiten", std::nullopt);
    // The folder inside a folder checks that the parent link is rebuilt from the nesting of the
    // items; the first view is put in the inner one.
    const Id inner = doc.add_folder("Binnen", outer);
    Diagram v0 = Diagram::make("Eerste");
    v0.folder = inner;
    v0.nodes.push_back(Node{actor, {{0, 0}, {140, 60}}, {}, {}, {}, {}});
    v0.nodes.push_back(Node{role, {{400, 0}, {540, 60}}, {}, {}, {}, {}});
    v0.nodes.push_back(Node{app, {{0, 200}, {300, 400}}, {}, {}, {}, {}});
    // The third and fourth values are the parent and the relationship that expresses the nesting.
    // The rectangle uses the coordinates of the view, not of the parent: (20, 240) lies inside
    // app, which starts at (0, 200).
    v0.nodes.push_back(Node{process, {{20, 240}, {160, 300}}, app, realizes, {}, {}});
    v0.nodes.push_back(Node{data, {{400, 300}, {540, 360}}, {}, {}, {}, {}});
    v0.connections.push_back(Connection{assigns, Routing::Manual, {{170, 100}, {180, 120}}});
    // This is the connection of the nesting above. It sits second here but comes back last, so
    // connections cannot be compared by position.
    v0.connections.push_back(Connection{realizes, Routing::Straight, {}});
    v0.connections.push_back(Connection{reads, Routing::Straight, {}});
    // The file has bend points but no routing, so this one comes back as Manual, with the corners
    // of the computed route as its bend points.
    v0.connections.push_back(Connection{serves, Routing::Orthogonal, {}});
    doc.diagrams.push_back(std::move(v0));
    Diagram v1 = Diagram::make("Tweede");
    v1.nodes.push_back(Node{role, {{10, 10}, {150, 70}}, {}, {}, {}, {}});
    // At 15 by 15 the junction is above the minimum size of 10, so it keeps its size.
    v1.nodes.push_back(Node{junction, {{300, 20}, {315, 35}}, {}, {}, {}, {}});
    v1.connections.push_back(Connection{directed, Routing::Straight, {}});
    doc.diagrams.push_back(std::move(v1));
    // The comparison below uses doc as it stands after this call, so the call has to come before
    // the export.
    doc.normalize();

    const std::string text = write_ameff(doc, std::nullopt);
    EXPECT_SCHEMA_VALID(text);
    auto r = read_ameff(text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r->messages.empty());
    const Document& back = r->document;

    // Elements and relationships keep their order; map the ids by position.
    std::map<Id, Id> to_new;
    ASSERT_EQ(back.model.elements.size(), m.elements.size());
    for (std::size_t i = 0; i < m.elements.size(); ++i) {
        const Element& x = m.elements[i];
        const Element& y = back.model.elements[i];
        to_new[x.id] = y.id;
        // Ids are not taken over from the file, not even from our own export; references are
        // therefore compared through to_new.
        EXPECT_NE(y.id, x.id);
        EXPECT_EQ(y.kind, x.kind);
        EXPECT_EQ(y.name, x.name.empty() ? std::string(display_name(x.kind)) : x.name);
        EXPECT_EQ(y.documentation, x.documentation);
        EXPECT_EQ(y.criticality, x.criticality);
        EXPECT_EQ(y.owner, x.owner);
        // Covers the unset cost as well: an element without a cost must not come back with 0.
        EXPECT_EQ(y.cost, x.cost);
        EXPECT_EQ(y.or_junction, x.or_junction);
    }
    ASSERT_EQ(back.model.relationships.size(), m.relationships.size());
    for (std::size_t i = 0; i < m.relationships.size(); ++i) {
        const Relationship& x = m.relationships[i];
        const Relationship& y = back.model.relationships[i];
        to_new[x.id] = y.id;
        EXPECT_TRUE(y.kind == x.kind);
        // The elements must be in to_new by now. For an id it does not hold, operator[] adds an
        // empty Id, and the comparison fails instead of throwing.
        EXPECT_EQ(y.source, to_new[x.source]);
        EXPECT_EQ(y.target, to_new[x.target]);
        EXPECT_EQ(y.name, x.name);
        EXPECT_EQ(y.raci, x.raci);
    }

    // Folders: the items under the one "Views" item come back at the top level.
    ASSERT_EQ(back.folders.size(), 2u);
    EXPECT_EQ(back.folders[0].name, "Buiten");
    EXPECT_EQ(back.folders[0].parent, std::nullopt);
    EXPECT_EQ(back.folders[1].name, "Binnen");
    // Compared with the new id of the outer folder, as folder ids are renewed too.
    EXPECT_EQ(back.folders[1].parent, back.folders[0].id);

    ASSERT_EQ(back.diagrams.size(), 2u);
    EXPECT_EQ(back.diagrams[0].folder, back.folders[1].id);
    EXPECT_EQ(back.diagrams[1].folder, std::nullopt);
    for (std::size_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(v);
        const Diagram& x = doc.diagrams[v];
        const Diagram& y = back.diagrams[v];
        EXPECT_EQ(y.name, x.name);
        // Content at positive coordinates is shifted by exactly 20; sizes below 10
        // grow to 10.
        ASSERT_EQ(y.nodes.size(), x.nodes.size());
        for (std::size_t i = 0; i < x.nodes.size(); ++i) {
            const Node& p = x.nodes[i];
            const Node& q = y.nodes[i];
            EXPECT_EQ(q.element, to_new[p.element]);
            // The shift is fixed, not a move of the content to a corner: the role at (10, 10) in
            // the second view comes back at (30, 30), not at (20, 20).
            const Rect shifted = p.rect.translated(20, 20);
            EXPECT_EQ(q.rect.min, shifted.min);
            // For a node from 0 to 140 the shifted edge is 160 and the least allowed edge is 30,
            // so 160 stands. The minimum would take over just below a width of 10.
            EXPECT_EQ(q.rect.max.x, std::max(shifted.max.x, shifted.min.x + 10));
            EXPECT_EQ(q.rect.max.y, std::max(shifted.max.y, shifted.min.y + 10));
            EXPECT_EQ(q.parent.has_value(), p.parent.has_value());
            if (p.parent) {
                EXPECT_EQ(*q.parent, to_new[*p.parent]);
                // Safe to map, as the relationships were added to to_new after the elements.
                EXPECT_EQ(q.nesting, to_new[*p.nesting]);
            }
        }
        // A nesting's connection is not written; the nesting repair adds it again,
        // at the end.
        ASSERT_EQ(y.connections.size(), x.connections.size());
        for (const Connection& p : x.connections) {
            const Connection* found = y.connection(to_new[p.relationship]);
            ASSERT_NE(found, nullptr);
            const Connection& q = *found;
            std::vector<Point> bends = p.bendpoints;
            Routing routing = p.routing;
            if (p.routing == Routing::Orthogonal) {
                const Relationship& rel = *m.relationship(p.relationship);
                // The expected corners come from the routing function itself, applied to the
                // rectangles before the shift; the shift is added further down.
                const auto route = route_connection(Routing::Orthogonal, {}, x.node(rel.source)->rect,
                                                    x.node(rel.target)->rect);
                // The first and last points are where the route meets the nodes and are not bend
                // points. Cutting them off needs a route of at least two points.
                bends.assign(route.begin() + 1, route.end() - 1);
                routing = bends.empty() ? Routing::Straight : Routing::Manual;
                // Keeps the example useful: if the layout gave a straight route, the case of
                // corners turned into bend points would go untested.
                EXPECT_FALSE(bends.empty());
            }
            // Shifted first and rounded after, as the file holds whole numbers: (170, 100) becomes
            // (190, 120).
            for (auto& b : bends) b = {std::round(b.x + 20), std::round(b.y + 20)};
            EXPECT_EQ(q.routing, routing);
            EXPECT_EQ(q.bendpoints, bends);
        }
    }
}

namespace {

// The search resumes one character after each hit, so overlapping matches would count too.
std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Valid model files that an exchange file cannot hold as they are: nodes whose parents form
// cycles, elements that share an id, and nesting thousands deep. The export stays valid,
// keeps every node and grows linearly with the nesting.
TEST(AmeffRoundTrip, ExtremeButValidModels) {
    Document doc;
    Model& m = doc.model;
    m.name = "uiterst";
    const Id self = m.add_element(ElementType::ApplicationComponent, "zelf");
    const Id a = m.add_element(ElementType::ApplicationComponent, "a");
    const Id b = m.add_element(ElementType::ApplicationComponent, "b");
    const Id c = m.add_element(ElementType::ApplicationComponent, "c");
    const Id t = m.add_element(ElementType::ApplicationComponent, "t");
    // A copy, not a reference: the push_back below could otherwise move the very element being
    // copied.
    Element twin = *m.element(a);
    twin.name = "tweeling";
    m.elements.push_back(twin);  // the same id as a
    Diagram v = Diagram::make("v");
    // self is its own parent, a and b are each other's parent, and c hangs from that cycle without
    // being part of it. Only t is at the top level. A walk down from the top-level nodes would
    // reach t and miss the other four.
    v.nodes = {Node{c, {{10, 10}, {20, 20}}, a, {}, {}, {}}, Node{self, {{0, 0}, {50, 50}}, self, {}, {}, {}},
               Node{a, {{0, 100}, {200, 300}}, b, {}, {}, {}}, Node{b, {{0, 100}, {100, 200}}, a, {}, {}, {}},
               Node{t, {{300, 0}, {340, 40}}, {}, {}, {}, {}}};
    doc.diagrams.push_back(v);

    for (const std::string& text : {write_ameff(doc, std::nullopt), write_ameff(doc, 0)}) {
        EXPECT_SCHEMA_VALID(text);
        // Six elements if the twin is in the text, five if it is not; either way no element may be
        // lost or doubled.
        EXPECT_EQ(count_of(text, "<element identifier="), text.find("tweeling") == std::string::npos ? 5u : 6u);
        auto back = read_ameff(text);
        ASSERT_TRUE(back.ok()) << back.error();
        ASSERT_EQ(back->document.diagrams.size(), 1u);
        EXPECT_EQ(back->document.diagrams[0].nodes.size(), 5u) << text;
    }
    const std::string whole = write_ameff(doc, std::nullopt);
    std::string first_id = "id-" + a.to_string();
    // The closing quote is part of the search, so the plain identifier does not also match the one
    // ending in "-2". The first element keeps the plain form and the twin gets the suffix.
    EXPECT_EQ(count_of(whole, "identifier=\"" + first_id + "\""), 1u);
    EXPECT_EQ(count_of(whole, "identifier=\"" + first_id + "-2\""), 1u);

    // 5,000 nodes each inside the previous one: the text grows linearly with the depth.
    Document deep;
    deep.model.name = "diep";
    Diagram dv = Diagram::make("diep");
    std::optional<Id> parent;
    for (int i = 0; i < 5000; ++i) {
        const Id e = deep.model.add_element(ElementType::Grouping, "g" + std::to_string(i));
        // Each node names the one before it as parent but has no nesting relationship; the check
        // below asks just that the nodes themselves survive.
        dv.nodes.push_back(Node{e, {{0, 0}, {1000, 1000}}, parent, {}, {}, {}});
        parent = e;
    }
    deep.diagrams.push_back(dv);
    const std::string deep_text = write_ameff(deep, std::nullopt);
    // The limit is 3,000,000 characters. Two more spaces of indent per level would by themselves
    // take 2 * (0 + 1 + ... + 4999), about 25,000,000, so indentation that keeps growing with the
    // depth fails here.
    EXPECT_LT(deep_text.size(), std::size_t{5000} * 600);
    auto back = read_ameff(deep_text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->document.diagrams[0].nodes.size(), 5000u);
}

// What the export writes, the import reads: folders 25,000 deep nest the items of the file
// deeper still, and come back as the same chain of folders with the view in the deepest.
TEST(AmeffRoundTrip, FoldersNestedFarDeeperThanAStackCouldRecurseReadBack) {
    // Builds a single chain: "map 0" has no parent and each later folder lies in the one before.
    // The view goes in the last one, or at the top level for a depth of 0.
    auto nested_folders = [](std::size_t depth) {
        Document doc;
        doc.model.name = "diep";
        std::optional<Id> parent;
        for (std::size_t i = 0; i < depth; ++i) parent = doc.add_folder("map " + std::to_string(i), parent);
        Diagram v = Diagram::make("onderin");
        v.folder = parent;
        doc.diagrams.push_back(std::move(v));
        return doc;
    };
    // The items are written alike at every depth; the schema check runs at 600 levels, past
    // libxml2's default limit of 256 (at the full depth it grows too slow to run here).
    EXPECT_SCHEMA_VALID(write_ameff(nested_folders(600), std::nullopt));

    constexpr std::size_t kDepth = 25000;
    const std::string text = write_ameff(nested_folders(kDepth), std::nullopt);
    auto back = read_ameff(text);
    ASSERT_TRUE(back.ok()) << back.error();
    const Document& d = back->document;
    // The loop below indexes up to kDepth - 1, so a wrong count has to stop the test here.
    ASSERT_EQ(d.folders.size(), kDepth);
    EXPECT_EQ(d.folders[0].parent, std::nullopt);
    for (std::size_t i = 1; i < kDepth; ++i) {
        // ASSERT ends the test at the first broken link; with EXPECT one shift in the chain could
        // report thousands of failures.
        ASSERT_EQ(d.folders[i].parent, d.folders[i - 1].id) << i;
        ASSERT_EQ(d.folders[i].name, "map " + std::to_string(i));
    }
    ASSERT_EQ(d.diagrams.size(), 1u);
    EXPECT_EQ(d.diagrams[0].folder, d.folders.back().id);
}
