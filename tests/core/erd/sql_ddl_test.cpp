// The SQL text of ERD views, databases and tables: every fixture's whole script (the runs in
// real databases are in tests/outside/erd), then the pieces on their own.
#include <gtest/gtest.h>

#include "core/notations/erd/sql_ddl.hpp"
#include "support/erd_sql_fixtures.hpp"

namespace morvandel::testing {
namespace {

TEST(WriteViewSql, EveryFixtureGivesItsScript) {
    for (const SqlFixture& f : erd_sql_fixtures()) {
        ErdBuilder b;
        f.build(b);
        EXPECT_EQ(write_view_sql(b.model(), b.diagram()), f.expected) << f.name;
    }
}

TEST(WriteViewSql, AViewWithoutTablesOrDatabasesGivesNothing) {
    ErdBuilder b;
    b.next(b.element(ElementType::Goal, "doel"), 140, 60);
    EXPECT_EQ(write_view_sql(b.model(), b.diagram()), "");
}

TEST(QuoteSqlIdentifier, BareOnlyWhenPlainAndNotReserved) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"naam", "naam"},
        {"klant_2", "klant_2"},
        {"  klant \t", "klant"},
        {"2e", "\"2e\""},
        {"met spatie", "\"met spatie\""},
        {"één", "\"één\""},
        {"zeg \"hoi\"", "\"zeg \"\"hoi\"\"\""},
        {"", "\"\""},
        {"   ", "\"\""},
        {"order", "\"order\""},
        {"Order", "\"Order\""},
        {"USER", "\"USER\""},
        {"key", "\"key\""},
        {"orders", "orders"},
        // Control characters and noncharacters are left out, line breaks and tabs become blanks.
        {"line\nbreak", "\"line break\""},
        {std::string("a\0b", 3), "ab"},
        {"\x01x\x7f", "x"},
        {"n\xEF\xB7\x90" "aam\xC2\x85", "naam"},
        {"\xF4\x8F\xBF\xBF", "\"\""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(quote_sql_identifier(in), out) << in;
}

TEST(WriteColumnSql, TypeFlagsAndHarmlessTypes) {
    const std::vector<std::pair<Column, std::string>> cases = {
        {col("a", ""), "    a TEXT"},
        {col("a", " varchar(10) "), "    a varchar(10)"},
        {col("a", "INTEGER", true, false, true), "    a INTEGER NOT NULL"},
        {col("a", "INTEGER", false, true, true), "    a INTEGER NOT NULL UNIQUE"},
        {col("a", "INTEGER", false, false, true), "    a INTEGER UNIQUE"},
        {col("a", "TIMESTAMP WITH TIME ZONE"), "    a TIMESTAMP WITH TIME ZONE"},
        {col("a", "NUMERIC(10, 2)"), "    a NUMERIC(10, 2)"},
        // Stored types that could end the statement, open a literal or a comment, or quote a
        // name are one quoted type name.
        {col("a", "INTEGER); DROP TABLE klant; --"), "    a \"INTEGER); DROP TABLE klant; --\""},
        {col("a", "INT\nDROP TABLE klant"), "    a \"INT DROP TABLE klant\""},
        {col("a", "INT -- x"), "    a \"INT -- x\""},
        {col("a", "CHAR(1) DEFAULT 'x"), "    a \"CHAR(1) DEFAULT 'x\""},
        {col("a", "T\"X"), "    a \"T\"\"X\""},
        // SQLite's other identifier quotes: "[", "]" and the backquote.
        {col("a", "INTEGER ["), "    a \"INTEGER [\""},
        {col("a", "INTEGER ]"), "    a \"INTEGER ]\""},
        {col("a", "INTEGER[]"), "    a \"INTEGER[]\""},
        {col("a", "INTEGER `"), "    a \"INTEGER `\""},
        // Parentheses that do not pair up, or a comma outside them, would change the table.
        {col("a", "INTEGER)"), "    a \"INTEGER)\""},
        {col("a", "VARCHAR(10"), "    a \"VARCHAR(10\""},
        {col("a", ")("), "    a \")(\""},
        {col("a", "INTEGER, b TEXT"), "    a \"INTEGER, b TEXT\""},
        // Control characters and noncharacters never reach the text.
        {col("a", std::string("INT\0EGER", 8)), "    a INTEGER"},
        {col("a", "INTEGER\xEF\xBF\xBE\n"), "    a INTEGER"},
        {col("a", "INT\tEGER"), "    a \"INT EGER\""},
    };
    for (const auto& [c, line] : cases) EXPECT_EQ(write_column_sql(c), line) << c.data_type;
}

TEST(ColumnTypeRefusal, RefusesStatementEndsLineBreaksCommentsAndIdentifierQuotes) {
    for (std::string_view bad : {"INT;", "INT\n", "INT\r", "INT -- x", "INT /* x */", "INTEGER [", "INT]", "INT`"})
        EXPECT_EQ(column_type_refusal(bad),
                  "Een kolomtype mag geen \";\", \"[\", \"]\", \"`\", regeleinde, \"--\" of \"/*\" bevatten")
            << bad;
    for (std::string_view good : {"", "INTEGER", "DECIMAL(10,2)", "INT - 1", "A/B", "TEXT DEFAULT 'x'"})
        EXPECT_EQ(column_type_refusal(good), std::nullopt) << good;
}

TEST(WriteCreateTable, OneStatementOrNothing) {
    ErdBuilder b;
    const Id klant = b.table("klant", {key()});
    const Id paar = b.table("paar", {key("a"), key("b")});
    const Id gone = b.table("weg", {key()});
    const Id t = b.table("t", {col("k", "INTEGER", false, false, false, klant),
                               col("p", "INTEGER", false, false, false, paar),
                               col("w", "INTEGER", false, false, false, gone)});
    b.model().remove_element(gone);  // its reference is cleared with it
    b.model().element_mut(t)->columns[2].references = gone;
    EXPECT_EQ(write_create_table(b.model(), t),
              "CREATE TABLE t (\n"
              "    k INTEGER,\n"
              "    p INTEGER,\n"
              "    w INTEGER,\n"
              "    FOREIGN KEY (k) REFERENCES klant (id)\n"
              ");\n"
              "-- Foreign key p naar paar weggelaten: paar heeft 2 primary-key-kolommen\n");
    EXPECT_EQ(write_create_table(b.model(), gone), "");

    // What neither database takes is a comment line only.
    EXPECT_EQ(write_create_table(b.model(), b.table("logboek", {})), "-- Tabel logboek weggelaten: geen kolommen\n");
    EXPECT_EQ(write_create_table(b.model(), b.table("  ", {key()})), "-- Tabel zonder naam weggelaten\n");
}

// The script of one database holds its own tables only: a key to a table of another database
// cannot stand in it.
TEST(WriteDatabaseSql, AKeyToATableOfAnotherDatabaseIsLeftOut) {
    ErdBuilder b;
    const Id stam = b.database("Stam");
    const Id verkoop = b.database("Verkoop");
    const Id land = b.table("land", {key("code")}, stam);
    b.table("klant", {key(), col("land", "INTEGER", false, false, false, land)}, verkoop);
    EXPECT_EQ(write_database_sql(b.model(), verkoop),
              "-- Database: Verkoop\n\nCREATE TABLE klant (\n    id INTEGER NOT NULL,\n    land INTEGER,\n"
              "    PRIMARY KEY (id)\n);\n"
              "-- Foreign key land naar land weggelaten: die tabel staat niet in dit script\n");
}

// Names stand in comment lines too; nothing in them ends the comment.
TEST(WriteViewSql, NamesInCommentLinesStayOnTheirLine) {
    const std::string evil = std::string("x\nDROP TABLE klant;\r\v\f\0--", 25) + "\xC2\x85" + "DROP TABLE klant;";
    ErdBuilder b;
    const Id een = b.database("Een " + evil);
    const Id twee = b.database("Twee " + evil);
    const Id paar = b.table("paar " + evil, {key("a"), key("b")}, een);
    const Id doel = b.table("doel " + evil, {key()}, twee);
    b.table("bron", {key(), col("p " + evil, "INTEGER", false, false, false, paar),
                     col("d", "INTEGER", false, false, false, doel)},
            een);
    b.table("leeg " + evil, {}, twee);
    b.table("dubbel", {key(), col("id " + evil, "INTEGER"), col("ID " + evil, "INTEGER")}, twee);
    const std::string sql = write_view_sql(b.model(), b.diagram());
    std::size_t comments = 0;
    for (std::size_t from = 0; from < sql.size();) {
        const std::size_t end = sql.find('\n', from);
        const std::string line = sql.substr(from, end - from);
        EXPECT_NE(line.substr(0, 4), "DROP") << sql;
        if (line.rfind("--", 0) == 0) ++comments;
        from = end + 1;
    }
    EXPECT_EQ(comments, 6u) << sql;  // two databases, one pulled table, a key, an empty table, a column
    for (char c : sql) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    EXPECT_EQ(sql.find("\xC2\x85"), std::string::npos);
}

TEST(WriteDatabaseSql, ListsAllItsTablesInTheModelAndNothingForAMissingDatabase) {
    ErdBuilder b;
    const Id db = b.database("Verkoop");
    b.table("b", {key()}, db);
    b.table("A", {key()}, db);
    EXPECT_EQ(write_database_sql(b.model(), db),
              "-- Database: Verkoop\n\nCREATE TABLE A (\n    id INTEGER NOT NULL,\n    PRIMARY KEY (id)\n);\n"
              "\nCREATE TABLE b (\n    id INTEGER NOT NULL,\n    PRIMARY KEY (id)\n);\n");
    EXPECT_EQ(write_database_sql(b.model(), Id::new_random()), "");
}

}  // namespace
}  // namespace morvandel::testing
