// The RACI CSV judged by another reader: python's csv module (delimiter ";") reads back every
// field as written, whatever the names hold.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/notations/raci/raci_csv.hpp"
#include "support/document_builder.hpp"

using namespace morvandel;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The leading character is skipped, so an empty field travels as the bare word "x" and still
// counts when python_rows splits a line on whitespace. For "x4a61" the loop reads "4a" at i = 1
// and "61" at i = 3, then stops at i = 5, giving "Ja".
std::string unhex(const std::string& word) {  // "x" + hex
    std::string out;
    for (std::size_t i = 1; i + 1 < word.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(word.substr(i, 2), nullptr, 16)));
    return out;
}

// The rows python's csv reader finds in the file.
Rows python_rows(const fs::path& file) {
    const std::string script = MORVANDEL_SOURCE_DIR "/tests/outside/analysis/read_back.py";
    // popen hands this to a shell; the single quotes keep a path with spaces in one argument.
    const std::string command =
        std::string(MORVANDEL_PYTHON3) + " '" + script + "' csv '" + file.string() + "'";
    Rows rows;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return rows;
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    // pclose waits for the script and returns its exit status. EXPECT rather than ASSERT lets the
    // function go on to parse and return what was read.
    EXPECT_EQ(pclose(p), 0) << out;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        // The row is added before its words are read, so a blank output line becomes a row without
        // fields instead of vanishing.
        rows.emplace_back();
        for (std::string w; words >> w;) rows.back().push_back(unhex(w));
    }
    return rows;
}

}  // namespace

TEST(RaciCsvOutside, PythonCsvReadsTheSameFields) {
    const std::vector<std::string> names = {"Jan;Piet", "de \"baas\"", "twee\nregels", "Jansen, J.",
                                            "a\rb",     "=SOM(A1)",    "+31 20",       "-x",
                                            "@team",    "Ærø café ✓",  "\"",           ""};
    morvandel::testing::DocumentBuilder b;
    std::vector<Id> performers, activities;
    for (const std::string& n : names) {
        performers.push_back(b.element(ElementType::Role, n));
        activities.push_back(b.element(ElementType::Process, n));
    }
    b.doc.model.relationship_mut(b.relate(RelationshipKind::Assignment, performers[0], activities[0]))->raci =
        RaciRole::Accountable;
    // No raci value is set on this assignment, yet the expected cell is "R": a plain assignment
    // reads as responsible.
    b.relate(RelationshipKind::Assignment, performers[1], activities[0]);
    b.doc.model
        .relationship_mut(b.relate(RelationshipType::make_association(true), performers[2], activities[1]))
        ->raci = RaciRole::Informed;

    // What a spreadsheet shows for a name: a formula-like one as text, behind an apostrophe.
    auto shown = [](const std::string& n) {
        // "=SOM(A1)" becomes "'=SOM(A1)", while "a\rb" and the empty name stay as they are.
        return !n.empty() && std::string("=+-@").find(n[0]) != std::string::npos ? "'" + n : n;
    };
    Rows expected{{"Activiteit", "Type"}};
    for (const std::string& n : names) expected[0].push_back(shown(n));
    expected[0].push_back("Opmerkingen");
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::vector<std::string> row{shown(names[i]), "Process"};
        for (std::size_t j = 0; j < names.size(); ++j)
            row.push_back(i == 0 && j == 0 ? "A" : i == 0 && j == 1 ? "R" : i == 1 && j == 2 ? "I" : "");
        row.push_back(i == 0 ? "" : "geen A, geen R");
        expected.push_back(row);
    }

    char dir_template[] = "/tmp/raci-csv-XXXXXX";
    // mkdtemp fills in the X's in place, which is why the template is a writable array and not a
    // string literal.
    ASSERT_TRUE(mkdtemp(dir_template));
    const fs::path dir = dir_template;
    struct Export {
        const char* name;
        std::vector<Id> rows, columns;
        Rows fields;
    };
    const std::vector<Export> exports = {
        {"all", activities, performers, expected},
        {"empty", {}, {}, {{"Activiteit", "Type", "Opmerkingen"}}},
    };
    for (const Export& e : exports) {
        const fs::path file = dir / (std::string(e.name) + ".csv");
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before python opens it. Binary mode keeps the line ends as the writer made them.
        std::ofstream(file, std::ios::binary) << write_raci_csv(b.doc.model, e.rows, e.columns);
        EXPECT_EQ(python_rows(file), e.fields) << e.name;
    }
    fs::remove_all(dir);
}
