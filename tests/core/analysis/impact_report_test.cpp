#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/analysis/impact_report.hpp"
#include "fixtures.hpp"

using namespace morvandel;
using namespace morvandel::test_support;

TEST(ImpactReport, CsvFieldQuoting) {
    const struct {
        std::string_view in, out;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\ronly", "\"cr\ronly\""},  // a lone carriage return breaks the row for CSV readers
        {"R&D <team>", "R&D <team>"},
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+31 20", "\"'+31 20\""},
        {"-2+3", "\"'-2+3\""},
        {"@ops", "\"'@ops\""},
        {"=\"x\";y", "\"'=\"\"x\"\";y\""},
        {"\tcmd", "\"'\tcmd\""},
        {"a=b", "a=b"},
        {"€ -1.234,50", "€ -1.234,50"},
    };
    for (const auto& c : cases) EXPECT_EQ(quote_csv_field(c.in), c.out) << c.in;
}

TEST(ImpactReport, HtmlEscapingAndCostColumn) {
    EXPECT_EQ(escape_html("R&D <team> \"x\" 'y'"), "R&amp;D &lt;team&gt; \"x\" 'y'");
    EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
    const struct {
        double in;
        std::string_view out;
    } costs[] = {
        {1500, "1500"},
        {1234.5, "1234,5"},
        {0.1, "0,1"},
        {-0.25, "-0,25"},
        {1e21, "1000000000000000000000"},
        {1e-7, "0,0000001"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const auto& c : costs) EXPECT_EQ(format_csv_cost(c.in), c.out) << c.in;
    const std::string biggest = format_csv_cost(std::numeric_limits<double>::max());
    EXPECT_EQ(biggest.size(), 309u);
    EXPECT_EQ(biggest.substr(0, 6), "179769");
}

TEST(ImpactReport, RelationTextFollowsTheRelationshipsDirection) {
    Model m = Model::make("m");
    const Id a = element(m, "A"), b = element(m, "B");
    relate(m, RelationshipKind::Serving, a, b);
    relate(m, RelationshipType::make_association(false), a, b);
    ImpactSettings s;
    s.categories[index_of(ImpactCategory::Association)].enabled = true;
    const auto down = trace_impact(m.relationships, a, ImpactDirection::Downstream, s);
    const auto up = trace_impact(m.relationships, b, ImpactDirection::Upstream, s);
    const auto back = trace_impact(m.relationships, b, ImpactDirection::Downstream, s);
    ASSERT_EQ(down.size(), 1u);
    ASSERT_EQ(up.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(relation_text(m, down[0]), "Serving →");
    EXPECT_EQ(relation_text(m, up[0]), "← Serving");
    EXPECT_EQ(relation_text(m, back[0]), "← Association");  // followed against its direction
}
