// The Repository pane's kept groups: the same as `repository_groups` gives, made again when the
// revision, the element list, the notation or the search changes, and kept otherwise.
#include <gtest/gtest.h>

#include <functional>

#include "app/repository_order.hpp"
#include "support/document_builder.hpp"

namespace morvandel::testing {
namespace {

std::vector<std::string> names(const std::vector<RepositoryGroup>& groups) {
    std::vector<std::string> out;
    for (const RepositoryGroup& g : groups) {
        out.push_back(g.header);
        for (const Element* e : g.elements) out.push_back(e->name);
    }
    return out;
}

TEST(RepositoryOrder, FollowsTheRevisionTheListTheNotationAndTheSearch) {
    DocumentBuilder b;
    b.element(ElementType::BusinessActor, "Klant");
    const Id portaal = b.element(ElementType::BusinessActor, "Portaal");
    b.element(ElementType::Goal, "Doel");
    std::vector<Element>& elements = b.doc.model.elements;
    RepositoryOrder order;
    const auto same_as_made = [&](Notation notation, const SearchState* search) {
        return names(repository_groups(elements, notation, search));
    };

    EXPECT_EQ(names(order.groups(elements, Notation::ArchiMate, nullptr, 1)),
              same_as_made(Notation::ArchiMate, nullptr));

    // A rename under the same revision keeps the old order (the revision says nothing changed);
    // under a new one the order follows the name.
    b.doc.model.element_mut(portaal)->name = "Afnemer";
    const auto kept = names(order.groups(elements, Notation::ArchiMate, nullptr, 1));
    EXPECT_NE(kept, same_as_made(Notation::ArchiMate, nullptr));
    EXPECT_EQ(names(order.groups(elements, Notation::ArchiMate, nullptr, 2)),
              same_as_made(Notation::ArchiMate, nullptr));

    // Another notation, a search, another query, and a longer list each make them anew.
    EXPECT_EQ(names(order.groups(elements, Notation::Bpmn, nullptr, 2)), same_as_made(Notation::Bpmn, nullptr));
    SearchState search;
    search.query = "klant";
    EXPECT_EQ(names(order.groups(elements, Notation::ArchiMate, &search, 2)),
              same_as_made(Notation::ArchiMate, &search));
    search.query = "doel";
    EXPECT_EQ(names(order.groups(elements, Notation::ArchiMate, &search, 2)),
              same_as_made(Notation::ArchiMate, &search));
    b.element(ElementType::Goal, "Ander doel");
    EXPECT_EQ(names(order.groups(elements, Notation::ArchiMate, &search, 2)),
              same_as_made(Notation::ArchiMate, &search));
}

// Under a new revision the groups are sorted from the earlier order; whatever changed, they are
// the groups made from scratch.
TEST(RepositoryOrder, ChangesUnderANewRevisionGiveTheGroupsMadeAnew) {
    DocumentBuilder b;
    const ElementType kinds[] = {ElementType::BusinessActor, ElementType::Goal, ElementType::ApplicationComponent,
                                 ElementType::Node};
    for (int i = 0; i < 60; ++i)
        b.element(kinds[i % 4], (i % 3 == 0 ? "klant " : "Dienst ") + std::to_string(i % 25));
    std::vector<Element>& elements = b.doc.model.elements;
    elements.reserve(elements.size() + 1);  // stays in place while the names change
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"one name to the front", [&] { elements[30].name = "aaa"; }},
        {"one name to the end", [&] { elements[5].name = "zzz"; }},
        {"one name equal to others", [&] { elements[40].name = "klant 3"; }},
        {"only the letter case", [&] { elements[12].name = "DIENST 12"; }},
        {"a non-ASCII name", [&] { elements[7].name = "Ærø"; }},
        {"another layer", [&] { elements[1].kind = ElementType::Node; }},
        {"many names", [&] {
             for (std::size_t i = 0; i < elements.size(); i += 2) elements[i].name = std::to_string(99 - i);
         }},
        {"every name reversed", [&] {
             for (Element& e : elements) e.name = std::string(e.name.rbegin(), e.name.rend());
         }},
    };
    RepositoryOrder order;
    SearchState search;
    search.query = "e";
    std::uint64_t revision = 1;
    for (const SearchState* s : std::initializer_list<const SearchState*>{nullptr, &search}) {
        order.groups(elements, Notation::ArchiMate, s, revision++);
        for (const Change& change : changes) {
            change.apply();
            EXPECT_EQ(names(order.groups(elements, Notation::ArchiMate, s, revision++)),
                      names(repository_groups(elements, Notation::ArchiMate, s)))
                << change.what;
        }
    }
}

}  // namespace
}  // namespace morvandel::testing
