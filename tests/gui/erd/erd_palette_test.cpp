// The ERD palette in whole application frames: its entries choose the relation and placing
// tools, with their payloads.
#include <gtest/gtest.h>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Opens an empty ERD view with the tool palette as the only pane of the first dock surface, clicks
// the entries one by one and compares the canvas tool after each. The cases share one harness, so
// each click has to replace the tool chosen before it.
TEST(ErdPalette, EntriesChooseTheirTools) {
    GuiHarness h;
    DocumentBuilder b;
    b.view("Schema", Notation::Erd);
    h.app().install_document(std::move(b.doc), std::nullopt);
    h.app().open_view(0);
    h.app().notation = Notation::Erd;
    h.app().dock.surfaces.at(0).root = DockNode::leaf(Pane::Tools);
    h.frames(2);
    EXPECT_TRUE(h.shows_text("Zet tabellen in een database. Kolommen en kardinaliteit pas je aan in Eigenschappen."));
    struct Case {
        const char* label;
        CanvasTool::Tag tag;
        ErdCardinalityPreset preset;
        bool table;
    };
    // Database and Tabel share the PlaceErd tag and differ only in the flag; the three relation
    // entries share ConnectErd and differ only in the preset.
    for (const Case& c : {Case{"Relatie 1 : N", CanvasTool::Tag::ConnectErd, ErdCardinalityPreset::OneToMany, false},
                          Case{"Relatie 1 : 1", CanvasTool::Tag::ConnectErd, ErdCardinalityPreset::OneToOne, false},
                          Case{"Relatie N : M", CanvasTool::Tag::ConnectErd, ErdCardinalityPreset::ManyToMany, false},
                          Case{"Database", CanvasTool::Tag::PlaceErd, {}, false},
                          Case{"Tabel", CanvasTool::Tag::PlaceErd, {}, true}}) {
        h.click(c.label);
        h.frame();
        CanvasTool expected = CanvasTool::of(c.tag);
        expected.erd = c.preset;
        expected.flag = c.table;
        // Compares the whole tool, so a right tag with a wrong preset or flag fails too.
        EXPECT_EQ(h.app().canvas.tool, expected) << c.label;
    }
}

}  // namespace
}  // namespace morvandel::testing
