/*
 * Checks the rules that look for problems in a document and the window that lists them.
 * validate_model goes through the relationships, elements and views, and returns findings sorted
 * by severity, each with a message, a target kind and the id of the item. The window code then
 * counts and filters that list and, for a chosen finding, looks for the view and point where the
 * item can be shown. The tests build documents by hand, so every element needs documentation, a
 * relationship and a place in a view unless its absence is wanted, because otherwise extra
 * findings appear.
 */
#include <gtest/gtest.h>

#include "core/analysis/validation.hpp"
#include "core/model/relationship_rules.hpp"
#include "fixtures.hpp"

using namespace morvandel;
using namespace morvandel::test_support;

namespace {

const RelationshipType kServing{RelationshipKind::Serving};

// Leaving out the documentation gives the element a tip about it, so tests that want no such tip
// pass a short text.
Id add(Document& doc, ElementType kind, std::string name, std::string documentation = "") {
    const Id id = doc.model.add_element(kind, std::move(name));
    doc.model.element_mut(id)->documentation = std::move(documentation);
    return id;
}

// The parent is the id of the element around it, not an index. No relationship is filled in for
// the nesting, which is why a nested node made here leads to a finding in most notations.
void show(Diagram& d, const Id& element, std::optional<Id> parent = std::nullopt) {
    d.nodes.push_back(
        Node{element, Rect{{0, 0}, {100, 50}}, parent, std::nullopt, std::nullopt, std::nullopt});
}

}  // namespace

// A new document holds one view and nothing in it, so the empty view is all there is to report.
TEST(Validation, NewDocumentHasOnlyItsEmptyView) {
    const Document doc = Document::new_default();
    const auto findings = validate_model(doc);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0], (ValidationFinding{"View \"Standaardview\" is leeg", Severity::Tip,
                                              FindingTarget::View, doc.diagrams[0].id}));
}

// Every rule once (rule 3 twice), checked with message, severity, target and order.
TEST(Validation, EveryRuleInEmissionOrderSortedBySeverity) {
    Document doc;
    doc.model = Model::make("m");
    const Id klant = add(doc, ElementType::BusinessActor, "Klant", "d");
    const Id blank = add(doc, ElementType::Role, "  ");
    // The same name as the first actor once spaces and capitals are ignored. The later of the two
    // gets the warning. The application component called Klant is of another kind and does not
    // count as a duplicate.
    const Id klant2 = add(doc, ElementType::BusinessActor, " klant ", "x");
    const Id bestellen = add(doc, ElementType::Process, "Bestellen");
    const Id app = add(doc, ElementType::ApplicationComponent, "Klant", "d");
    const Id order = add(doc, ElementType::BusinessObject, "Order", "d");
    // Its single relationship has no existing source but still counts as a relationship, so this
    // element gets no finding of its own.
    const Id loose = add(doc, ElementType::BusinessObject, "Los", "d");  // only a dangling relationship
    const Id gone = Id::new_random();

    Model& m = doc.model;
    // The test needs a Composition that ArchiMate forbids. Should the rules ever allow this one,
    // the test stops here with a clear cause instead of failing on the list below.
    ASSERT_FALSE(relationship_allowed(RelationshipKind::Composition, ElementType::Process,
                                      ElementType::BusinessActor));
    // The first of equal relationships is not reported and the second is.
    relate(m, kServing, app, bestellen);
    const Id r2 = relate(m, kServing, app, bestellen);
    relate(m, kServing, app, bestellen);  // a third: no further warning
    const Id r4 = relate(m, kServing, klant, gone);
    const Id r5 = relate(m, RelationshipKind::Composition, bestellen, klant2);
    // Breaks two rules at once, as it is both forbidden and a repeat of the one before, so it
    // appears once as an error and once as a warning.
    const Id r6 = relate(m, RelationshipKind::Composition, bestellen, klant2);
    // Reading and writing the same object are different relationships for the duplicate rule, and
    // so are a directed and an undirected Association below.
    relate(m, RelationshipType::make_access(AccessKind::Read), bestellen, order);
    relate(m, RelationshipType::make_access(AccessKind::Write), bestellen, order);  // other payload
    relate(m, RelationshipType::make_association(true), klant, klant2);
    relate(m, RelationshipType::make_association(false), klant, klant2);
    {
        // The missing end is the source this time. The name does not appear in the message, which
        // uses only the kind.
        Relationship named = Relationship::make(kServing, Id::new_random(), loose);
        named.name = "only rule 1";
        m.append_relationship(named);
    }
    // The relationship was added last, so its id can be read from the end of the list now that the
    // local object is out of scope.
    const Id r_last = m.relationships.back().id;

    Diagram main = Diagram::make("Hoofd");
    for (const Id& e : {klant, klant2, bestellen, app, loose}) show(main, e);
    // A relationship between the two does exist in the model, but the node does not refer to one
    // as its nesting, and that is what the rule looks at.
    show(main, order, bestellen);  // nested without relationship
    const Id ghost = Id::new_random();
    // Gives two findings after each other, one for the view that shows a missing element and one
    // for the nesting, where the label is a question mark.
    show(main, ghost, klant);  // a missing element, nested too
    Diagram bpmn = Diagram::make("Proces");
    bpmn.notation = Notation::Bpmn;
    // Nested in the same way as in the first view, but the BPMN notation makes it acceptable.
    show(bpmn, bestellen, app);
    Diagram empty = Diagram::make("Leeg");
    empty.notes.push_back(Note{Rect{}, "notes do not count"});
    Diagram refers = Diagram::make("Verwijzing");
    // A reference to another view counts as content, so this view is not reported as empty
    // although it has no nodes.
    refers.view_refs.push_back(ViewRef{Id::new_random(), Rect{}});
    bpmn.view_refs.push_back(ViewRef{empty.id, Rect{}});
    // The views are copied into the document. The local ones keep the same ids and are used for
    // the expected findings.
    doc.diagrams = {main, bpmn, empty, refers};

    using S = Severity;
    using T = FindingTarget;
    // Within one severity the relationships come first, then the elements, then the views, each in
    // document order. The findings of one item stay together: the forbidden Composition stands
    // between the two dangling relationships. The nameless Role has no documentation either, but
    // no tip about that is expected for it.
    const std::vector<ValidationFinding> expected = {
        {"Serving verwijst naar een element dat niet bestaat", S::Error, T::Relationship, r4},
        {"Composition van Process \"Bestellen\" naar Business Actor \" klant \" is in ArchiMate niet "
         "toegestaan",
         S::Error, T::Relationship, r5},
        {"Composition van Process \"Bestellen\" naar Business Actor \" klant \" is in ArchiMate niet "
         "toegestaan",
         S::Error, T::Relationship, r6},
        {"Serving verwijst naar een element dat niet bestaat", S::Error, T::Relationship, r_last},
        {"Business Object \"Order\" is in view \"Hoofd\" genest zonder relatie", S::Error, T::Element, order},
        {"View \"Hoofd\" toont een element dat niet bestaat", S::Error, T::View, main.id},
        {"? is in view \"Hoofd\" genest zonder relatie", S::Error, T::Element, ghost},
        {"View \"Verwijzing\" verwijst naar een view die niet bestaat", S::Error, T::View, refers.id},
        {"Serving van Application Component \"Klant\" naar Process \"Bestellen\" komt meer dan eens voor",
         S::Warning, T::Relationship, r2},
        {"Composition van Process \"Bestellen\" naar Business Actor \" klant \" komt meer dan eens voor",
         S::Warning, T::Relationship, r6},
        {"Role heeft geen naam", S::Warning, T::Element, blank},
        {"Role (zonder naam) heeft geen relaties", S::Warning, T::Element, blank},
        {"Business Actor \" klant \" komt meer dan eens voor", S::Warning, T::Element, klant2},
        {"Role (zonder naam) staat in geen enkele view", S::Tip, T::Element, blank},
        {"Process \"Bestellen\" heeft geen documentatie", S::Tip, T::Element, bestellen},
        {"View \"Leeg\" is leeg", S::Tip, T::View, empty.id},
    };
    const auto got = validate_model(doc);
    // Stops at a different length, since the loop reads both lists with the same index.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].message, expected[i].message);
        EXPECT_EQ(got[i].severity, expected[i].severity);
        EXPECT_EQ(got[i].target, expected[i].target);
        EXPECT_EQ(got[i].id, expected[i].id);
    }
}

// Each of the 40 goals gives a warning and two tips, and each of the 10 views an error, 130
// findings in all. The list is long on purpose: a sort that does not keep equal items in order can
// still get a short list right.
TEST(Validation, SortKeepsEmissionOrderWithinSeverity) {
    Document doc;
    for (int i = 0; i < 40; ++i) add(doc, ElementType::Goal, "G" + std::to_string(i));
    for (int i = 0; i < 10; ++i) {
        Diagram d = Diagram::make("V" + std::to_string(i));
        // The reference gives each view its error and also keeps it from being reported as empty.
        d.view_refs.push_back(ViewRef{Id::new_random(), Rect{}});
        doc.diagrams.push_back(d);
    }
    // The first letter marks the severity and is followed by a space. It serves only to sort the
    // texts here and is cut off before the comparison.
    std::vector<std::string> emitted;  // what the rules give, in emission order
    for (const Element& e : doc.model.elements) {
        emitted.push_back("W " + element_label(doc, e.id) + " heeft geen relaties");
        emitted.push_back("T " + element_label(doc, e.id) + " staat in geen enkele view");
        emitted.push_back("T " + element_label(doc, e.id) + " heeft geen documentatie");
    }
    for (const Diagram& d : doc.diagrams)
        emitted.push_back("E View \"" + d.name + "\" verwijst naar een view die niet bestaat");
    std::vector<std::string> expected;
    // Going through the whole list once per severity gives a stable order without relying on a
    // sort.
    for (char s : {'E', 'W', 'T'})
        for (const auto& e : emitted)
            if (e[0] == s) expected.push_back(e.substr(2));
    std::vector<std::string> got;
    for (const auto& f : validate_model(doc)) got.push_back(f.message);
    EXPECT_EQ(got, expected);
}

// Both elements have documentation, a relationship and a place in the view, so the nesting is the
// only thing left to report. Every notation is tried, and only BPMN and DMN accept nesting without
// a reference to a relationship.
TEST(Validation, NestingWithoutRelationshipCountsOutsideBpmnAndDmn) {
    for (Notation n : all_values<Notation>()) {
        SCOPED_TRACE(variant_name(n));
        Document doc;
        const Id outer = add(doc, ElementType::Grouping, "G", "d");
        const Id inner = add(doc, ElementType::Process, "P", "d");
        // The Aggregation is in the model from the start, yet the first check still expects a
        // finding. Only when the inner node names it as its nesting does the finding go away.
        const Id rel = doc.model.add_relationship(RelationshipKind::Aggregation, outer, inner).value();
        Diagram d = Diagram::make("v");
        d.notation = n;
        show(d, outer);
        show(d, inner, outer);
        doc.diagrams = {d};
        const bool expected = n != Notation::Bpmn && n != Notation::Dmn;
        EXPECT_EQ(validate_model(doc).size(), expected ? 1u : 0u);
        // Node 1 is the inner element, as the outer one was added first.
        doc.diagrams[0].nodes[1].nesting = rel;
        EXPECT_TRUE(validate_model(doc).empty());
    }
}

TEST(Validation, ElementLabels) {
    Document doc;
    const Id named = add(doc, ElementType::ValueStream, " Levering ");
    // A no-break space and a tab: blank also covers white space outside ASCII.
    const Id blank = add(doc, ElementType::CourseOfAction, "\u00a0\t");
    // The name is quoted as written, with its spaces, and only a blank name is replaced.
    EXPECT_EQ(element_label(doc, named), "Value Stream \" Levering \"");
    EXPECT_EQ(element_label(doc, blank), "Course of Action (zonder naam)");
    EXPECT_EQ(element_label(doc, Id::new_random()), "?");
}

// Trimmed and in lower case, both goals become "één doel". Lowering only the letters A to Z would
// leave the capital É different and miss the duplicate.
TEST(Validation, DuplicateNamesFollowUnicodeLowerCase) {
    Document doc;
    add(doc, ElementType::Goal, "ÉÉN doel", "d");
    const Id second = add(doc, ElementType::Goal, " één DOEL", "d");
    add(doc, ElementType::Outcome, "één doel", "d");  // another kind: no duplicate
    Diagram d = Diagram::make("v");
    for (const Element& e : doc.model.elements) show(d, e.id);
    doc.diagrams = {d};
    std::vector<ValidationFinding> duplicates;
    // These elements have no relationships and give warnings for that too, so the duplicates are
    // picked out by the end of their message.
    for (const auto& f : validate_model(doc))
        if (f.message.ends_with("komt meer dan eens voor")) duplicates.push_back(f);
    ASSERT_EQ(duplicates.size(), 1u);
    // The message shows the name of the second goal as it was typed, not the form used for
    // comparing.
    EXPECT_EQ(duplicates[0].message, "Goal \" één DOEL\" komt meer dan eens voor");
    EXPECT_EQ(duplicates[0].id, second);
}

// The window keeps the full list and works with indexes into it, so a filter changes what is
// visible without copying or reordering findings.
TEST(ValidationWindow, FiltersCountsAndEmptyTexts) {
    auto finding = [](Severity s, std::string m) {
        return ValidationFinding{std::move(m), s, FindingTarget::View, Id::new_random()};
    };
    // The text "same" occurs as an error and as a tip, so hiding one of them has to go by severity
    // and not by message.
    const std::vector<ValidationFinding> findings = {
        finding(Severity::Error, "e1"), finding(Severity::Error, "same"), finding(Severity::Warning, "w1"),
        finding(Severity::Tip, "same"), finding(Severity::Tip, "t2")};
    // The positions are those of the enum: errors, warnings, tips.
    EXPECT_EQ(count_by_severity(findings), (std::array<std::size_t, 3>{2, 1, 2}));
    EXPECT_EQ(severity_filter_label(Severity::Warning, 1), "Waarschuwingen (1)");

    SeverityFilters filters;  // errors and warnings, no tips
    EXPECT_EQ(visible_findings(findings, filters), (std::vector<std::size_t>{0, 1, 2}));
    filters.shown[index_of(Severity::Error)] = false;
    filters.shown[index_of(Severity::Tip)] = true;
    // With errors off and tips on, the warning at index 2 and both tips remain, still numbered by
    // their place in the full list.
    EXPECT_EQ(visible_findings(findings, filters), (std::vector<std::size_t>{2, 3, 4}));
    EXPECT_FALSE(validation_empty_text(findings, filters).has_value());

    // There is a finding, but tips are hidden by default. The text then says that the chosen kinds
    // have nothing, which is different from having no findings at all.
    const std::vector<ValidationFinding> tips = {finding(Severity::Tip, "t")};
    EXPECT_EQ(validation_empty_text(tips, SeverityFilters{}), "Niets te melden in de gekozen soorten.");
    EXPECT_EQ(count_by_severity(tips)[index_of(Severity::Tip)], 1u);
    EXPECT_EQ(validation_empty_text({}, SeverityFilters{}), "Geen problemen gevonden.");
    EXPECT_EQ(severity_filter_label(Severity::Error, 0), "Fouten (0)");
}

// The last argument is the index of the view that is open now. That view is tried first, so that
// the user stays in it when the item is there as well, and after that the others from the first
// on.
TEST(ValidationWindow, ShowLeadsToTheItem) {
    Document doc;
    const Id a = add(doc, ElementType::ApplicationComponent, "A");
    const Id b = add(doc, ElementType::Process, "B");
    const Id hidden = add(doc, ElementType::Process, "C");
    // Shown in the second and third view. The other relationship exists in the model but has no
    // connection in a view, so it has no place.
    const Id rel = doc.model.add_relationship(kServing, a, b).value();
    const Id lonely = doc.model.add_relationship(kServing, a, hidden).value();

    Diagram first = Diagram::make("first");
    first.nodes.push_back(Node{a, Rect{{0, 0}, {100, 40}}, {}, {}, {}, {}});
    Diagram second = Diagram::make("second");
    second.nodes.push_back(Node{a, Rect{{200, 100}, {300, 140}}, {}, {}, {}, {}});
    second.nodes.push_back(Node{b, Rect{{500, 300}, {600, 340}}, {}, {}, {}, {}});
    second.connections.push_back(Connection{rel, Routing::Straight, {}});
    Diagram third = Diagram::make("third");  // a connection without its end nodes
    third.connections.push_back(Connection{rel, Routing::Straight, {}});
    doc.diagrams = {first, second, third};

    using T = FindingTarget;
    // The current view comes first, then the views in document order.
    EXPECT_EQ(find_show_place(doc, {T::Element, a}, 1), (ShowPlace{1, Point{250, 120}}));
    // The third view does not show A, so the search starts again at the first view instead of
    // going on from the current one.
    EXPECT_EQ(find_show_place(doc, {T::Element, a}, 2), (ShowPlace{0, Point{50, 20}}));
    EXPECT_EQ(find_show_place(doc, {T::Element, b}, 0), (ShowPlace{1, Point{550, 320}}));
    // The straight line runs between the node centres (250, 120) and (550, 320), and its middle is
    // (400, 220).
    EXPECT_EQ(find_show_place(doc, {T::Relationship, rel}, 0), (ShowPlace{1, Point{400, 220}}));
    // The connection is in the current view, which settles the view, but without its end nodes
    // there is no line to take a point from.
    EXPECT_EQ(find_show_place(doc, {T::Relationship, rel}, 2), (ShowPlace{2, std::nullopt}));
    EXPECT_EQ(find_show_place(doc, {T::View, third.id}, 0), (ShowPlace{2, std::nullopt}));
    EXPECT_FALSE(find_show_place(doc, {T::Element, hidden}, 0).has_value());
    EXPECT_FALSE(find_show_place(doc, {T::Relationship, lonely}, 0).has_value());
    EXPECT_FALSE(find_show_place(doc, {T::View, Id::new_random()}, 0).has_value());
    // The current index 0 refers to no view here, and the result is simply empty.
    EXPECT_FALSE(find_show_place(Document{}, {T::Element, a}, 0).has_value());
    EXPECT_EQ(not_shown_message(T::Element), "Dit element staat in geen enkele view.");
    EXPECT_EQ(not_shown_message(T::Relationship), "Deze relatie staat in geen enkele view.");
}
