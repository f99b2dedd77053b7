// The DMN section of the Eigenschappen pane: the shape, its ArchiMate type, its meaning and the
// decision-table button, drawn only for nodes with a DMN shape in a DMN view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Matches part of the window name, which keeps out equal texts drawn elsewhere, such as in menus.
bool in_pane(const WidgetRecord& w) { return w.window.find("eigenschappen-inhoud") != std::string::npos; }

struct App {
    GuiHarness h;
    Id decision, data, model, plain;
    App() {
        DocumentBuilder b;
        const std::size_t v = b.view("Beslissingen", Notation::Dmn);
        decision = b.element(ElementType::Process, "Korting");
        data = b.element(ElementType::BusinessObject, "Klant");
        model = b.element(ElementType::Function, "Regels");
        // Has the same type as the decision, so only the absent DMN shape sets the two apart.
        plain = b.element(ElementType::Process, "Zonder vorm");
        b.place(v, decision, Rect{{0, 0}, {140, 60}});
        b.place(v, data, Rect{{0, 100}, {130, 146}});
        b.place(v, model, Rect{{200, 0}, {340, 60}});
        b.place(v, plain, Rect{{200, 100}, {340, 160}});
        // The indices follow the order of the place() calls above; nodes[3], the plain one, is
        // left without a shape.
        auto& nodes = b.doc.diagrams[v].nodes;
        nodes[0].dmn = DmnKind::Decision;
        nodes[1].dmn = DmnKind::InputData;
        nodes[2].dmn = DmnKind::KnowledgeModel;
        h.app().install_document(std::move(b.doc), std::nullopt);
        h.app().open_view(0);
        // With the Properties pane as the only leaf, the pane is shown without first choosing its
        // tab.
        h.app().dock.surfaces.at(0).root = DockNode::leaf(Pane::Properties);
        h.frames(2);
    }
    // The selection is set directly on the canvas state. The frames after it redraw the pane,
    // since texts() and shows() read what the last frame drew.
    void select(const Id& id) {
        h.app().canvas.select(SelectionKind::element(id));
        h.frames(2);
    }
    std::vector<std::string> texts(WidgetKind kind) const {
        std::vector<std::string> out;
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == kind && in_pane(w)) out.push_back(w.text);
        return out;
    }
    // Compares the whole text, not a part of it. The kind defaults to plain text, so a button or
    // combo box is found only when its kind is passed.
    bool shows(std::string_view text, WidgetKind kind = WidgetKind::Text) const {
        const auto t = texts(kind);
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

TEST(DmnSection, EachShapeShowsItsTypeChoiceMeaningAndTableButton) {
    App a;
    a.select(a.decision);
    EXPECT_TRUE(a.shows("DMN: Decision"));
    EXPECT_TRUE(a.shows("Process", WidgetKind::Combo));
    EXPECT_TRUE(a.shows("ArchiMate: Process (of Function, te kiezen in Eigenschappen); de beslistabel hoort bij het "
                        "element"));
    EXPECT_TRUE(a.shows("Beslistabel maken…", WidgetKind::Button));

    // The type changes through the combo box, and the status is cleared.
    a.h.app().canvas.status = "oud";
    a.h.click(*a.h.gui.find("Process", WidgetKind::Combo));
    // The entries of the combo box are drawn once it is open, so the search for Function has to
    // wait for these frames.
    a.h.frames(2);
    a.h.click(*a.h.gui.find("Function", WidgetKind::Selectable));
    a.h.frames(2);
    EXPECT_EQ(a.h.app().edit_document().model.element(a.decision)->kind, ElementType::Function);
    EXPECT_FALSE(a.h.app().canvas.status);

    a.select(a.data);
    EXPECT_TRUE(a.shows("DMN: Input data"));
    EXPECT_TRUE(a.shows("Business Object", WidgetKind::Combo));
    EXPECT_FALSE(a.shows("Beslistabel maken…", WidgetKind::Button));

    a.select(a.model);
    EXPECT_TRUE(a.shows("DMN: Business knowledge model"));
    EXPECT_TRUE(a.texts(WidgetKind::Combo).size() < 2);  // at most the criticality, no type choice
    EXPECT_TRUE(a.shows("ArchiMate: Function; serving naar de decisions die hem gebruiken"));

    // A node without a DMN shape has no DMN section.
    a.select(a.plain);
    // rfind with position 0 tests for a prefix: it gives 0 for "DMN: Decision" and npos for a text
    // that starts otherwise.
    for (const std::string& t : a.texts(WidgetKind::Text)) EXPECT_NE(t.rfind("DMN: ", 0), 0u) << t;
}

}  // namespace
}  // namespace morvandel::testing
