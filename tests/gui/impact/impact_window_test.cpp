// The impact window in whole application frames: opened by the menu command and by the
// canvas's context menu, its filters, its two panels, selecting a result, exporting, closing.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "../../app/platform/temp_dir.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Portaal (hoog) serves Klantproces (extreem) and Medewerker (no criticality); Medewerker
// serves Klantproces too and realises Klantdienst (beperkt) one step further; Server serves
// Portaal. Klantproces has a node in the first view.
struct Sample {
    // Ids only; a test that needs the element itself looks up its position in the model.
    Id portaal, proces, medewerker, dienst, server;
};

// The element is appended as a copy, so its id can still be read afterwards. An empty owner is
// counted by the window as "geen eigenaar", and a missing cost as an element without an amount.
Id add(Model& m, ElementType kind, std::string name, std::optional<Criticality> criticality,
       std::string owner = "", std::optional<double> cost = std::nullopt) {
    Element e = Element::make(kind, std::move(name));
    e.criticality = criticality;
    e.owner = std::move(owner);
    e.cost = cost;
    m.append_element(e);
    return e.id;
}

// The document must already hold a view, since the node goes into its first one. The order of the
// elements and relationships matters too: the tests compare the window's rows as ordered lists.
Sample add_sample(Document& doc) {
    Model& m = doc.model;
    Sample s;
    s.portaal = add(m, ElementType::ApplicationComponent, "Portaal", Criticality::High, "IT", 1200);
    s.proces = add(m, ElementType::Process, "Klantproces", Criticality::Extreme, "Verkoop");
    s.medewerker = add(m, ElementType::Role, "Medewerker", std::nullopt);
    s.dienst = add(m, ElementType::Service, "Klantdienst", Criticality::Limited, "Verkoop", 300);
    s.server = add(m, ElementType::Node, "Server", Criticality::Medium, "IT", 5000);
    // Source first, then target: downstream follows a relationship from `a` to `b`, upstream goes
    // back from `b` to `a`.
    auto relate = [&](RelationshipKind kind, const Id& a, const Id& b) {
        m.append_relationship(Relationship::make(kind, a, b));
    };
    relate(RelationshipKind::Serving, s.portaal, s.proces);
    relate(RelationshipKind::Serving, s.portaal, s.medewerker);
    relate(RelationshipKind::Serving, s.medewerker, s.proces);
    relate(RelationshipKind::Realization, s.medewerker, s.dienst);
    relate(RelationshipKind::Serving, s.server, s.portaal);
    // The centre of this rectangle is (260, 130); the tests for centring and for the context menu
    // count on it.
    Node node;
    node.element = s.proces;
    node.rect = Rect{{200, 100}, {320, 160}};
    doc.diagrams[0].nodes.push_back(node);
    return s;
}

// Selects the element and runs "Impactanalyse…" from the menu.
void open_for(GuiHarness& h, const Id& element) {
    // The command takes its element from the selection, so selecting comes first; without an
    // element it only sets a status.
    h.app().canvas.select(SelectionKind::element(element));
    h.choose(MenuAction::ImpactAnalysis);
}

// The texts of the last frame's widgets of a kind drawn inside windows whose name holds `part`.
std::vector<std::string> texts_in(const GuiHarness& h, std::string_view part, WidgetKind kind) {
    // Texts stay in drawing order and repeated ones are kept, so callers can compare whole lists,
    // take the first or last text, or count one.
    std::vector<std::string> out;
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.kind == kind && w.window.find(part) != std::string::npos) out.push_back(w.text);
    return out;
}

using Texts = std::vector<std::string>;

// Clicks a result's name link (the Repository pane lists the same names as rows).
void click_link(GuiHarness& h, std::string_view name) {
    // Asking for a Button passes over the Repository pane's rows, which are another kind of
    // widget. If the link is missing, the ASSERT ends this helper but not the calling test.
    const auto link = h.gui.find(name, WidgetKind::Button);
    ASSERT_TRUE(link) << name;
    h.click_at(ImVec2((link->min.x + link->max.x) / 2, (link->min.y + link->max.y) / 2));
}

// Binary mode keeps the line ends as written. A file that cannot be opened reads as an empty text.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each case gets a new harness, so the status of one cannot satisfy the check of the next. The
// relationship's id is random and exists nowhere in the model: the kind of selection is enough for
// the refusal.
TEST(ImpactCommand, NeedsASelectedElement) {
    struct Case {
        const char* what;
        std::optional<SelectionKind> selection;
    };
    const Case cases[] = {
        {"nothing selected", std::nullopt},
        {"a relationship selected", SelectionKind::relationship(Id::new_random())},
        {"a note selected", SelectionKind::note(0)},
    };
    for (const Case& c : cases) {
        GuiHarness h;
        h.frame();
        h.app().canvas.selection = c.selection;
        h.choose(MenuAction::ImpactAnalysis);
        EXPECT_EQ(h.app().canvas.status, "Selecteer eerst een element voor de impactanalyse.") << c.what;
        EXPECT_FALSE(h.app().impact) << c.what;
    }
}

TEST(ImpactWindow, ShowsTheElementAndBothDirections) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    open_for(h, s.portaal);
    ASSERT_TRUE(h.app().impact);
    // A first opening starts with the default settings and no minimum criticality.
    EXPECT_EQ(*h.app().impact, (ImpactDialogState{ImpactSettings{}, s.portaal, kAllCriticalities}));

    // Header and facts.
    EXPECT_TRUE(h.shows_text("Application Component · Application"));
    EXPECT_TRUE(h.shows_text("Eigenaar: IT"));
    EXPECT_TRUE(h.shows_text("Kosten: € 1.200"));

    // Klantproces can be reached directly and also through Medewerker in two steps. It counts
    // once, at its shortest distance, which leaves only Klantdienst under "2 stappen".
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Header), (Texts{"Direct (2)", "2 stappen (1)"}));
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Button),
              (Texts{"Klantproces", "Medewerker", "Klantdienst"}));
    // Only Server serves Portaal and nothing leads to Server, so upstream stops after one step.
    EXPECT_EQ(texts_in(h, "Upstream", WidgetKind::Header), (Texts{"Direct (1)"}));
    EXPECT_EQ(texts_in(h, "Upstream", WidgetKind::Button), (Texts{"Server"}));

    const Texts down = texts_in(h, "Downstream", WidgetKind::Text);
    auto has = [&](std::string_view t) { return std::find(down.begin(), down.end(), t) != down.end(); };
    EXPECT_TRUE(has("Downstream (geraakt)"));
    EXPECT_TRUE(has("extreem 1"));
    // Medewerker, the one result without a criticality.
    EXPECT_TRUE(has("onbekend 1"));
    // Verkoop owns Klantproces and Klantdienst; Medewerker has no owner.
    EXPECT_TRUE(has("Eigenaren: Verkoop (2), geen eigenaar (1)"));
    // Only Klantdienst's 300 is added up. Klantproces and Medewerker have no amount, and the 1200
    // of Portaal itself is not part of its own impact.
    EXPECT_TRUE(has("Kosten: € 300 per jaar (2 elementen zonder bedrag)"));
    EXPECT_TRUE(has("Serving ▶"));
    EXPECT_TRUE(has("2 paden"));  // Klantproces, reached from Portaal and from Medewerker
    // Medewerker has no criticality of its own but serves Klantproces, which is extreem. Neither
    // of the other two rows carries the warning.
    EXPECT_EQ(std::count(down.begin(), down.end(), "⚠ geërfd: extreem"), 1);  // Medewerker's row
    EXPECT_EQ(texts_in(h, "Upstream", WidgetKind::Text).front(), "Upstream (nodig)");
    // The facts row's own inherited criticality: Portaal's, from Klantproces.
    const auto& items = h.gui.last_frame().items;
    // The window's name is compared whole here, which leaves out the rows inside the panels.
    // Portaal is hoog itself and serves something extreem, so its facts show the higher one.
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](const WidgetRecord& w) {
                                return w.window == "impactanalyse" && w.text == "⚠ geërfd: extreem";
                            }),
              1);
}

// Each case names its row as well as its text, because a text such as "Serving ▶" can stand in
// more than one row.
TEST(ImpactWindow, RowsExplainThemselvesOnHover) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    open_for(h, s.portaal);
    struct Case {
        const char* item;  // its text in the Downstream panel, in the row of `row`
        const char* row;
        const char* hover;
    };
    const Case cases[] = {
        {"Medewerker", "Medewerker", "Role · klik om te selecteren"},
        {"Realization ▶", "Klantdienst", "sterke afhankelijkheid"},
        {"Serving ▶", "Medewerker", "sterke afhankelijkheid"},
        {"⚠ geërfd: extreem", "Medewerker",
         "Bedient iets met kriticiteit extreem:\nMedewerker ▶ Klantproces"},
        {"2 paden", "Klantproces", "Op meer manieren bereikbaar; telt één keer mee."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " / " + c.row);
        // The rows' items in drawing order: a row starts at its name link.
        std::optional<WidgetRecord> found;
        bool in_row = false;
        for (const WidgetRecord& w : h.gui.last_frame().items) {
            if (w.window.find("Downstream") == std::string::npos) continue;
            // Each name link either starts the wanted row or ends it, so items after the next link
            // no longer match.
            if (w.kind == WidgetKind::Button) in_row = w.text == c.row;
            if (in_row && w.text == c.item) found = w;
        }
        ASSERT_TRUE(found);
        // The position was read from the last frame; the hover text appears only in a frame drawn
        // after the pointer has moved there.
        h.gui.move_mouse(ImVec2((found->min.x + found->max.x) / 2, (found->min.y + found->max.y) / 2));
        h.frame();
        EXPECT_TRUE(h.shows_text(c.hover));
    }
}

TEST(ImpactWindow, OpeningForAnotherElementKeepsTheFilters) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    open_for(h, s.portaal);
    ASSERT_TRUE(h.app().impact);
    // Depth 1 and a minimum of 2 differ from what a first opening gives, so filters that were
    // reset would show.
    h.app().impact->settings.max_depth = 1;
    h.app().impact->settings.categories[9].enabled = true;  // Association
    h.app().impact->min_criticality = 2;
    // A copy, because the dialog's state is about to be set for another element.
    const ImpactSettings kept = h.app().impact->settings;

    // The canvas's request takes the same way as the menu command.
    h.app().canvas.impact_request = s.server;
    h.frames(2);
    ASSERT_TRUE(h.app().impact);
    EXPECT_EQ(*h.app().impact, (ImpactDialogState{kept, s.server, 2}));
    // The request is used up once handled; left in place it would keep opening the window for
    // Server.
    EXPECT_FALSE(h.app().canvas.impact_request);
    // The kept depth of 1 shows in the result: with the default depth, Klantproces and Medewerker
    // would follow two steps from Server.
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Button), (Texts{"Portaal"}));
    // No relationship points to Server, so its upstream panel ends with the text for an empty
    // result.
    EXPECT_EQ(texts_in(h, "Upstream", WidgetKind::Text).back(), "Niets gevonden.");

    // Opening from the menu while the window is already open changes the element and keeps the
    // filters too.
    open_for(h, s.proces);
    EXPECT_EQ(*h.app().impact, (ImpactDialogState{kept, s.proces, 2}));
}

TEST(ImpactWindow, MinimumGeenHidesResultsWithoutCriticality) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    open_for(h, s.portaal);
    // Opening the combo box and choosing from it need a frame in between: "geen" can only be
    // clicked once the list has been drawn.
    h.click("alles");  // the closed face of the minimum's combo box
    h.frame();
    h.click("geen");
    h.frame();
    // A minimum of 0 is not the same as no minimum: "alles" also lets through results whose
    // criticality is unknown, "geen" does not.
    EXPECT_EQ(h.app().impact->min_criticality, 0);
    EXPECT_TRUE(h.gui.find("geen", WidgetKind::Combo));
    // Medewerker has no criticality; Klantdienst, beyond it, stays.
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Header), (Texts{"Direct (1)", "2 stappen (1)"}));
    // The minimum hides rows but does not stop the walk: Klantdienst is reached only through the
    // hidden Medewerker. The direct group's count drops from 2 to 1 along with the row.
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Button), (Texts{"Klantproces", "Klantdienst"}));
}

TEST(ImpactWindow, CategoryMenuTogglesAndStandaardRestoresButKeepsTheDepth) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    open_for(h, s.portaal);
    // This refers into the dialog's own state, so it is valid only while the window stays open.
    ImpactSettings& settings = h.app().impact->settings;
    // With one step, only Portaal's own relationships count, and those are both Serving. The depth
    // also serves to show later that "Standaard" leaves it alone.
    settings.max_depth = 1;
    h.frame();

    h.click("Relatietypen…");
    h.frame();
    h.click("Serving (sterk)");
    EXPECT_FALSE(settings.enabled(ImpactCategory::Serving));
    // The menu is not opened again: it stays open after a toggle, so several types can be changed
    // in a row.
    h.click("Influence (zwak)");
    EXPECT_TRUE(settings.enabled(ImpactCategory::Influence));
    // Looking for a Button matters, as the Repository pane goes on listing Klantproces as a row.
    EXPECT_FALSE(h.gui.find("Klantproces", WidgetKind::Button));  // only Serving led anywhere

    // Serving comes back on and Influence goes off again, both through the one comparison with the
    // default categories.
    h.click("Standaard");
    EXPECT_EQ(settings.categories, default_impact_categories());
    EXPECT_EQ(settings.max_depth, 1u);
    h.frame();  // the frame after the change walks with it
    EXPECT_TRUE(h.gui.find("Klantproces", WidgetKind::Button));
}

TEST(ImpactWindow, ExportsWhereTheSaveDialogSays) {
    struct Case {
        const char* button;
        const char* name;  // of the analysed element
        const char* file;  // the dialog's answer in the temporary folder; null: cancelled
        std::string proposal;
        FileType type;
        std::string status;       // the status's start afterwards
        const char* starts_with;  // the written file's start; null: nothing written
    };
    const Case cases[] = {
        {"Exporteer CSV…",
         "Portaal",
         "a.csv",
         "Impactanalyse Portaal.csv",
         {"CSV", {"csv"}},
         "Impactanalyse geëxporteerd.",
         "Impactanalyse;Portaal\n"},
        {"Exporteer HTML…",
         "Portaal",
         "b.html",
         "Impactanalyse Portaal.html",
         {"HTML", {"html"}},
         "Impactanalyse geëxporteerd.",
         "<!doctype html>\n"},
        // A "/" in the name would point the proposal into another folder.
        {"Exporteer CSV…",
         "In/uit",
         "c.csv",
         "Impactanalyse In-uit.csv",
         {"CSV", {"csv"}},
         "Impactanalyse geëxporteerd.",
         "Impactanalyse;In/uit\n"},
        {"Exporteer CSV…",
         "Portaal",
         nullptr,
         "Impactanalyse Portaal.csv",
         {"CSV", {"csv"}},
         "vooraf",
         nullptr},
        {"Exporteer HTML…",
         "Portaal",
         "ontbreekt/d.html",
         "Impactanalyse Portaal.html",
         {"HTML", {"html"}},
         "Exporteren mislukt: ",
         nullptr},
    };
    // Each case has its own folder and application, so neither files nor recorded dialog calls
    // carry over from an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposal + (c.file ? std::string(" -> ") + c.file : " cancelled"));
        TempDir dir;
        GuiHarness h;
        Document& doc = h.app().edit_document();
        const Sample s = add_sample(doc);
        // The element is renamed before the window opens, since the proposed file name and the
        // CSV's first line are both made from its name. In the "In/uit" case only the proposal
        // replaces the slash; the file's content keeps it.
        doc.model.elements[*doc.model.element_position(s.portaal)].name = c.name;
        const std::filesystem::path target = c.file ? dir.path() / c.file : std::filesystem::path();
        // The answer must be waiting before the button is clicked, because the dialog is asked
        // during that click. An empty answer stands for a cancelled dialog.
        h.dialogs.answers.push_back(c.file ? std::optional(target) : std::nullopt);
        // A known status beforehand makes it visible that a cancelled export leaves the status as
        // it was.
        h.app().canvas.status = "vooraf";
        open_for(h, s.portaal);
        // Remembered before the export, to check afterwards that exporting from this window does
        // not change the application's export folder.
        const std::optional<std::filesystem::path> export_dir = h.app().export_dir;

        h.click(c.button);
        // This must hold before the first call is read below; it also shows that one click asks
        // only once.
        ASSERT_EQ(h.dialogs.calls.size(), 1u);
        EXPECT_EQ(h.dialogs.calls[0].kind, FakeFileDialogs::Kind::Save);
        EXPECT_EQ(h.dialogs.calls[0].proposed_name, c.proposal);
        ASSERT_EQ(h.dialogs.calls[0].types.size(), 1u);
        EXPECT_EQ(h.dialogs.calls[0].types[0].label, c.type.label);
        EXPECT_EQ(h.dialogs.calls[0].types[0].extensions, c.type.extensions);
        ASSERT_TRUE(h.app().canvas.status);
        // Only the start is compared, because the reason after "Exporteren mislukt: " depends on
        // the system.
        EXPECT_EQ(h.app().canvas.status->substr(0, c.status.size()), c.status);
        if (c.status == "Exporteren mislukt: ") {
            EXPECT_GT(h.app().canvas.status->size(), c.status.size());  // the system's reason follows
        }
        // Without an expected start the folder must still be empty. That covers the cancelled
        // dialog and the failed write, where the absent folder "ontbreekt" must not have been
        // created either.
        if (c.starts_with)
            EXPECT_EQ(read_file(target).substr(0, std::string_view(c.starts_with).size()), c.starts_with);
        else
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        EXPECT_EQ(h.app().export_dir, export_dir);
        EXPECT_TRUE(h.app().impact);  // the window stays open
    }
}

TEST(ImpactWindow, ANameLinkSelectsTheElementAndCentresItsNode) {
    GuiHarness h;
    AppState& app = h.app();
    const Sample s = add_sample(app.edit_document());
    open_for(h, s.portaal);
    // Something extra is selected beforehand, so that the link can be seen to replace the whole
    // selection.
    app.canvas.extra_selected = {s.dienst};

    click_link(h, "Klantproces");
    EXPECT_EQ(app.canvas.selection, SelectionKind::element(s.proces));
    EXPECT_TRUE(app.canvas.extra_selected.empty());
    const Rect canvas = app.canvas.canvas_rect;
    // With a canvas that has no width yet, the pan checked below would say nothing about centring.
    ASSERT_LT(canvas.min.x, canvas.max.x);
    // At zoom 1 a point lands at its own position plus the pan. The node's centre is at x = (200 +
    // 320) / 2 = 260, so on a canvas 800 wide the pan would be 400 - 260 = 140, and the centre
    // lands at 400, the middle.
    EXPECT_FLOAT_EQ(app.canvas.pan.x, (canvas.max.x - canvas.min.x) / 2 - 260);
    EXPECT_FLOAT_EQ(app.canvas.pan.y, (canvas.max.y - canvas.min.y) / 2 - 130);
    EXPECT_TRUE(app.impact);

    // Server has no node in the view: selected, the canvas stays where it is.
    const Point pan = app.canvas.pan;
    click_link(h, "Server");
    EXPECT_EQ(app.canvas.selection, SelectionKind::element(s.server));
    EXPECT_EQ(app.canvas.pan, pan);
    EXPECT_EQ(app.current_view, 0u);
}

// The three ways out are a button, a key and the loss of the analysed element. Each runs in a new
// application, and the index in a failure message tells which one it was.
TEST(ImpactWindow, ClosesOnSluitenEscapeAndWhenItsElementIsGone) {
    const std::function<void(GuiHarness&, const Sample&)> closers[] = {
        [](GuiHarness& h, const Sample&) { h.click("Sluiten"); },
        [](GuiHarness& h, const Sample&) { h.press_key(GLFW_KEY_ESCAPE); },
        [](GuiHarness& h, const Sample& s) {
            // The removal bypasses the window, which finds its element gone when the next frame is
            // drawn.
            h.app().edit_document().model.remove_element(s.portaal);
            h.frame();
        },
    };
    for (std::size_t i = 0; i < std::size(closers); ++i) {
        GuiHarness h;
        const Sample s = add_sample(h.app().edit_document());
        open_for(h, s.portaal);
        // Makes sure the button was there, as otherwise its absence below would prove nothing.
        ASSERT_TRUE(h.shows_text("Sluiten")) << i;
        closers[i](h, s);
        EXPECT_FALSE(h.app().impact) << i;
        // The state is already empty, but the frame that closed the window may still have drawn
        // it; the next one must not.
        h.frame();
        EXPECT_FALSE(h.shows_text("Sluiten")) << i;
        // The next opening starts from the defaults again.
        open_for(h, s.server);
        ASSERT_TRUE(h.app().impact) << i;
        EXPECT_EQ(h.app().impact->settings, ImpactSettings{}) << i;
    }
}

TEST(ImpactWindow, CollapsingAGroupLeavesTheOtherColumnOpen) {
    GuiHarness h;
    const Sample s = add_sample(h.app().edit_document());
    open_for(h, s.medewerker);  // Direct groups in both columns
    // The two counts differ, 2 downstream and 1 upstream, so "Direct (2)" is a text that only one
    // header has and can be clicked by it.
    ASSERT_EQ(texts_in(h, "Downstream", WidgetKind::Header), (Texts{"Direct (2)"}));
    ASSERT_EQ(texts_in(h, "Upstream", WidgetKind::Header), (Texts{"Direct (1)", "2 stappen (1)"}));
    h.click("Direct (2)");
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Button), Texts{});
    // Both groups of the other column still show their rows: the open state belongs to a group in
    // one column, not to the label "Direct".
    EXPECT_EQ(texts_in(h, "Upstream", WidgetKind::Button), (Texts{"Portaal", "Server"}));
}

TEST(ImpactWindow, DrawsOnlyTheRowsInView) {
    GuiHarness h;
    Model& m = h.app().edit_document().model;
    const Id start = add(m, ElementType::ApplicationComponent, "Start", std::nullopt);
    for (int i = 0; i < 300; ++i) {
        const Id e = add(m, ElementType::Process, "P" + std::to_string(i), std::nullopt);
        m.append_relationship(Relationship::make(RelationshipKind::Serving, start, e));
    }
    open_for(h, start);
    // The header counts all the results, whether or not their rows are drawn.
    EXPECT_EQ(texts_in(h, "Downstream", WidgetKind::Header), (Texts{"Direct (300)"}));
    const Texts rows = texts_in(h, "Downstream", WidgetKind::Button);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "P0");
    // The limit is deliberately wide: how many rows fit depends on the window and font size, but
    // it stays far below 300.
    EXPECT_LT(rows.size(), 60u);
}

TEST(ImpactWindow, OpensFromANodesContextMenu) {
    GuiHarness h;
    AppState& app = h.app();
    const Sample s = add_sample(app.edit_document());
    // The canvas has to be laid out before its rectangle can be used to aim the pointer.
    h.frames(2);
    const Rect canvas = app.canvas.canvas_rect;
    // Klantproces's node centre (260, 130) at zoom 1 and pan (40, 40).
    h.gui.move_mouse(ImVec2(canvas.min.x + 300, canvas.min.y + 170));
    h.frame();
    // Button 1 is ImGui's right button. Press and release fall in separate frames, and the menu is
    // drawn in the frames after the release.
    h.gui.mouse_down(1);
    h.frame();
    h.gui.mouse_up(1);
    h.frames(2);
    // The context menu's entry; the Eigenschappen pane of the selected node has a button of the
    // same text.
    const auto entry = h.gui.find_outside("eigenschappen-inhoud", "Impactanalyse…");
    ASSERT_TRUE(entry);
    h.click(*entry);
    ASSERT_TRUE(app.impact);
    EXPECT_EQ(app.impact->element, s.proces);
    EXPECT_FALSE(app.canvas.context_menu);
    h.frame();
    // Portaal and Medewerker serve Klantproces directly; Server comes last, two steps away through
    // Portaal. Portaal also leads there through Medewerker but is listed once.
    EXPECT_EQ(texts_in(h, "Upstream", WidgetKind::Button), (Texts{"Portaal", "Medewerker", "Server"}));
}

}  // namespace
}  // namespace morvandel::testing
