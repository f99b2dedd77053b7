/*
 * Checks what the export functions return for documents that a builder makes in memory. Single
 * exports go through export_view, which gives either the bytes or a Dutch refusal, and the
 * refusals are compared word for word. The page and folder functions are called directly with
 * exact results expected, while the tests of whole documents let export_all_views write into a
 * temporary folder and then look at the files, the counts and the summary sentence. The tests
 * share only the font metrics and the refusal texts at the top, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/export/html_page.hpp"
#include "core/export/view_export.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "core/text/unicode.hpp"
#include "support/document_builder.hpp"

using namespace morvandel;
namespace fs = std::filesystem;
using Builder = morvandel::testing::DocumentBuilder;

namespace {

// The static local is built on the first call and lives until the program ends, so the tests share
// one set of metrics and the reference stays valid.
const StbFontMetrics& metrics() {
    static const StbFontMetrics m;
    return m;
}

// The refusals are compared in full, so a change of wording in the export code has to be made here
// too.
const std::string kRaci = "Een RACI-view exporteer je als CSV via Repository \u2192 RACI-matrix\u2026";
const std::string kSql = "SQL kan alleen vanuit een ERD-view.";
const std::string kBpmn = "BPMN 2.0 XML kan alleen vanuit een BPMN-view.";

// A folder of its own for one test. mkdtemp writes the unique part over the six X's in the buffer
// it is given, which is why the template is a modifiable string and not a literal.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "view-export-XXXXXX").string();
        path = mkdtemp(templ.data());
    }
    // Runs as well when a failed ASSERT returns from the test early, so the folder goes with
    // everything in it.
    ~TempDir() { fs::remove_all(path); }
};

// A view named `name` holding one node, in `folder`.
std::size_t filled_view(Builder& b, std::string name, std::optional<Id> folder = std::nullopt,
                        Notation notation = Notation::ArchiMate) {
    // The view is known by its position in doc.diagrams, and that position is what the callers
    // pass on to export_view.
    const std::size_t v = b.view(std::move(name), notation);
    b.doc.diagrams[v].folder = folder;
    b.place(v, b.element(ElementType::Process, "Stap"), Rect{{0, 0}, {140, 60}});
    return v;
}

}  // namespace

// The table is indexed by the number behind each format, so its order must follow the enumeration,
// and a new format needs its extension at the matching place.
TEST(ExportFormats, Extensions) {
    const char* expected[] = {"png", "jpg", "svg", "pdf", "html", "xml", "sql", "bpmn"};
    for (ExportFormat f : all_values<ExportFormat>())
        EXPECT_EQ(export_format_extension(f), expected[static_cast<int>(f)]);
}

// Goes through every pair of notation and format. The views hold no nodes and still get no refusal
// for an allowed pair: that a view is empty is reported by export_view, not by this function.
TEST(ExportUnavailable, RefusalsPerNotationAndFormat) {
    for (Notation n : all_values<Notation>()) {
        Diagram view = Diagram::make("V");
        view.notation = n;
        for (ExportFormat f : all_values<ExportFormat>()) {
            SCOPED_TRACE(std::string(variant_name(n)) + " " + std::string(variant_name(f)));
            std::optional<std::string> expected;
            // RACI has to be tested first. A RACI view asked for SQL also meets the next
            // condition, but the message expected is the one about RACI. When no branch applies,
            // expected stays without a value, meaning the export is allowed.
            if (n == Notation::Raci)
                expected = kRaci;
            else if (f == ExportFormat::Sql && n != Notation::Erd)
                expected = kSql;
            else if (f == ExportFormat::BpmnXml && n != Notation::Bpmn)
                expected = kBpmn;
            EXPECT_EQ(export_unavailable_message(f, view), expected);
        }
    }
}

TEST(ExportView, FailuresComeBeforeAnyPainting) {
    Builder b;
    const std::size_t archimate = filled_view(b, "Landschap");
    const std::size_t raci = filled_view(b, "Wie", std::nullopt, Notation::Raci);
    const std::size_t erd = filled_view(b, "Data", std::nullopt, Notation::Erd);
    const std::size_t empty = b.view("Leeg");

    // Folds both outcomes into one string, so that a success where a refusal was expected shows up
    // as "(bytes)" in the failure report.
    auto failure = [&](std::size_t v, ExportFormat f) {
        auto r = export_view(b.doc, v, f, metrics());
        return r ? std::string("(bytes)") : r.error();
    };
    // The four views above take positions 0 to 3, so 4 is the first position without a view.
    EXPECT_EQ(failure(4, ExportFormat::Svg), "deze view bestaat niet");
    EXPECT_EQ(failure(raci, ExportFormat::Svg), kRaci);
    // RACI is refused for the exchange file as well, although the ERD view and even the empty view
    // below do get one.
    EXPECT_EQ(failure(raci, ExportFormat::Ameff), kRaci);
    EXPECT_EQ(failure(archimate, ExportFormat::Sql), kSql);
    EXPECT_EQ(failure(erd, ExportFormat::BpmnXml), kBpmn);
    EXPECT_EQ(failure(empty, ExportFormat::Png), "de view is leeg");
    EXPECT_EQ(failure(empty, ExportFormat::Html), "de view is leeg");
    // The exchange file of one view needs no picture: an empty view has one too.
    EXPECT_EQ(failure(empty, ExportFormat::Ameff), "(bytes)");
    EXPECT_EQ(failure(erd, ExportFormat::Ameff), "(bytes)");

    const auto svg = export_view(b.doc, archimate, ExportFormat::Svg, metrics());
    // Stops the test here on failure, before the result is dereferenced.
    ASSERT_TRUE(svg);
    // With start position 0, rfind can match only at the very beginning, so this is a test for a
    // prefix that does not search the whole output.
    EXPECT_EQ(svg->rfind("<svg ", 0), 0u);
    EXPECT_EQ(svg->back(), '\n');
    const auto pdf = export_view(b.doc, archimate, ExportFormat::Pdf, metrics());
    ASSERT_TRUE(pdf) << pdf.error();
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
}

// Compares a complete page, so each escaped character, empty cell and line break counts. The names
// hold quotes, an ampersand and angle brackets to bring out the escaping in the title, the heading
// and the tables.
TEST(HtmlPage, WholePage) {
    Builder b;
    b.doc.model.name = "Gemeente & co";
    const std::size_t v = b.view("Klant \"reis\"");
    const Id a = b.element(ElementType::BusinessActor, "Klant <A>", "regel 1\nregel 2");
    const Id p = b.element(ElementType::Process, "Aanvragen");
    const Id gone = b.element(ElementType::Role, "Weg");
    b.place(v, a, Rect{{0, 0}, {140, 60}});
    b.place(v, p, Rect{{200, 0}, {340, 60}});
    const Id served = b.relate(RelationshipKind::Serving, p, a);
    const Id from_gone = b.relate(RelationshipType::make_access(AccessKind::Read), gone, p);
    b.doc.model.relationships.back().name = "leest";
    b.draw(v, served);
    b.draw(v, from_gone);
    b.doc.model.remove_element(gone);  // its relationship stays in the file's view: a row with no source
    // Puts a relationship back under the id that the view already draws, now with a random source
    // id that belongs to no element. Its row must keep the type, target and name and leave only
    // the first cell empty.
    b.doc.model.append_relationship([&] {
        Relationship r = Relationship::make(RelationshipType::make_access(AccessKind::Read), Id::new_random(), p);
        r.id = from_gone;
        r.name = "leest";
        return r;
    }());
    // The note and the node with an unknown id must add no rows: the expected element table has
    // just the two placed elements.
    b.doc.diagrams[v].notes.push_back(Note{Rect{{0, 100}, {100, 150}}, "notitie"});
    b.doc.diagrams[v].nodes.push_back(Node{Id::new_random(), Rect{{0, 200}, {10, 210}}, {}, {}, {}, {}});

    // The picture is a short fixed text, which keeps the test independent of painting. It holds a
    // second svg tag to show that the style attribute goes into the outer tag only.
    const std::string page = build_html_page(b.doc.model, b.doc.diagrams[v], "<svg width=\"1\"><svg x/></svg>\n");
    const std::string expected =
        "<!doctype html>\n<html lang=\"nl\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Klant &quot;reis&quot; \u2013 Gemeente &amp; co</title>\n<style>\n"
        "body { font-family: -apple-system, \"Helvetica Neue\", Arial, sans-serif; margin: 2rem; color: #222; }\n"
        "figure { margin: 1rem 0; overflow: auto; border: 1px solid #ddd; }\n"
        "table { border-collapse: collapse; margin-bottom: 2rem; }\n"
        "th, td { text-align: left; padding: 4px 10px; border-bottom: 1px solid #ddd; vertical-align: top; }\n"
        "th { background: #f4f4f4; }\n</style>\n</head>\n<body>\n"
        "<h1>Klant &quot;reis&quot;</h1>\n<p>Model: Gemeente &amp; co</p>\n"
        "<figure><svg style=\"max-width:100%;height:auto\" width=\"1\"><svg x/></svg>\n</figure>\n"
        "<h2>Elementen</h2>\n<table><tr><th>Naam</th><th>Type</th><th>Documentatie</th></tr>"
        "<tr><td>Klant &lt;A&gt;</td><td>Business Actor</td><td>regel 1\nregel 2</td></tr>"
        "<tr><td>Aanvragen</td><td>Process</td><td></td></tr></table>\n"
        "<h2>Relaties</h2>\n<table><tr><th>Van</th><th>Relatie</th><th>Naar</th><th>Naam</th></tr>"
        "<tr><td>Aanvragen</td><td>Serving</td><td>Klant &lt;A&gt;</td><td></td></tr>"
        "<tr><td></td><td>Access</td><td>Aanvragen</td><td>leest</td></tr></table>\n"
        "</body>\n</html>\n";
    EXPECT_EQ(page, expected);
}

// Three folders nested in one another, the middle and the last with characters that cannot stay as
// they are in the expected path. The view is passed by itself and need not be in the document;
// only its folder id is looked up there.
TEST(ExportFolders, MirrorTheFolderRecords) {
    Builder b;
    const Id klanten = b.doc.add_folder("Klanten", std::nullopt);
    const Id ab = b.doc.add_folder("A / B", klanten);
    const Id archief = b.doc.add_folder(" Archief: oud. ", ab);
    Diagram view = Diagram::make("V");
    const fs::path root = "/x";
    // A view in no folder goes straight into the root.
    EXPECT_EQ(view_export_folder(b.doc, view, root), root);
    // Follows the parents upwards from the innermost folder. In " Archief: oud. " the outer spaces
    // and the final dot go and the colon becomes a hyphen, which gives "Archief- oud".
    view.folder = archief;
    // The name "A / B" stays one folder.
    EXPECT_EQ(view_export_folder(b.doc, view, root), root / "Klanten" / "A - B" / "Archief- oud");
    // A parent cycle read from a file ends.
    b.doc.folders[0].parent = archief;
    // The first folder now has the last as its parent, which closes a ring of three. Each folder
    // may count once, so three steps up from the result must arrive at the root again.
    EXPECT_EQ(view_export_folder(b.doc, view, root).parent_path().parent_path().parent_path(), root);
}

// Eight views: six can be written as SVG, while the empty one and the RACI one are skipped. Three
// views named "Proces" meet in the root and are numbered. The one in "Klanten" gets the plain
// name, because names only have to differ within one folder.
TEST(ExportAllViews, NumbersNestsSkipsAndCounts) {
    Builder b;
    const Id klanten = b.doc.add_folder("Klanten", std::nullopt);
    const Id archief = b.doc.add_folder("Archief", klanten);
    const Id ab = b.doc.add_folder("A / B", std::nullopt);
    filled_view(b, "Proces");
    filled_view(b, "Proces");
    b.view("Leeg");
    filled_view(b, "Proces");
    filled_view(b, "Oud", archief);
    filled_view(b, "Wie", std::nullopt, Notation::Raci);
    filled_view(b, "Gedeeld", ab);
    filled_view(b, " Proces. ", klanten);

    TempDir dir;
    // One of the target folders is there beforehand, which must not count as a failure.
    fs::create_directories(dir.path / "Klanten");
    std::ofstream(dir.path / "Proces.svg") << "old";  // a file already on disk is replaced
    const ExportAllOutcome out = export_all_views(b.doc, ExportFormat::Svg, dir.path, metrics());
    EXPECT_EQ(out.written, 6u);
    EXPECT_EQ(out.skipped, 2u);
    EXPECT_TRUE(out.failures.empty());
    for (const char* file : {"Proces.svg", "Proces (2).svg", "Proces (3).svg", "Klanten/Archief/Oud.svg",
                             "A - B/Gedeeld.svg", "Klanten/Proces.svg"}) {
        EXPECT_TRUE(fs::is_regular_file(dir.path / file)) << file;
        // The file put there before the export held three bytes, so a size above 100 also shows
        // that its content was replaced.
        EXPECT_GT(fs::file_size(dir.path / file), 100u) << file;
    }
    // This folder would appear if the slash in "A / B" were taken as a path separator.
    EXPECT_FALSE(fs::exists(dir.path / "A "));
    EXPECT_EQ(export_all_summary(out, ExportFormat::Svg, dir.path),
              "6 views ge\u00ebxporteerd naar " + dir.path.string() +
                  "; 2 overgeslagen (leeg of niet als SVG-afbeelding)");

    // A second run writes the same files again, not numbered ones.
    const auto count = [&] {
        // Counts files and folders at every depth; a default-constructed iterator marks the end.
        // After the first run that is six files and three folders, so nine.
        return std::distance(fs::recursive_directory_iterator(dir.path), fs::recursive_directory_iterator());
    };
    const auto before = count();
    EXPECT_EQ(export_all_views(b.doc, ExportFormat::Svg, dir.path, metrics()).written, 6u);
    EXPECT_EQ(count(), before);

    // A folder that cannot be made fails its views and the others go on.
    fs::remove_all(dir.path / "Klanten");
    // A plain file now has the name of the folder, so both views below it fail: "Oud" in the
    // subfolder and "Proces" in "Klanten" itself. That leaves 6 - 2 = 4 written, and the skipped
    // count stays 2.
    std::ofstream(dir.path / "Klanten") << "a file in the way";
    const ExportAllOutcome blocked = export_all_views(b.doc, ExportFormat::Svg, dir.path, metrics());
    EXPECT_EQ(blocked.written, 4u);
    // Stops the test if the count is wrong, since the next lines read the first entry.
    ASSERT_EQ(blocked.failures.size(), 2u);
    EXPECT_EQ(blocked.failures[0], "Oud: een deel van het pad is geen map");
    // The summary gives the number of failures but quotes only the first one.
    EXPECT_EQ(export_all_summary(blocked, ExportFormat::Svg, dir.path),
              "4 views ge\u00ebxporteerd naar " + dir.path.string() +
                  "; 2 overgeslagen (leeg of niet als SVG-afbeelding); 2 mislukt, o.a. " + blocked.failures[0]);
}

// Folder and view names longer than a file name may be: shortened to fit, and views whose
// shortened names meet are numbered apart.
TEST(ExportAllViews, LongNamesAreShortenedAndKeptApart) {
    std::string han;  // 100 CJK characters, 300 bytes
    std::string accented;  // 150 letters with a combining accent, 450 bytes
    // Both names are built from units of three bytes, so the limits below fall on multiples of
    // three.
    for (int i = 0; i < 150; ++i) {
        if (i < 100) han += "\xe5\xad\x97";
        accented += "e\xcc\x81";
    }
    Builder b;
    const Id folder = b.doc.add_folder(han, std::nullopt);
    filled_view(b, han + "A", folder);
    filled_view(b, han + "B", folder);
    filled_view(b, accented);

    TempDir dir;
    const ExportAllOutcome out = export_all_views(b.doc, ExportFormat::Svg, dir.path, metrics());
    EXPECT_EQ(out.failures, std::vector<std::string>{});
    EXPECT_EQ(out.written, 3u);
    // The folder name of 300 bytes is cut to 255, exactly 85 characters.
    const fs::path sub = dir.path / han.substr(0, 255);
    // The ending ".svg" leaves 251 of the 255 bytes, room for 83 whole characters or 249 bytes.
    // The cut drops the final A and B, so the two names become equal. The second then ends in "
    // (2).svg", which leaves 247 bytes, or 82 characters in 246. For the accented name one more
    // bare letter would fit in 250 bytes, but a letter is not parted from its accent, so that
    // stops at 249 too.
    for (const fs::path& file : {sub / (han.substr(0, 249) + ".svg"), sub / (han.substr(0, 246) + " (2).svg"),
                                 dir.path / (accented.substr(0, 249) + ".svg")})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
}

// An ArchiMate view has no SQL form and the other view is empty, so both are skipped and neither
// counts as a failure.
TEST(ExportAllViews, NothingToWriteStillReports) {
    Builder b;
    filled_view(b, "Landschap");
    b.view("Leeg");
    TempDir dir;
    const ExportAllOutcome out = export_all_views(b.doc, ExportFormat::Sql, dir.path, metrics());
    EXPECT_EQ(out.written, 0u);
    EXPECT_EQ(out.skipped, 2u);
    // The summary only formats its arguments, so the path given here need not exist.
    EXPECT_EQ(export_all_summary(out, ExportFormat::Sql, "/m"),
              "0 views ge\u00ebxporteerd naar /m; 2 overgeslagen (leeg of niet als SQL (ERD))");
    // One view takes the singular, zero above takes the plural, and the parts about skipped and
    // failed views are left out when their count is zero.
    EXPECT_EQ(export_all_summary(ExportAllOutcome{1, 0, {}}, ExportFormat::Png, "/m"),
              "1 view ge\u00ebxporteerd naar /m");
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// The notation formats come from their notations' writers: the SQL script of an ERD view's
// tables and the BPMN 2.0 XML of a BPMN view.
TEST(ExportView, SqlAndBpmnXmlComeFromTheirWriters) {
    Builder b;
    const std::size_t erd = b.view("Gegevens", Notation::Erd);
    const Id table = b.element(ElementType::Artifact, "klant");
    // The builder has no argument for columns, so the table gets its column through the element in
    // the model.
    Element& t = *b.doc.model.element_mut(table);
    t.columns.push_back(Column{"id", "INTEGER", true, true, false, std::nullopt});
    b.place(erd, table, Rect{{0, 0}, {200, 51}});
    auto sql = export_view(b.doc, erd, ExportFormat::Sql, metrics());
    ASSERT_TRUE(sql.ok()) << sql.error();
    EXPECT_NE(sql->find("CREATE TABLE klant"), std::string::npos) << *sql;

    const std::size_t bpmn = b.view("Proces", Notation::Bpmn);
    const Id task = b.element(ElementType::Process, "Bestellen");
    b.place(bpmn, task, Rect{{0, 0}, {120, 80}});
    // The kind belongs to the node in the view, not to the element, and is set on the node just
    // placed.
    b.doc.diagrams[bpmn].nodes.back().bpmn = BpmnKind::Task;
    auto xml = export_view(b.doc, bpmn, ExportFormat::BpmnXml, metrics());
    ASSERT_TRUE(xml.ok()) << xml.error();
    EXPECT_NE(xml->find("Bestellen"), std::string::npos) << *xml;
    EXPECT_NE(xml->find("definitions"), std::string::npos);
}

// Names may hold any character a model file takes (U+0000 among them). No text export writes
// a control character other than tab, line feed and carriage return, or a noncharacter; the
// PDF of such a view is made all the same.
TEST(ExportView, NoTextExportCarriesControlCharactersOrNoncharacters) {
    // The length of 5 is needed because the literal starts with a zero byte, at which the string
    // would otherwise end. The literals are split before letters such as c and d because a hex
    // escape takes in all hex digits that follow. Once the unwritable characters are dropped,
    // "=abcdefg" remains.
    const std::string odd = std::string("\0=a\x01\x7f", 5) + "b\xC2\x85" "c\xEF\xB7\x90" "d\xEF\xBF\xBF" "e" +
                            "\xF0\x9F\xBF\xBE" "f\xF4\x8F\xBF\xBF" "g";
    // Collects the offending characters instead of giving a yes or no, so a failure shows which
    // ones came through.
    auto unwritable = [](const std::string& text) {
        std::vector<char32_t> found;
        for (std::size_t pos = 0; pos < text.size();) {
            // Moves pos past the character it reads; the loop has no step of its own.
            const char32_t c = next_code_point(text, pos);
            const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F);
            // The mask finds the last two code points of every plane: 0x1FFFF & 0xFFFE gives
            // 0xFFFE, just as 0xFFFE itself does.
            const bool noncharacter = (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
            if (control || noncharacter) found.push_back(c);
        }
        return found;
    };
    Builder b;
    b.doc.model.name = "model" + odd;
    const std::size_t v = b.view("view" + odd);
    const Id actor = b.element(ElementType::BusinessActor, "actor" + odd, "doc" + odd);
    const Id process = b.element(ElementType::Process, "proces" + odd);
    b.place(v, actor, Rect{{0, 0}, {140, 60}});
    b.place(v, process, Rect{{200, 0}, {340, 60}});
    const Id served = b.relate(RelationshipKind::Serving, process, actor);
    b.doc.model.relationships.back().name = "dient" + odd;
    b.draw(v, served);
    b.doc.diagrams[v].notes.push_back(Note{Rect{{0, 100}, {100, 150}}, "notitie" + odd});

    const std::size_t bpmn = b.view("proces" + odd, Notation::Bpmn);
    b.place(bpmn, process, Rect{{0, 0}, {120, 80}});
    b.doc.diagrams[bpmn].nodes.back().bpmn = BpmnKind::Task;

    const std::size_t erd = b.view("gegevens" + odd, Notation::Erd);
    const Id table = b.element(ElementType::Artifact, "tabel" + odd);
    b.doc.model.element_mut(table)->columns.push_back(Column{"kolom" + odd, "INTEGER" + odd, true, true, false, {}});
    b.place(erd, table, Rect{{0, 0}, {200, 51}});

    // SQL and BPMN XML are asked of views in their own notation, since other views are refused.
    const std::pair<std::size_t, ExportFormat> texts[] = {{v, ExportFormat::Svg},
                                                          {v, ExportFormat::Html},
                                                          {v, ExportFormat::Ameff},
                                                          {bpmn, ExportFormat::BpmnXml},
                                                          {erd, ExportFormat::Sql}};
    for (const auto& [view, format] : texts) {
        SCOPED_TRACE(export_format_extension(format));
        auto text = export_view(b.doc, view, format, metrics());
        ASSERT_TRUE(text.ok()) << text.error();
        EXPECT_EQ(unwritable(*text), std::vector<char32_t>{});
        // The other four formats must also keep the readable characters in one run, so dropping
        // the whole name would not pass. For SVG only the absence of unwritable characters is
        // checked.
        if (format != ExportFormat::Svg) {
            EXPECT_NE(text->find("=abcdefg"), std::string::npos) << *text;
        }
    }
    // A PDF is not plain text, so the character check is not applied to it and only its opening
    // bytes are compared.
    auto pdf = export_view(b.doc, v, ExportFormat::Pdf, metrics());
    ASSERT_TRUE(pdf.ok()) << pdf.error();
    EXPECT_EQ(pdf->rfind("%PDF-", 0), 0u);
}
