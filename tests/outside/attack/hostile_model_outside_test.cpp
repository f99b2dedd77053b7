// A model made to break the exports, and everything the export menu writes from it judged by
// other programs. The model holds names with NUL, other control characters and
// noncharacters, a name that is a formula behind a NUL, a column type "INTEGER [" followed by
// a column name that closes the bracket and creates a table, one relationship drawn twice in
// a view, a BPMN lane outside every pool with an association to it, views in folders nested
// 300 deep, a dashed Grouping, an ERD table with long names full of combining marks, and a
// model, folder, element and two views named with 300 bytes of CJK characters.
//
// Each file of every format of "Exporteer alle views als", the repository exchange file, the
// database script, the RACI CSV and the impact reports is then taken by: xmllint with the
// exchange and BPMN 2.0 schemas, bpmn-moddle, sqlite3 and psql (which find exactly the model's
// tables), rsvg-convert, pdfinfo and pngcheck; the program's own import reads the exchange
// file back with its folder depth; no text carries a control character or noncharacter.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/analysis/impact_report.hpp"
#include "core/analysis/impact_window.hpp"
#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"
#include "core/exchange/exchange_support.hpp"
#include "core/export/view_export.hpp"
#include "core/file/file_name.hpp"
#include "core/notations/erd/sql_ddl.hpp"
#include "core/notations/raci/raci_csv.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/erd_sql_fixtures.hpp"
#include "support/shell_command.hpp"
#include "support/sql_databases.hpp"

using namespace morvandel;
namespace fs = std::filesystem;
namespace db = morvandel::testing;

namespace {

[[maybe_unused]] ::testing::Environment* const kPrivateFolder =
    ::testing::AddGlobalTestEnvironment(new db::PrivateWorkingFolder);

const fs::path kOutsideDir = fs::path(MORVANDEL_SOURCE_DIR) / "tests" / "outside";
const fs::path kBpmnSchema =
    kOutsideDir / "node_modules" / "bpmn-moddle" / "resources" / "bpmn" / "xsd" / "BPMN20.xsd";

const std::string kNul(1, '\0');
// U+0000, U+0001, ESC, DEL, U+0085 and U+009B among letters.
const std::string kControlName = "Klant" + kNul + "\x01 \x1b[31mrood\x7f \xc2\x85\xc2\x9b" + "einde";
// A NUL before a formula: a spreadsheet must still read it as text.
const std::string kFormulaName = kNul + "=SOM(A1)*2";
// U+FDD0, U+FDEF and U+FFFE.
const std::string kNoncharacterName = "Dienst \xef\xb7\x90\xef\xb7\xaf\xef\xbf\xbe" + std::string("x");
const std::string kInjection = "naam]; CREATE TABLE injected(x INTEGER); --";
constexpr int kFolderDepth = 300;

std::string repeated(const std::string& piece, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}
// 300 bytes: a hundred three-byte characters.
const std::string kCjk = repeated("\xe8\xa1\xa8", 100);  // U+8868
// One letter under 500 combining marks (U+0301); letters under two combining marks each,
// 40 and 30 of them.
const std::string kMarks = "K" + repeated("\xcc\x81", 500);
const std::string kCombiningTable = repeated("e\xcc\x81\xcc\xa3", 40);   // e, U+0301, U+0323
const std::string kCombiningColumn = repeated("a\xcc\x88\xcc\x84", 30);  // a, U+0308, U+0304

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Hostile {
    db::ErdBuilder b;  // view 0: the ERD schema
    Id database;
    Id actor, process, service;
    std::size_t deep_view = 0;

    Hostile() {
        Document& doc = b.doc;

        // ERD: a database of three tables, one of them with a half type and an injection.
        database = b.database(kMarks);
        const Id klant = b.table(
            "klant", {db::col("id", "INTEGER [", true, true), db::col(kInjection, "TEXT")}, database, true);
        b.table(kCombiningTable, {db::key(), db::col(kCombiningColumn, "VARCHAR(20)", false, true)}, database,
                true);
        b.table("order" + kNul + "\x07regel",
                {db::key(), db::col("klant", "INTEGER", false, false, false, klant)}, database, true);

        // ArchiMate, 300 folders deep: hostile names, a dashed Grouping around them and one
        // relationship drawn twice.
        std::optional<Id> parent;
        for (int i = 0; i < kFolderDepth; ++i) parent = doc.add_folder("map" + std::to_string(i), parent);
        deep_view = b.view("Architectuur " + kNul + "\x1f");
        doc.diagrams[deep_view].folder = parent;
        actor = b.element(ElementType::BusinessActor, kControlName, "doc" + kNul + "\x02");
        process = b.element(ElementType::Process, kFormulaName);
        service = b.element(ElementType::Service, kNoncharacterName);
        const Id group = b.element(ElementType::Grouping, "Groep " + kCombiningTable);
        b.place(deep_view, group, Rect{{0, 0}, {620, 260}});
        b.place(deep_view, actor, Rect{{40, 60}, {160, 115}});
        b.place(deep_view, process, Rect{{240, 60}, {360, 115}});
        b.place(deep_view, service, Rect{{440, 60}, {560, 115}});
        const Id assignment = b.relate(RelationshipType(RelationshipKind::Assignment), actor, process);
        doc.model.relationship_mut(assignment)->name = "doet" + kNul + "\x03";
        doc.model.relationship_mut(assignment)->raci = RaciRole::Accountable;
        b.draw(deep_view, assignment);
        b.draw(deep_view, assignment);
        b.draw(deep_view, b.relate(RelationshipType(RelationshipKind::Serving), service, actor));

        // BPMN: a task and a lane outside every pool, with an association between them.
        const std::size_t flow_view = b.view("Proces", Notation::Bpmn);
        const Id task = b.element(ElementType::Process, "Taak " + kControlName);
        const Id lane = b.element(ElementType::Role, "Losse baan");
        b.place(flow_view, task, Rect{{0, 0}, {120, 70}});
        doc.diagrams[flow_view].nodes.back().bpmn = BpmnKind::Task;
        b.place(flow_view, lane, Rect{{0, 200}, {600, 310}});
        doc.diagrams[flow_view].nodes.back().bpmn = BpmnKind::Lane;
        b.draw(flow_view, b.relate(RelationshipType::make_association(false), task, lane));
    }

    // The model, a folder, an element and two views named with 300 bytes of CJK characters,
    // one of the views in that folder, in place of the other views.
    void add_cjk_names() {
        Document& doc = b.doc;
        doc.diagrams.clear();  // only these views
        doc.model.name = kCjk;
        const Id folder = doc.add_folder(kCjk, std::nullopt);
        const Id element = b.element(ElementType::BusinessActor, kCjk);
        for (int i = 0; i < 2; ++i) {
            const std::size_t v = b.view(kCjk);
            b.place(v, element, Rect{{0, 0}, {120, 55}});
            if (i == 1) doc.diagrams[v].folder = folder;
        }
    }
    const Document& doc() const { return b.doc; }
};

const StbFontMetrics& metrics() {
    static const StbFontMetrics m;
    return m;
}

// Every file below the folder, by extension.
std::map<std::string, std::vector<fs::path>> files_below(const fs::path& root) {
    std::map<std::string, std::vector<fs::path>> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out[entry.path().extension().string()].push_back(entry.path());
    return out;
}

// The first character no written text may carry, as "U+XXXX at byte N" (a control character
// other than tab, line feed and carriage return, a noncharacter, or a byte that is no UTF-8);
// empty when there is none.
std::string first_forbidden(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return "no UTF-8 at byte " + std::to_string(i);
        char32_t c = n == 1 ? b0 : b0 & (0x7f >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto bk = static_cast<unsigned char>(s[i + k]);
            if ((bk >> 6) != 2) return "no UTF-8 at byte " + std::to_string(i);
            c = (c << 6) | (bk & 0x3f);
        }
        const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7f && c <= 0x9f);
        const bool nonchar = (c >= 0xfdd0 && c <= 0xfdef) || (c & 0xfffe) == 0xfffe;
        if (control || nonchar) {
            char text[48];
            std::snprintf(text, sizeof text, "U+%04X at byte %zu", static_cast<unsigned>(c), i);
            return text;
        }
        i += n;
    }
    return {};
}

// Whether every "=SOM" in a ";"-separated text follows an apostrophe.
bool formula_guarded(const std::string& csv) {
    std::size_t found = 0;
    for (std::size_t at = csv.find("=SOM"); at != std::string::npos; at = csv.find("=SOM", at + 1), ++found)
        if (at == 0 || csv[at - 1] != '\'') return false;
    return found > 0;
}

class HostileModelOutside : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/hostile-model-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // "Exporteer alle views als" in the format into a folder of its own.
    fs::path export_all(ExportFormat format) {
        const fs::path root = dir / std::string(export_format_extension(format));
        const ExportAllOutcome outcome = export_all_views(h.doc(), format, root, metrics());
        const std::size_t views = h.doc().diagrams.size();
        // SQL of the ERD views only, BPMN 2.0 XML of the BPMN views only, the rest of all.
        const auto only = format == ExportFormat::Sql       ? std::optional(Notation::Erd)
                          : format == ExportFormat::BpmnXml ? std::optional(Notation::Bpmn)
                                                            : std::nullopt;
        const auto expected = static_cast<std::size_t>(
            std::count_if(h.doc().diagrams.begin(), h.doc().diagrams.end(),
                          [&](const Diagram& d) { return !only || d.notation == *only; }));
        EXPECT_TRUE(outcome.failures.empty())
            << export_format_label(format) << ": " << outcome.failures.front();
        EXPECT_EQ(outcome.written, expected) << export_format_label(format);
        EXPECT_EQ(outcome.written + outcome.skipped, views) << export_format_label(format);
        return root;
    }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    fs::path dir;
    Hostile h;
};

// Every view as SVG (xmllint, rsvg-convert), PDF (pdfinfo: one page), PNG (pngcheck), JPG
// (stb's decoder) and HTML page; the SVG and HTML texts carry no control character.
TEST_F(HostileModelOutside, PicturesAndPagesAreTakenByTheirReaders) {
    struct Format {
        ExportFormat format;
        std::string extension;
        std::string check;  // the command, with F for the file
        bool text;
    };
    const std::vector<Format> formats = {
        {ExportFormat::Svg, ".svg", "xmllint --noout F && rsvg-convert -o F.png F", true},
        {ExportFormat::Pdf, ".pdf", "pdfinfo F | grep -E '^Pages: +1$'", false},
        {ExportFormat::Png, ".png", "pngcheck -q F", false},
        {ExportFormat::Jpg, ".jpg", "", false},
        {ExportFormat::Html, ".html", "", true},
    };
    for (const Format& f : formats) {
        SCOPED_TRACE(f.extension);
        const auto files = files_below(export_all(f.format));
        ASSERT_EQ(files.size(), 1u);
        const std::vector<fs::path>& written = files.begin()->second;
        EXPECT_EQ(files.begin()->first, f.extension);
        EXPECT_EQ(written.size(), h.doc().diagrams.size());
        for (const fs::path& file : written) {
            SCOPED_TRACE(file.filename().string());
            if (f.text) {
                EXPECT_EQ(first_forbidden(file_text(file)), "");
            }
            if (!f.check.empty()) {
                const auto ran =
                    test_support::run("(" + std::regex_replace(f.check, std::regex("F"), q(file)) + ") 2>&1");
                EXPECT_EQ(ran.status, 0) << ran.out;
            }
            if (f.format == ExportFormat::Jpg) {
                int w = 0, h = 0, channels = 0;
                unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 3);
                EXPECT_NE(pixels, nullptr) << stbi_failure_reason();
                stbi_image_free(pixels);
            }
        }
    }
}

TEST_F(HostileModelOutside, ExchangeFilesAreSchemaValidAndTheRepositoryReadsBackWithItsFolders) {
    std::vector<fs::path> files = files_below(export_all(ExportFormat::Ameff)).at(".xml");
    ASSERT_EQ(files.size(), h.doc().diagrams.size());
    files.push_back(write("repository.xml", write_ameff(h.doc(), std::nullopt)));
    int drawn_twice = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = file_text(file);
        EXPECT_EQ(first_forbidden(text), "");
        EXPECT_SCHEMA_VALID(text);
        // Both lines of the relationship drawn twice are written.
        if (file.filename().string().starts_with("Architectuur")) {
            ++drawn_twice;
            int lines = 0;
            for (auto at = text.find("relationshipRef="); at != std::string::npos;
                 at = text.find("relationshipRef=", at + 1))
                ++lines;
            EXPECT_EQ(lines, 3);
        }
    }
    EXPECT_EQ(drawn_twice, 1);

    auto imported = read_ameff(file_text(files.back()));
    ASSERT_TRUE(imported) << imported.error();
    const Document& back = imported->document;
    const auto view = std::find_if(back.diagrams.begin(), back.diagrams.end(),
                                   [](const Diagram& d) { return d.name.starts_with("Architectuur"); });
    ASSERT_NE(view, back.diagrams.end());
    int depth = 0;
    for (std::optional<Id> f = view->folder; f && depth <= kFolderDepth; ++depth) {
        const auto it = std::find_if(back.folders.begin(), back.folders.end(),
                                     [&](const Folder& folder) { return folder.id == *f; });
        if (it == back.folders.end()) break;
        f = it->parent;
    }
    EXPECT_EQ(depth, kFolderDepth);
}

TEST_F(HostileModelOutside, BpmnXmlIsSchemaValidAndResolvesInBpmnModdle) {
    ASSERT_TRUE(fs::exists(kBpmnSchema)) << "run scripts/setup.sh: " << kBpmnSchema;
    const std::vector<fs::path> files = files_below(export_all(ExportFormat::BpmnXml)).at(".bpmn");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(first_forbidden(file_text(files[0])), "");
    const auto lint =
        test_support::run("xmllint --noout --nonet --schema " + q(kBpmnSchema) + " " + q(files[0]) + " 2>&1");
    EXPECT_EQ(lint.status, 0) << lint.out;
    const auto read =
        test_support::run("cd " + q(kOutsideDir) + " && node " + q(kOutsideDir / "bpmn" / "read_bpmn.mjs") +
                          " " + q(files[0]) + " 2>&1");
    EXPECT_EQ(read.status, 0) << read.out;
}

// The view's script and the database's script each leave exactly the model's three tables,
// in SQLite under their cleaned names, in PostgreSQL as three tables, none of them
// "injected".
TEST_F(HostileModelOutside, SqlScriptsMakeExactlyTheModelsTablesInSqliteAndPostgres) {
    const db::PostgresCluster& pg = db::cluster();
    ASSERT_TRUE(pg.started()) << pg.error();
    std::vector<fs::path> scripts = files_below(export_all(ExportFormat::Sql)).at(".sql");
    ASSERT_EQ(scripts.size(), 1u);
    scripts.push_back(write("database.sql", write_database_sql(h.doc().model, h.database)));

    // The tables' names without their control characters.
    const std::set<std::string> expected = {"klant", kCombiningTable, "orderregel"};
    int n = 0;
    for (const fs::path& script : scripts) {
        const std::string sql = file_text(script);
        SCOPED_TRACE(sql);
        EXPECT_EQ(first_forbidden(sql), "");
        const std::string label = "hostile" + std::to_string(n++);
        // The scripts are read by the postgres user when the test runs as root.
        const fs::path shared = db::work().path / (label + ".sql");
        db::write_file(shared, sql);

        const db::Sqlite lite{db::work().path / (label + ".db")};
        const db::CommandRun ran = lite.script(shared);
        EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
        std::set<std::string> lite_tables;
        for (const auto& row : lite.query("SELECT name FROM sqlite_schema WHERE type='table'"))
            lite_tables.insert(row.at(0));
        EXPECT_EQ(lite_tables, expected) << "SQLite";

        const fs::path setup = db::work().path / (label + "-setup.sql");
        // The half type is written as a quoted type name, which PostgreSQL has to know.
        db::write_file(setup, "CREATE SCHEMA " + label + ";\nSET search_path = " + label +
                                  ";\nCREATE DOMAIN \"INTEGER [\" AS integer;\n");
        const fs::path list = db::work().path / (label + "-tables.sql");
        db::write_file(
            list,
            "SELECT c.relname FROM pg_class c JOIN pg_namespace s ON s.oid = c.relnamespace "
            "WHERE c.relkind = 'r' AND (s.nspname = current_schema() OR c.relname = 'injected');\n");
        const db::CommandRun pg_ran = pg.files({setup, shared, list});
        EXPECT_EQ(pg_ran.status, 0) << pg_ran.err;
        std::vector<std::string> pg_tables;
        for (const auto& row : db::rows(pg_ran.out)) pg_tables.push_back(row.at(0));
        EXPECT_EQ(pg_tables.size(), expected.size()) << "PostgreSQL";
        EXPECT_EQ(std::count(pg_tables.begin(), pg_tables.end(), "injected"), 0) << "PostgreSQL";
    }
}

TEST_F(HostileModelOutside, CsvAndHtmlReportsCarryNoControlCharactersAndGuardTheFormula) {
    const Model& model = h.doc().model;
    const std::vector<Id> rows{h.process}, columns{h.actor};
    const ImpactDialogState state{ImpactSettings{}, h.actor, kAllCriticalities};
    const auto sections = build_impact_sections(model, state);
    struct Report {
        const char* name;
        std::string text;
        bool csv;
    };
    for (const Report& r :
         std::vector<Report>{{"raci.csv", write_raci_csv(model, rows, columns), true},
                             {"impact.csv", write_impact_csv(model, h.actor, sections), true},
                             {"impact.html", write_impact_html(model, h.actor, sections), false}}) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(first_forbidden(r.text), "");
        EXPECT_NE(r.text.find("Klant"), std::string::npos);
        if (r.csv) {
            EXPECT_TRUE(formula_guarded(r.text)) << r.text;
        }
    }
}

// Names of 300 bytes: every view is written in every format, under names that fit in 255
// bytes, and the names the save dialogs propose fit too.
TEST_F(HostileModelOutside, FileNamesMadeFromLongNamesFitInAFileSystemName) {
    h.add_cjk_names();
    for (ExportFormat format : all_values<ExportFormat>()) export_all(format);  // none fails
    const std::vector<std::string> names = {
        raci_export_file_name(h.doc().model.name),
        impact_export_file_name(sanitize_file_name_chars(kCjk), "html"),
        impact_export_file_name(sanitize_file_name_chars(kCjk), "csv"),
    };
    for (const std::string& name : names) {
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_EQ(first_forbidden(name), "");
    }
}

}  // namespace
