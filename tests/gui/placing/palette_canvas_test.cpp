// The palette, the canvas and their popups in the whole application, frame by frame: placing
// from the palette, bulk placing, connecting through the chooser, renaming with merge
// suggestions, and a palette entry dragged onto the canvas.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "core/by_notation/tool_hints.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

struct App {
    GuiHarness h;
    App() { h.frames(2); }
    AppState& app() { return h.app(); }
    Diagram& view() { return app().edit_document().diagrams[0]; }

    // The screen point of a view point.
    ImVec2 at(Point p) {
        const CanvasState& c = app().canvas;
        return ImVec2(p.x * c.zoom + c.pan.x + c.canvas_rect.min.x,
                      p.y * c.zoom + c.pan.y + c.canvas_rect.min.y);
    }
    // A palette entry (the rename popup's suggestions may show the same text).
    WidgetRecord entry(std::string_view label) {
        for (const WidgetRecord& r : h.gui.last_frame().items)
            if (r.kind == WidgetKind::Selectable && r.text == label &&
                r.window.find("##palet") != std::string::npos)
                return r;
        ADD_FAILURE() << label;
        return WidgetRecord{};
    }
    // Clicks further apart than a double click.
    void pause() { h.frames(30); }
    void click_entry(std::string_view label) { h.click_at(centre(entry(label))); }
    void double_click_entry(std::string_view label) { h.double_click_at(centre(entry(label))); }
    void drag(ImVec2 from, ImVec2 to) { h.drag(from, to); }
    std::string status_bar() {
        for (const WidgetRecord& r : h.gui.last_frame().items)
            if (r.kind == WidgetKind::Text && r.window == "statusbalk") return r.text;
        return "?";
    }
    Id add(ElementType kind, Rect r, std::string name) {
        const Id id = app().edit_document().model.add_element(kind, std::move(name));
        Node n;
        n.element = id;
        n.rect = r;
        view().nodes.push_back(n);
        return id;
    }
};

TEST(PaletteCanvas, AnEntryPlacesOneElementAndTheStatusBarShowsTheHint) {
    App a;
    EXPECT_EQ(a.status_bar(), tool_hint_text(CanvasState{}));
    a.click_entry("Business Actor");
    EXPECT_EQ(a.app().canvas.tool.tag, CanvasTool::Tag::PlaceElement);
    a.h.frame();
    EXPECT_EQ(a.status_bar(),
              "Klik op het canvas (of in een element) om een Business Actor te plaatsen. Esc annuleert; "
              "dubbelklik in het palet voor bulkmodus.");
    a.pause();
    a.click_entry("Business Actor");  // the active entry again: back to Select
    EXPECT_EQ(a.app().canvas.tool, CanvasTool::select());

    a.pause();
    a.click_entry("Business Actor");
    a.h.click_at(a.at({75, 35}));
    ASSERT_EQ(a.view().nodes.size(), 1u);
    EXPECT_EQ(a.view().nodes[0].rect, (Rect{{0, 0}, {140, 60}}));
    EXPECT_EQ(a.app().canvas.tool, CanvasTool::select());
    // The rename field is open on the new element with its label; Enter keeps the name.
    ASSERT_TRUE(a.app().canvas.rename);
    // (The Eigenschappen pane shows the selected element's unlabelled fields too.)
    EXPECT_TRUE(a.h.gui.find_outside("eigenschappen-inhoud", "", WidgetKind::InputText));
    a.h.frames(2);  // the field takes the keyboard in the frames after it opens
    a.h.press_key(GLFW_KEY_ENTER);
    EXPECT_FALSE(a.app().canvas.rename);
    EXPECT_EQ(a.app().edit_document().model.elements[0].name, "Business Actor");
}

TEST(PaletteCanvas, ADoubleClickTurnsBulkOnAndEachClickPlacesAnother) {
    App a;
    a.double_click_entry("Goal");
    EXPECT_EQ(a.app().canvas.tool.tag, CanvasTool::Tag::PlaceElement);
    EXPECT_TRUE(a.app().canvas.bulk);
    a.h.frame();
    EXPECT_EQ(a.status_bar(),
              "Bulkmodus: elke klik maakt een nieuwe Goal; typ de naam en klik voor de volgende. Esc stopt.");
    // Each new element is named before the next click; a click that confirms the default name
    // of a second Goal would merge it into the first.
    const Point points[] = {{75, 35}, {275, 135}, {475, 235}};
    for (int i = 0; i < 3; ++i) {
        a.h.click_at(a.at(points[i]));
        EXPECT_EQ(a.view().nodes.size(), static_cast<std::size_t>(i + 1));
        a.h.frames(2);
        a.h.type_text("Doel " + std::to_string(i + 1));
    }
    a.h.click_at(a.at({600, 400}));
    EXPECT_EQ(a.view().nodes.size(), 4u);
    EXPECT_EQ(a.app().edit_document().model.elements[2].name, "Doel 3");
    EXPECT_TRUE(a.app().canvas.bulk);
    // A single click on the entry ends bulk placing.
    a.pause();
    a.click_entry("Goal");
    EXPECT_EQ(a.app().canvas.tool, CanvasTool::select());
    EXPECT_FALSE(a.app().canvas.bulk);
}

TEST(PaletteCanvas, TheChooserOffersTheAllowedKindsAndConnectsWithThePickedOne) {
    App a;
    const Id app = a.add(ElementType::ApplicationComponent, Rect{{0, 0}, {140, 60}}, "CRM");
    const Id data = a.add(ElementType::DataObject, Rect{{300, 0}, {440, 60}}, "Klantgegevens");
    a.h.frame();
    a.click_entry("Auto-relatie (kies na het trekken)");
    a.drag(a.at({70, 30}), a.at({370, 30}));
    ASSERT_TRUE(a.app().canvas.chooser);
    a.h.frame();
    EXPECT_TRUE(a.h.shows_text("CRM naar Klantgegevens"));
    EXPECT_TRUE(a.h.gui.find("Association", WidgetKind::Button));
    EXPECT_FALSE(a.h.gui.find("Composition", WidgetKind::Button));

    // Escape closes it without connecting.
    a.h.press_key(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(a.app().canvas.chooser);
    EXPECT_TRUE(a.app().edit_document().model.relationships.empty());

    // A click outside in a later frame closes it too.
    a.click_entry("Auto-relatie (kies na het trekken)");
    a.drag(a.at({70, 30}), a.at({370, 30}));
    ASSERT_TRUE(a.app().canvas.chooser);
    a.h.click_at(a.at({600, 400}));
    EXPECT_FALSE(a.app().canvas.chooser);
    EXPECT_TRUE(a.app().edit_document().model.relationships.empty());

    EXPECT_EQ(a.app().canvas.tool.tag, CanvasTool::Tag::ConnectChoose);  // the tool stays
    a.drag(a.at({70, 30}), a.at({370, 30}));
    a.h.frame();
    auto access = a.h.gui.find("Access", WidgetKind::Button);
    ASSERT_TRUE(access);
    a.h.click_at(centre(*access));
    ASSERT_EQ(a.app().edit_document().model.relationships.size(), 1u);
    const Relationship& r = a.app().edit_document().model.relationships[0];
    EXPECT_EQ(r.kind, RelationshipType::make_access(AccessKind::Access));
    EXPECT_EQ(r.source, app);
    EXPECT_EQ(r.target, data);
    EXPECT_FALSE(a.app().canvas.chooser);
    EXPECT_TRUE(a.view().connection(r.id));
}

TEST(PaletteCanvas, TheRenameSuggestsSameKindNamesAndMergesIntoThePickedOne) {
    App a;
    const char* names[] = {"Klantservice", "Serverbeheer", "Webservice", "Service desk", "Beheer"};
    for (const char* n : names) a.app().edit_document().model.add_element(ElementType::Service, n);
    a.app().edit_document().model.add_element(ElementType::Process, "Servicing");  // another kind
    const Id edited = a.add(ElementType::Service, Rect{{0, 0}, {140, 60}}, "x");
    a.h.frame();
    a.h.gui.move_mouse(a.at({70, 30}));
    a.h.frame();
    a.h.press_key(GLFW_KEY_F2);  // nothing selected yet: no rename
    EXPECT_FALSE(a.app().canvas.rename);
    a.h.click_at(a.at({70, 30}));
    a.h.press_key(GLFW_KEY_F2);
    ASSERT_TRUE(a.app().canvas.rename);
    a.h.frames(2);
    a.h.press_key(GLFW_KEY_BACKSPACE);
    a.h.type_text("ser");
    a.h.frame();
    // Prefix matches first, then the others containing "ser", each in name order.
    std::vector<std::string> shown;
    for (const WidgetRecord& r : a.h.gui.last_frame().items)
        if (r.kind == WidgetKind::Selectable && r.window.starts_with("naam-bewerken"))
            shown.push_back(r.text);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Serverbeheer", "Service desk", "Klantservice", "Webservice"}));
    EXPECT_TRUE(a.h.shows_text("Bestaand (samenvoegen)"));

    a.h.press_key(GLFW_KEY_DOWN);
    a.h.press_key(GLFW_KEY_DOWN);
    a.h.frames(2);  // the field takes the keyboard in the frames after it opens
    a.h.press_key(GLFW_KEY_ENTER);
    EXPECT_FALSE(a.app().canvas.rename);
    EXPECT_FALSE(a.app().edit_document().model.element(edited));
    ASSERT_TRUE(a.app().canvas.selection);
    const Element* kept = a.app().edit_document().model.element(a.app().canvas.selection->id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->name, "Service desk");
    EXPECT_EQ(a.app().canvas.status, "Samengevoegd met het bestaande element \"Service desk\"");
    EXPECT_TRUE(a.view().node(kept->id));
}

TEST(PaletteCanvas, ARenameOpenedByAClickIsNotClosedByItButByALaterClickOutside) {
    App a;
    a.click_entry("Goal");
    a.h.click_at(a.at({75, 35}));
    ASSERT_TRUE(a.app().canvas.rename);
    a.h.frames(2);
    a.h.type_text("Groei");
    a.h.click_at(a.at({600, 400}));
    EXPECT_FALSE(a.app().canvas.rename);
    EXPECT_EQ(a.app().edit_document().model.elements[0].name, "Groei");

    // Escape closes without applying.
    a.app().canvas.rename =
        InlineRename{a.app().edit_document().model.elements[0].id, "Krimp", "Groei", {}, false, 0};
    a.h.frames(2);
    a.h.press_key(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(a.app().canvas.rename);
    EXPECT_EQ(a.app().edit_document().model.elements[0].name, "Groei");
}

TEST(PaletteCanvas, AnEntryDraggedOntoTheCanvasPlacesThereAndNotOverAnotherPane) {
    App a;
    const WidgetRecord goal = a.entry("Goal");
    a.drag(centre(goal), a.at({75, 35}));
    ASSERT_EQ(a.view().nodes.size(), 1u);
    EXPECT_EQ(a.view().nodes[0].rect, (Rect{{0, 0}, {140, 60}}));
    EXPECT_EQ(a.app().canvas.tool, CanvasTool::select());  // a drag chooses no tool
    a.app().canvas.rename.reset();
    a.h.frames(2);

    // Released over the palette itself: nothing is placed.
    const WidgetRecord driver = a.entry("Driver");
    a.drag(centre(goal), centre(driver));
    EXPECT_EQ(a.view().nodes.size(), 1u);
}

}  // namespace
}  // namespace morvandel::testing
