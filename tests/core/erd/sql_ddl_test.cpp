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
        {"line\nbreak", "\"line\nbreak\""},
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
        {col("a", "INTEGER[]"), "    a INTEGER[]"},
        // Stored types that could end the statement, open a literal or a comment, or quote a
        // name are one quoted type name.
        {col("a", "INTEGER); DROP TABLE klant; --"), "    a \"INTEGER); DROP TABLE klant; --\""},
        {col("a", "INT\nDROP TABLE klant"), "    a \"INT\nDROP TABLE klant\""},
        {col("a", "INT -- x"), "    a \"INT -- x\""},
        {col("a", "CHAR(1) DEFAULT 'x"), "    a \"CHAR(1) DEFAULT 'x\""},
        {col("a", "T\"X"), "    a \"T\"\"X\""},
    };
    for (const auto& [c, line] : cases) EXPECT_EQ(write_column_sql(c), line) << c.data_type;
}

TEST(ColumnTypeRefusal, RefusesStatementEndsLineBreaksAndComments) {
    for (std::string_view bad : {"INT;", "INT\n", "INT\r", "INT -- x", "INT /* x */"})
        EXPECT_EQ(column_type_refusal(bad), "Een kolomtype mag geen \";\", regeleinde, \"--\" of \"/*\" bevatten")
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
