// An organigram view in the whole application: the palette with "Ordenen", a department dragged
// from the palette onto another, and "Valt onder" in Eigenschappen.
#include <gtest/gtest.h>

#include "core/notations/organigram/org_hierarchy.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }
// A department is 160 by 60, so dept_at(400, 300) spans (400, 300) to (560, 360).
Rect dept_at(float x, float y) { return Rect{{x, y}, {x + 160, y + 60}}; }

// Directie over Verkoop; Inkoop and the function Verkoper stand apart.
struct Chart {
    // The ids sit beside the document, so a test can still name its elements after the document
    // has been moved or copied into the application.
    Document doc;
    Id directie, verkoop, inkoop, verkoper, line;
};

Chart chart() {
    DocumentBuilder b;
    Chart c;
    const std::size_t v = b.view("Organisatie", Notation::Organigram);
    c.directie = b.element(ElementType::BusinessActor, "Directie");
    c.verkoop = b.element(ElementType::BusinessActor, "verkoop");
    c.inkoop = b.element(ElementType::BusinessActor, "Inkoop");
    c.verkoper = b.element(ElementType::Role, "Verkoper");
    // The parent comes first: the composition runs from Directie to verkoop. It is also drawn in
    // the view below, as find_org_parent is asked with both the model and the view.
    c.line = b.relate(RelationshipKind::Composition, c.directie, c.verkoop);
    b.place(v, c.directie, dept_at(200, 20));
    b.place(v, c.verkoop, dept_at(0, 300));
    b.place(v, c.inkoop, dept_at(400, 300));
    b.place(v, c.verkoper, Rect{{700, 300}, {840, 340}});
    b.draw(v, c.line);
    c.doc = std::move(b.doc);
    return c;
}

// Runs the whole application on one document. Construction installs the document, draws it and
// clicks "Organigram", so the helpers start from a drawn view.
struct App {
    GuiHarness h;
    // `only` fills the dock with one pane, so the whole of it is in sight.
    explicit App(Document doc, std::optional<Pane> only = std::nullopt) {
        h.app().install_document(std::move(doc), std::nullopt);
        // Done before the first frames, so the records that find() searches already come from the
        // new layout.
        if (only) h.app().dock.surfaces.at(0).root = DockNode::leaf(*only);
        h.frames(2);
        h.click("Organigram");
        h.frames(2);
    }
    AppState& app() { return h.app(); }
    // model() and view() go through edit_document() at each call, so a check after a click reads
    // the state of that moment.
    Model& model() { return app().edit_document().model; }
    Diagram& view() { return app().edit_document().diagrams[app().current_view]; }
    std::optional<Id> parent_of(const Id& e) {
        auto p = find_org_parent(model(), view(), e);
        return p ? std::optional<Id>(p->parent) : std::nullopt;
    }
    // From view coordinates to screen coordinates: scale by the zoom, then add the pan and the
    // corner of the canvas. With zoom 2, pan (10, 0) and the corner at (100, 50), the point (30,
    // 40) lands on (170, 130).
    ImVec2 at(Point p) {
        const CanvasState& c = app().canvas;
        return ImVec2(p.x * c.zoom + c.pan.x + c.canvas_rect.min.x,
                      p.y * c.zoom + c.pan.y + c.canvas_rect.min.y);
    }
    // Searches the last drawn frame and returns a copy of the first match, so a record outlives
    // later frames but its position may be stale by then. The filter tells equal texts in
    // different windows apart.
    std::optional<WidgetRecord> find(std::string_view text, bool (*where)(const WidgetRecord&)) {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (where(w) && w.text == text) return w;
        return std::nullopt;
    }
    // A click, then one more frame: a popup it opened has its place, a change shows.
    void click(const std::optional<WidgetRecord>& w) {
        // A missing widget ends only this helper; the test itself runs on with the failure
        // recorded.
        ASSERT_TRUE(w);
        h.click(*w);
        h.frame();
    }
    void select(const Id& e) {
        app().canvas.select(SelectionKind::element(e));
        h.frames(2);
    }
};

bool in_palette(const WidgetRecord& w) { return w.window.find("##palet") != std::string::npos; }
bool in_pane(const WidgetRecord& w) { return w.window.find("eigenschappen-inhoud") != std::string::npos; }
bool in_pane_combo(const WidgetRecord& w) { return in_pane(w) && w.kind == WidgetKind::Combo; }
// ImGui names the popup of a combo "##Combo_" and its depth, so the start of the name is enough.
bool in_popup(const WidgetRecord& w) { return w.window.starts_with("##Combo"); }

TEST(OrganigramApp, ThePaletteOffersItsEntriesAndOrdenenArrangesTheView) {
    App a(chart().doc);
    ASSERT_EQ(a.view().notation, Notation::Organigram);
    for (const char* label : {"Afdeling", "Functie", "Valt onder (sleep naar de afdeling erboven)"})
        EXPECT_TRUE(a.find(label, in_palette)) << label;
    a.h.click("Ordenen");
    // Directie's tree first (Verkoop under it), then Inkoop, then Verkoper, from (0, 20).
    EXPECT_EQ(a.view().node(a.app().edit_document().model.elements[0].id)->rect, dept_at(0, 20));
    // Verkoop starts 50 below the bottom of Directie: 20 + 60 + 50 = 130. The next tree starts 30
    // to the right: 160 + 30 = 190, then 190 + 160 + 30 = 380.
    EXPECT_EQ(a.view().node(a.app().edit_document().model.elements[1].id)->rect, dept_at(0, 130));
    EXPECT_EQ(a.view().node(a.app().edit_document().model.elements[2].id)->rect, dept_at(190, 20));
    EXPECT_EQ(a.view().node(a.app().edit_document().model.elements[3].id)->rect, (Rect{{380, 20}, {520, 60}}));
}

TEST(OrganigramApp, ADepartmentDraggedFromThePaletteOntoAnotherHangsUnderIt) {
    const Chart c = chart();
    App a(c.doc);
    const auto entry = a.find("Afdeling", in_palette);
    ASSERT_TRUE(entry);
    // The middle of Inkoop: (400 + 80, 300 + 30).
    a.h.drag(centre(*entry), a.at({480, 330}));  // onto Inkoop
    // The four nodes of chart() and the new one, which is read from the back of the list.
    ASSERT_EQ(a.view().nodes.size(), 5u);
    const Id made = a.view().nodes.back().element;
    EXPECT_EQ(a.model().element(made)->name, "Afdeling");
    EXPECT_EQ(a.parent_of(made), c.inkoop);
    EXPECT_EQ(a.view().node(made)->rect.height(), 60);
}

TEST(OrganigramApp, ValtOnderHangsTakesOffAndRefusesACycle) {
    const Chart c = chart();
    App a(c.doc, Pane::Properties);
    a.select(c.verkoper);
    EXPECT_TRUE(a.find("Functie: Business Role; assignment vanuit de afdeling erboven", in_pane));
    EXPECT_TRUE(a.find("Valt onder", in_pane));
    // The departments of the view by name in lower case: Directie, Inkoop, verkoop.
    a.click(a.find("(geen)", in_pane_combo));
    // All three are looked up while the popup is open, since the choice below is clicked from a
    // stored record.
    const auto directie = a.find("Directie", in_popup), inkoop = a.find("Inkoop", in_popup),
               verkoop = a.find("verkoop", in_popup);
    ASSERT_TRUE(directie && inkoop && verkoop);
    EXPECT_LT(directie->min.y, inkoop->min.y);
    EXPECT_LT(inkoop->min.y, verkoop->min.y);
    a.click(verkoop);
    EXPECT_EQ(a.parent_of(c.verkoper), c.verkoop);
    EXPECT_TRUE(a.find("verkoop", in_pane_combo));
    // No click on "Ordenen" came before this: choosing the parent arranged the view, with the
    // function 10 below its department.
    EXPECT_EQ(a.view().node(c.verkoper)->rect.min.y, a.view().node(c.verkoop)->rect.max.y + 10);  // arranged

    // The combo shows the current parent, so it is now found by that name instead of "(geen)".
    a.click(a.find("verkoop", in_pane_combo));
    a.click(a.find("(geen)", in_popup));
    EXPECT_FALSE(a.parent_of(c.verkoper));

    // Directie under its own sub-department: refused in the status bar, nothing changes.
    a.select(c.directie);
    EXPECT_TRUE(a.find("Afdeling: Business Actor; composition vanuit de afdeling erboven", in_pane));
    // A copy, not a reference, so that it keeps the state from before the choice.
    const Document before = a.app().edit_document();
    a.click(a.find("(geen)", in_pane_combo));
    // verkoop already hangs under Directie, so this choice would close the circle Directie,
    // verkoop, Directie.
    a.click(a.find("verkoop", in_popup));
    EXPECT_EQ(a.app().canvas.status, "Een afdeling kan niet onder zichzelf hangen");
    EXPECT_EQ(a.app().edit_document().model, before.model);
    // The diagrams are compared too, so a refused choice may not move a node either.
    EXPECT_EQ(a.app().edit_document().diagrams, before.diagrams);
}

}  // namespace
}  // namespace morvandel::testing
