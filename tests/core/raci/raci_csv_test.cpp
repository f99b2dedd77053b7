// The RACI matrix as CSV: header and rows, quoting of names, letters and remarks over the
// exported columns only, and the proposed file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/notations/raci/raci_csv.hpp"
#include "support/document_builder.hpp"

namespace morvandel {
namespace {

using testing::DocumentBuilder;

// With no rows and no columns the output is still one full header line: two fixed leading fields,
// no performer fields between them, the remarks field last, and a line feed at the end.
TEST(RaciCsv, NothingShownGivesTheHeaderAlone) {
    EXPECT_EQ(write_raci_csv(Model::make("m"), {}, {}), "Activiteit;Type;Opmerkingen\n");
}

TEST(RaciCsv, LettersRemarksAndTypesOverTheExportedColumns) {
    DocumentBuilder b;
    const Id jan = b.element(ElementType::BusinessActor, "Jan");
    const Id rol = b.element(ElementType::Role, "Controller");
    // This role never enters the column list, so its A on Order may show up neither as a field nor
    // in the remarks.
    const Id hidden = b.element(ElementType::Role, "Verborgen");
    const Id order = b.element(ElementType::Process, "Order");
    const Id empty = b.element(ElementType::Function, "Leeg");
    b.relate(RelationshipKind::Assignment, jan, order);  // an implicit R
    b.doc.model.relationship_mut(b.relate(RelationshipKind::Assignment, hidden, order))->raci =
        RaciRole::Accountable;
    const std::vector<Id> rows{order, empty};
    const std::vector<Id> columns{jan, rol};
    // Order gets R from Jan's plain Assignment and an empty field for Controller. Its only A
    // belongs to the role that is not exported, so the remark is still "geen A". Leeg has no
    // relationships at all and gets both remarks, joined by a comma inside one field.
    EXPECT_EQ(write_raci_csv(b.doc.model, rows, columns),
              "Activiteit;Type;Jan;Controller;Opmerkingen\n"
              "Order;Process;R;;geen A\n"
              "Leeg;Function;;;geen A, geen R\n");
}

TEST(RaciCsv, MissingElementsLeaveEmptyFields) {
    DocumentBuilder b;
    // A random id has no element in the model. Used as row and as column it yields an empty name,
    // type and cell, while the field count stays right and the remarks are still worked out.
    const Id gone = Id::new_random();
    const std::vector<Id> ids{gone};
    EXPECT_EQ(write_raci_csv(b.doc.model, ids, ids), "Activiteit;Type;;Opmerkingen\n;;;geen A, geen R\n");
}

TEST(RaciCsv, NamesAreQuotedWhereAReaderWouldMisreadThem) {
    struct Case {
        const char* name;
        std::string performer;
        std::string field;
    };
    // Formula-like names get a leading apostrophe and quotes. The explicit length of 10 counts the
    // NUL, the \x01 and eight visible characters; without it the string would end at the NUL.
    // Those control characters are dropped before the test for a formula, so they cannot hide the
    // equals sign. Dropping the noncharacter leaves plain "Jan", which needs no quotes.
    const Case cases[] = {
        {"semicolon", "Jan;Piet", "\"Jan;Piet\""},
        {"double quote", "de \"baas\"", "\"de \"\"baas\"\"\""},
        {"line feed", "twee\nregels", "\"twee\nregels\""},
        {"comma stays bare", "Jansen, J.", "Jansen, J."},
        {"carriage return", "a\rb", "\"a\rb\""},
        {"formula", "=SOM(A1)", "\"'=SOM(A1)\""},
        {"plus", "+31 20", "\"'+31 20\""},
        {"minus", "-x", "\"'-x\""},
        {"at", "@team", "\"'@team\""},
        {"control characters before a formula", std::string("\0\x01=SOM(A1)", 10), "\"'=SOM(A1)\""},
        {"noncharacter", "Jan\xEF\xB7\x90", "Jan"},
    };
    for (const Case& c : cases) {
        DocumentBuilder b;
        const Id p = b.element(ElementType::Role, c.performer);
        const Id a = b.element(ElementType::Process, c.performer);
        const std::vector<Id> rows{a}, columns{p};
        // Performer and activity carry the same name, so one comparison checks the quoting both in
        // the header and at the start of a row.
        EXPECT_EQ(write_raci_csv(b.doc.model, rows, columns),
                  "Activiteit;Type;" + c.field + ";Opmerkingen\n" + c.field + ";Process;;geen A, geen R\n")
            << c.name;
    }
}

// Slashes become dashes and the leading dots go, so "../geheim/model" yields "-geheim-model"
// without any path part. A name of only spaces leaves nothing and falls back to "view".
TEST(RaciCsv, TheProposedFileNameIsASafeStem) {
    EXPECT_EQ(raci_export_file_name("Nieuwe repository"), "RACI Nieuwe repository.csv");
    EXPECT_EQ(raci_export_file_name("../geheim/model"), "RACI -geheim-model.csv");
    EXPECT_EQ(raci_export_file_name("  "), "RACI view.csv");
}

}  // namespace
}  // namespace morvandel
