// The window "Modelvalidatie" in whole frames: opening it, the filters with their counts, the
// rows, "Tonen" leading to the element, relationship or view, and closing it.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "core/analysis/validation.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Elements are documented unless told otherwise, so they give no tip of their own.
struct Builder : DocumentBuilder {
    // A view that yields no finding: it refers to itself, so it is not empty.
    std::size_t quiet_view(std::string name) {
        const std::size_t v = view(std::move(name));
        doc.diagrams[v].view_refs.push_back(ViewRef{doc.diagrams[v].id, Rect{{0, 0}, {80, 40}}});
        return v;
    }
    // Gives calls through Builder a default documentation; a test that wants an undocumented
    // element passes an empty string.
    Id element(ElementType kind, std::string name, std::string documentation = "Beschreven.") {
        return DocumentBuilder::element(kind, std::move(name), std::move(documentation));
    }
};

// Takes the document by value and moves it on, so ids and expected messages must be taken from the
// builder before the call. The frames make the last frame show the new document.
void load(GuiHarness& h, Document doc) {
    h.app().install_document(std::move(doc), std::nullopt);
    h.frames(2);
}

// Compares the start of the name because ImGui names a child window after its parent, and the
// scrolling list of rows is such a child.
bool in_window(const WidgetRecord& w) { return w.window.starts_with("Modelvalidatie"); }

// The texts drawn in the window: the finding messages, or the text saying there are none.
std::vector<std::string> texts(const GuiHarness& h) {
    std::vector<std::string> out;
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.kind == WidgetKind::Text && in_window(w)) out.push_back(w.text);
    return out;
}

// Returned in drawing order, so index 0 belongs to the topmost visible row. Rows scrolled out of
// sight have no button here.
std::vector<WidgetRecord> show_buttons(const GuiHarness& h) {
    std::vector<WidgetRecord> out;
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.kind == WidgetKind::Button && w.text == "Tonen" && in_window(w)) out.push_back(w);
    return out;
}

// Clicks by position because the buttons all carry the same text. The positions are those of the
// last frame, so they are read anew for each click. A failed ASSERT_LT leaves this helper, not the
// calling test.
void click_show(GuiHarness& h, std::size_t index) {
    const std::vector<WidgetRecord> buttons = show_buttons(h);
    ASSERT_LT(index, buttons.size());
    const WidgetRecord& b = buttons[index];
    h.click_at(ImVec2((b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2));
}

// The findings form the outer loop, so the result keeps the order of validate_model whatever the
// order of the severities. A severity given twice would yield its messages twice.
std::vector<std::string> messages_of(const Document& doc, std::initializer_list<Severity> severities) {
    std::vector<std::string> out;
    for (const ValidationFinding& f : validate_model(doc))
        for (Severity s : severities)
            if (f.severity == s) out.push_back(f.message);
    return out;
}

// The pan that puts a view point at the middle of the canvas rectangle.
Point centred_pan(const Rect& canvas, float zoom, Point p) {
    // The pan counts from the corner of the canvas, so only its size matters. On a canvas 800 wide
    // at zoom 2, x 160 needs 400 - 320 = 80, and 80 + 2 * 160 is the middle, 400.
    return Point{(canvas.max.x - canvas.min.x) / 2 - zoom * p.x,
                 (canvas.max.y - canvas.min.y) / 2 - zoom * p.y};
}

TEST(ValidationWindow, OpensCentredFromTheMenuAndFollowsTheModelEveryFrame) {
    GuiHarness h;
    Builder b;
    b.quiet_view("Overzicht");
    load(h, std::move(b.doc));
    EXPECT_TRUE(texts(h).empty());

    h.choose(MenuAction::ValidateModel);
    EXPECT_TRUE(h.app().validation_open);
    EXPECT_TRUE(h.gui.find("Fouten (0)", WidgetKind::Checkbox));
    EXPECT_TRUE(h.gui.find("Waarschuwingen (0)", WidgetKind::Checkbox));
    EXPECT_TRUE(h.gui.find("Tips (0)", WidgetKind::Checkbox));
    // This text means there are no findings at all; when findings exist but their kinds are
    // switched off, a different text appears, as checked further on.
    EXPECT_EQ(texts(h), std::vector<std::string>{"Geen problemen gevonden."});

    const ImGuiWindow* window = ImGui::FindWindowByName("Modelvalidatie");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Size.x, 560);
    EXPECT_EQ(window->Size.y, 380);
    // The work area leaves out the space taken by bars such as the main menu, so this is not the
    // centre of the whole viewport. The tolerance of one pixel allows for rounding of the
    // position.
    const ImVec2 centre = ImGui::GetMainViewport()->GetWorkCenter();
    EXPECT_NEAR(window->Pos.x + window->Size.x / 2, centre.x, 1);
    EXPECT_NEAR(window->Pos.y + window->Size.y / 2, centre.y, 1);

    // The view loses its only content: a Tip, counted while the Tips stay hidden.
    h.app().edit_document().diagrams[0].view_refs.clear();
    // One frame without any command is enough: the findings follow the document as it is when the
    // window is drawn.
    h.frame();
    EXPECT_TRUE(h.gui.find("Tips (1)", WidgetKind::Checkbox));
    EXPECT_EQ(texts(h), std::vector<std::string>{"Niets te melden in de gekozen soorten."});
    // The count is part of the label, so a click has to name the current count.
    h.click("Tips (1)");
    EXPECT_TRUE(h.app().validation_filters.shows(Severity::Tip));
    EXPECT_EQ(texts(h), std::vector<std::string>{"View \"Overzicht\" is leeg"});

    // Made smaller than its minimum height, it keeps 200.
    ImGui::FindWindowByName("Modelvalidatie")->SizeFull = ImVec2(560, 120);
    // The size limit is applied when the window is next begun, so a frame must pass before the
    // height is read.
    h.frame();
    EXPECT_EQ(ImGui::FindWindowByName("Modelvalidatie")->Size.y, 200);
}

TEST(ValidationWindow, TurningAFilterOffRemovesItsRowsAtOnce) {
    GuiHarness h;
    Builder b;
    const std::size_t v = b.view("Hoofdview");
    const Id klant = b.element(ElementType::BusinessActor, "Klant");
    const Id aanvrager = b.element(ElementType::Role, "Aanvrager");
    b.place(v, klant, Rect{{20, 20}, {140, 80}});
    b.place(v, aanvrager, Rect{{220, 20}, {340, 80}});
    b.draw(v, b.relate(RelationshipKind::Assignment, klant, aanvrager));
    b.relate(RelationshipKind::Assignment, klant, aanvrager);      // a second one: a Warning
    b.relate(RelationshipKind::Serving, klant, Id::new_random());  // a missing end: an Error
    b.element(ElementType::Process, "  ");                         // no name, no relations: Warnings
    b.place(v, Id::new_random(), Rect{{400, 20}, {520, 80}});      // a node of nothing: an Error
    // A copy is kept because the next line moves the builder's document away, and the expected
    // messages are worked out from it.
    const Document doc = b.doc;
    load(h, std::move(b.doc));
    h.choose(MenuAction::ValidateModel);

    const std::vector<std::string> errors = messages_of(doc, {Severity::Error});
    const std::vector<std::string> warnings = messages_of(doc, {Severity::Warning});
    ASSERT_EQ(errors.size(), 2u);
    // Three warnings: the repeated Assignment, and two for the element with the blank name, which
    // also has no relations.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(errors[0], "Serving verwijst naar een element dat niet bestaat");
    EXPECT_TRUE(h.gui.find("Fouten (2)", WidgetKind::Checkbox));
    EXPECT_TRUE(h.gui.find("Waarschuwingen (3)", WidgetKind::Checkbox));
    EXPECT_TRUE(h.gui.find("Tips (1)", WidgetKind::Checkbox));
    EXPECT_EQ(texts(h), messages_of(doc, {Severity::Error, Severity::Warning}));
    // One button per row: 2 errors and 3 warnings. The tip is counted in its label but has no row,
    // since tips start hidden.
    EXPECT_EQ(show_buttons(h).size(), 5u);

    // Switching a kind off hides its rows and leaves its count in the label, so the same label can
    // be clicked again later.
    h.click("Fouten (2)");
    EXPECT_EQ(texts(h), warnings);
    EXPECT_EQ(show_buttons(h).size(), 3u);

    h.click("Tips (1)");
    EXPECT_EQ(texts(h), messages_of(doc, {Severity::Warning, Severity::Tip}));

    // Errors are already off and tips were switched on above, so these two clicks leave all three
    // kinds off.
    h.click("Waarschuwingen (3)");
    h.click("Tips (1)");
    EXPECT_EQ(texts(h), std::vector<std::string>{"Niets te melden in de gekozen soorten."});
    EXPECT_TRUE(show_buttons(h).empty());
}

TEST(ValidationWindow, FindingsWithTheSameMessageEachLeadToTheirOwnView) {
    GuiHarness h;
    Builder b;
    b.quiet_view("Start");
    // Two views with the same name give identical messages, so a row that was identified by its
    // text would lead to the wrong view for one of them.
    b.view("Leeg");
    b.view("Leeg");
    const Id first = b.doc.diagrams[1].id;
    const Id second = b.doc.diagrams[2].id;
    load(h, std::move(b.doc));
    AppState& app = h.app();
    app.validation_filters.shown = {true, true, true};
    app.validation_open = true;
    h.frames(2);
    ASSERT_EQ(texts(h), (std::vector<std::string>{"View \"Leeg\" is leeg", "View \"Leeg\" is leeg"}));

    // A selection is put in place so that the check below can see it cleared by going to the view.
    app.canvas.select(SelectionKind::note(0));
    click_show(h, 1);
    EXPECT_EQ(app.current_view, 2u);
    // The tab is appended in the order of opening: the second "Leeg" comes before the first one
    // once both are open.
    EXPECT_EQ(app.open_views, (std::vector<Id>{app.edit_document().diagrams[0].id, second}));
    EXPECT_FALSE(app.canvas.selection.has_value());

    click_show(h, 0);
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.open_views, (std::vector<Id>{app.edit_document().diagrams[0].id, second, first}));
}

TEST(ValidationWindow, DrawsOnlyTheRowsInTheVisiblePartOfTheList) {
    GuiHarness h;
    Builder b;
    for (int i = 0; i < 300; ++i) b.view("Leeg " + std::to_string(i));
    load(h, std::move(b.doc));
    h.app().validation_filters.shown = {true, true, true};
    h.app().validation_open = true;
    h.frames(2);
    std::vector<std::string> rows = texts(h);
    // Stops here when nothing is drawn, because front() on an empty vector is undefined.
    ASSERT_FALSE(rows.empty());
    // 300 findings exist, so a count below 50 shows that rows outside the visible part are
    // skipped. The bound is loose so that it does not depend on the exact row height.
    EXPECT_LT(rows.size(), 50u);
    EXPECT_EQ(rows.front(), "View \"Leeg 0\" is leeg");
    EXPECT_EQ(show_buttons(h).size(), rows.size());

    // Scrolled to the end, the last rows are drawn and the first are not.
    const ImGuiWindow* window = ImGui::FindWindowByName("Modelvalidatie");
    // The list is reached through its parent because its generated name is not known here. The
    // target lies far past the end, and ImGui limits it to the furthest scroll position.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (w->ParentWindow == window) ImGui::SetScrollY(w, 1e6f);
    // A scroll target takes effect when the window is next begun, so the new rows are not in the
    // frame already drawn.
    h.frames(2);
    rows = texts(h);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.size(), 50u);
    EXPECT_EQ(rows.back(), "View \"Leeg 299\" is leeg");
}

TEST(ValidationWindow, AnElementOnlyInAClosedViewOpensItAsTheLastTabSelectedAndCentred) {
    GuiHarness h;
    Builder b;
    b.quiet_view("Start");
    const std::size_t org = b.view("Organisatie", Notation::Organigram);
    // A third view makes the two orders differ: the opened view is index 1 in the document but
    // must become the last tab.
    b.quiet_view("Later");
    const Id directie = b.element(ElementType::BusinessActor, "Directie");  // no relations: a Warning
    b.place(org, directie, Rect{{100, 200}, {220, 260}});
    load(h, std::move(b.doc));
    AppState& app = h.app();
    const Id start = app.edit_document().diagrams[0].id;
    const Id later = app.edit_document().diagrams[2].id;
    app.open_views = {start, later};
    app.canvas.zoom = 2;
    // Filled beforehand, with the same id twice, to show that going to the element empties it
    // entirely.
    app.canvas.extra_selected = {directie, directie};
    app.validation_open = true;
    h.frames(2);
    ASSERT_EQ(show_buttons(h).size(), 1u);
    // Copied before the click, because the expected pan is based on the canvas as it was when
    // "Tonen" was pressed.
    const Rect canvas = app.canvas.canvas_rect;
    // A canvas that was never laid out would have no width, and the check of the pan would then
    // say nothing about centring.
    ASSERT_GT(canvas.max.x - canvas.min.x, 0);

    click_show(h, 0);
    EXPECT_EQ(app.open_views, (std::vector<Id>{start, later, app.edit_document().diagrams[1].id}));
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.notation, Notation::Organigram);
    EXPECT_EQ(app.canvas.selection, SelectionKind::element(directie));
    EXPECT_TRUE(app.canvas.extra_selected.empty());
    EXPECT_EQ(app.canvas.zoom, 2);
    // The middle of the node is ((100 + 220) / 2, (200 + 260) / 2) = (160, 230). At zoom 2 the pan
    // is half the canvas size minus (320, 460).
    EXPECT_EQ(app.canvas.pan, centred_pan(canvas, 2, Point{160, 230}));
}

TEST(ValidationWindow, ARelationshipInTheCurrentViewIsShownThereBeforeAnEarlierView) {
    GuiHarness h;
    Builder b;
    const std::size_t eerste = b.view("Eerste");
    const std::size_t tweede = b.view("Tweede");
    const Id klant = b.element(ElementType::BusinessActor, "Klant");
    const Id aanvrager = b.element(ElementType::Role, "Aanvrager");
    b.relate(RelationshipKind::Assignment, klant, aanvrager);
    const Id again = b.relate(RelationshipKind::Assignment, klant, aanvrager);  // the Warning's
    b.place(eerste, klant, Rect{{0, 0}, {100, 50}});
    b.place(eerste, aanvrager, Rect{{300, 0}, {400, 50}});
    b.draw(eerste, again);
    // Placed far from the nodes in the first view, so the pan shows which view was used: the
    // middle there would be (200, 25).
    b.place(tweede, klant, Rect{{1000, 1000}, {1100, 1050}});
    b.place(tweede, aanvrager, Rect{{1400, 1200}, {1500, 1250}});
    b.draw(tweede, again);
    load(h, std::move(b.doc));
    AppState& app = h.app();
    app.open_view(1);
    app.validation_open = true;
    h.frames(2);
    ASSERT_EQ(show_buttons(h).size(), 1u);
    const Rect canvas = app.canvas.canvas_rect;

    click_show(h, 0);
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.canvas.selection, SelectionKind::relationship(again));
    // The nodes have their middles at (1050, 1025) and (1450, 1225); halfway between them lies
    // (1250, 1125).
    EXPECT_EQ(app.canvas.pan, centred_pan(canvas, 1, Point{1250, 1125}));
}

TEST(ValidationWindow, AnItemInNoViewIsSelectedAndTheStatusSaysSo) {
    GuiHarness h;
    Builder b;
    b.quiet_view("Start");
    const Id klant = b.element(ElementType::BusinessActor, "Klant");
    const Id aanvrager = b.element(ElementType::Role, "Aanvrager");
    b.relate(RelationshipKind::Assignment, klant, aanvrager);
    const Id again = b.relate(RelationshipKind::Assignment, klant, aanvrager);
    // Has no relations, which gives the second warning. The other two elements are related and
    // give none.
    const Id alleen = b.element(ElementType::BusinessActor, "Alleen");
    load(h, std::move(b.doc));
    AppState& app = h.app();
    app.validation_open = true;
    h.frames(2);
    // Relationship findings come before element findings.
    ASSERT_EQ(show_buttons(h).size(), 2u);
    // Pan and tabs are noted before the clicks, since an item without a view leaves nothing to
    // open or centre on and both must stay as they were.
    const Point pan = app.canvas.pan;
    const std::vector<Id> tabs = app.open_views;

    struct Case {
        std::size_t button;
        SelectionKind selected;
        std::string status;
    };
    for (const Case& c :
         {Case{0, SelectionKind::relationship(again), "Deze relatie staat in geen enkele view."},
          Case{1, SelectionKind::element(alleen), "Dit element staat in geen enkele view."}}) {
        // Emptied for each case, so that the status checked below comes from this click and not
        // from an earlier one.
        app.canvas.status.reset();
        app.canvas.extra_selected = {klant};
        click_show(h, c.button);
        EXPECT_EQ(app.canvas.selection, c.selected) << c.status;
        EXPECT_TRUE(app.canvas.extra_selected.empty()) << c.status;
        EXPECT_EQ(app.canvas.status, c.status);
        EXPECT_EQ(app.current_view, 0u);
        EXPECT_EQ(app.open_views, tabs);
        EXPECT_EQ(app.canvas.pan, pan);
    }
}

TEST(ValidationWindow, ItsCloseButtonClosesIt) {
    GuiHarness h;
    h.choose(MenuAction::ValidateModel);
    // The default document gives one tip, and this label serves as the sign that the window is
    // drawn, here and after closing.
    ASSERT_TRUE(h.gui.find("Tips (1)", WidgetKind::Checkbox));
    const ImGuiWindow* window = ImGui::FindWindowByName("Modelvalidatie");
    ASSERT_NE(window, nullptr);
    // The close button sits at the right end of the title bar.
    const ImRect bar = window->TitleBarRect();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float size = ImGui::GetFontSize();
    // The button is a square as wide as the font size, inset by the frame padding. With a right
    // edge at 800, padding 4 and size 14 its middle is at x 800 - 4 - 7 = 789.
    h.click_at(
        ImVec2(bar.Max.x - style.FramePadding.x - size / 2, bar.Min.y + style.FramePadding.y + size / 2));
    EXPECT_FALSE(h.app().validation_open);
    // The click ends the open state, but the window disappears from the records once a further
    // frame is drawn without it.
    h.frame();
    EXPECT_FALSE(h.gui.find("Tips (1)", WidgetKind::Checkbox));
}

}  // namespace
}  // namespace morvandel::testing
