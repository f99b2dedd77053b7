// The Relaties pane in whole application frames: what it shows for each kind of selection,
// the rows of both directions in model order, relationships to missing elements, and a click
// that selects the relationship.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kPick = "Selecteer een element om zijn relaties te zien.";

// Portaal, Klantproces, Dossier and Medewerker, related in this model order:
//   Klantproces accesses Dossier (writing), Portaal serves Klantproces, Medewerker flows to
//   Dossier (not Portaal's), Portaal triggers itself, Medewerker is associated (directed) with
//   Portaal. Medewerker has no node anywhere; Losse kaart has no relationships at all.
struct Sample {
    Id portaal, proces, dossier, medewerker, los;
    Id access, serving, flow, self, association;
};

Sample add_sample(Document& doc) {
    DocumentBuilder b{std::move(doc)};
    Sample s;
    s.portaal = b.element(ElementType::ApplicationComponent, "Portaal");
    s.proces = b.element(ElementType::Process, "Klantproces");
    s.dossier = b.element(ElementType::DataObject, "Dossier");
    s.medewerker = b.element(ElementType::Role, "Medewerker");
    s.los = b.element(ElementType::BusinessActor, "Losse kaart");
    s.access = b.relate(RelationshipType::make_access(AccessKind::Write), s.proces, s.dossier);
    s.serving = b.relate(RelationshipKind::Serving, s.portaal, s.proces);
    s.flow = b.relate(RelationshipKind::Flow, s.medewerker, s.dossier);
    s.self = b.relate(RelationshipKind::Triggering, s.portaal, s.portaal);
    s.association = b.relate(RelationshipType::make_association(true), s.medewerker, s.portaal);
    doc = std::move(b.doc);
    return s;
}

// The last frame's widgets of a kind inside the Relaties pane's scroll area.
std::vector<WidgetRecord> pane_items(const GuiHarness& h, std::optional<WidgetKind> kind = std::nullopt) {
    std::vector<WidgetRecord> out;
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.window.find("##relaties-paneel") != std::string::npos && (!kind || w.kind == *kind))
            out.push_back(w);
    return out;
}

Texts pane_texts(const GuiHarness& h, std::optional<WidgetKind> kind = std::nullopt) {
    Texts out;
    for (const WidgetRecord& w : pane_items(h, kind)) out.push_back(w.text);
    return out;
}

void show_with(GuiHarness& h, std::optional<SelectionKind> selection, std::vector<Id> extra = {}) {
    h.app().canvas.selection = selection;
    h.app().canvas.extra_selected = std::move(extra);
    h.frame();
}

// The hint follows the selection's kind alone: an element selection shows its relationships
// even while more elements stand in the extra list.
TEST(RelationsPane, AsksForAnElementUnlessTheSelectionIsOne) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    struct Case {
        const char* what;
        std::optional<SelectionKind> selection;
        std::vector<Id> extra;
    };
    const Case cases[] = {
        {"nothing", std::nullopt, {}},
        {"a relationship", SelectionKind::relationship(s.serving), {}},
        {"a note", SelectionKind::note(0), {}},
        {"a view reference", SelectionKind::view_ref(0), {}},
        {"several elements", std::nullopt, {s.portaal, s.proces}},
    };
    for (const Case& c : cases) {
        show_with(h, c.selection, c.extra);
        EXPECT_EQ(pane_texts(h), (Texts{kPick})) << c.what;
    }
    show_with(h, SelectionKind::element(s.portaal), {s.proces});
    ASSERT_FALSE(pane_texts(h).empty());
    EXPECT_EQ(pane_texts(h)[0], "Portaal") << "an element among several";
}

TEST(RelationsPane, ListsBothDirectionsInModelOrder) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    struct Case {
        const char* selected;
        Id element;
        Texts rows;
    };
    const Case cases[] = {
        {"Portaal",
         s.portaal,
         {"Serving naar Klantproces", "Triggering naar Portaal", "Association van Medewerker"}},
        {"Klantproces", s.proces, {"Access naar Dossier", "Serving van Portaal"}},
        {"Dossier", s.dossier, {"Access van Klantproces", "Flow van Medewerker"}},
        {"Losse kaart", s.los, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        show_with(h, SelectionKind::element(c.element));
        // The header names the element; then the rows, or the weak "Geen relaties".
        const Texts header = c.rows.empty() ? Texts{c.selected, "Geen relaties"} : Texts{c.selected};
        EXPECT_EQ(pane_texts(h, WidgetKind::Text), header);
        EXPECT_EQ(pane_texts(h, WidgetKind::Selectable), c.rows);
    }
}

TEST(RelationsPane, RelationshipsToMissingElementsGetNoRow) {
    GuiHarness h;
    Sample s = add_sample(h.app().edit_document());
    Model& m = h.app().edit_document().model;
    // Added without the model's checks, as a file that was never normalised can hold them.
    m.append_relationship(Relationship::make(RelationshipKind::Serving, s.los, Id::new_random()));
    m.append_relationship(Relationship::make(RelationshipKind::Realization, Id::new_random(), s.proces));

    show_with(h, SelectionKind::element(s.los));
    EXPECT_EQ(pane_texts(h), (Texts{"Losse kaart", "Geen relaties"}));
    show_with(h, SelectionKind::element(s.proces));
    EXPECT_EQ(pane_texts(h, WidgetKind::Selectable), (Texts{"Access naar Dossier", "Serving van Portaal"}));

    // The selected element itself gone: the pane stays empty.
    show_with(h, SelectionKind::element(Id::new_random()));
    EXPECT_EQ(pane_texts(h), Texts{});
}

TEST(RelationsPane, ClickingARowSelectsItsRelationship) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    show_with(h, SelectionKind::element(s.dossier));
    const std::vector<WidgetRecord> rows = pane_items(h, WidgetKind::Selectable);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].text, "Flow van Medewerker");
    h.click_at(ImVec2((rows[1].min.x + rows[1].max.x) / 2, (rows[1].min.y + rows[1].max.y) / 2));

    EXPECT_EQ(h.app().canvas.selection, SelectionKind::relationship(s.flow));
    EXPECT_TRUE(h.app().canvas.extra_selected.empty());
    h.frame();
    EXPECT_EQ(pane_texts(h), (Texts{kPick}));
}

}  // namespace
}  // namespace morvandel::testing
