/*
 * Compares the text of the export with expected texts, character by character for whole documents
 * and by search for single rules. Small builders make elements, relationships, nodes and views
 * with fixed ids, so that the output can be predicted; expand() turns the short ids of the golden
 * texts into full ones and puts the XML header in front. Most tests share the pattern of building
 * a document, writing it, checking it against the schema and then looking at the text. The last
 * two also read the text back, for what can be seen just after an import.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"
#include "core/paint/routing.hpp"
#include "exchange_support.hpp"

using namespace morvandel;
using morvandel::test::small_id;

namespace {

// The same for every export, so the golden texts leave it out and expand() adds it. A change in
// the header is made in this one place.
constexpr std::string_view kModelLine =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<model xmlns=\"http://www.opengroup.org/xsd/archimate/3.0/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.opengroup.org/xsd/archimate/3.0/ "
    "http://www.opengroup.org/xsd/archimate/3.1/archimate3_Diagram.xsd\" "
    "identifier=\"id-model\">\n";

// The golden texts write "@NN" for the id whose last byte is 0xNN.
std::string expand(std::string_view golden) {
    std::string out(kModelLine);
    for (std::size_t i = 0; i < golden.size(); ++i) {
        // Both digits must follow the sign, or it is copied as it is. "@01" adds 34 fixed
        // characters and then "01", which makes the 36 characters of an id.
        if (golden[i] == '@' && i + 2 < golden.size()) {
            out += "00000000-0000-0000-0000-0000000000";
            out += golden.substr(i + 1, 2);
            // Skips the two digits; the loop's own step skips the sign.
            i += 2;
        } else {
            out.push_back(golden[i]);
        }
    }
    return out;
}

// Sets the id by hand, as a random one would make the golden texts impossible to write down.
Element element(std::uint8_t n, ElementType kind, std::string name) {
    Element e;
    e.id = small_id(n);
    e.kind = kind;
    e.name = std::move(name);
    return e;
}

// The ends are bare numbers and are not looked up, so a relationship to an element that does not
// exist can be built as well.
Relationship relationship(std::uint8_t n, RelationshipType kind, std::uint8_t source, std::uint8_t target) {
    Relationship r;
    r.id = small_id(n);
    r.kind = kind;
    r.source = small_id(source);
    r.target = small_id(target);
    return r;
}

// Leaves parent and nesting unset; a nested node gets them from the caller.
Node node(std::uint8_t element, Rect rect) {
    Node n;
    n.element = small_id(element);
    n.rect = rect;
    return n;
}

Connection connection(std::uint8_t relationship, Routing routing, std::vector<Point> bends = {}) {
    return Connection{small_id(relationship), routing, std::move(bends)};
}

// make() supplies the defaults and the id is then replaced by a fixed one. The export does not use
// it: views are named after their position, as in "id-view-0".
Diagram view(std::uint8_t n, std::string name) {
    Diagram d = Diagram::make(std::move(name));
    d.id = small_id(n);
    return d;
}

// The shared input of the golden tests. Nearly every value is there for a rule of the writer, and
// the expected texts further down depend on the order in which things are added.
Document sample_document() {
    Document doc;
    doc.model.name = "Bank & <Co> \"x\" 'y'";
    Element e1 = element(0x01, ElementType::BusinessActor, "Klant");
    // The spaces around the owner are trimmed in the file, giving "Piet".
    e1.owner = "  Piet  ";
    e1.criticality = Criticality::High;
    Element e2 = element(0x02, ElementType::Process, "");
    // The text itself contains "&amp;". Its ampersand is escaped like any other and gives
    // "&amp;amp;", so that reading it back returns the same text.
    e2.documentation = "Eerste &amp; regel\n'tweede'";
    e2.cost = 1500.0;
    Element e3 = element(0x03, ElementType::ApplicationComponent, "App");
    // An owner of nothing but spaces is treated as no owner: no property is written for it.
    e3.owner = "   ";
    // A cost of 0 is a cost and is written as "0"; just an unset one is left out.
    e3.cost = 0.0;
    Element e4 = element(0x04, ElementType::DataObject, "Data");
    // Must come out as 0.0000025, without an exponent.
    e4.cost = 2.5e-6;
    for (auto* e : {&e1, &e2, &e3, &e4}) doc.model.append_element(*e);

    Relationship r11 = relationship(0x11, RelationshipKind::Assignment, 0x01, 0x02);
    r11.raci = RaciRole::Accountable;
    Relationship r12 = relationship(0x12, RelationshipKind::Serving, 0x03, 0x02);
    r12.name = "bedient";
    doc.model.append_relationship(r11);
    doc.model.append_relationship(r12);
    doc.model.append_relationship(
        relationship(0x13, RelationshipType::make_access(AccessKind::Write), 0x02, 0x04));
    doc.model.append_relationship(relationship(0x14, RelationshipType::make_association(true), 0x01, 0x03));
    doc.model.append_relationship(relationship(0x15, RelationshipKind::Aggregation, 0x03, 0x04));
    // An end that names nothing: such a relationship cannot be written.
    doc.model.append_relationship(relationship(0x16, RelationshipKind::Flow, 0x02, 0x99));

    // Covers a folder in a folder and an empty folder; the empty one is still written, as an item
    // with just a label.
    doc.folders = {Folder{small_id(0x21), "Map A", std::nullopt},
                   Folder{small_id(0x22), "Sub", small_id(0x21)},
                   Folder{small_id(0x23), "Leeg", std::nullopt}};

    Diagram v0 = view(0x31, "Eerste");
    v0.folder = small_id(0x22);
    v0.nodes.push_back(node(0x01, {{100, 50}, {240, 110}}));
    // The width is 140.5 and is rounded to 141. The nested node below is 10.4 wide and becomes 10.
    v0.nodes.push_back(node(0x03, {{300, 200}, {440.5f, 260}}));
    Node nested = node(0x04, {{310, 210}, {320.4f, 240}});
    nested.parent = small_id(0x03);
    // Relationship 0x15 runs from the parent 0x03 to 0x04 and so expresses this nesting. Its
    // connection, added below, is left out of the file because the nested node already shows it.
    nested.nesting = small_id(0x15);
    v0.nodes.push_back(nested);
    v0.nodes.push_back(node(0x02, {{500, 50}, {640, 110}}));
    v0.connections.push_back(connection(0x14, Routing::Straight));
    v0.connections.push_back(connection(0x15, Routing::Straight));
    // The bend point moves by 20 like the nodes: 170.5 becomes 190.5 and is rounded to 191, and
    // 300 becomes 320.
    v0.connections.push_back(connection(0x11, Routing::Manual, {{170.5f, 300}}));
    // Manual without bend points is written like a straight line, as an element without content.
    v0.connections.push_back(connection(0x13, Routing::Manual));
    // Skipped by the writer, as its relationship has an end that names nothing.
    v0.connections.push_back(connection(0x16, Routing::Straight));
    doc.diagrams.push_back(v0);

    // Has neither nodes nor a folder: it is written with just its name, and its item comes after
    // the folders.
    doc.diagrams.push_back(view(0x32, "Tweede"));

    Diagram v2 = view(0x33, "Derde");
    v2.folder = small_id(0x21);
    // The left edge is negative, so this view moves further to the right: by 70, which brings -50
    // to 20 and 100 to 170. Vertically nothing is negative and the shift stays 20.
    v2.nodes.push_back(node(0x01, {{-50, 0}, {90, 60}}));
    v2.nodes.push_back(node(0x02, {{100, 100}, {240, 160}}));
    v2.connections.push_back(connection(0x11, Routing::Straight));
    doc.diagrams.push_back(v2);
    return doc;
}

// The first two elements, shared by both golden texts. The list is left open, because the whole
// repository has two more elements to add while the third view closes it at once.
constexpr std::string_view kElementsGolden = R"(  <elements>
    <element identifier="id-@01" xsi:type="BusinessActor">
      <name>Klant</name>
      <properties>
        <property propertyDefinitionRef="propid-kriticiteit"><value xml:lang="nl">hoog</value></property>
        <property propertyDefinitionRef="propid-eigenaar"><value xml:lang="nl">Piet</value></property>
      </properties>
    </element>
    <element identifier="id-@02" xsi:type="BusinessProcess">
      <name>Process</name>
      <documentation>Eerste &amp;amp; regel
'tweede'</documentation>
      <properties>
        <property propertyDefinitionRef="propid-kosten"><value xml:lang="nl">1500</value></property>
      </properties>
    </element>
)";

// All four definitions are needed in both texts: the first two elements and relationship 0x11 use
// each of them at least once.
constexpr std::string_view kPropertyDefinitionsGolden =
    R"(  <propertyDefinitions>
    <propertyDefinition identifier="propid-kriticiteit" type="string"><name xml:lang="nl">Kriticiteit</name></propertyDefinition>
    <propertyDefinition identifier="propid-eigenaar" type="string"><name xml:lang="nl">Eigenaar</name></propertyDefinition>
    <propertyDefinition identifier="propid-kosten" type="number"><name xml:lang="nl">Kosten</name></propertyDefinition>
    <propertyDefinition identifier="propid-raci" type="string"><name xml:lang="nl">RACI</name></propertyDefinition>
  </propertyDefinitions>
)";

}  // namespace

// An empty document has no empty sections: without content the containers are left out, and just
// the name remains, even though it is empty.
TEST(AmeffWriter, EmptyModel) {
    const Document doc;
    EXPECT_EQ(write_ameff(doc, std::nullopt), expand("  <name></name>\n</model>\n"));
    EXPECT_SCHEMA_VALID(write_ameff(doc, std::nullopt));
}

// Fixes the complete text, including the order of the sections and the way identifiers are formed.
// Nodes and connections carry the position of their view, as in "id-n0-" and "id-c0-", since the
// same element can be shown in several views. Inside a folder the subfolders come before the
// views.
TEST(AmeffWriter, WholeRepository) {
    const std::string golden = std::string(R"(  <name>Bank &amp; &lt;Co&gt; &quot;x&quot; 'y'</name>
)") + std::string(kElementsGolden) +
                               R"(    <element identifier="id-@03" xsi:type="ApplicationComponent">
      <name>App</name>
      <properties>
        <property propertyDefinitionRef="propid-kosten"><value xml:lang="nl">0</value></property>
      </properties>
    </element>
    <element identifier="id-@04" xsi:type="DataObject">
      <name>Data</name>
      <properties>
        <property propertyDefinitionRef="propid-kosten"><value xml:lang="nl">0.0000025</value></property>
      </properties>
    </element>
  </elements>
  <relationships>
    <relationship identifier="id-@11" source="id-@01" target="id-@02" xsi:type="Assignment">
      <properties>
        <property propertyDefinitionRef="propid-raci"><value xml:lang="nl">A</value></property>
      </properties>
    </relationship>
    <relationship identifier="id-@12" source="id-@03" target="id-@02" xsi:type="Serving">
      <name>bedient</name>
    </relationship>
    <relationship identifier="id-@13" source="id-@02" target="id-@04" xsi:type="Access" accessType="Write" />
    <relationship identifier="id-@14" source="id-@01" target="id-@03" xsi:type="Association" isDirected="true" />
    <relationship identifier="id-@15" source="id-@03" target="id-@04" xsi:type="Aggregation" />
  </relationships>
  <organizations>
    <item>
      <label xml:lang="nl">Views</label>
      <item>
        <label xml:lang="nl">Map A</label>
        <item>
          <label xml:lang="nl">Sub</label>
          <item identifierRef="id-view-0"/>
        </item>
        <item identifierRef="id-view-2"/>
      </item>
      <item>
        <label xml:lang="nl">Leeg</label>
      </item>
      <item identifierRef="id-view-1"/>
    </item>
  </organizations>
)" + std::string(kPropertyDefinitionsGolden) +
                               R"(  <views>
    <diagrams>
      <view identifier="id-view-0" xsi:type="Diagram">
        <name>Eerste</name>
        <node identifier="id-n0-@01" elementRef="id-@01" xsi:type="Element" x="120" y="70" w="140" h="60" />
        <node identifier="id-n0-@03" elementRef="id-@03" xsi:type="Element" x="320" y="220" w="141" h="60">
          <node identifier="id-n0-@04" elementRef="id-@04" xsi:type="Element" x="330" y="230" w="10" h="30" />
        </node>
        <node identifier="id-n0-@02" elementRef="id-@02" xsi:type="Element" x="520" y="70" w="140" h="60" />
        <connection identifier="id-c0-@14" relationshipRef="id-@14" xsi:type="Relationship" source="id-n0-@01" target="id-n0-@03" />
        <connection identifier="id-c0-@11" relationshipRef="id-@11" xsi:type="Relationship" source="id-n0-@01" target="id-n0-@02">
          <bendpoint x="191" y="320" />
        </connection>
        <connection identifier="id-c0-@13" relationshipRef="id-@13" xsi:type="Relationship" source="id-n0-@02" target="id-n0-@04" />
      </view>
      <view identifier="id-view-1" xsi:type="Diagram">
        <name>Tweede</name>
      </view>
      <view identifier="id-view-2" xsi:type="Diagram">
        <name>Derde</name>
        <node identifier="id-n2-@01" elementRef="id-@01" xsi:type="Element" x="20" y="20" w="140" h="60" />
        <node identifier="id-n2-@02" elementRef="id-@02" xsi:type="Element" x="170" y="120" w="140" h="60" />
        <connection identifier="id-c2-@11" relationshipRef="id-@11" xsi:type="Relationship" source="id-n2-@01" target="id-n2-@02" />
      </view>
    </diagrams>
  </views>
</model>
)";
    const Document doc = sample_document();
    const std::string text = write_ameff(doc, std::nullopt);
    EXPECT_EQ(text, expand(golden));
    EXPECT_SCHEMA_VALID(text);
    EXPECT_EQ(write_ameff(doc, std::nullopt), text);  // the same text every time
}

// A single view brings along just the elements and relationships it needs, here two and one, and
// no folders. Its identifiers keep the number 2 from the whole repository instead of starting
// again at 0.
TEST(AmeffWriter, SingleViewKeepsItsPosition) {
    const std::string golden = std::string(R"(  <name>Bank &amp; &lt;Co&gt; &quot;x&quot; 'y'</name>
)") + std::string(kElementsGolden) +
                               R"(  </elements>
  <relationships>
    <relationship identifier="id-@11" source="id-@01" target="id-@02" xsi:type="Assignment">
      <properties>
        <property propertyDefinitionRef="propid-raci"><value xml:lang="nl">A</value></property>
      </properties>
    </relationship>
  </relationships>
)" + std::string(kPropertyDefinitionsGolden) +
                               R"(  <views>
    <diagrams>
      <view identifier="id-view-2" xsi:type="Diagram">
        <name>Derde</name>
        <node identifier="id-n2-@01" elementRef="id-@01" xsi:type="Element" x="20" y="20" w="140" h="60" />
        <node identifier="id-n2-@02" elementRef="id-@02" xsi:type="Element" x="170" y="120" w="140" h="60" />
        <connection identifier="id-c2-@11" relationshipRef="id-@11" xsi:type="Relationship" source="id-n2-@01" target="id-n2-@02" />
      </view>
    </diagrams>
  </views>
</model>
)";
    const Document doc = sample_document();
    const std::string text = write_ameff(doc, 2);
    EXPECT_EQ(text, expand(golden));
    EXPECT_SCHEMA_VALID(text);

    // The first view: its nesting relationship is in scope although its
    // connection is not written; the relationship whose end is missing is not.
    const std::string first = write_ameff(doc, 0);
    // The text is cut off before the closing quote and matches a relationship, not a reference to
    // one.
    EXPECT_NE(first.find("<relationship identifier=\"id-" + small_id(0x15).to_string()), std::string::npos);
    // The id may appear nowhere at all, neither as a relationship nor as the target of a
    // reference.
    EXPECT_EQ(first.find(small_id(0x16).to_string()), std::string::npos);
    EXPECT_EQ(first.find("<organizations>"), std::string::npos);
    EXPECT_SCHEMA_VALID(first);

    // A position past the end writes no views at all.
    EXPECT_EQ(write_ameff(doc, 3), expand("  <name>Bank &amp; &lt;Co&gt; &quot;x&quot; "
                                          "'y'</name>\n</model>\n"));
}

// The rule behind the table: each axis moves by 20, plus as much as the lowest coordinate lies
// below 0. Positions are rounded after the shift, so 0.5 becomes 21 and 0.49 becomes 20. Sizes are
// rounded on their own and are at least 1, which is why a width of 0.4 is written as 1.
TEST(AmeffWriter, OffsetsAndSizes) {
    struct Case {
        Rect rect;
        std::vector<Point> bends;
        const char* node;  // the attributes x, y, w and h as written
        const char* bend;  // the bendpoint as written, if any
    };
    // In the last case the bend point sets the shift to 50 and 30.5. The node at (0, 0) lands on
    // 50 and, rounded, 31, while the bend point itself lands exactly on (20, 20).
    const Case cases[] = {
        {{{100, 50}, {240, 110}}, {}, "x=\"120\" y=\"70\" w=\"140\" h=\"60\"", nullptr},
        {{{-50, 10}, {90, 70}}, {}, "x=\"20\" y=\"30\" w=\"140\" h=\"60\"", nullptr},
        {{{0, 0}, {0.4f, 10.5f}}, {}, "x=\"20\" y=\"20\" w=\"1\" h=\"11\"", nullptr},
        {{{0.5f, 0.49f}, {10.5f, 10.49f}}, {}, "x=\"21\" y=\"20\" w=\"10\" h=\"10\"", nullptr},
        // A bend point further left and higher than every node moves everything.
        {{{0, 0}, {40, 30}}, {{-30, -10.5f}}, "x=\"50\" y=\"31\" w=\"40\" h=\"30\"", "x=\"20\" y=\"20\""},
    };
    for (const auto& c : cases) {
        Document doc;
        doc.model.append_element(element(0x01, ElementType::Goal, "A"));
        doc.model.append_element(element(0x02, ElementType::Goal, "B"));
        doc.model.append_relationship(relationship(0x11, RelationshipKind::Association, 0x01, 0x02));
        Diagram d = view(0x31, "V");
        d.nodes.push_back(node(0x01, c.rect));
        // The second node gives the connection its other end. It lies far to the right and below,
        // so it has no influence on the shift.
        d.nodes.push_back(node(0x02, {{1000, 1000}, {1040, 1030}}));
        d.connections.push_back(connection(0x11, Routing::Manual, c.bends));
        doc.diagrams.push_back(d);
        const std::string text = write_ameff(doc, 0);
        SCOPED_TRACE(c.node);
        // The closing " />" is part of the search: the attributes must be the last ones, and the
        // node must have no content.
        EXPECT_NE(text.find(std::string("xsi:type=\"Element\" ") + c.node + " />"), std::string::npos)
            << text;
        if (c.bend) {
            EXPECT_NE(text.find(std::string("<bendpoint ") + c.bend + " />"), std::string::npos) << text;
        }
        EXPECT_SCHEMA_VALID(text);
    }
}

TEST(AmeffWriter, OrthogonalConnectionsTakeTheInnerRoutePoints) {
    Document doc;
    doc.model.append_element(element(0x01, ElementType::Goal, "A"));
    doc.model.append_element(element(0x02, ElementType::Goal, "B"));
    doc.model.append_element(element(0x03, ElementType::Goal, "C"));
    doc.model.append_relationship(relationship(0x11, RelationshipKind::Association, 0x01, 0x02));
    doc.model.append_relationship(relationship(0x12, RelationshipKind::Association, 0x01, 0x03));
    Diagram d = view(0x31, "V");
    // a and b lie apart in both directions, so their route needs corners. c covers part of a, from
    // (50, 20) to (100, 50).
    const Rect a{{0, 0}, {100, 50}}, b{{300, 200}, {400, 250}}, c{{50, 20}, {150, 70}};
    d.nodes = {node(0x01, a), node(0x02, b), node(0x03, c)};
    // Orthogonal routing ignores stored bend points.
    d.connections.push_back(connection(0x11, Routing::Orthogonal, {{5000, 5000}}));
    d.connections.push_back(connection(0x12, Routing::Orthogonal));  // overlapping: a straight line
    doc.diagrams.push_back(d);

    // The empty list stands for no stored bend points. The expected route is thus computed without
    // (5000, 5000), and the text can match just when the writer ignores that point too.
    const auto route = route_connection(Routing::Orthogonal, {}, a, b);
    // Without points between the two ends the expected text below would be empty and the test
    // would prove nothing.
    ASSERT_GT(route.size(), 2u);
    std::string bends;
    // Runs from the second point to the last but one, because the ends of the route lie on the
    // nodes. Nothing here is below 0, so the shift is a plain 20.
    for (std::size_t i = 1; i + 1 < route.size(); ++i)
        bends += "          <bendpoint x=\"" + std::to_string(std::lround(route[i].x + 20)) + "\" y=\"" +
                 std::to_string(std::lround(route[i].y + 20)) + "\" />\n";
    const std::string text = write_ameff(doc, 0);
    // The opening and closing tags are part of the search, so the connection must hold exactly
    // these bend points and no others.
    EXPECT_NE(
        text.find("target=\"id-n0-" + small_id(0x02).to_string() + "\">\n" + bends + "        </connection>"),
        std::string::npos)
        << text;
    // The tag closes itself, so the line to the overlapping node has no bend points at all.
    EXPECT_NE(text.find("target=\"id-n0-" + small_id(0x03).to_string() + "\" />"), std::string::npos) << text;
    EXPECT_SCHEMA_VALID(text);
}

TEST(AmeffWriter, PropertyDefinitionsOnlyWhenUsed) {
    Document doc;
    // A cost that is not finite has no decimal form: it is no property.
    Element jan = element(0x01, ElementType::BusinessActor, "Jan");
    // Both elements do have a cost set, but neither value can be written. The definition of the
    // cost must then be left out as well, which is checked below.
    jan.cost = std::numeric_limits<double>::infinity();
    Element werk = element(0x02, ElementType::Process, "Werk");
    werk.cost = std::nan("");
    doc.model.append_element(jan);
    doc.model.append_element(werk);
    Relationship r = relationship(0x11, RelationshipKind::Assignment, 0x01, 0x02);
    // The one property that is really written; it shows that the list of definitions still appears
    // with a single entry.
    r.raci = RaciRole::Informed;
    doc.model.append_relationship(r);
    doc.diagrams.push_back(view(0x31, "V"));
    const std::string text = write_ameff(doc, std::nullopt);
    EXPECT_NE(text.find("<propertyDefinition identifier=\"propid-raci\""), std::string::npos);
    EXPECT_EQ(text.find("propid-kriticiteit"), std::string::npos);
    EXPECT_EQ(text.find("propid-eigenaar"), std::string::npos);
    EXPECT_EQ(text.find("propid-kosten"), std::string::npos);
    EXPECT_NE(text.find("<value xml:lang=\"nl\">I</value>"), std::string::npos);
    EXPECT_SCHEMA_VALID(text);
}

// Every identifier in the file is given once, also where the model repeats an id or a view
// shows one relationship twice, and a connection names the identifier its relationship got.
TEST(AmeffWriter, EveryIdentifierIsGivenOnce) {
    Document doc;
    doc.model.append_element(element(0x01, ElementType::BusinessActor, "Jan"));
    doc.model.append_element(element(0x02, ElementType::Role, "Rol"));
    doc.model.append_relationship(relationship(0x11, RelationshipKind::Assignment, 0x01, 0x02));
    // A relationship with the id of an element.
    doc.model.append_relationship(relationship(0x02, RelationshipType::make_association(false), 0x01, 0x02));
    // Two views with the same content: identifiers must differ between views as well as within
    // one.
    for (std::uint8_t v : {0x31, 0x32}) {
        doc.diagrams.push_back(view(v, "V"));
        doc.diagrams.back().nodes = {node(0x01, {{0, 0}, {140, 60}}), node(0x02, {{300, 0}, {440, 60}})};
        // Relationship 0x11 is drawn twice in one view, so an identifier made of the view and the
        // relationship alone would appear twice.
        doc.diagrams.back().connections = {connection(0x11, Routing::Straight),
                                           connection(0x11, Routing::Manual, {{200, 100}}),
                                           connection(0x02, Routing::Straight)};
    }
    doc.normalize();
    // If normalize() merged the two lines, the case of a repeated connection would no longer be
    // tested.
    ASSERT_EQ(doc.diagrams[0].connections.size(), 3u) << "the document keeps both lines of one relationship";

    // An unset scope writes everything, and 1 writes just the second view; the rule must hold for
    // both.
    for (const std::optional<std::size_t> scope : {std::optional<std::size_t>{}, std::optional<std::size_t>{1}}) {
        SCOPED_TRACE(scope ? "one view" : "whole repository");
        const std::string text = write_ameff(doc, scope);
        EXPECT_SCHEMA_VALID(text);
        std::set<std::string> identifiers;
        for (std::size_t at = text.find(" identifier=\""); at != std::string::npos;
             at = text.find(" identifier=\"", at + 1)) {
            // 13 is the length of the searched text, from the leading space to the opening quote,
            // so from points at the first character of the identifier.
            const std::size_t from = at + 13;
            const std::string identifier = text.substr(from, text.find('"', from) - from);
            // insert() reports false for a text that is already in the set, which is how a
            // repeated identifier is found.
            EXPECT_TRUE(identifiers.insert(identifier).second) << identifier;
        }
        // The element comes first in the file and keeps the plain identifier, so the relationship
        // with the same id gets the suffix. Its connection must refer to that form, or it would
        // point at the element.
        const std::string second = "id-" + small_id(0x02).to_string() + "-2";
        EXPECT_NE(text.find("relationshipRef=\"" + second + "\""), std::string::npos);

        auto back = read_ameff(text);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_TRUE(back->messages.empty());
        ASSERT_EQ(back->document.model.relationships.size(), 2u);
        // Both relationships are shown; the two lines of one relationship are one again.
        EXPECT_EQ(back->document.diagrams.at(0).connections.size(), 2u);
    }
}

// Characters that XML does not allow are dropped from the text, not replaced or escaped, and the
// file stays readable. Names, documentation, owner and view names are each covered.
TEST(AmeffWriter, TextsWithCharactersXmlForbidsStillReadBack) {
    Document doc;
    doc.model.name = std::string("Model\x01\x1f", 7);
    // The length is given because the text contains a zero character, which would otherwise end it
    // after "Doel". The seven characters lose the zero and the last one and leave "DoelA".
    Element e = element(0x01, ElementType::Goal, std::string("Doel\0A\x0b", 7));
    // The tab is allowed in XML and must stay. The form feed goes, and so do the last three bytes,
    // which are the UTF-8 form of U+FFFF.
    e.documentation = "Regel\tmet\x0c tab\xef\xbf\xbf";
    e.owner = "Piet\x08";
    doc.model.append_element(e);
    doc.diagrams.push_back(view(0x31, std::string("View\x07")));
    doc.diagrams.back().nodes.push_back(node(0x01, {{0, 0}, {140, 60}}));
    const std::string text = write_ameff(doc, std::nullopt);
    EXPECT_SCHEMA_VALID(text);
    auto back = read_ameff(text);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->document.model.name, "Model");
    ASSERT_EQ(back->document.model.elements.size(), 1u);
    EXPECT_EQ(back->document.model.elements[0].name, "DoelA");
    EXPECT_EQ(back->document.model.elements[0].documentation, "Regel\tmet tab");
    EXPECT_EQ(back->document.model.elements[0].owner, "Piet");
    EXPECT_EQ(back->document.diagrams.at(0).name, "View");
}
