// The rename's merge suggestions, the arrow-key highlight and what confirming does.
#include <gtest/gtest.h>

#include "core/canvas/rename_ops.hpp"

namespace morvandel::testing {
namespace {

// Each case gives the highlight before, the number of suggestions, the down and up keys, and the
// highlight after. No value means that no suggestion is highlighted, and an index must stay below
// the count: 5 with three suggestions becomes 2 even without a key.
TEST(RenameOps, TheHighlightFollowsTheArrowKeys) {
    using H = std::optional<std::size_t>;
    struct Case {
        H before;
        std::size_t n;
        bool down, up;
        H after;
    };
    const Case cases[] = {
        {2, 0, true, false, std::nullopt},  // no suggestions
        {std::nullopt, 3, true, false, 0},  // down from none
        {std::nullopt, 3, false, true, std::nullopt},
        {1, 3, true, false, 2},
        {2, 3, true, false, 2},  // stays on the last
        {2, 3, false, true, 1},
        {0, 3, false, true, std::nullopt},  // up from the first
        {5, 3, false, false, 2},            // the list shrank
        {1, 3, true, true, 2},              // down wins
    };
    // A missing highlight is printed as 99 in the failure message, which no case uses as an index.
    for (const Case& c : cases)
        EXPECT_EQ(step_highlight(c.before, c.n, c.down, c.up), c.after)
            << c.before.value_or(99) << " " << c.n << c.down << c.up;
}

TEST(RenameOps, SuggestionsArePrefixMatchesFirstSameKindOnlyAtMostEight) {
    Document doc = Document::new_default();
    Model& m = doc.model;
    const Id edited = m.add_element(ElementType::Service, "x");
    // The text "  SER " is matched without its outer spaces and without regard to case.
    // "webservice" is added first yet expected last, because it holds the text only in the middle;
    // "Dienst" does not hold it and the blank name is left out.
    for (const char* n : {"webservice", "Serverbeheer", "  ", "Service", "SERVICEDESK", "Dienst"})
        m.add_element(ElementType::Service, n);
    // Starts with the text too, but is a Process while the edited element is a Service, so it must
    // not appear.
    m.add_element(ElementType::Process, "Serveren");
    const auto s = merge_suggestions(m, *m.element(edited), "  SER ");
    std::vector<std::string> names;
    for (const Suggestion& x : s) names.push_back(x.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Serverbeheer", "Service", "SERVICEDESK", "webservice"}));

    // Empty text still gives suggestions. Ten more services on top of the five named ones above
    // exceed the limit, so the list is cut at kMaxSuggestions.
    for (int i = 0; i < 10; ++i) m.add_element(ElementType::Service, "Dienst " + std::to_string(i));
    EXPECT_EQ(merge_suggestions(m, *m.element(edited), "").size(), kMaxSuggestions);
}

TEST(RenameOps, ConfirmingRenamesMergesIntoTheSameNameOrChangesNothing) {
    Document doc = Document::new_default();
    Model& m = doc.model;
    // The trailing space is deliberate: typing "crm" below must still find this element, and the
    // status message shows the name as stored.
    const Id crm = m.add_element(ElementType::ApplicationComponent, "CRM ");
    const Id other_kind = m.add_element(ElementType::DataObject, "Klant");
    const Id edited = m.add_element(ElementType::ApplicationComponent, "Oud");
    Node n;
    n.element = edited;
    doc.diagrams[0].nodes.push_back(n);
    CanvasState state;

    // Text that trims to the starting name, or to nothing, leaves the name alone and sets no
    // status.
    apply_rename_text(state, doc, InlineRename{edited, "  Oud  ", "Oud", {}, false, 0});
    apply_rename_text(state, doc, InlineRename{edited, " \t", "Oud", {}, false, 0});
    EXPECT_EQ(m.element(edited)->name, "Oud");
    EXPECT_EQ(state.status, std::nullopt);

    apply_rename_text(state, doc, InlineRename{edited, " Klant ", "Oud", {}, false, 0});  // another kind
    EXPECT_EQ(m.element(edited)->name, "Klant");
    EXPECT_TRUE(m.element(other_kind));

    // Same kind and same name apart from case and space, so edited is merged into crm: edited
    // disappears, and the selection and its node in the view pass to crm.
    apply_rename_text(state, doc, InlineRename{edited, "crm", "Klant", {}, false, 0});
    EXPECT_FALSE(m.element(edited));
    EXPECT_EQ(state.selection, SelectionKind::element(crm));
    EXPECT_EQ(state.status, "Samengevoegd met het bestaande element \"CRM \"");
    EXPECT_TRUE(doc.diagrams[0].node(crm));  // the node went over to the kept element

    // A new element's empty start text: its default name merges too.
    const Id fresh = m.add_element(ElementType::ApplicationComponent, "Application Component");
    const Id first = m.add_element(ElementType::ApplicationComponent, "Application Component");
    // The typed text equals the element's own name but differs from the empty start text, so it
    // counts as a change and merges. The edited element is the one that goes; the one already
    // there is kept.
    apply_rename_text(state, doc, InlineRename{first, "Application Component", "", {}, true, 0});
    EXPECT_FALSE(m.element(first));
    EXPECT_TRUE(m.element(fresh));
}

}  // namespace
}  // namespace morvandel::testing
