/*
 * Pins the basic vocabulary of the model: the names, labels, layers and letters of the
 * enumerations, the equality of relationship types, and the starting state of a new document.
 * Further tests cover the form and uniqueness of generated ids, the independence of copied records
 * and the text form of an id. Labels, letters and counts are written out literally, so adding,
 * renaming or reordering an enumeration value can require matching changes here.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/model/document.hpp"
#include "core/model/types.hpp"

using namespace morvandel;

TEST(ElementTypeTable, LabelsLayersAndNames) {
    struct Row {
        ElementType kind;
        const char* variant;
        const char* label;
        Layer layer;
    };
    // A sample of kinds from each layer named here; the loop further down covers the labels of all
    // kinds but not their layers.
    const Row rows[] = {
        {ElementType::Resource, "Resource", "Resource", Layer::Strategy},
        {ElementType::ValueStream, "ValueStream", "Value Stream", Layer::Strategy},
        {ElementType::CourseOfAction, "CourseOfAction", "Course of Action", Layer::Strategy},
        {ElementType::Process, "Process", "Process", Layer::Common},
        {ElementType::Location, "Location", "Location", Layer::Common},
        {ElementType::BusinessActor, "BusinessActor", "Business Actor", Layer::Business},
        {ElementType::Product, "Product", "Product", Layer::Business},
        {ElementType::ApplicationComponent, "ApplicationComponent", "Application Component", Layer::Application},
        {ElementType::DataObject, "DataObject", "Data Object", Layer::Application},
        {ElementType::Node, "Node", "Node", Layer::Technology},
        {ElementType::SystemSoftware, "SystemSoftware", "System Software", Layer::Technology},
        {ElementType::Material, "Material", "Material", Layer::Technology},
        {ElementType::Stakeholder, "Stakeholder", "Stakeholder", Layer::Motivation},
        {ElementType::Value, "Value", "Value", Layer::Motivation},
        {ElementType::WorkPackage, "WorkPackage", "Work Package", Layer::ImplementationMigration},
        {ElementType::Plateau, "Plateau", "Plateau", Layer::ImplementationMigration},
        {ElementType::Junction, "Junction", "Junction", Layer::Common},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.variant);
        EXPECT_EQ(variant_name(r.kind), r.variant);
        EXPECT_EQ(display_name(r.kind), r.label);
        EXPECT_EQ(layer(r.kind), r.layer);
        // Looks the kind up again by its variant name, so both directions must agree. The lookup
        // is case-sensitive, as the "businessactor" check at the end shows.
        EXPECT_EQ(variant_from_name<ElementType>(r.variant), r.kind);
    }
    EXPECT_EQ(kElementTypeCount, 43u);
    // Indices start at 0, so 42 makes Junction the last of the 43 kinds. A kind added after it
    // would break this check as well as the count.
    EXPECT_EQ(index_of(ElementType::Junction), 42u);
    // Every label is the variant name with blanks between its words ("of" lower case).
    for (auto kind : all_values<ElementType>()) {
        std::string joined;
        for (char c : display_name(kind))
            if (c != ' ') joined.push_back(c);
        // Without its blanks "Course of Action" gives "CourseofAction", whose small o differs from
        // the variant name. The replacement makes the loop pass for this kind whatever its label
        // is, so only the row above checks that label.
        if (kind == ElementType::CourseOfAction) joined = "CourseOfAction";
        EXPECT_EQ(joined, variant_name(kind));
    }
    EXPECT_EQ(display_name(Layer::ImplementationMigration), "Implementation & Migration");
    EXPECT_EQ(variant_from_name<ElementType>("businessactor"), std::nullopt);
}

TEST(RelationshipTypeTable, LettersAndEquality) {
    std::string letters;
    for (auto k : all_values<RelationshipKind>()) letters.push_back(letter(k));
    // The string follows the enumeration order, so moving a kind fails here even if its letter
    // stays the same.
    EXPECT_EQ(letters, "cgirvantfso");
    EXPECT_EQ(letter(RelationshipType(RelationshipKind::Serving)), 'v');
    EXPECT_EQ(letter(RelationshipType(RelationshipKind::Influence)), 'n');
    EXPECT_EQ(letter(RelationshipType::make_association(true)), 'o');

    // Equality takes in the payload as well as the kind: two access types with different modes
    // differ, and so do a directed and an undirected association. Letters and labels ignore the
    // payload.
    EXPECT_NE(RelationshipType::make_access(AccessKind::Read), RelationshipType::make_access(AccessKind::Write));
    EXPECT_EQ(RelationshipType::make_access(AccessKind::Read), RelationshipType::make_access(AccessKind::Read));
    EXPECT_NE(RelationshipType::make_association(true), RelationshipType::make_association(false));
    EXPECT_EQ(RelationshipType(RelationshipKind::Composition), RelationshipType(RelationshipKind::Composition));
    EXPECT_NE(RelationshipType(RelationshipKind::Composition), RelationshipType(RelationshipKind::Aggregation));
    EXPECT_EQ(display_name(RelationshipType::make_access(AccessKind::ReadWrite)), "Access");
    EXPECT_EQ(display_name(RelationshipType::make_association(true)), "Association");
}

TEST(SmallEnumerations, DutchLabels) {
    // An unset criticality and Criticality::None are different states with different labels,
    // "onbekend" and "geen".
    EXPECT_EQ(display_name(std::optional<Criticality>{}), "onbekend");
    EXPECT_EQ(display_name(std::optional<Criticality>{Criticality::None}), "geen");
    EXPECT_EQ(display_name(Criticality::Extreme), "extreem");
    EXPECT_EQ(display_name(Routing::Orthogonal), "Metro");
    EXPECT_EQ(display_name(Routing::Manual), "Handmatig");
    EXPECT_EQ(letter(RaciRole::Consulted), 'C');
    EXPECT_EQ(display_name(HitPolicy::OutputOrder), "O");
    EXPECT_EQ(enum_count<BpmnKind>(), 20u);
    EXPECT_EQ(enum_count<DmnKind>(), 7u);
}

TEST(NewDocument, HasOneArchiMateViewAndFreshIds) {
    auto doc = Document::new_default();
    EXPECT_EQ(doc.model.name, "Nieuwe repository");
    EXPECT_TRUE(doc.model.elements.empty());
    EXPECT_TRUE(doc.model.relationships.empty());
    EXPECT_TRUE(doc.folders.empty());
    // An assertion rather than an expectation, because the next line reads the first diagram and
    // must not run on an empty list.
    ASSERT_EQ(doc.diagrams.size(), 1u);
    const auto& view = doc.diagrams[0];
    EXPECT_EQ(view.name, "Standaardview");
    EXPECT_EQ(view.notation, Notation::ArchiMate);
    EXPECT_FALSE(view.folder.has_value());
    EXPECT_TRUE(view.nodes.empty() && view.connections.empty() && view.view_refs.empty() && view.notes.empty());
    EXPECT_FALSE(view.id.is_nil());

    std::set<Id> ids;
    for (int i = 0; i < 1000; ++i) {
        Id id = Id::new_random();
        EXPECT_FALSE(id.is_nil());
        // The high half of byte 6 holds the version, and the top two bits of byte 8 must be 10, so
        // that byte lies between 0x80 and 0xBF.
        EXPECT_EQ((id.bytes[6] >> 4), 4) << "version 4";
        EXPECT_EQ((id.bytes[8] & 0xC0), 0x80) << "RFC 4122 variant";
        ids.insert(id);
    }
    // The set drops duplicates, so a full 1000 means that no id came up twice.
    EXPECT_EQ(ids.size(), 1000u);
    EXPECT_NE(Diagram::make("a").id, Diagram::make("a").id);
}

TEST(Records, CopiesOwnTheirParts) {
    Element e = Element::make(ElementType::DataObject, "Klant");
    e.columns.push_back(Column{"id", "INTEGER", true, true, false, std::nullopt});
    // The table must be set before the copy is made, since the copy's table is dereferenced below.
    // If the two records shared their columns or table, the edits to the copy would show up in the
    // original.
    e.decision_table = DecisionTable{};
    Element copy = e;
    copy.columns[0].name = "other";
    copy.decision_table->rules.push_back(Rule{});
    EXPECT_EQ(e.columns[0].name, "id");
    EXPECT_TRUE(e.decision_table->rules.empty());
    EXPECT_FALSE(e.criticality.has_value());
}

TEST(Id, TextForm) {
    Id id;
    // Since 17 is 0x11, byte i becomes its hex digit doubled: 1 gives 11, 10 gives aa, and 15
    // gives 255 or ff, the largest value a byte holds. Each byte is thus recognisable in the text,
    // which shows their order and the hyphens after bytes 4, 6, 8 and 10.
    for (int i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(i * 17);
    EXPECT_EQ(id.to_string(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(Id::nil().to_string(), "00000000-0000-0000-0000-000000000000");
}
