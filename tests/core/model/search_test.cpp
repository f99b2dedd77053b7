/*
 * Checks how elements are found and listed: matching one element against a search state, narrowing
 * a list of ids by search or by kind flags, and collecting the elements of chosen kinds. The
 * narrowing functions edit the caller's vector in place and keep the order of what remains. They
 * differ on ids the model does not hold: the search drops them, while the kind flags treat them
 * like any element that is not an actor.
 */
#include <gtest/gtest.h>

#include "core/model/element_lists.hpp"
#include "core/model/model.hpp"
#include "core/model/search.hpp"

using namespace morvandel;

// A query is cut into words at white space, and each word must occur somewhere in the element's
// lower-cased name, kind label or documentation. The filter is a separate condition, so an empty
// query still fails on the wrong layer.
TEST(Search, QueryWordsFilterAndUnicodeLowerCasing) {
    Element e = Element::make(ElementType::BusinessActor, "Klantenservice ÉCOLE");
    // The capital sigma becomes ς only while it ends a word, so the text searched must not have a
    // letter directly after it.
    e.documentation = "Behandelt vragen over de STRA\u1E9EE\nen de ΟΔΟΣ";
    struct Case {
        const char* query;
        SearchFilter filter;
        bool matches;
    };
    const Case cases[] = {
        {"", {}, true},
        {" \t\u00a0\u3000", {}, true},  // blank: no words
        {"klant", {}, true},
        {"  KLANT   business\u00a0actor ", {}, true},  // every word, the kind label included
        {"klant rol", {}, false},                      // one word missing
        {"école", {}, true},                           // É lower-cased
        {"straße", {}, true},                          // capital sharp s lower-cased
        {"ΟΔΟΣ", {}, true},                            // both sides end in a final sigma
        {"οδοσ", {}, false},                           // the text holds ς, not σ
        {"vragen\nover", {}, true},
        {"service\nbusiness", {}, true},  // words may span the joined parts
        {"klant", Layer::Business, true},
        {"klant", Layer::Application, false},
        {"", Layer::Application, false},
        {"", ElementType::BusinessActor, true},
        {"klant", ElementType::Role, false},
    };
    // The state is filled by position; only the query and the filter vary between the cases.
    for (const auto& c : cases)
        EXPECT_EQ(element_matches_search(SearchState{c.query, {}, 0, c.filter, false}, e), c.matches)
            << "query '" << c.query << "' filter " << c.filter.index();

    // Junction is last in the type order but belongs to the Common layer.
    Element j = Element::make(ElementType::Junction, "");
    EXPECT_TRUE(element_matches_search(SearchState{"", {}, 0, Layer::Common, false}, j));
}

TEST(Search, KeepIdsMatchingSearchKeepsOrderAndDropsMissing) {
    Model m = Model::make("m");
    const Id a = m.add_element(ElementType::Process, "Order verwerken");
    const Id b = m.add_element(ElementType::Role, "Verkoper");
    const Id c = m.add_element(ElementType::Process, "Order plannen");
    const Id missing = Id::new_random();

    // Neither insertion order nor name order: the expected c before a shows that the incoming
    // order is kept.
    std::vector<Id> ids{c, missing, b, a};
    keep_ids_matching_search(ids, m, SearchState{"ORDER", {}, 0, {}, false});
    EXPECT_EQ(ids, (std::vector<Id>{c, a}));

    // The list is refilled because the previous call shortened it. A blank query keeps each
    // element found, but the id without an element still goes.
    ids = {c, missing, b, a};
    keep_ids_matching_search(ids, m, SearchState{"  ", {}, 0, {}, false});
    EXPECT_EQ(ids, (std::vector<Id>{c, b, a}));
}

TEST(ElementLists, CollectByKindThenLowerCasedNameThenId) {
    Model m = Model::make("m");
    const Id role_alpha = m.add_element(ElementType::Role, "alpha");
    const Id actor_zed = m.add_element(ElementType::BusinessActor, "Zed");
    m.add_element(ElementType::Process, "aaa");
    const Id role_emile = m.add_element(ElementType::Role, "Émile");
    const Id klant1 = m.add_element(ElementType::BusinessActor, "Klant");
    const Id klant2 = m.add_element(ElementType::BusinessActor, "klant");
    const Id actor_bob = m.add_element(ElementType::BusinessActor, "bob");
    const Id role_empty = m.add_element(ElementType::Role, "");
    const ElementType kinds[] = {ElementType::BusinessActor, ElementType::Role};

    // Both names lower-case to "klant", so the id decides. The test does not assume which of the
    // two ids is smaller and lets minmax put them in order.
    const auto [first_klant, second_klant] = std::minmax(klant1, klant2);
    EXPECT_EQ(collect_element_ids_of_kinds(m.elements, kinds),
              (std::vector<Id>{actor_bob, first_klant, second_klant, actor_zed, role_empty, role_alpha,
                               role_emile}));

    // Rows in element order, names lower-cased by the whole-text rules.
    Model g = Model::make("g");
    const Id greek = g.add_element(ElementType::Role, "ΟΔΟΣ");
    const Id actor = g.add_element(ElementType::BusinessActor, "ÉCOLE");
    // The number in a row is the position of the kind's first occurrence in this list: Role gives
    // 0, and its repeat at position 2 adds no second row.
    const ElementType with_repeat[] = {ElementType::Role, ElementType::BusinessActor, ElementType::Role};
    auto rows = collect_elements_of_kinds(g.elements, with_repeat);
    EXPECT_EQ(rows, (std::vector<ElementKindRow>{{"οδος", 0, greek}, {"école", 1, actor}}));
    EXPECT_EQ(keep_element_ids(std::move(rows)), (std::vector<Id>{greek, actor}));
}

// The first flag removes business actors, the second everything else. The unknown id counts as
// something else: it stays in the second case, where only actors are hidden, and goes in the
// third.
TEST(ElementLists, KeepIdsByKindFlags) {
    Model m = Model::make("m");
    const Id actor = m.add_element(ElementType::BusinessActor, "a");
    const Id role = m.add_element(ElementType::Role, "r");
    const Id gone = Id::new_random();
    struct Case {
        bool hide_actors, hide_others;
        std::vector<Id> expected;
    };
    const Case cases[] = {
        {false, false, {role, gone, actor}},
        {true, false, {role, gone}},
        {false, true, {actor}},
        {true, true, {}},
    };
    for (const auto& c : cases) {
        std::vector<Id> ids{role, gone, actor};
        keep_ids_by_kind_flags(ids, m, c.hide_actors, c.hide_others);
        EXPECT_EQ(ids, c.expected) << c.hide_actors << c.hide_others;
    }
}
