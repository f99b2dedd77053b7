/*
 * Checks the text in which an impact analysis is exported, as CSV and as HTML. The first two tests
 * work on the helpers for a single field, cost or piece of text, and the third on the arrow text
 * of a relationship. The last two run the complete writers on ReportFixture, whose constructor
 * builds a model and its two sections, and compare the whole output as one string. A changed
 * separator, label or line break therefore fails there even when the helpers still pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/analysis/impact_report.hpp"
#include "fixtures.hpp"
#include "report_fixture.hpp"

using namespace morvandel;
using namespace morvandel::test_support;

// A field is quoted when it holds a semicolon, a quote or a line break, and quotes inside it are
// doubled. A field that begins with =, +, -, @ or a tab also gets an apostrophe inside the quotes,
// so that a spreadsheet takes it as text. Only the start counts: a=b stays bare, and so does an
// amount whose minus sign follows the euro sign.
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
        // Control characters and noncharacters are left out, before the formula check.
        {std::string_view("\0=1+1", 5), "\"'=1+1\""},
        {"\x01\x7f-2", "\"'-2\""},
        {"a\x02" "b\xC2\x9F" "c\xEF\xB7\x90", "abc"},
        {"\xEF\xBF\xBF@x", "\"'@x\""},
    };
    for (const auto& c : cases) EXPECT_EQ(quote_csv_field(c.in), c.out) << c.in;
}

TEST(ImpactReport, HtmlEscapingAndCostColumn) {
    EXPECT_EQ(escape_html("R&D <team> \"x\" 'y'"), "R&amp;D &lt;team&gt; \"x\" 'y'");
    EXPECT_EQ(escape_html("&lt;"), "&amp;lt;");
    // The length is given because the text holds a NUL, at which a plain literal would end. The 18
    // bytes are a, NUL, <, b, two control bytes, then characters of 2, 3 and 4 bytes, and last
    // tab, c and newline. Tab and newline are kept while the other control characters go.
    EXPECT_EQ(escape_html(std::string_view("a\0<b\x01\x7f\xC2\x80\xEF\xBF\xBE\xF4\x8F\xBF\xBF\tc\n", 18)),
              "a&lt;b\tc\n");
    // Costs are written in full, with a decimal comma and without grouping or exponent: 1e21
    // becomes a 1 with 21 zeros.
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
    // The largest double is about 1.797e308, which takes 309 digits when written without an
    // exponent.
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
    // Association is off by default. Without this line the last walk below would find nothing,
    // because a Serving is not followed from its target when going downstream.
    s.categories[index_of(ImpactCategory::Association)].enabled = true;
    // Both relationships lead from A to B, but B is one result and keeps the Serving, which comes
    // first in the model.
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

TEST(ImpactReport, CsvOfTheFixture) {
    const ReportFixture f;
    // The summary counts 4 elements and the table has 3 rows, since the missing element has no
    // row. The costs are 1234.5 + 0.05 = 1234.55, and the one element without a cost is the
    // formula one. Its two parallel relationships give the 2 in the last column.
    EXPECT_EQ(
        write_impact_csv(f.model, f.subject, f.sections),
        "Impactanalyse;\"Kern \"\"app\"\"; v2\"\n"
        "Downstream (geraakt);hoogste kriticiteit extreem;4 elementen;kosten € 1.234,55;1 zonder kosten\n"
        "Upstream (nodig);hoogste kriticiteit onbekend;0 elementen;kosten € 0;0 zonder kosten\n"
        "\n"
        "Richting;Stap;Naam;Type;Laag;Relatie;Kriticiteit;Eigenaar;Kosten;Paden\n"
        "Downstream (geraakt);1;\"Line1\nLine2\";Process;Common;Serving →;extreem;R&D <team>;1234,5;1\n"
        "Downstream (geraakt);1;\"'=SUM(A1)\";Application Component;Application;Serving →;;\"'@ops\";;2\n"
        "Downstream (geraakt);1;\"cr\ronly\";Business Actor;Business;Serving →;geen;  ;0,05;1\n");

    // Without its element the report is written all the same, with an empty title name.
    const std::string full = write_impact_csv(f.model, f.subject, f.sections);
    const std::string orphan = write_impact_csv(f.model, Id::new_random(), f.sections);
    // Only the first row differs, so everything from the first newline of the full report is
    // reused.
    EXPECT_EQ(orphan, "Impactanalyse;" + full.substr(full.find('\n')));
}

TEST(ImpactReport, HtmlOfTheFixture) {
    const ReportFixture f;
    // Amounts are grouped here and have two decimals, unlike the CSV, and a name like =SUM(A1)
    // gets no apostrophe. The class number is one above the criticality's own number: k1 for geen,
    // k5 for extreem, and k0 when it is not set.
    const std::string expected =
        "<!doctype html>\n"
        "<html lang=\"nl\"><head><meta charset=\"utf-8\"><title>Impactanalyse – Kern \"app\"; v2</title>\n"
        "<style>\n"
        "body { font-family: -apple-system, \"Helvetica Neue\", Arial, sans-serif; margin: 2rem; color: "
        "#222; }\n"
        "main { display: flex; gap: 2rem; flex-wrap: wrap; } section { flex: 1; min-width: 420px; }\n"
        "table { border-collapse: collapse; } th, td { text-align: left; padding: 3px 8px; border-bottom: "
        "1px solid "
        "#ddd; }\n"
        "th { background: #f4f4f4; }\n"
        ".k1 { color: #777; } .k2 { color: #2a8a2a; } .k3 { color: #b08a00; } .k4 { color: #d06a00; } .k5 { "
        "color: "
        "#c02020; font-weight: bold; }\n"
        "</style></head><body>\n"
        "<h1>Impactanalyse: Kern \"app\"; v2</h1>\n"
        "<p>Application Component (Application) · kriticiteit hoog · eigenaar R&amp;D &lt;team&gt; · kosten "
        "€ "
        "1.500</p>\n"
        "<main>"
        "<section><h2>Downstream (geraakt)</h2>"
        "<p>Hoogste kriticiteit: <b>extreem</b> · 4 elementen · kosten € 1.234,55 (1 zonder bedrag)</p>"
        "<p>Eigenaren: @ops (1), R&amp;D &lt;team&gt; (1), (geen eigenaar) (1)</p>"
        "<table><tr><th>Stap</th><th>Naam</th><th>Type</th><th>Laag</th><th>Relatie</th><th>Kriticiteit</th>"
        "<th>Eigenaar</th><th>Kosten</th></tr>"
        "<tr><td>1</td><td>Line1\nLine2</td><td>Process</td><td>Common</td><td>Serving →</td>"
        "<td class=\"k5\">extreem</td><td>R&amp;D &lt;team&gt;</td><td>€ 1.234,50</td></tr>"
        "<tr><td>1</td><td>=SUM(A1) <small>(2 paden)</small></td><td>Application Component</td>"
        "<td>Application</td><td>Serving →</td><td class=\"k0\"></td><td>@ops</td><td></td></tr>"
        "<tr><td>1</td><td>cr\ronly</td><td>Business Actor</td><td>Business</td><td>Serving →</td>"
        "<td class=\"k1\">geen</td><td>  </td><td>€ 0,05</td></tr>"
        "</table></section>"
        "<section><h2>Upstream (nodig)</h2>"
        "<p>Hoogste kriticiteit: <b>onbekend</b> · 0 elementen · kosten € 0 (0 zonder bedrag)</p>"
        "<p>Eigenaren: </p>"
        "<table><tr><th>Stap</th><th>Naam</th><th>Type</th><th>Laag</th><th>Relatie</th><th>Kriticiteit</th>"
        "<th>Eigenaar</th><th>Kosten</th></tr>"
        "</table></section>"
        "</main>\n"
        "</body></html>\n";
    EXPECT_EQ(write_impact_html(f.model, f.subject, f.sections), expected);
    // Unlike the CSV writer, this one gives an empty string when the subject is not in the model.
    EXPECT_EQ(write_impact_html(f.model, Id::new_random(), f.sections), "");
}
