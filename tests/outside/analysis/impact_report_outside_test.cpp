// The impact reports judged by other programs: python's csv module reads the CSV back, and
// headless Chromium opens the HTML page.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/impact_report.hpp"
#include "core/analysis/report_fixture.hpp"
#include "support/shell_command.hpp"

using namespace morvandel;
using namespace morvandel::test_support;
namespace fs = std::filesystem;

namespace {

// Single quotes keep spaces and dollar signs in a path literal for the shell. The path itself must
// hold no single quote, because nothing here escapes one.
std::string shell_quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// mkdtemp fills in the six X's in place, so it needs the writable string and not a temporary. A
// failure gives an empty path, which both tests check before they write anything.
fs::path fresh_dir(const std::string& stem) {
    std::string templ = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!mkdtemp(templ.data())) return {};
    return templ;
}

void write_file(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary);
    f << text;
}

// The "x" keeps an empty field visible as a word: "x" alone gives "", and "x4142" gives "AB" by
// reading "41" at 1 and "42" at 3. Digits that are not hex make stoi throw.
std::string unhex(const std::string& word) {  // "x" + hex
    std::string out;
    for (std::size_t i = 1; i + 1 < word.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(word.substr(i, 2), nullptr, 16)));
    return out;
}

// Splits at runs of whitespace, so an empty line gives no words. Fields with spaces or line breaks
// stay whole only because they arrive as hex.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The first argument, "csv" or "html", picks what the script reads back.
const std::string kScript = MORVANDEL_SOURCE_DIR "/tests/outside/analysis/read_back.py";

}  // namespace

TEST(ImpactReportOutside, PythonCsvReadsTheSameFields) {
    const ReportFixture f;
    const fs::path dir = fresh_dir("impact-csv");
    ASSERT_FALSE(dir.empty());
    write_file(dir / "impact.csv", write_impact_csv(f.model, f.subject, f.sections));
    const Command r = run(std::string(MORVANDEL_PYTHON3) + " " + shell_quoted(kScript) + " csv " +
                          shell_quoted(dir / "impact.csv"));
    ASSERT_EQ(r.status, 0) << r.out;

    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(r.out);
    // One output line is one CSV row and one word is one field. The row is added before its words
    // are read, so an empty line still counts as the empty row expected below.
    for (std::string line; std::getline(lines, line);) {
        rows.emplace_back();
        for (const auto& w : words(line)) rows.back().push_back(unhex(w));
    }
    using Row = std::vector<std::string>;
    const std::string down = "Downstream (geraakt)";
    // The costs 1234,5 and 0,05 add up to the 1.234,55 of the summary, and the row with an empty
    // cost is its "1 zonder kosten". Names and owners that start with = or @ carry a leading
    // apostrophe, while quotes, a line feed and a lone carriage return must come back unchanged.
    const std::vector<Row> expected = {
        {"Impactanalyse", "Kern \"app\"; v2"},
        {down, "hoogste kriticiteit extreem", "4 elementen", "kosten € 1.234,55", "1 zonder kosten"},
        {"Upstream (nodig)", "hoogste kriticiteit onbekend", "0 elementen", "kosten € 0", "0 zonder kosten"},
        {},
        {"Richting", "Stap", "Naam", "Type", "Laag", "Relatie", "Kriticiteit", "Eigenaar", "Kosten", "Paden"},
        {down, "1", "Line1\nLine2", "Process", "Common", "Serving →", "extreem", "R&D <team>", "1234,5", "1"},
        {down, "1", "'=SUM(A1)", "Application Component", "Application", "Serving →", "", "'@ops", "", "2"},
        {down, "1", "cr\ronly", "Business Actor", "Business", "Serving →", "geen", "  ", "0,05", "1"},
    };
    EXPECT_EQ(rows, expected);
    // A failed ASSERT returns before this line and leaves the folder for inspection; a failed
    // EXPECT does not.
    fs::remove_all(dir);
}

TEST(ImpactReportOutside, ChromiumShowsTheNamesAsText) {
    const std::string chromium = MORVANDEL_CHROMIUM;
    ASSERT_FALSE(chromium.empty()) << "chromium is missing: run scripts/setup.sh";
    const ReportFixture f;
    const fs::path dir = fresh_dir("impact-html");
    ASSERT_FALSE(dir.empty());
    write_file(dir / "impact.html", write_impact_html(f.model, f.subject, f.sections));

    // Both Chromium runs share these flags. The profile lies in the test's own folder, so no user
    // profile is touched and it disappears with the folder.
    const std::string flags =
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --user-data-dir=" +
        shell_quoted(dir / "profile");
    // The page is dumped after Chromium has parsed it, so wrongly escaped text would show up as
    // elements. Chromium's own messages go to a log to keep them out of the dump.
    const Command dom = run(shell_quoted(chromium) + flags + " --dump-dom " +
                            shell_quoted("file://" + (dir / "impact.html").string()) + " 2>" +
                            shell_quoted(dir / "chromium.log"));
    ASSERT_EQ(dom.status, 0);
    ASSERT_NE(dom.out.find("<h1>"), std::string::npos) << dom.out;
    write_file(dir / "dom.html", dom.out);
    const Command texts = run(std::string(MORVANDEL_PYTHON3) + " " + shell_quoted(kScript) + " html " +
                              shell_quoted(dir / "dom.html"));
    ASSERT_EQ(texts.status, 0) << texts.out;

    // A multimap, because tags such as p and td occur many times with different texts.
    std::multimap<std::string, std::string> seen;  // tag -> text
    std::string tags;
    std::istringstream lines(texts.out);
    for (std::string line; std::getline(lines, line);) {
        const auto w = words(line);
        if (w.empty()) continue;
        if (w[0] == "tags") {
            // Drops "tags " (four letters and a space), so "tags b body" leaves "b body".
            tags = line.substr(5);
        } else {
            // A tag without a second word is kept with an empty text, so it still counts below.
            seen.emplace(w[0], w.size() > 1 ? unhex(w[1]) : std::string());
        }
    }
    auto has = [&](const std::string& tag, const std::string& text) {
        for (auto [it, end] = seen.equal_range(tag); it != end; ++it)
            if (it->second == text) return true;
        return false;
    };
    // Only the page's own elements: no name or owner became markup.
    EXPECT_EQ(tags, "b body h1 h2 head html main meta p section small style table tbody td th title tr");
    EXPECT_TRUE(has("title", "Impactanalyse – Kern \"app\"; v2"));
    EXPECT_TRUE(has("h1", "Impactanalyse: Kern \"app\"; v2"));
    // If <team> were read as markup, it would be missing from this text and add a tag to the list
    // above.
    EXPECT_TRUE(
        has("p",
            "Application Component (Application) · kriticiteit hoog · eigenaar R&D <team> · kosten € 1.500"));
    EXPECT_TRUE(has("p", "Eigenaren: @ops (1), R&D <team> (1), (geen eigenaar) (1)"));
    EXPECT_TRUE(has("p", "Eigenaren: "));  // the empty section
    EXPECT_TRUE(has("td", "Line1\nLine2"));
    EXPECT_TRUE(has("td", "R&D <team>"));
    // The page shows the name without the apostrophe that the CSV puts before it, and puts the
    // number of paths in the same cell.
    EXPECT_TRUE(has("td", "=SUM(A1) (2 paden)"));
    EXPECT_TRUE(has("td", "Serving →"));
    // The counts fit eight columns: 2 x 8 headings for two sections and 3 x 8 cells for three
    // elements.
    EXPECT_EQ(seen.count("h2"), 2u);
    EXPECT_EQ(seen.count("th"), 16u);
    EXPECT_EQ(seen.count("td"), 24u);

    // A picture of the page for people to look at.
    const fs::path shots = MORVANDEL_SCREENSHOT_DIR;
    fs::create_directories(shots);
    // The log is opened with 2>> so that the messages of the first run are kept.
    const Command shot = run(shell_quoted(chromium) + flags + " --window-size=1400,700 --screenshot=" +
                             shell_quoted(shots / "impact_report.png") + " " +
                             shell_quoted("file://" + (dir / "impact.html").string()) + " 2>>" +
                             shell_quoted(dir / "chromium.log"));
    EXPECT_EQ(shot.status, 0);
    // file_size throws when the picture is missing, which also fails the test.
    EXPECT_GT(fs::file_size(shots / "impact_report.png"), 1000u);
    fs::remove_all(dir);
}
