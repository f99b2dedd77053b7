#include <gtest/gtest.h>

#include "core/edit/find_replace.hpp"
#include "support/document_builder.hpp"

using namespace morvandel;
using morvandel::testing::DocumentBuilder;

namespace {

SearchState search_for(std::string query, std::optional<std::string> replacement = std::nullopt,
                       SearchFilter filter = {}) {
    return SearchState{std::move(query), std::move(replacement), 0, filter, false};
}

}  // namespace

TEST(Replace, NamesCaseInsensitivelyLeftToRightKeepingTheRest) {
    struct Case {
        const char* name;
        const char* query;
        const char* replacement;
        const char* expected;
    };
    const Case cases[] = {
        {"Klantportaal klantdata", "KLANT", "Cliënt", "Cliëntportaal Cliëntdata"},
        {"aaaa", "aa", "b", "bb"},                          // not overlapping
        {"ÉCOLE école", "  école ", "School", "School School"},  // trimmed query, Unicode case
        {"STRAẞE", "straße", "weg", "weg"},                // ẞ lower-cases to ß
        {"Order", "order", "", ""},                        // an empty replacement removes
        {"Klant", "  ", "x", "Klant"},                     // blank query: nothing
    };
    for (const Case& c : cases) {
        Model model;
        const Id id = model.add_element(ElementType::BusinessActor, c.name);
        const SearchState s = search_for(c.query, std::string(c.replacement));
        const std::size_t n = replace_in_names(s, model, {id});
        EXPECT_EQ(model.element(id)->name, c.expected) << c.name;
        EXPECT_EQ(n, std::string(c.name) == c.expected ? 0u : 1u) << c.name;
    }
}

TEST(Replace, OnlyListedMatchingElementsAndNeverWithoutReplacement) {
    Model model;
    const Id actor = model.add_element(ElementType::BusinessActor, "Klant");
    const Id role = model.add_element(ElementType::Role, "Klant");
    const Id by_doc = model.add_element(ElementType::Role, "Rol");
    model.element_mut(by_doc)->documentation = "voor de klant";
    const Id missing = Id::new_random();
    // The filter keeps the actor out; the documentation match keeps its name; a missing id is skipped.
    const SearchState s = search_for("klant", std::string("Cliënt"), ElementType::Role);
    EXPECT_EQ(replace_in_names(s, model, {actor, role, by_doc, missing}), 1u);
    EXPECT_EQ(model.element(actor)->name, "Klant");
    EXPECT_EQ(model.element(role)->name, "Cliënt");
    EXPECT_EQ(model.element(by_doc)->name, "Rol");
    EXPECT_EQ(replace_in_names(search_for("klant"), model, {actor}), 0u);
    EXPECT_EQ(replace_in_names(search_for("klant", std::string("x")), model, {}), 0u);
}

TEST(SearchFilterLabel, AllLayerAndType) {
    EXPECT_EQ(search_filter_label({}), "Alle typen");
    EXPECT_EQ(search_filter_label(Layer::ImplementationMigration), "Implementation & Migration");
    EXPECT_EQ(search_filter_label(ElementType::BusinessActor), "Business Actor");
}

namespace {

// A view with three matching nodes ("Klant 1..3") and a node that does not match.
struct BarFixture {
    DocumentBuilder b;
    std::size_t v = b.view("V");
    Id k1 = b.element(ElementType::BusinessActor, "Klant 1");
    Id other = b.element(ElementType::BusinessActor, "Leverancier");
    Id k2 = b.element(ElementType::Role, "Klant 2 klant");
    Id k3 = b.element(ElementType::BusinessActor, "Klant 3");
    Id elsewhere = b.element(ElementType::BusinessActor, "Klant elders");
    std::optional<SearchState> search = SearchState{"klant", std::string("Cliënt"), 0, {}, false};
    CanvasState canvas;

    BarFixture() {
        b.place(v, k1, Rect{{0, 0}, {100, 50}});
        b.place(v, other, Rect{{200, 0}, {300, 50}});
        b.place(v, k2, Rect{{400, 0}, {500, 50}});
        b.place(v, k3, Rect{{600, 0}, {700, 50}});
    }
    std::vector<Id> hits() { return search_hits(*search, b.doc.model, &b.doc.diagrams[v]); }
    void apply(SearchBarOutcome o) { apply_search_bar_outcome(search, o, b.doc, v, canvas, hits()); }
    SearchBarOutcome step(int d) {
        SearchBarOutcome o;
        o.navigate = d;
        return o;
    }
};

}  // namespace

TEST(SearchBar, HitsAndCountsFollowTheActiveSearch) {
    BarFixture f;
    EXPECT_EQ(f.hits(), (std::vector<Id>{f.k1, f.k2, f.k3}));
    EXPECT_EQ(search_model_count(*f.search, f.b.doc.model), 4u);
    const SearchState idle = search_for("  ");
    EXPECT_TRUE(search_hits(idle, f.b.doc.model, &f.b.doc.diagrams[f.v]).empty());
    EXPECT_EQ(search_model_count(idle, f.b.doc.model), 0u);
    const SearchState by_type = search_for("", std::nullopt, ElementType::Role);
    EXPECT_EQ(search_model_count(by_type, f.b.doc.model), 1u);
}

TEST(SearchBar, SteppingWrapsSelectsAndCentresOnlyOnADrawnCanvas) {
    BarFixture f;
    f.apply(f.step(-1));  // back from the first shows the last
    EXPECT_EQ(f.search->hit, 2u);
    EXPECT_EQ(f.canvas.selection, SelectionKind::element(f.k3));
    EXPECT_EQ(f.canvas.pan, (Point{40, 40}));  // never drawn: the view stays

    f.canvas.canvas_rect = Rect{{10, 10}, {810, 610}};
    f.canvas.zoom = 2;
    f.apply(f.step(1));  // forward from the last shows the first
    EXPECT_EQ(f.search->hit, 0u);
    EXPECT_EQ(f.canvas.selection, SelectionKind::element(f.k1));
    EXPECT_EQ(f.canvas.pan, (Point{400 - 50 * 2, 300 - 25 * 2}));

    f.apply(f.step(1));
    f.apply(f.step(1));
    EXPECT_EQ(f.canvas.selection, SelectionKind::element(f.k3));
    SearchBarOutcome close;
    close.close = true;
    f.apply(close);
    EXPECT_FALSE(f.search);
    EXPECT_EQ(f.canvas.selection, SelectionKind::element(f.k3));  // the last selection stays
}

TEST(SearchBar, ReplaceInTheHitMovesOnOrStaysAsTheNameStillMatches) {
    BarFixture f;
    SearchBarOutcome one;
    one.replace_one = true;
    f.apply(one);  // "Klant 1" no longer matches: the same place now shows "Klant 2 klant"
    EXPECT_EQ(f.b.doc.model.element(f.k1)->name, "Cliënt 1");
    EXPECT_EQ(f.search->hit, 0u);
    EXPECT_EQ(f.canvas.selection, SelectionKind::element(f.k2));
    EXPECT_FALSE(f.canvas.status);

    // A name that matches only through its documentation.
    f.b.doc.model.element_mut(f.k2)->name = "Rol";
    f.b.doc.model.element_mut(f.k2)->documentation = "klant";
    f.apply(one);
    EXPECT_EQ(f.canvas.status, "De zoektekst staat niet in deze naam");
    EXPECT_EQ(f.search->hit, 1u);  // still matches: on to the next hit
    EXPECT_EQ(f.canvas.selection, SelectionKind::element(f.k3));
}

TEST(SearchBar, ReplaceAllReportsTheCount) {
    struct Case {
        const char* query;
        const char* status;
    };
    const Case cases[] = {{"klant", "4 namen gewijzigd"}, {"elders", "1 naam gewijzigd"},
                          {"business", "De zoektekst staat in geen enkele naam"}};
    for (const Case& c : cases) {
        BarFixture f;
        f.search->query = c.query;
        SearchBarOutcome all;
        all.replace_all = true;
        f.apply(all);
        EXPECT_EQ(f.canvas.status, c.status) << c.query;
        EXPECT_FALSE(f.canvas.selection) << c.query;  // no navigation follows
    }
}

// The matcher searches ASCII parts in place and lower-cases the others: both roads give the
// rule's answer, also where the first letter of a word repeats or a word ends a part.
TEST(SearchMatcher, AsciiAndUnicodePartsMatchAlike) {
    struct Case {
        const char* name;
        const char* documentation;
        const char* query;
        bool matches;
    };
    const Case cases[] = {
        {"AAAB", "", "aab", true},
        {"Order", "", "orders", false},
        {"x", "Bediend door de KLANT", "klant", true},
        {"x", "Bediend door de KLAN", "klant", false},
        {"x", "", "component actor", false},
        {"x", "", "bus act", true},  // from the kind label "Business Actor"
        {"Straße", "", "STRASSE", false},  // lower-casing does not fold ß to ss
        {"KLANTÉ", "", "klanté", true},
        {"ÉCOLE", "klant", "école klant", true},
    };
    for (const Case& c : cases) {
        Element e = Element::make(ElementType::BusinessActor, c.name);
        e.documentation = c.documentation;
        const SearchState s = search_for(c.query);
        EXPECT_EQ(SearchMatcher(s).matches(e), c.matches) << c.name << " / " << c.query;
        EXPECT_EQ(element_matches_search(s, e), c.matches) << c.name << " / " << c.query;
    }
}
