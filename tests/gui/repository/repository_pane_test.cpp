// The Repository pane in whole application frames: its heading and search count, the groups
// and rows, clicks with Ctrl and Shift, the impact analysis from a row's context menu, and rows
// dragged onto the canvas.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <functional>
#include <string>
#include <vector>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

using Texts = std::vector<std::string>;

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

bool in_pane(const WidgetRecord& w) { return w.window.find("repository-lijst") != std::string::npos; }

struct Pane {
    GuiHarness h;
    DocumentBuilder b;

    AppState& app() { return h.app(); }
    // Installs the built document (its first view open) and lets the layout settle.
    void load() {
        h.app().install_document(b.doc, std::nullopt);
        h.frames(2);
    }
    // The texts of the pane's widgets of one kind, in drawing order.
    Texts texts(WidgetKind kind) const {
        Texts out;
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == kind && in_pane(w)) out.push_back(w.text);
        return out;
    }
    Texts rows() const { return texts(WidgetKind::Selectable); }
    WidgetRecord row(std::string_view name) const {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == WidgetKind::Selectable && w.text == name && in_pane(w)) return w;
        ADD_FAILURE() << "no row " << name;
        return WidgetRecord{};
    }
    // A click on a row with modifier keys held (GLFW_MOD_*), the keys down a frame before.
    void click(std::string_view name, int mods = 0) {
        const ImVec2 at = centre(row(name));
        if (mods & GLFW_MOD_CONTROL) h.gui.key_down(GLFW_KEY_LEFT_CONTROL, mods);
        if (mods & GLFW_MOD_SHIFT) h.gui.key_down(GLFW_KEY_LEFT_SHIFT, mods);
        h.click_at(at);
        if (mods & GLFW_MOD_CONTROL) h.gui.key_up(GLFW_KEY_LEFT_CONTROL, 0);
        if (mods & GLFW_MOD_SHIFT) h.gui.key_up(GLFW_KEY_LEFT_SHIFT, 0);
        h.frames(20);  // no double click with the next
    }
    // Press at `from`, move in two steps to `to`, release; two frames run after the release.
    void drag(ImVec2 from, ImVec2 to, const std::function<void()>& while_held = {}) {
        h.drag(from, to, while_held);
        h.frame();
    }
    // A point of the canvas, well inside it.
    ImVec2 on_canvas(float x, float y) {
        const Rect& c = app().canvas.canvas_rect;
        return ImVec2(c.min.x + x, c.min.y + y);
    }
    std::vector<Id> selected() { return h.app().canvas.selected_items().elements; }
};

TEST(RepositoryPane, HeadingGroupsRowsAndFooter) {
    Pane p;
    p.b.doc.model.name = "Klantdomein";
    p.b.view("Overzicht");
    const Id server = p.b.element(ElementType::Node, "server");
    const Id beta = p.b.element(ElementType::BusinessObject, "beta");
    p.b.element(ElementType::BusinessActor, "Alpha");
    p.b.element(ElementType::Product, "alpha");
    p.b.element(ElementType::Goal, "Groei");
    p.b.relate(RelationshipKind::Serving, server, beta);
    p.load();

    EXPECT_TRUE(p.h.gui.find("Klantdomein", WidgetKind::Text));
    EXPECT_EQ(p.texts(WidgetKind::Header), (Texts{"Business (3)", "Technology (1)", "Motivation (1)"}));
    EXPECT_EQ(p.rows(), (Texts{"Alpha", "alpha", "beta", "server", "Groei"}));
    EXPECT_EQ(p.texts(WidgetKind::Text), (Texts{"1 relaties"}));
    EXPECT_FALSE(p.h.shows_text("Gefilterd: 5 gevonden"));

    // Another notation lists only its kinds; the footer still counts every relationship.
    p.app().notation = Notation::Organigram;
    p.h.frame();
    EXPECT_EQ(p.texts(WidgetKind::Header), (Texts{"Business (1)"}));
    EXPECT_EQ(p.rows(), (Texts{"Alpha"}));
    EXPECT_EQ(p.texts(WidgetKind::Text), (Texts{"1 relaties"}));
}

TEST(RepositoryPane, AnActiveSearchFiltersTheRowsAndCountsTheWholeModel) {
    Pane p;
    p.b.element(ElementType::Process, "Order afhandelen");
    p.b.element(ElementType::Node, "Orderserver");
    p.b.element(ElementType::Process, "Factureren");
    p.load();

    p.app().notation = Notation::Bpmn;  // Node is no BPMN kind, but it counts
    p.app().search = SearchState{};
    p.app().search->query = "  ";
    p.h.frame();
    EXPECT_FALSE(p.h.shows_text("Gefilterd: 3 gevonden"));  // white space only: not active
    EXPECT_EQ(p.rows(), (Texts{"Factureren", "Order afhandelen"}));

    p.app().search->query = "order";
    p.h.frame();
    EXPECT_TRUE(p.h.shows_text("Gefilterd: 2 gevonden"));
    EXPECT_EQ(p.rows(), (Texts{"Order afhandelen"}));

    p.app().search->query = "niets";
    p.h.frame();
    EXPECT_TRUE(p.h.shows_text("Gefilterd: 0 gevonden"));
    EXPECT_TRUE(p.texts(WidgetKind::Header).empty());
    EXPECT_EQ(p.texts(WidgetKind::Text), (Texts{"0 relaties"}));

    p.app().search->query.clear();
    p.app().search->filter = Layer::Technology;
    p.h.frame();
    EXPECT_TRUE(p.h.shows_text("Gefilterd: 1 gevonden"));

    p.app().search.reset();
    p.h.frame();
    EXPECT_FALSE(p.h.shows_text("Gefilterd: 1 gevonden"));
    EXPECT_EQ(p.rows(), (Texts{"Factureren", "Order afhandelen"}));
}

TEST(RepositoryPane, ClicksSelectWithCtrlAndShiftAndArmPlacing) {
    Pane p;
    const std::size_t v = p.b.view("Overzicht");
    const Id a = p.b.element(ElementType::Process, "A");
    const Id b = p.b.element(ElementType::Process, "B");
    const Id c = p.b.element(ElementType::Process, "C");
    const Id d = p.b.element(ElementType::Process, "D");
    p.b.place(v, a, Rect{{0, 0}, {120, 60}});
    p.load();

    // In the view: selected, the Select tool.
    p.click("A");
    EXPECT_EQ(p.app().canvas.selection, SelectionKind::element(a));
    EXPECT_EQ(p.app().canvas.tool, CanvasTool::select());

    // Not in the view: selected, and its placing armed.
    p.click("C");
    EXPECT_EQ(p.app().canvas.selection, SelectionKind::element(c));
    CanvasTool placing = CanvasTool::of(CanvasTool::Tag::PlaceExisting);
    placing.element = c;
    EXPECT_EQ(p.app().canvas.tool, placing);
    EXPECT_EQ(p.app().repository_anchor, c);

    // Shift: the range from the anchor; Ctrl: toggles one.
    p.click("A", GLFW_MOD_SHIFT);
    EXPECT_EQ(p.selected(), (std::vector<Id>{a, b, c}));
    EXPECT_EQ(p.app().canvas.tool, CanvasTool::select());
    p.click("B", GLFW_MOD_CONTROL);
    EXPECT_EQ(p.selected(), (std::vector<Id>{a, c}));
    p.click("D", GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);  // the anchor is now B
    EXPECT_EQ(p.selected(), (std::vector<Id>{a, c, b, d}));
    EXPECT_EQ(p.app().repository_anchor, b);
}

TEST(RepositoryPane, ShiftRangesRunThroughRowsOutOfSightButNotThroughClosedGroups) {
    Pane p;
    p.b.view("Overzicht");
    std::vector<Id> business;
    for (int i = 0; i < 40; ++i) {
        const std::string name = "P" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        business.push_back(p.b.element(ElementType::Process, name));
    }
    const Id app_element = p.b.element(ElementType::ApplicationComponent, "Portaal");
    const Id node = p.b.element(ElementType::Node, "Server");
    p.load();

    auto scroll_to = [](float y) {
        for (ImGuiWindow* w : GImGui->Windows)
            if (std::string_view(w->Name).find("repository-lijst") != std::string_view::npos)
                ImGui::SetScrollY(w, y);
    };
    const Texts rows = p.rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.size(), 42u);  // the pane is too short: rows below are not drawn
    p.click("P00");

    // Scroll to the bottom: P00 is out of sight, yet the range runs from it.
    scroll_to(100000.0f);
    p.h.frames(2);
    EXPECT_EQ(p.rows().back(), "Server");
    p.click("Portaal", GLFW_MOD_SHIFT);
    std::vector<Id> expected = business;
    expected.push_back(app_element);
    EXPECT_EQ(p.selected(), expected);

    // With the Application group closed, the range from the anchor P00 (still out of sight)
    // to Server leaves out the closed group's element.
    p.h.click("Application (1)");
    p.h.frames(2);
    p.click("Server", GLFW_MOD_SHIFT);
    expected = business;
    expected.push_back(node);
    EXPECT_EQ(p.selected(), expected);

    // Back at the top, a range runs down to an anchor below the visible part.
    p.click("Server");
    scroll_to(0.0f);
    p.h.frames(2);
    p.click("P05", GLFW_MOD_SHIFT);
    expected.assign(business.begin() + 5, business.end());
    expected.push_back(node);
    EXPECT_EQ(p.selected(), expected);
}

TEST(RepositoryPane, AClosedGroupOpensAgainWhenItsCountChanges) {
    Pane p;
    p.b.element(ElementType::BusinessActor, "Eerste");
    p.b.element(ElementType::Node, "Server");
    p.load();
    p.h.click("Business (1)");
    p.h.frames(2);
    EXPECT_EQ(p.rows(), (Texts{"Server"}));
    p.app().edit_document().model.add_element(ElementType::BusinessActor, "Tweede");
    p.h.frame();
    EXPECT_EQ(p.texts(WidgetKind::Header), (Texts{"Business (2)", "Technology (1)"}));
    EXPECT_EQ(p.rows(), (Texts{"Eerste", "Tweede", "Server"}));
}

TEST(RepositoryPane, HoverTextSaysWhetherTheElementIsInTheView) {
    Pane p;
    const std::size_t v = p.b.view("Overzicht");
    const Id shown = p.b.element(ElementType::Process, "Getoond");
    p.b.element(ElementType::CourseOfAction, "Elders");
    p.b.place(v, shown, Rect{{0, 0}, {120, 60}});
    p.load();
    struct Case {
        const char* row;
        const char* hover;
    };
    const Case cases[] = {{"Getoond", "Process"},
                          {"Elders", "Course of Action (niet in deze view: sleep naar het canvas)"}};
    for (const Case& c : cases) {
        p.h.gui.move_mouse(centre(p.row(c.row)));
        p.h.frames(2);
        EXPECT_TRUE(p.h.gui.find(c.hover, WidgetKind::Text)) << c.row;
    }
}

TEST(RepositoryPane, ContextMenuOpensTheImpactAnalysisOfThatRow) {
    Pane p;
    const Id a = p.b.element(ElementType::Process, "Aanvraag");
    const Id b = p.b.element(ElementType::Process, "Beoordeling");
    p.load();
    p.click("Aanvraag");
    p.h.gui.move_mouse(centre(p.row("Beoordeling")));
    p.h.frame();
    p.h.gui.mouse_down(1);
    p.h.frame();
    p.h.gui.mouse_up(1);
    p.h.frames(2);
    // The row's context menu; the Eigenschappen pane of the selected element has a button of
    // the same text.
    const auto entry = p.h.gui.find_outside("eigenschappen-inhoud", "Impactanalyse…");
    ASSERT_TRUE(entry);
    p.h.click(*entry);
    ASSERT_TRUE(p.app().impact);
    EXPECT_EQ(p.app().impact->element, b);
    EXPECT_EQ(p.app().canvas.selection, SelectionKind::element(a));  // the selection stays
    p.h.frame();
    EXPECT_FALSE(p.h.gui.find_outside("eigenschappen-inhoud", "Impactanalyse…"));  // the menu closed
}

TEST(RepositoryPane, ARowDraggedOntoTheCanvasPlacesItsElement) {
    Pane p;
    p.b.view("Overzicht");
    const Id a = p.b.element(ElementType::Process, "Aanvraag");
    p.load();
    Texts ghost;
    p.drag(centre(p.row("Aanvraag")), p.on_canvas(300, 200), [&] {
        for (const WidgetRecord& w : p.h.gui.last_frame().items)
            if (w.window.starts_with("lijst-sleep")) ghost.push_back(w.text);
    });
    EXPECT_EQ(ghost, (Texts{"Aanvraag"}));
    const Diagram& view = p.app().edit_document().diagrams[0];
    ASSERT_EQ(view.nodes.size(), 1u);
    EXPECT_EQ(view.nodes[0].element, a);
    EXPECT_EQ(p.app().edit_document().model.elements.size(), 1u);  // the same element, not a copy
}

TEST(RepositoryPane, ASelectedRowDragsAllSelectedAnUnselectedRowOnlyItself) {
    struct Case {
        const char* dragged;
        Texts ghost;
        std::size_t placed;
    };
    const Case cases[] = {{"B", {"3 elementen"}, 3}, {"D", {"D"}, 1}};
    for (const Case& c : cases) {
        Pane p;
        p.b.view("Overzicht");
        for (const char* name : {"A", "B", "C", "D"}) p.b.element(ElementType::Process, name);
        p.load();
        p.click("A");
        p.click("C", GLFW_MOD_SHIFT);
        ASSERT_EQ(p.selected().size(), 3u);
        Texts ghost;
        p.drag(centre(p.row(c.dragged)), p.on_canvas(200, 150), [&] {
            for (const WidgetRecord& w : p.h.gui.last_frame().items)
                if (w.window.starts_with("lijst-sleep")) ghost.push_back(w.text);
        });
        EXPECT_EQ(ghost, c.ghost) << c.dragged;
        const Diagram& view = p.app().edit_document().diagrams[0];
        ASSERT_EQ(view.nodes.size(), c.placed) << c.dragged;
        if (c.placed == 1) {
            EXPECT_EQ(p.app().edit_document().model.element(view.nodes[0].element)->name, "D");
        }
    }
}

}  // namespace
}  // namespace morvandel::testing
