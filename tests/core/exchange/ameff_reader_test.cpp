/*
 * Feeds ArchiMate exchange texts to read_ameff and checks the document and messages that come
 * back, or the error. One large text, kFixture, serves two tests: the first fixes which elements
 * and relationships survive and in what order, and the second uses those positions to look up the
 * Ids that views refer to. A change to the fixture's elements or relationships therefore touches
 * both. The other tests build small texts of their own for costs, failures, entities and a model
 * without views. Nothing mutable is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/exchange/ameff_reader.hpp"
#include "core/model/relationship_rules.hpp"

using namespace morvandel;

namespace {

// Valid and faulty input are mixed on purpose, and the position of items matters. Relationship r6
// names r7 as its source before r7 is declared, while r5 names r1, which is already read; the two
// give different messages. The element "actor" has two nodes in the first view, and n5 hangs under
// the second one. Between app and proc there are two relationships, an unnamed Realization first
// and r10 last, so that the choice for a nesting can be tested. Prefixed and unprefixed tags occur
// together.
constexpr std::string_view kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<a:model xmlns:a="http://www.opengroup.org/xsd/archimate/3.0/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" identifier="m">
  <a:name> Proef </a:name>
  <propertyDefinitions>
    <propertyDefinition identifier="p1"><name>KOSTEN</name></propertyDefinition>
    <propertyDefinition identifier="p2"><name>Kriticiteit</name></propertyDefinition>
    <propertyDefinition identifier="p3"><name>eigenaar</name></propertyDefinition>
    <propertyDefinition identifier="p4"><name>Raci</name></propertyDefinition>
    <propertyDefinition identifier="p5"><name>Anders</name></propertyDefinition>
    <propertyDefinition><name>kosten</name></propertyDefinition>
  </propertyDefinitions>
  <elements>
    <element identifier="actor" xsi:type="BusinessActor">
      <name>Klant</name>
      <documentation>  Uitleg  </documentation>
      <properties>
        <property propertyDefinitionRef="p1"><value>&#x20AC; 1.234,50</value></property>
        <property propertyDefinitionRef="p2"><value>Hoog</value></property>
        <property propertyDefinitionRef="p3"><value> Piet </value></property>
        <property propertyDefinitionRef="p5"><value>x</value></property>
      </properties>
    </element>
    <element identifier="role" xsi:type="BusinessRole">
      <name>Rol</name>
      <properties>
        <property propertyDefinitionRef="p1"><value>onbekend</value></property>
        <property propertyDefinitionRef="p2"><value>heel hoog</value></property>
      </properties>
    </element>
    <element identifier="gap" xsi:type="Gap"><name>Delta</name></element>
    <element xsi:type="Goal"><name>Zonder identifier</name></element>
    <element identifier="goal" xsi:type="Goal"><name>Doel</name></element>
    <element identifier="or" xsi:type="OrJunction"/>
    <element identifier="proc" xsi:type="ApplicationProcess"><name>Verwerken</name></element>
    <element identifier="app" xsi:type="ApplicationComponent"><name>Systeem</name></element>
  </elements>
  <relationships>
    <relationship source="app" target="proc" xsi:type="Realization"/>
    <relationship identifier="r1" source="actor" target="role" xsi:type="Assignment"><name>speelt</name></relationship>
    <relationship identifier="r2" source="gap" target="goal" xsi:type="Association"/>
    <relationship identifier="r3" source="goal" target="actor" xsi:type="Serving"/>
    <relationship identifier="r5" source="r1" target="goal" xsi:type="Association"/>
    <relationship identifier="r6" source="r7" target="goal" xsi:type="Association"/>
    <relationship identifier="r7" source="role" target="proc" xsi:type="Assignment">
      <properties>
        <property propertyDefinitionRef="p5"><value>R</value></property>
        <property propertyDefinitionRef="p4"><value>accountable</value></property>
      </properties>
    </relationship>
    <relationship identifier="r8" source="actor" target="goal" xsi:type="Association" isDirected="1"/>
    <relationship identifier="r9" source="role" target="proc" xsi:type="Realisation"/>
    <relationship identifier="r10" source="app" target="proc" xsi:type="Assignment"><name>draait</name></relationship>
  </relationships>
  <organizations>
    <item identifierRef="v1"/>
    <item>
      <label>Buiten</label>
      <item identifierRef="v2"/>
      <item>
        <label> Binnen </label>
        <item><label>Dieper</label><item identifierRef="v3"/></item>
        <item><label>Elementen</label><item identifierRef="actor"/></item>
      </item>
    </item>
  </organizations>
  <views>
    <diagrams>
      <view identifier="v1" xsi:type="Diagram">
        <name>Eerste</name>
        <node identifier="n1" elementRef="actor" x="10" y="20" w="5" h="30">
          <node identifier="n2" elementRef="role" x="20" y="30" w="50" h="40">
            <node identifier="n4" elementRef="actor" x="0" y="0" w="1" h="1">
              <node identifier="n5" elementRef="proc" x="510" y="510" w="60" h="60"/>
            </node>
          </node>
          <node identifier="n3" elementRef="goal" y="7" w="NaN" h="inf"/>
        </node>
        <node identifier="lbl" xsi:type="Label" x="0" y="0" w="10" h="10">
          <node identifier="n6" elementRef="or" x="1e39" y="-2.5" w="20" h="20"/>
        </node>
        <connection identifier="c1" relationshipRef="r8" source="n1" target="n3">
          <bendpoint x="1" y="2"/>
          <bendpoint x="3.5" y="NaN"/>
        </connection>
        <connection identifier="c2" relationshipRef="r1" source="n1" target="n2"/>
        <connection identifier="c3" relationshipRef="gap" source="n1" target="n2"/>
        <connection identifier="c4" relationshipRef="r3" source="n3" target="n1"/>
      </view>
      <view identifier="v2">
        <name>Tweede</name>
        <node elementRef="app" x="0" y="0" w="100" h="100">
          <node elementRef="proc" x="10" y="10" w="20" h="20"/>
        </node>
        <connection relationshipRef="r10"/>
      </view>
      <view identifier="v3" xsi:type="Diagram">
        <name>Derde</name>
        <node elementRef="app" x="0" y="0" w="100" h="100">
          <node elementRef="proc" x="10" y="10" w="20" h="20"/>
        </node>
      </view>
    </diagrams>
  </views>
</a:model>
)";

// Finds the first relationship with this name, or null when there is none. The pointer refers into
// the model's own list, so it holds only as long as that model lives and its list is unchanged.
const Relationship* named(const Model& m, std::string_view name) {
    for (const auto& r : m.relationships)
        if (r.name == name) return &r;
    return nullptr;
}

// Takes two corners, whereas the exchange text gives a corner and a size: x 20, y 30, w 50, h 40
// is written here as rect(20, 30, 70, 70).
Rect rect(float x0, float y0, float x1, float y1) { return Rect{{x0, y0}, {x1, y1}}; }

}  // namespace

TEST(AmeffReader, ElementsPropertiesAndMessages) {
    // A precondition of the fixture: r3 is a Serving from a Goal to a Business Actor. If the rules
    // came to allow that, r3 would be kept and the counts and messages below would fail for a
    // reason that has nothing to do with reading.
    ASSERT_FALSE(
        relationship_allowed(RelationshipKind::Serving, ElementType::Goal, ElementType::BusinessActor));
    auto r = read_ameff(kFixture);
    ASSERT_TRUE(r.ok()) << r.error();
    const Model& m = r->document.model;
    EXPECT_EQ(m.name, "Proef");

    // Eight elements are in the text; the Gap and the Goal without identifier drop out. The size
    // is asserted first because the indexes below rely on it.
    ASSERT_EQ(m.elements.size(), 6u);
    const Element& actor = m.elements[0];
    EXPECT_EQ(actor.kind, ElementType::BusinessActor);
    EXPECT_EQ(actor.name, "Klant");
    EXPECT_EQ(actor.documentation, "Uitleg");
    // The text is "€ 1.234,50": the sign is dropped, the dot groups thousands and the comma is the
    // decimal mark. The property is found although its definition is spelled KOSTEN, so case does
    // not count.
    EXPECT_EQ(actor.cost, 1234.5);
    EXPECT_EQ(actor.criticality, Criticality::High);
    EXPECT_EQ(actor.owner, "Piet");
    const Element& role = m.elements[1];
    EXPECT_EQ(role.kind, ElementType::Role);
    // Both values of this element are unreadable, yet only the cost leaves a message; "heel hoog"
    // disappears silently.
    EXPECT_EQ(role.cost, std::nullopt);
    EXPECT_EQ(role.criticality, std::nullopt);
    EXPECT_EQ(m.elements[2].name, "Doel");
    // OrJunction has no kind of its own: it becomes a Junction with a flag set.
    EXPECT_EQ(m.elements[3].kind, ElementType::Junction);
    EXPECT_TRUE(m.elements[3].or_junction);
    EXPECT_EQ(m.elements[3].name, "");
    EXPECT_EQ(m.elements[4].kind, ElementType::Process);
    EXPECT_EQ(m.elements[5].kind, ElementType::ApplicationComponent);
    for (const auto& e : m.elements) EXPECT_FALSE(e.id.is_nil());

    // Ten relationships are in the text. Four are refused with a message (r2, r3, r5 and r6), and
    // r9 drops out without one because its type is spelled "Realisation".
    ASSERT_EQ(m.relationships.size(), 5u);
    EXPECT_EQ(m.relationships[0].kind.kind, RelationshipKind::Realization);  // without identifier
    const Relationship* speelt = named(m, "speelt");
    ASSERT_NE(speelt, nullptr);
    EXPECT_EQ(speelt->source, actor.id);
    EXPECT_EQ(speelt->target, role.id);
    // This is r7, which has two properties. The value "R" belongs to the definition named "Anders"
    // and must not be taken for a role; "accountable" under "Raci" counts, in lower case too.
    EXPECT_EQ(m.relationships[2].raci, RaciRole::Accountable);
    EXPECT_EQ(m.relationships[2].source, role.id);
    EXPECT_TRUE(m.relationships[3].kind == RelationshipType::make_association(true));
    EXPECT_EQ(m.relationships[4].name, "draait");

    // The whole list is compared, so order matters: elements first, then relationships, both as
    // they stand in the text. It also proves that the other losses are silent, such as the Goal
    // without identifier, the actor's second node and the connections c3 and c4. The fifth message
    // holds an Id rather than "r1", because the source was found but is a relationship, not an
    // element.
    const std::vector<std::string> expected = {
        "kosten \"onbekend\" van \"Rol\" overgeslagen (geen getal)",
        "Gap \"Delta\" overgeslagen (bestaat niet in ArchiMate 4)",
        "Association overgeslagen: bron of doel ontbreekt",
        "relatie overgeslagen: Serving van Goal naar Business Actor is niet toegestaan",
        "relatie overgeslagen: element " + speelt->id.to_string() + " bestaat niet",
        "Association overgeslagen: bron of doel ontbreekt",
    };
    EXPECT_EQ(r->messages, expected);
}

// A cost is the number its text denotes, or no cost with a message: never another number.
TEST(AmeffReader, CostsAreTheNumbersTheirTextsDenote) {
    // As a number this is nearly 10^400, beyond the largest double of about 1.8 × 10^308. It has
    // no exponent, so it tests the range by length alone, and it shows that a long text is cut to
    // 40 characters and an ellipsis in the message.
    const std::string nines(400, '9');
    struct Case {
        std::string value;
        std::optional<double> cost;
        std::string message;  // empty: none
    };
    // In "1.0E7" the dot is a decimal point, in "1.234,50" it groups thousands. Empty text means
    // no cost and is no mistake, hence no message. "inf" is listed because common number parsers
    // accept it.
    const Case cases[] = {
        {"1.0E7", 1e7, ""},
        {"2,5e-3", 0.0025, ""},
        {"\xe2\x82\xac 1.234,50", 1234.5, ""},
        {"1500", 1500.0, ""},
        {"", std::nullopt, ""},
        {"onbekend", std::nullopt, "kosten \"onbekend\" van \"Klant\" overgeslagen (geen getal)"},
        {"1x2", std::nullopt, "kosten \"1x2\" van \"Klant\" overgeslagen (geen getal)"},
        {"inf", std::nullopt, "kosten \"inf\" van \"Klant\" overgeslagen (geen getal)"},
        {"1e400", std::nullopt, "kosten \"1e400\" van \"Klant\" overgeslagen (getal te groot)"},
        {nines, std::nullopt,
         "kosten \"" + nines.substr(0, 40) + "\xe2\x80\xa6\" van \"Klant\" overgeslagen (getal te groot)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 40));
        // The value goes into the XML as it is, so a new case must not hold a bare "<" or "&".
        const std::string text =
            "<model><name>M</name><propertyDefinitions><propertyDefinition identifier=\"k\"><name>Kosten</name>"
            "</propertyDefinition></propertyDefinitions><elements><element identifier=\"a\" "
            "xsi:type=\"BusinessActor\"><name>Klant</name><properties><property propertyDefinitionRef=\"k\">"
            "<value>" + c.value + "</value></property></properties></element></elements></model>";
        auto r = read_ameff(text);
        ASSERT_TRUE(r.ok()) << r.error();
        ASSERT_EQ(r->document.model.elements.size(), 1u);
        EXPECT_EQ(r->document.model.elements[0].cost, c.cost);
        // A readable or empty cost must leave the list empty, so a needless message fails too.
        EXPECT_EQ(r->messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
}

TEST(AmeffReader, ViewsNodesConnectionsAndNesting) {
    auto r = read_ameff(kFixture);
    ASSERT_TRUE(r.ok()) << r.error();
    const Document& doc = r->document;
    const Model& m = doc.model;
    // Views refer to elements and relationships by Id. The positions used here are the ones the
    // previous test establishes, with dropped items already left out.
    const Id actor = m.elements[0].id, role = m.elements[1].id, goal = m.elements[2].id,
             junction = m.elements[3].id, process = m.elements[4].id;
    const Id app = m.elements[5].id;
    const Id realization = m.relationships[0].id, speelt = m.relationships[1].id,
             assignment = m.relationships[2].id, association = m.relationships[3].id,
             draait = m.relationships[4].id;

    ASSERT_EQ(doc.diagrams.size(), 3u);
    const Diagram& v1 = doc.diagrams[0];
    EXPECT_EQ(v1.name, "Eerste");
    EXPECT_EQ(v1.notation, Notation::ArchiMate);
    ASSERT_EQ(v1.nodes.size(), 5u);  // the second node of the actor is not made
    struct Expected {
        Id element;
        Rect rect;
        std::optional<Id> parent, nesting;
    };
    // The order is that of the text, with a node before the nodes inside it. A parent is named by
    // its element's Id, and it follows from the nesting of the tags, not from the rectangles: the
    // process at 510 lies far outside the role that holds it. The goal loses its parent although
    // an Association with the actor exists, so that kind does not carry a nesting.
    const Expected nodes[] = {
        {actor, rect(10, 20, 20, 50), std::nullopt, std::nullopt},  // width 5 becomes 10
        {role, rect(20, 30, 70, 70), actor, speelt},
        // Hangs under the node enclosing the actor's second node.
        {process, rect(510, 510, 570, 570), role, assignment},
        // No relationship fits: the parent is cleared; unreadable sizes become 10.
        {goal, rect(0, 7, 10, 17), std::nullopt, std::nullopt},
        // Under a label without element: top level; a coordinate beyond float range reads 0.
        {junction, rect(0, -2.5f, 20, 17.5f), std::nullopt, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(nodes); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v1.nodes[i].element, nodes[i].element);
        EXPECT_EQ(v1.nodes[i].rect, nodes[i].rect);
        EXPECT_EQ(v1.nodes[i].parent, nodes[i].parent);
        EXPECT_EQ(v1.nodes[i].nesting, nodes[i].nesting);
    }
    ASSERT_EQ(v1.connections.size(), 3u);
    // Bendpoints make the routing manual, and the unreadable y of the second one reads as 0. The
    // connections c3, which names an element, and c4, which names the refused r3, are not made.
    EXPECT_EQ(v1.connections[0], (Connection{association, Routing::Manual, {{1, 2}, {3.5f, 0}}}));
    EXPECT_EQ(v1.connections[1], (Connection{speelt, Routing::Straight, {}}));
    EXPECT_EQ(v1.connections[2], (Connection{assignment, Routing::Straight, {}}));  // added for the nesting

    // Two candidates: the one with a connection in the view wins; without connections the
    // first one is chosen and gets a straight connection.
    for (std::size_t v : {1, 2}) {
        SCOPED_TRACE(v);
        // Draait comes later in the model than the Realization, so in the second view only its
        // connection can make it win. That connection has no source or target; its relationshipRef
        // is enough.
        const Id chosen = v == 1 ? draait : realization;
        const Diagram& d = doc.diagrams[v];
        ASSERT_EQ(d.nodes.size(), 2u);
        EXPECT_EQ(d.nodes[1].parent, app);
        EXPECT_EQ(d.nodes[1].nesting, chosen);
        // One connection in both views: the one already present is not doubled for the nesting,
        // and a missing one is added.
        ASSERT_EQ(d.connections.size(), 1u);
        EXPECT_EQ(d.connections[0], (Connection{chosen, Routing::Straight, {}}));
    }

    // Folders: items directly under organizations are containers only; items that lead to
    // no view make no folder.
    ASSERT_EQ(doc.folders.size(), 2u);
    // Binnen holds no view itself but is kept because Dieper, inside it, does. "Elementen" leads
    // only to an element and is left out.
    EXPECT_EQ(doc.folders[0].name, "Binnen");
    EXPECT_EQ(doc.folders[0].parent, std::nullopt);
    EXPECT_EQ(doc.folders[1].name, "Dieper");
    EXPECT_EQ(doc.folders[1].parent, doc.folders[0].id);
    EXPECT_EQ(doc.diagrams[0].folder, std::nullopt);
    // The second view stands in "Buiten", which lies directly under organizations, so it ends up
    // at the top level like the first.
    EXPECT_EQ(doc.diagrams[1].folder, std::nullopt);
    EXPECT_EQ(doc.diagrams[2].folder, doc.folders[1].id);
}

TEST(AmeffReader, Failures) {
    struct Case {
        std::string text;
        std::string prefix;
    };
    std::string deep = "<model>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    // The byte E9 is "é" in Latin-1, but in UTF-8, the default without a declaration, it opens a
    // longer sequence that "<" cannot continue. The x:diagram case is well-formed XML and is
    // refused for its root element alone.
    const Case cases[] = {
        {"", "leeg bestand"},
        {"<?xml version=\"1.0\"?><!-- leeg -->", "leeg bestand"},
        {"<x:diagram xmlns:x=\"urn:x\"/>", "dit is geen ArchiMate Exchange Format-bestand"},
        {"<model><name>caf\xe9</name></model>", "ongeldige XML: not well-formed (invalid token)"},
        {deep, "ongeldige XML: no element found"},  // any depth, but every element must close
        {"<!DOCTYPE model [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<model><elements><element identifier=\"&x;\" xsi:type=\"Goal\"/></elements></model>",
         "reference to external entity in attribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        auto r = read_ameff(c.text);
        ASSERT_FALSE(r.ok());
        // The result is 0 only when the error starts with the prefix; what follows it is left
        // open.
        EXPECT_EQ(r.error().rfind(c.prefix, 0), 0u) << r.error();
    }
}

TEST(AmeffReader, EntitiesDeclaredInTheFileAddNothing) {
    std::string laughs = "<!DOCTYPE model [<!ENTITY l0 \"lol\">";
    // Each entity holds ten references to the one before, so l1 is 10 times "lol", l2 is 100
    // times, and l9 would be 10^9 times, or 3 × 10^9 characters, if it were expanded.
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs +=
        "<!ENTITY pw SYSTEM \"file:///etc/passwd\">]>"
        "<model><name>A&l9;B&pw;C</name><elements>"
        "<element identifier=\"e\" xsi:type=\"Goal\"><name>&l9;</name></element></elements></model>";
    auto r = read_ameff(laughs);
    ASSERT_TRUE(r.ok()) << r.error();
    // The text around the two references is joined, and neither the nested entity nor the external
    // file adds a character.
    EXPECT_EQ(r->document.model.name, "ABC");
    ASSERT_EQ(r->document.model.elements.size(), 1u);
    EXPECT_EQ(r->document.model.elements[0].name, "");

    // In an attribute value the parser expands entities; its guard against amplification
    // stops this one.
    laughs.replace(laughs.find("identifier=\"e\""), 14, "identifier=\"&l9;\"");
    r = read_ameff(laughs);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().rfind("ongeldige XML: limit on input amplification factor", 0), 0u) << r.error();
}

// Sections for elements, relationships and views may all be missing; that is neither an error nor
// worth a message.
TEST(AmeffReader, WithoutViewsTheDefaultViewIsAdded) {
    auto r = read_ameff("<model><name>M</name></model>");
    ASSERT_TRUE(r.ok()) << r.error();
    ASSERT_EQ(r->document.diagrams.size(), 1u);
    EXPECT_EQ(r->document.diagrams[0].name, "Standaardview");
    EXPECT_TRUE(r->messages.empty());
}
