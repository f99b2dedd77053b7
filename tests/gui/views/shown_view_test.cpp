// The canvas shows only a view of the notation chosen in the notation bar, whatever took the
// view it showed away (deleting it, undo, redo): the last tab of that notation, else the
// placeholder. The palette and its tools then act on that view alone.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

const char* const kPlaceholder = "Open een view vanuit het Views-paneel";

struct App {
    GuiHarness h;
    App() { h.frames(2); }
    AppState& app() { return h.app(); }

    // A click, then the frames the snapshot check needs to record it.
    void click(std::string_view text) {
        h.click(text);
        h.frames(5);
    }
    void key(int glfw_key, int mods) {
        h.press_key(glfw_key, mods);
        h.frames(5);
    }
    // The name of the view the canvas shows, or the placeholder's text.
    std::string shown() {
        if (h.shows_text(kPlaceholder)) return kPlaceholder;
        const Document& doc = app().document();
        return app().current_view < doc.diagrams.size() ? doc.diagrams[app().current_view].name : "?";
    }
    const Diagram* view_named(std::string_view name) {
        for (const Diagram& v : app().document().diagrams)
            if (v.name == name) return &v;
        return nullptr;
    }
    // Places one element with a palette entry on the middle of the canvas.
    void place_from_palette(std::string_view entry) {
        bool found = false;
        for (const WidgetRecord& r : h.gui.last_frame().items)
            if (r.kind == WidgetKind::Selectable && r.text == entry && r.window.find("##palet") != std::string::npos) {
                h.click_at(centre(r));
                found = true;
                break;
            }
        ASSERT_TRUE(found) << entry;
        const Rect& c = app().canvas.canvas_rect;
        h.click_at(ImVec2((c.min.x + c.max.x) / 2, (c.min.y + c.max.y) / 2));
        h.press_key(GLFW_KEY_ENTER);  // ends the rename of a new element
        h.frames(5);
    }
};

TEST(ShownView, TheCanvasAlwaysShowsAViewOfTheCurrentNotationOrThePlaceholder) {
    struct Case {
        const char* what;
        std::function<void(App&)> steps;
        Notation notation;
        std::string shown;
        const char* entry;  // a palette entry of the notation
    };
    const std::vector<Case> cases = {
        {"the current view deleted in Eigenschappen",
         [](App& a) {
             a.click("BPMN 2.0");
             a.click("ArchiMate");
             a.click("+ Nieuwe view");
             ASSERT_EQ(a.shown(), "View 1");
             a.click("View verwijderen");
         },
         Notation::ArchiMate, "Standaardview", "Business Actor"},
        {"undo takes away the view just made",
         [](App& a) {
             a.click("BPMN 2.0");
             a.click("ArchiMate");
             a.click("+ Nieuwe view");
             a.key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
         },
         Notation::ArchiMate, "Standaardview", "Business Actor"},
        {"undo takes away the only view of the notation",
         [](App& a) {
             a.click("Organigram");
             a.key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
         },
         Notation::Organigram, kPlaceholder, "Afdeling"},
        {"undo brings back a view before the shown one",
         [](App& a) {
             a.click("BPMN 2.0");
             a.click("ArchiMate");
             a.click("+ Nieuwe view");
             // The BPMN view goes, and the shown view moves up one place; undo puts it back.
             a.app().delete_view(1);
             a.key(GLFW_KEY_A, 0);
             a.key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
         },
         Notation::ArchiMate, "View 1", "Business Actor"},
        {"redo deletes the shown view again",
         [](App& a) {
             a.click("BPMN 2.0");
             a.click("ArchiMate");
             a.click("+ Nieuwe view");
             a.click("View verwijderen");
             a.key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
             a.click("View 1");
             ASSERT_EQ(a.shown(), "View 1");
             a.key(GLFW_KEY_Y, GLFW_MOD_CONTROL);
         },
         Notation::ArchiMate, "Standaardview", "Business Actor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        App a;
        c.steps(a);
        EXPECT_EQ(a.app().notation, c.notation);
        EXPECT_EQ(a.shown(), c.shown);

        // The palette's tool acts on the shown view only: no other view gains a node.
        std::vector<std::size_t> before;
        for (const Diagram& v : a.app().document().diagrams) before.push_back(v.nodes.size());
        a.place_from_palette(c.entry);
        const auto& views = a.app().document().diagrams;
        ASSERT_EQ(views.size(), before.size());
        for (std::size_t i = 0; i < views.size(); ++i) {
            const bool shown_here = views[i].name == c.shown;
            EXPECT_EQ(views[i].nodes.size(), before[i] + (shown_here ? 1 : 0)) << views[i].name;
            if (shown_here) {
                ASSERT_FALSE(views[i].nodes.empty());
                const Element* placed = a.app().document().model.element(views[i].nodes.back().element);
                ASSERT_TRUE(placed);
                EXPECT_EQ(placed->kind, ElementType::BusinessActor);
            }
        }
    }
}

TEST(ShownView, OrdenenArrangesOnlyAShownOrganigram) {
    App a;
    // An ArchiMate view with a department over a function, which an organigram layout would
    // put one under the other.
    Document& doc = a.app().edit_document();
    const Id actor = doc.model.add_element(ElementType::BusinessActor, "Afdeling");
    const Id role = doc.model.add_element(ElementType::Role, "Functie");
    const Id line = doc.model.add_relationship(RelationshipKind::Assignment, actor, role).value();
    doc.diagrams[0].nodes.push_back(Node{actor, Rect{{500, 500}, {660, 560}}, {}, {}, {}, {}});
    doc.diagrams[0].nodes.push_back(Node{role, Rect{{0, 0}, {140, 40}}, {}, {}, {}, {}});
    doc.diagrams[0].connections.push_back(Connection{line, Routing::Straight, {}});
    a.key(GLFW_KEY_A, 0);
    const std::vector<Node> before = a.app().document().diagrams[0].nodes;

    a.click("Organigram");
    a.key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
    ASSERT_EQ(a.app().notation, Notation::Organigram);
    a.click("Ordenen");
    EXPECT_EQ(a.app().document().diagrams[0].nodes, before);
}

}  // namespace
}  // namespace morvandel::testing
