// The Repository pane's kept groups: the same as `repository_groups` gives, made again when the
// revision, the element list, the notation or the search changes, and kept otherwise.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace morvandel::testing
