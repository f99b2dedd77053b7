/*
 * Exports views to BPMN XML and checks the text: once letter for letter on a small view, then by
 * searching for tags and names in prepared views, and at the end on parent cycles and very deep
 * nesting. The tests get their text through written, and count and block narrow the search to a
 * tag or a part of it. The Fixtures tests pick their view by name from one prepared document. One
 * of them parses the export of each view again to check that its ids and references agree.
 */
#include "core/notations/bpmn/bpmn_xml.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

#include "core/exchange/xml_tree.hpp"
#include "core/file/id_text.hpp"
#include "support/bpmn_fixtures.hpp"

namespace morvandel {
namespace {

using testing::BpmnFixtures;

// A refused export is recorded as a failure, but the test goes on with empty text, in which
// searches for a tag find nothing.
std::string written(const Document& doc, std::size_t view) {
    auto xml = write_bpmn_xml(doc, view);
    EXPECT_TRUE(xml) << (xml ? "" : xml.error());
    return xml ? *xml : std::string();
}

// Counts plain substrings, so a tag name needs its trailing space: "message" without it would also
// match messageFlow.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The text of the element that starts with `open` up to its end tag `close`.
std::string block(const std::string& text, const std::string& open, const std::string& close) {
    // The search for the end tag takes the first one after the start. An element that holds
    // another of the same tag is therefore cut off at the inner end tag.
    const std::size_t from = text.find(open);
    if (from == std::string::npos) return {};
    const std::size_t to = text.find(close, from);
    // The length includes the end tag itself. Without an end tag the rest of the text is returned,
    // and without a start tag an empty string.
    return text.substr(from, to == std::string::npos ? std::string::npos : to + close.size() - from);
}

Id id(std::string_view text) { return parse_id_text(text).value(); }

TEST(BpmnXml, RefusesAMissingViewAndAnotherNotation) {
    Document doc = Document::new_default();
    // The default document has a single view, at index 0, so 1 is the first index past the end.
    // Index 0 exists and is refused for its notation instead.
    auto past = write_bpmn_xml(doc, 1);
    ASSERT_FALSE(past);
    EXPECT_EQ(past.error(), "deze view bestaat niet");
    auto archimate = write_bpmn_xml(doc, 0);
    ASSERT_FALSE(archimate);
    EXPECT_EQ(archimate.error(), "alleen een BPMN-view kan naar .bpmn");
}

TEST(BpmnXml, WritesTheWholeDocumentOfASmallView) {
    Document doc;
    Diagram view = Diagram::make("Aanvraag");
    view.notation = Notation::Bpmn;
    Element start = Element::make(ElementType::Event, "");
    // Ids appear in the output, also as part of the shape and edge ids, so they are fixed here to
    // let the whole text be compared.
    start.id = id("00000000-0000-4000-8000-000000000001");
    Element task = Element::make(ElementType::Process, "Beoordeel");
    task.id = id("00000000-0000-4000-8000-000000000002");
    Relationship next = Relationship::make(RelationshipType(RelationshipKind::Triggering), start.id, task.id);
    next.id = id("00000000-0000-4000-8000-000000000003");
    doc.model.append_element(start);
    doc.model.append_element(task);
    doc.model.append_relationship(next);
    // The half unit shows the rounding: x 0.5 is written as 1, while the width stays 40.5 - 0.5 =
    // 40.
    view.nodes.push_back(Node{start.id, Rect{{0.5f, 10}, {40.5f, 50}}, {}, {}, BpmnKind::StartEvent, {}});
    // This node has no BPMN kind. It is still written as a task, which follows from its element
    // type Process.
    view.nodes.push_back(Node{task.id, Rect{{100, 0}, {220, 70}}, {}, {}, std::nullopt, {}});
    view.connections.push_back(Connection{next.id, Routing::Straight, {}});
    doc.diagrams.push_back(view);

    // The waypoints follow from the line between the centres (20.5, 30) and (160, 35), cut off at
    // both rectangles. At x = 40.5 the height is 30 + 20 * 5 / 139.5, about 30.7, written as 41
    // and 31. At x = 100 it is about 32.8, written as 33.
    EXPECT_EQ(written(doc, 0),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<definitions xmlns=\"http://www.omg.org/spec/BPMN/20100524/MODEL\" "
              "xmlns:bpmndi=\"http://www.omg.org/spec/BPMN/20100524/DI\" "
              "xmlns:dc=\"http://www.omg.org/spec/DD/20100524/DC\" "
              "xmlns:di=\"http://www.omg.org/spec/DD/20100524/DI\" id=\"definitions\" "
              "targetNamespace=\"urn:pellatorn-designer\" exporter=\"Morvandel\" exporterVersion=\"0.1.0\">\n"
              "  <process id=\"process_main\" name=\"Aanvraag\" isExecutable=\"false\">\n"
              "    <startEvent id=\"el_00000000-0000-4000-8000-000000000001\">\n"
              "      <outgoing>rel_00000000-0000-4000-8000-000000000003</outgoing>\n"
              "    </startEvent>\n"
              "    <task id=\"el_00000000-0000-4000-8000-000000000002\" name=\"Beoordeel\">\n"
              "      <incoming>rel_00000000-0000-4000-8000-000000000003</incoming>\n"
              "    </task>\n"
              "    <sequenceFlow id=\"rel_00000000-0000-4000-8000-000000000003\" "
              "sourceRef=\"el_00000000-0000-4000-8000-000000000001\" "
              "targetRef=\"el_00000000-0000-4000-8000-000000000002\"/>\n"
              "  </process>\n"
              "  <bpmndi:BPMNDiagram id=\"diagram\">\n"
              "    <bpmndi:BPMNPlane id=\"plane\" bpmnElement=\"process_main\">\n"
              "      <bpmndi:BPMNShape id=\"el_00000000-0000-4000-8000-000000000001_di\" "
              "bpmnElement=\"el_00000000-0000-4000-8000-000000000001\">"
              "<dc:Bounds x=\"1\" y=\"10\" width=\"40\" height=\"40\"/></bpmndi:BPMNShape>\n"
              "      <bpmndi:BPMNShape id=\"el_00000000-0000-4000-8000-000000000002_di\" "
              "bpmnElement=\"el_00000000-0000-4000-8000-000000000002\">"
              "<dc:Bounds x=\"100\" y=\"0\" width=\"120\" height=\"70\"/></bpmndi:BPMNShape>\n"
              "      <bpmndi:BPMNEdge id=\"rel_00000000-0000-4000-8000-000000000003_di\" "
              "bpmnElement=\"rel_00000000-0000-4000-8000-000000000003\">\n"
              "        <di:waypoint x=\"41\" y=\"31\"/>\n"
              "        <di:waypoint x=\"100\" y=\"33\"/>\n"
              "      </bpmndi:BPMNEdge>\n"
              "    </bpmndi:BPMNPlane>\n"
              "  </bpmndi:BPMNDiagram>\n"
              "</definitions>\n");
}

// The reference doc is bound to the pair declared before it. Members are initialised in order of
// declaration, so fixtures must stay first.
struct Fixtures : ::testing::Test {
    std::pair<Document, std::vector<std::string>> fixtures = testing::bpmn_fixture_document();
    const Document& doc = fixtures.first;
    std::string of(const std::string& name) {
        const auto& names = fixtures.second;
        // The position of a name is also the index of its view. An unknown name gives the size of
        // the list, an index past the last view, which written then reports as a failure.
        const auto at = std::find(names.begin(), names.end(), name) - names.begin();
        return written(doc, static_cast<std::size_t>(at));
    }
};

TEST_F(Fixtures, AnEmptyViewHasAnEmptyMainProcessAndPlane) {
    const std::string xml = of("leeg");
    // The start and end tags on successive lines show that nothing was written between them.
    EXPECT_NE(xml.find("  <process id=\"process_main\" name=\"Leeg\" isExecutable=\"false\">\n  </process>\n"),
              std::string::npos);
    EXPECT_NE(xml.find("<bpmndi:BPMNPlane id=\"plane\" bpmnElement=\"process_main\">\n    </bpmndi:BPMNPlane>"),
              std::string::npos);
    EXPECT_EQ(xml.find("collaboration"), std::string::npos);
}

TEST_F(Fixtures, WithoutPoolsOneMainProcessHoldsEverythingWithArtifactsLast) {
    const std::string xml = of("zonder-pools");
    EXPECT_EQ(xml.find("<collaboration"), std::string::npos);
    EXPECT_EQ(count(xml, "<process "), 1u);
    // Angle brackets, double quotes and ampersands are escaped in the name, while the single
    // quotes stay as they are.
    EXPECT_NE(xml.find("<process id=\"process_main\" name=\"Bestelling &lt;&quot;snel&quot;&gt; &amp; 'goed'\""),
              std::string::npos);
    EXPECT_NE(xml.find("<textAnnotation id=\"note_0\"><text>Let op: &lt;b&gt; &amp; &quot;c&quot;</text>"),
              std::string::npos);
    EXPECT_NE(xml.find("<userTask id=\"el_"), std::string::npos);
    EXPECT_NE(xml.find("name=\"Controleer &amp; keur\""), std::string::npos);
    EXPECT_EQ(count(xml, "<sequenceFlow "), 3u);
    EXPECT_EQ(count(xml, "<association "), 2u);  // the group's and the Flow's, without pools
    EXPECT_EQ(count(xml, "<dataInputAssociation "), 1u);
    // Every flow element before the first artifact.
    const std::size_t first_artifact = xml.find("<group ");
    ASSERT_NE(first_artifact, std::string::npos);
    // rfind gives the last flow, so all of them come before the group. If the tag were absent,
    // rfind would return npos, the largest value, and the comparison would fail.
    EXPECT_LT(xml.rfind("<sequenceFlow "), first_artifact);
    EXPECT_LT(xml.rfind("<dataObjectReference "), first_artifact);
    // A find that misses returns npos and would satisfy this comparison, so it leans on the count
    // of associations above. The next line leans on the check of the annotation in the same way.
    EXPECT_LT(first_artifact, xml.find("<association "));
    EXPECT_LT(xml.rfind("<association "), xml.find("<textAnnotation "));
    EXPECT_NE(xml.find("<category id=\"category_"), std::string::npos);
    EXPECT_NE(xml.find("<categoryValue id=\"categoryValue_") , std::string::npos);
    EXPECT_NE(xml.find("value=\"Fase 1\""), std::string::npos);
}

TEST_F(Fixtures, PoolsMakeACollaborationWithTheirProcessesAndMessageFlows) {
    const std::string xml = of("twee-pools");
    const std::string collaboration = block(xml, "<collaboration", "</collaboration>");
    EXPECT_EQ(count(collaboration, "<participant "), 3u);  // two pools and the task outside them
    EXPECT_NE(collaboration.find("<participant id=\"participant_main\" name=\"Samenwerking\" processRef=\"process_main\"/>"),
              std::string::npos);
    EXPECT_EQ(count(collaboration, "<messageFlow "), 1u);
    EXPECT_NE(collaboration.find("name=\"Order\""), std::string::npos);
    // One process for each participant: the two pools and process_main for the task outside them.
    EXPECT_EQ(count(xml, "<process "), 3u);
    // With pools the plane refers to the collaboration; in a view without them it refers to
    // process_main.
    EXPECT_NE(xml.find("<bpmndi:BPMNPlane id=\"plane\" bpmnElement=\"collaboration\">"), std::string::npos);

    // This start also fits process_main, so it finds whichever process is written first. The name
    // check that follows makes sure it is the pool Klant.
    const std::string klant = block(xml, "<process id=\"process_", "</process>");
    EXPECT_NE(klant.find("name=\"Klant\""), std::string::npos);
    EXPECT_NE(klant.find("<textAnnotation id=\"note_0\">"), std::string::npos);
    EXPECT_EQ(count(klant, "<lane "), 2u);
    EXPECT_EQ(count(klant, "<flowNodeRef>"), 4u);
    EXPECT_NE(klant.find("name=\"Order\" dataObjectRef"), std::string::npos);   // in its lane's pool
    EXPECT_NE(klant.find("name=\"Los\" dataObjectRef"), std::string::npos);     // unconnected: the first pool
    // Read and write on one task: one property, one input, one output, one edge (the input).
    EXPECT_EQ(count(klant, "<property id=\"property_"), 1u);
    EXPECT_EQ(count(klant, "<dataInputAssociation id=\"rel_"), 1u);
    EXPECT_EQ(count(klant, "<dataOutputAssociation id=\"rel_"), 1u);
    // One relationship becomes two associations here, told apart by the suffixes _in and _out so
    // that their ids stay unique. The group captures the id without its suffix, to look for both.
    const std::regex input("<dataInputAssociation id=\"(rel_[0-9a-f-]+)_in\"");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(klant, m, input));
    // bpmnElement is how the diagram part refers to what it draws, so this counts the drawn lines:
    // one for the input and none for the output.
    EXPECT_EQ(count(xml, "bpmnElement=\"" + m[1].str() + "_in\""), 1u);
    EXPECT_EQ(count(xml, "bpmnElement=\"" + m[1].str() + "_out\""), 0u);

    const std::string main = block(xml, "<process id=\"process_main\"", "</process>");
    EXPECT_NE(main.find("<scriptTask "), std::string::npos);
    // The note was found in the first pool's process above, so it must not turn up here a second
    // time.
    EXPECT_EQ(main.find("<textAnnotation"), std::string::npos);
    EXPECT_EQ(main.find("<sequenceFlow"), std::string::npos);
    // The triggering from the task outside to a data object is an association of its process.
    EXPECT_EQ(count(main, "<association "), 1u);
    EXPECT_NE(xml.find("<message id=\"el_"), std::string::npos);
    EXPECT_NE(xml.find("<dataStore id=\"dataStore_"), std::string::npos);
    EXPECT_EQ(count(xml, "isHorizontal=\"true\""), 4u);  // two pools, two lanes
}

TEST_F(Fixtures, SubProcessesNestTheirElementsAndUnknownTypesAreLeftOut) {
    const std::string xml = of("subproces");
    const std::string sub = block(xml, "<subProcess ", "</subProcess>");
    // Two tasks and their one flow belong to the sub-process; the order of flows before artifacts
    // holds inside it as well.
    EXPECT_EQ(count(sub, "<task "), 2u);
    EXPECT_EQ(count(sub, "<sequenceFlow "), 1u);
    EXPECT_LT(sub.find("<sequenceFlow "), sub.find("<group "));
    EXPECT_EQ(sub.find("<association"), std::string::npos);
    EXPECT_NE(xml.find("isExpanded=\"true\""), std::string::npos);
    EXPECT_NE(xml.find("<callActivity "), std::string::npos);
    EXPECT_NE(xml.find("<exclusiveGateway "), std::string::npos);  // an untagged AND junction
    EXPECT_EQ(xml.find("CRM"), std::string::npos);
    EXPECT_EQ(count(xml, "<association "), 0u);   // the Serving lines touch the component
    // One of the three is the flow counted inside the sub-process, which leaves two outside it.
    EXPECT_EQ(count(xml, "<sequenceFlow "), 3u);  // the nesting's Composition is no flow
}

// Every id is given once, and every reference names an id the document gives: attributes
// that refer (sourceRef, targetRef, processRef, bpmnElement, categoryValueRef, dataObjectRef,
// dataStoreRef) and elements whose text refers (sourceRef, targetRef, flowNodeRef, incoming,
// outgoing).
TEST_F(Fixtures, EveryReferenceNamesAnElementTheDocumentHolds) {
    static constexpr std::string_view kRefAttributes[] = {"sourceRef", "targetRef", "processRef", "bpmnElement",
                                                          "categoryValueRef", "dataObjectRef", "dataStoreRef"};
    // sourceRef and targetRef stand in both lists because BPMN uses them as attributes on flows
    // and as child elements with text in data associations.
    static constexpr std::string_view kRefElements[] = {"sourceRef", "targetRef", "flowNodeRef", "incoming",
                                                        "outgoing"};
    for (std::size_t v = 0; v < doc.diagrams.size(); ++v) {
        SCOPED_TRACE(fixtures.second[v]);
        auto tree = build_xml_tree(written(doc, v));
        ASSERT_TRUE(tree) << tree.error();
        std::set<std::string> ids;
        // References are collected first and compared after the walk, because an element may name
        // an id that comes later: a start event's outgoing names a sequenceFlow written after it.
        std::vector<std::pair<std::string, std::string>> references;  // (where, id)
        // Walks the tree with a list of its own instead of recursion. The pointers lead into tree,
        // which must stay unchanged until the walk is done.
        std::vector<const XmlElement*> pending{&*tree};
        while (!pending.empty()) {
            const XmlElement* e = pending.back();
            pending.pop_back();
            if (const auto given = e->attribute("id")) {
                // insert reports false in second when the id was already in the set, which is how
                // a duplicate shows.
                EXPECT_TRUE(ids.insert(std::string(*given)).second) << "id given twice: " << *given;
            }
            for (std::string_view a : kRefAttributes)
                if (const auto ref = e->attribute(a)) references.emplace_back(e->name + " " + std::string(a), *ref);
            if (std::find(std::begin(kRefElements), std::end(kRefElements), e->name) != std::end(kRefElements))
                references.emplace_back(e->name, e->text);
            for (const XmlElement& c : e->children) pending.push_back(&c);
        }
        for (const auto& [where, ref] : references) EXPECT_TRUE(ids.count(ref)) << where << " names " << ref;
    }
}

// Shapes that get no element of their own are left out, and so is every line to them.
TEST_F(Fixtures, LinesToShapesLeftOutAreLeftOutToo) {
    const std::string xml = of("weggelaten");
    EXPECT_EQ(xml.find("Losse baan"), std::string::npos);
    EXPECT_EQ(xml.find("Kring"), std::string::npos);
    EXPECT_EQ(xml.find("Stap"), std::string::npos);
    EXPECT_EQ(xml.find("Notitie"), std::string::npos);
    // A line kept without one of its ends would refer to an id that the document does not give.
    EXPECT_EQ(xml.find("<messageFlow "), std::string::npos);
    EXPECT_EQ(xml.find("<sequenceFlow "), std::string::npos);
    EXPECT_EQ(xml.find("<dataInputAssociation "), std::string::npos);
    // What does exist is still joined: the task writes to the data store, and the message and
    // the group are associated with the task.
    EXPECT_EQ(count(xml, "<dataOutputAssociation "), 1u);
    EXPECT_EQ(count(xml, "<association "), 2u);
    EXPECT_EQ(count(xml, "<dataStore "), 1u);
    EXPECT_EQ(count(xml, "<message "), 1u);
    EXPECT_EQ(count(xml, "<category "), 1u);
}

TEST(BpmnXml, AParentCycleFromAFileEnds) {
    BpmnFixtures f;
    const std::size_t v = f.b.view("Kring", Notation::Bpmn);
    const Id a = f.shape(v, BpmnKind::Task, ElementType::Process, "A", BpmnFixtures::at(0, 0, 120, 70));
    const Id b = f.shape(v, BpmnKind::SubProcess, ElementType::Process, "B", BpmnFixtures::at(0, 0, 220, 140));
    const Id l = f.shape(v, BpmnKind::Lane, ElementType::Role, "L", BpmnFixtures::at(0, 0, 600, 110));
    // The first two shapes are nested in each other and the lane in itself, so following parents
    // upwards from any of the three never reaches a top.
    f.nest(v, a, b);
    f.nest(v, b, a);
    f.nest(v, l, l);
    const std::string xml = written(f.b.doc, v);
    // Only the end of the export matters here: the closing tag shows that the writer came through
    // the cycle. Where the three shapes end up is not checked.
    EXPECT_NE(xml.find("</definitions>"), std::string::npos);
}

TEST(BpmnXml, LanesNestedDeeplyAreWrittenInsideEachOtherAtBoundedIndentation) {
    BpmnFixtures f;
    const std::size_t v = f.b.view("Banen", Notation::Bpmn);
    const Id pool = f.shape(v, BpmnKind::Pool, ElementType::BusinessActor, "P", BpmnFixtures::at(0, 0, 900, 600));
    constexpr int kDepth = 3000;
    std::vector<Id> lanes;
    // The first lane goes into the pool and each later one into the lane made just before it. The
    // test on i also keeps back() from being called on an empty list.
    for (int i = 0; i < kDepth; ++i)
        lanes.push_back(f.shape(v, BpmnKind::Lane, ElementType::Role, "L" + std::to_string(i),
                                BpmnFixtures::at(0, 0, 600, 110), i == 0 ? pool : lanes.back()));
    const std::string xml = written(f.b.doc, v);
    EXPECT_EQ(count(xml, "<lane "), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(count(xml, "</lane>"), static_cast<std::size_t>(kDepth));
    // One fewer than the lanes, because the outermost lane lies directly in the pool and not in
    // another lane.
    EXPECT_EQ(count(xml, "<childLaneSet "), static_cast<std::size_t>(kDepth - 1));
    // Each lane inside the one before it: L0, L1, L2 open before the first lane closes.
    const std::size_t first_close = xml.find("</lane>");
    EXPECT_LT(xml.find("name=\"L2\""), first_close);
    // The innermost lane opens before any lane closes, so the chain is unbroken over its full
    // depth.
    EXPECT_LT(xml.find("name=\"L" + std::to_string(kDepth - 1) + "\""), first_close);
    // Indentation stops growing: the text stays linear in the number of lanes.
    EXPECT_LT(xml.size(), static_cast<std::size_t>(kDepth) * 1000);
}

// Sub-processes each inside the one before, as deep as a file may make them: written inside
// each other without running out of stack, the innermost with its own tasks and flow, at
// bounded indentation.
TEST(BpmnXml, SubProcessesNestedDeeplyAreWrittenInsideEachOther) {
    BpmnFixtures f;
    const std::size_t v = f.b.view("Diep", Notation::Bpmn);
    constexpr int kDepth = 20000;
    std::vector<Id> subs;
    // The cast gives both branches of the conditional a common type, as nullopt and a plain Id
    // have none. The first sub-process gets no parent, each later one the sub-process before it.
    for (int i = 0; i < kDepth; ++i)
        subs.push_back(f.shape(v, BpmnKind::SubProcess, ElementType::Process, "S" + std::to_string(i),
                               BpmnFixtures::at(0, 0, 600, 400), i == 0 ? std::nullopt : std::optional<Id>(subs.back())));
    // Both tasks go into the last sub-process made, which is the innermost one.
    const Id a = f.shape(v, BpmnKind::Task, ElementType::Process, "A", BpmnFixtures::at(0, 0, 120, 70), subs.back());
    const Id b = f.shape(v, BpmnKind::Task, ElementType::Process, "B", BpmnFixtures::at(0, 0, 120, 70), subs.back());
    f.flow(v, RelationshipType(RelationshipKind::Triggering), a, b, "verder");
    const std::string xml = written(f.b.doc, v);
    EXPECT_EQ(count(xml, "<subProcess "), static_cast<std::size_t>(kDepth));
    EXPECT_EQ(count(xml, "</subProcess>"), static_cast<std::size_t>(kDepth));
    // All open before the first one closes, the tasks and their flow in the innermost.
    const std::size_t first_close = xml.find("</subProcess>");
    EXPECT_LT(xml.find("name=\"S" + std::to_string(kDepth - 1) + "\""), first_close);
    // The first end tag belongs to the innermost sub-process. A flow that comes before it, and
    // after task B as checked next, was therefore written in that sub-process and not further out.
    EXPECT_LT(xml.find("<sequenceFlow "), first_close);
    EXPECT_GT(xml.find("<sequenceFlow "), xml.find("name=\"B\""));
    // One shape for each sub-process and two for the tasks A and B.
    EXPECT_EQ(count(xml, "<bpmndi:BPMNShape "), static_cast<std::size_t>(kDepth + 2));
    // At this depth the bound is 20,000,000 characters, while indentation growing by two spaces a
    // level would need about 400,000,000.
    EXPECT_LT(xml.size(), static_cast<std::size_t>(kDepth) * 1000);
}

}  // namespace
}  // namespace morvandel
