// What the Eigenschappen pane decides without drawing: known owners and their offers, the cost
// text, the current link of a linked row, cardinality texts, snapped points, views showing an
// element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/element_properties.hpp"
#include "core/model/model.hpp"

using namespace morvandel;

namespace {

using Texts = std::vector<std::string>;

std::vector<Element> with_owners(const Texts& owners) {
    std::vector<Element> elements;
    for (const std::string& owner : owners) {
        Element e = Element::make(ElementType::BusinessActor, "x");
        e.owner = owner;
        elements.push_back(e);
    }
    return elements;
}

}  // namespace

TEST(KnownOwners, TrimmedSortedCaselessAndAdjacentDuplicatesDropped) {
    // Trimming makes the first two equal and adjacent; letter case keeps jan apart.
    EXPECT_EQ(sorted_known_owners(with_owners({"Jan", " Jan ", "jan"})), (Texts{"Jan", "jan"}));
    // Case variants go by their exact bytes whatever their order, so equal ones always meet.
    EXPECT_EQ(sorted_known_owners(with_owners({"Jan", "jan", "Jan"})), (Texts{"Jan", "jan"}));
    EXPECT_EQ(sorted_known_owners(with_owners({"jan", "JAN", "Jan", "jan", "JAN"})),
              (Texts{"JAN", "Jan", "jan"}));
    // Blank owners are left out; the sort is on the lower-cased text, then the bytes (B before
    // b), and Unicode letters are lower-cased too: Émile stays beside émile, both after zoë
    // because é lies above z as bytes.
    EXPECT_EQ(sorted_known_owners(with_owners({"zoë", "", "B", "\t ", "Émile", "a", "b", "émile"})),
              (Texts{"a", "B", "b", "zoë", "Émile", "émile"}));
    EXPECT_EQ(collect_known_owners(with_owners({" IT ", "", "Verkoop\n"})), (Texts{"IT", "Verkoop"}));
}

TEST(KnownOwners, WhichAreOffered) {
    const Texts known{"Jan", "jan", "Janssen", "Piet"};
    struct Case {
        const char* owner;  // as stored, untrimmed
        Texts offered;
    };
    const Case cases[] = {
        {"", {"Jan", "jan", "Janssen", "Piet"}},  // an empty text is contained in everything
        {" Jan ", {"jan", "Janssen"}},            // the owner itself no longer; case differences still
        {"JAN", {"Jan", "jan", "Janssen"}},      {"sen", {"Janssen"}}, {"Piet", {}}, {"Klaas", {}},
    };
    for (const Case& c : cases) {
        std::string typed = c.owner;
        for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        const auto first = typed.find_first_not_of(' ');
        typed =
            first == std::string::npos ? "" : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
        EXPECT_EQ(matching_known_owners(known, typed, c.owner), c.offered) << c.owner;
    }
}

TEST(CostText, ShortestDecimalWithComma) {
    struct Case {
        std::optional<double> cost;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, ""},   {1500, "1500"},
        {1234.5, "1234,5"},   {0.1, "0,1"},
        {1000000, "1000000"}, {1e21, "1000000000000000000000"},
        {-12.25, "-12,25"},   {std::numeric_limits<double>::infinity(), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cost_field_text(c.cost), c.text) << c.text;
}

TEST(CostText, ReadBackFromTheField) {
    struct Case {
        const char* text;
        std::optional<double> cost;
    };
    const std::string huge(400, '9');  // parses to infinity: no amount a file could keep
    const Case cases[] = {
        {"12,5", 12.5},        {"12,5x", 12.5},      {"", std::nullopt},
        {"abc", std::nullopt}, {"1.234,50", 1234.5}, {huge.c_str(), std::nullopt},
        {"1e3", 1000.0},       {"1e400", std::nullopt}, {"1x2", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(cost_from_field_text(c.text), c.cost) << c.text;
    // What the field shows after the focus left: the stored cost written back.
    EXPECT_EQ(cost_field_text(cost_from_field_text("1.234,50")), "1234,5");
}

TEST(ElementLink, FirstMatchingRelationshipOnTheElementsSide) {
    Model m = Model::make("m");
    const Id task = m.add_element(ElementType::Process, "Taak");
    const Id app1 = m.add_element(ElementType::ApplicationComponent, "App 1");
    const Id app2 = m.add_element(ElementType::ApplicationComponent, "App 2");
    const Id role = m.add_element(ElementType::Role, "Rol");
    // A linked element of another kind is not recognised.
    (void)m.add_relationship(RelationshipKind::Assignment, role, task).value();
    EXPECT_FALSE(
        find_element_link(m, task, ElementType::ApplicationComponent, RelationshipKind::Assignment, false));
    const Id first = m.add_relationship(RelationshipKind::Assignment, app1, task).value();
    (void)m.add_relationship(RelationshipKind::Assignment, app2, task).value();
    auto link =
        find_element_link(m, task, ElementType::ApplicationComponent, RelationshipKind::Assignment, false);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->relationship, first);
    EXPECT_EQ(link->linked, app1);
    // The other direction and another variant find nothing.
    EXPECT_FALSE(
        find_element_link(m, task, ElementType::ApplicationComponent, RelationshipKind::Assignment, true));
    EXPECT_FALSE(
        find_element_link(m, task, ElementType::ApplicationComponent, RelationshipKind::Serving, false));
}

TEST(ElementsOfKind, InElementOrderThenSortedCaseless) {
    Model m = Model::make("m");
    const Id b = m.add_element(ElementType::Service, "beta");
    m.add_element(ElementType::Process, "Alfa");
    const Id a = m.add_element(ElementType::Service, "Alfa");
    const Id a2 = m.add_element(ElementType::Service, "alfa");
    auto pairs = elements_of_kind_with_names(m.elements, ElementType::Service);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, b);
    sort_by_lowercase_name(pairs);
    EXPECT_EQ(pairs[0].first, a);
    EXPECT_EQ(pairs[1].first, a2);
    EXPECT_EQ(pairs[2].first, b);
}

TEST(Cardinality, TextsOfTheEnds) {
    EXPECT_EQ(format_cardinality(Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany), "1 : 0..*");
    EXPECT_EQ(format_cardinality(Multiplicity::ZeroOrOne, Multiplicity::OneOrMany), "0..1 : 1..*");
    EXPECT_EQ(multiplicity_long_text(Multiplicity::OneOrMany), "1..* (één of meer)");
}

TEST(SnapPoints, NearestMultipleOfTwentyHalvesAwayFromZero) {
    const std::vector<Point> in{{10, -10}, {29.9f, 30}, {0, -9.9f}, {1234, -50}};
    const std::vector<Point> out{{20, -20}, {20, 40}, {0, 0}, {1240, -60}};
    EXPECT_EQ(snap_points_to_grid(in), out);
}

TEST(ViewsShowing, NamesInViewOrder) {
    std::vector<Diagram> views{Diagram::make("A"), Diagram::make("Leeg"), Diagram::make("B")};
    const Id e = Id::new_random();
    views[0].nodes.push_back(Node{e, Rect{{0, 0}, {10, 10}}, {}, {}, {}, {}});
    views[2].nodes.push_back(Node{e, Rect{{0, 0}, {10, 10}}, {}, {}, {}, {}});
    EXPECT_EQ(names_of_views_showing(views, e), (Texts{"A", "B"}));
    EXPECT_TRUE(names_of_views_showing(views, Id::new_random()).empty());
}
