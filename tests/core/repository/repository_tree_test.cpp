// Which elements the Repository pane lists, in which groups and in which order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/repository_tree.hpp"

namespace morvandel {
namespace {

// Keeps the order of the list as the model order, on which the tests for equal names rely.
std::vector<Element> elements_of(std::initializer_list<std::pair<ElementType, const char*>> items) {
    std::vector<Element> out;
    for (const auto& [kind, name] : items) out.push_back(Element::make(kind, name));
    return out;
}

// The groups as "header: name, name, ...".
std::vector<std::string> shown(const std::vector<RepositoryGroup>& groups) {
    std::vector<std::string> out;
    for (const RepositoryGroup& g : groups) {
        std::string line = g.header + ":";
        // Names follow the header with single spaces between them, as in "Business (3): Alpha
        // alpha beta". The count is already part of the header.
        for (const Element* e : g.elements) line += " " + e->name;
        out.push_back(line);
    }
    return out;
}

using Lines = std::vector<std::string>;

// Groups follow a fixed layer order, whatever the order of the elements, and a layer without
// elements, here Application, gets no group. Within Business, "Alpha" and "alpha" are equal when
// case is ignored, so their bytes decide and the capital comes first. Kinds play no part: an
// actor, a product and an object are mixed by name.
TEST(RepositoryGroups, LayersInTheirOrderNamesCaseInsensitiveThenByBytes) {
    const auto elements = elements_of({
        {ElementType::Node, "server"},
        {ElementType::BusinessObject, "beta"},
        {ElementType::Capability, "Groei"},
        {ElementType::Product, "alpha"},
        {ElementType::BusinessActor, "Alpha"},
        {ElementType::WorkPackage, "Fase 1"},
        {ElementType::Goal, "Doel"},
        {ElementType::Location, "Utrecht"},
    });
    EXPECT_EQ(
        shown(repository_groups(elements, Notation::ArchiMate, nullptr)),
        (Lines{"Strategy (1): Groei", "Common (1): Utrecht", "Business (3): Alpha alpha beta",
               "Technology (1): server", "Motivation (1): Doel", "Implementation & Migration (1): Fase 1"}));
}

// Three elements share a name but differ in kind. They must stay in model order, so the sort has
// to be stable and may not use the kind to break a tie.
TEST(RepositoryGroups, EqualNamesKeepTheirModelOrder) {
    auto elements = elements_of({{ElementType::Role, "Zelfde"},
                                 {ElementType::Role, "aap"},
                                 {ElementType::Process, "Zelfde"},
                                 {ElementType::Event, "Zelfde"}});
    const auto groups = repository_groups(elements, Notation::ArchiMate, nullptr);
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].elements.size(), 4u);
    // Compares addresses, not names, as three names are the same. The groups point into the vector
    // that was passed in, so it must outlive them and may not be resized while they are in use.
    EXPECT_EQ(groups[0].elements[0], &elements[1]);
    EXPECT_EQ(groups[0].elements[1], &elements[0]);
    EXPECT_EQ(groups[0].elements[2], &elements[2]);
    EXPECT_EQ(groups[0].elements[3], &elements[3]);
}

// É is lowered to é before comparing, so both forms stand together after zebra, whose first byte
// is lower than that of é in UTF-8. The tie between them falls to the original bytes, which puts
// the capital first, just as with Zebra and zebra.
TEST(RepositoryGroups, NamesBeyondAsciiSortByTheirLowerCase) {
    const auto elements = elements_of({{ElementType::Goal, "éclair"},
                                       {ElementType::Goal, "zebra"},
                                       {ElementType::Goal, "Éclair"},
                                       {ElementType::Goal, "Zebra"},
                                       {ElementType::Goal, "apple"}});
    EXPECT_EQ(shown(repository_groups(elements, Notation::ArchiMate, nullptr)),
              (Lines{"Motivation (5): apple Zebra zebra Éclair éclair"}));
}

TEST(RepositoryGroups, EachNotationListsOnlyItsKinds) {
    // One element of every kind, named after its kind, so the number listed equals the number of
    // kinds a notation accepts. A new element type therefore changes one or more of the counts
    // below.
    std::vector<Element> all;
    for (ElementType kind : all_values<ElementType>())
        all.push_back(Element::make(kind, std::string(display_name(kind))));
    struct Case {
        Notation notation;
        std::size_t count;
    };
    const Case cases[] = {{Notation::ArchiMate, 43}, {Notation::Bpmn, 9}, {Notation::Erd, 2},
                          {Notation::Organigram, 2}, {Notation::Dmn, 8},  {Notation::Raci, 4}};
    for (const Case& c : cases) {
        // Summed over the groups, because the kinds of one notation can be spread over several
        // layers.
        std::size_t count = 0;
        for (const RepositoryGroup& g : repository_groups(all, c.notation, nullptr))
            count += g.elements.size();
        EXPECT_EQ(count, c.count) << variant_name(c.notation);
    }
    EXPECT_EQ(shown(repository_groups(all, Notation::Erd, nullptr)),
              (Lines{"Application (1): Data Object", "Technology (1): Artifact"}));
    // The four RACI kinds keep the layers they have elsewhere, so the actor is listed apart from
    // the other three.
    EXPECT_EQ(shown(repository_groups(all, Notation::Raci, nullptr)),
              (Lines{"Common (3): Function Process Role", "Business (1): Business Actor"}));
}

TEST(RepositoryGroups, AnActiveSearchKeepsOnlyItsMatches) {
    auto elements = elements_of({{ElementType::Process, "Order afhandelen"},
                                 {ElementType::ApplicationComponent, "Orderportaal"},
                                 {ElementType::Process, "Factureren"},
                                 {ElementType::Node, "Server"}});
    // The name "Server" does not contain the query, so this element can only be found through its
    // documentation, and only if case is ignored.
    elements[3].documentation = "draait het ORDERsysteem";
    SearchState search;
    search.query = "order";
    EXPECT_EQ(
        shown(repository_groups(elements, Notation::ArchiMate, &search)),
        (Lines{"Common (1): Order afhandelen", "Application (1): Orderportaal", "Technology (1): Server"}));

    // The query is still "order", so the layer filter narrows the three earlier matches to one
    // instead of replacing the search.
    search.filter = Layer::Technology;
    EXPECT_EQ(shown(repository_groups(elements, Notation::ArchiMate, &search)),
              (Lines{"Technology (1): Server"}));

    // Nothing that matches, or nothing of the notation: no group at all.
    search.query = "niets";
    // The three calls reach an empty result by different routes: a search without matches, a
    // notation that accepts none of the kinds present, and a model without elements.
    EXPECT_TRUE(repository_groups(elements, Notation::ArchiMate, &search).empty());
    EXPECT_TRUE(repository_groups(elements, Notation::Organigram, nullptr).empty());
    EXPECT_TRUE(repository_groups({}, Notation::ArchiMate, nullptr).empty());
}

// The hover text names the kind, not the element's own name "Plan". Only an element missing from
// the view gets the hint about dragging it to the canvas.
TEST(RepositoryRow, HoverTextAndFooter) {
    const Element e = Element::make(ElementType::CourseOfAction, "Plan");
    EXPECT_EQ(repository_hover_text(e, true), "Course of Action");
    EXPECT_EQ(repository_hover_text(e, false), "Course of Action (niet in deze view: sleep naar het canvas)");
    EXPECT_EQ(repository_relations_label(0), "0 relaties");
    EXPECT_EQ(repository_relations_label(12), "12 relaties");
}

}  // namespace
}  // namespace morvandel
