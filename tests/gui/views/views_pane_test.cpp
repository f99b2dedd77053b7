// The Views pane in whole frames of the application: the tree per notation, opening views,
// the header buttons, inline renames, the context menus with "Verplaats naar", drag and drop
// between folders and onto the canvas.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"
#include "ui/panes/views_pane.hpp"

namespace morvandel::testing {
namespace {

using Names = std::vector<std::string>;

bool in_pane(const WidgetRecord& w) { return w.window.find("views-boom") != std::string::npos; }

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

// The tree's rows in the last frame, top to bottom: "map X" for a folder, "view X" for a view,
// "veld" for a rename field.
Names rows(const GuiHarness& h) {
    Names out;
    for (const WidgetRecord& w : h.gui.last_frame().items) {
        if (!in_pane(w)) continue;
        if (w.kind == WidgetKind::Text) out.push_back("map " + w.text);
        if (w.kind == WidgetKind::Selectable) out.push_back("view " + w.text);
        if (w.kind == WidgetKind::InputText) out.push_back("veld");
    }
    return out;
}

// The one row of the pane showing `text`.
WidgetRecord row(const GuiHarness& h, std::string_view text) {
    std::optional<WidgetRecord> found;
    for (const WidgetRecord& w : h.gui.last_frame().items) {
        if (!in_pane(w) || w.text != text || (w.kind != WidgetKind::Text && w.kind != WidgetKind::Selectable))
            continue;
        EXPECT_FALSE(found) << "two rows show " << text;
        found = w;
    }
    EXPECT_TRUE(found) << "no row shows " << text;
    return found.value_or(WidgetRecord{WidgetKind::Text, "", 0, ImVec2(-100, -100), ImVec2(-100, -100), ""});
}

// The collapse arrow on a folder's row.
WidgetRecord arrow(const GuiHarness& h, std::string_view folder) {
    const WidgetRecord label = row(h, folder);
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (in_pane(w) && w.kind == WidgetKind::Button && (w.text == "▾" || w.text == "▸") &&
            w.max.x <= label.min.x && w.min.y <= centre(label).y && w.max.y >= centre(label).y)
            return w;
    ADD_FAILURE() << "no arrow beside " << folder;
    return label;
}

// The free area below the tree.
WidgetRecord free_area(const GuiHarness& h) {
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (in_pane(w) && w.kind == WidgetKind::Button && w.text.empty()) return w;
    ADD_FAILURE() << "no free area";
    return {};
}

void load(GuiHarness& h, Document doc) {
    h.app().install_document(std::move(doc), std::nullopt);
    h.frames(2);
}

void double_click(GuiHarness& h, ImVec2 at) {
    h.double_click_at(at);
    h.frames(3);  // the rename field takes the focus
}

void secondary_click(GuiHarness& h, ImVec2 at) {
    h.gui.move_mouse(at);
    h.frame();
    h.gui.mouse_down(1);
    h.frame();
    h.gui.mouse_up(1);
    h.frame();
}

bool in_menu(const WidgetRecord& w) {
    return w.window.find("##Popup") != std::string::npos || w.window.find("##Menu") != std::string::npos;
}

// The entries of the open context menu, or of its open submenu.
Names menu_entries(const GuiHarness& h, std::string_view window_kind) {
    Names out;
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.window.find(window_kind) != std::string::npos) out.push_back(w.text);
    return out;
}

std::optional<WidgetRecord> menu_entry(const GuiHarness& h, std::string_view text) {
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (in_menu(w) && w.text == text) return w;
    return std::nullopt;
}

void open_move_to(GuiHarness& h) {
    auto move = menu_entry(h, "Verplaats naar");
    ASSERT_TRUE(move);
    h.gui.move_mouse(centre(*move));
    h.frames(2);
}

// Opens a row's (or the free area's) context menu and chooses an entry; `submenu` entries
// are reached through "Verplaats naar".
void choose(GuiHarness& h, ImVec2 on, std::string_view entry, bool submenu = false) {
    secondary_click(h, on);
    if (submenu) open_move_to(h);
    auto item = menu_entry(h, entry);
    ASSERT_TRUE(item) << entry;
    h.click_at(centre(*item));
    h.frame();
}

// A click beside every menu, on an empty corner of the canvas, closes the open menus.
void dismiss(GuiHarness& h) {
    const Rect canvas = h.app().canvas.canvas_rect;
    h.click_at(ImVec2(canvas.max.x - 10, canvas.max.y - 10));
    EXPECT_FALSE(menu_entry(h, "Verplaats naar"));
}

// Drags with the primary button from one point to another in small steps, then releases.
// Answers the texts of the drag ghost (the Repository pane's "lijst-sleep") in the last frame
// before the release.
std::vector<std::string> drag(GuiHarness& h, ImVec2 from, ImVec2 to) {
    h.gui.move_mouse(from);
    h.frames(30);  // half a second: a press here is no double click with the last one
    h.gui.mouse_down();
    h.frame();
    for (int i = 1; i <= 6; ++i) {
        h.gui.move_mouse(ImVec2(from.x + (to.x - from.x) * i / 6, from.y + (to.y - from.y) * i / 6));
        h.frame();
    }
    std::vector<std::string> ghost;
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (w.window.starts_with("lijst-sleep")) ghost.push_back(w.text);
    h.gui.mouse_up();
    h.frames(2);
    return ghost;
}

// The state storage of the tree's window.
ImGuiStorage& tree_storage() {
    for (ImGuiWindow* w : GImGui->Windows)
        if (std::string_view(w->Name).find("views-boom") != std::string_view::npos) return w->StateStorage;
    ADD_FAILURE() << "no tree window";
    return GImGui->Windows.front()->StateStorage;
}

struct Builder : DocumentBuilder {
    Id folder(std::string name, std::optional<Id> parent = {}) {
        return doc.add_folder(std::move(name), parent);
    }
    std::size_t view_in(std::string name, std::optional<Id> folder, Notation notation = Notation::ArchiMate) {
        const std::size_t v = view(std::move(name), notation);
        doc.diagrams[v].folder = folder;
        return v;
    }
};

TEST(ViewsPane, ListsSharedFoldersAndOnlyTheCurrentNotationsViewsSorted) {
    GuiHarness h;
    Builder b;
    b.view("beta");
    const Id fb = b.folder("b");
    const Id upper = b.folder("A");
    b.folder("a");
    b.view_in("Zicht", upper);
    b.view("Alpha");
    b.view("alpha");
    b.view_in("Proces 1", fb, Notation::Bpmn);
    const std::size_t bpmn_top = b.view("Proces 2", Notation::Bpmn);
    load(h, std::move(b.doc));

    EXPECT_EQ(rows(h),
              (Names{"map A", "view Zicht", "map a", "map b", "view Alpha", "view alpha", "view beta"}));

    // Opening a view of another notation changes the listed views at once; folders stay.
    h.app().open_view(bpmn_top);
    h.frame();
    EXPECT_EQ(rows(h), (Names{"map A", "map a", "map b", "view Proces 1", "view Proces 2"}));
}

TEST(ViewsPane, AClickOpensTheViewWithAFreshSelectionAndTheSelectTool) {
    GuiHarness h;
    Builder b;
    const std::size_t first = b.view("Eerste");
    const std::size_t bpmn = b.view("Proces", Notation::Bpmn);
    const Id e = b.element(ElementType::BusinessActor, "Klant");
    b.place(first, e, Rect{{20, 20}, {140, 80}});
    load(h, std::move(b.doc));
    AppState& app = h.app();
    const Id bpmn_id = app.edit_document().diagrams[bpmn].id;

    // The view that is already current, clicked again: selection emptied, tool back to Select.
    app.canvas.select(SelectionKind::element(e));
    app.canvas.extra_selected = {e};
    app.canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    h.click_at(centre(row(h, "Eerste")));
    EXPECT_EQ(app.current_view, first);
    EXPECT_FALSE(app.canvas.selection);
    EXPECT_TRUE(app.canvas.extra_selected.empty());
    EXPECT_EQ(app.canvas.tool, CanvasTool::select());
    EXPECT_EQ(app.open_views.size(), 1u);

    // A view of another notation opens as a new tab and switches the notation.
    app.notation = Notation::Bpmn;
    h.frame();
    h.click_at(centre(row(h, "Proces")));
    EXPECT_EQ(app.current_view, bpmn);
    EXPECT_EQ(app.notation, Notation::Bpmn);
    EXPECT_EQ(app.open_views.back(), bpmn_id);
    EXPECT_EQ(app.open_views.size(), 2u);
}

TEST(ViewsPane, HeaderButtonsMakeViewsAndFoldersAndOpenTheTemplateDialog) {
    GuiHarness h;
    h.frames(2);
    AppState& app = h.app();

    h.click("+ Map");
    h.frames(2);
    ASSERT_EQ(app.edit_document().folders.size(), 1u);
    EXPECT_EQ(app.edit_document().folders[0].name, "Nieuwe map");
    EXPECT_EQ(app.renaming_folder, app.edit_document().folders[0].id);
    h.press_key(GLFW_KEY_ENTER);
    EXPECT_FALSE(app.renaming_folder);

    h.click("+ Map");
    h.frames(2);
    ASSERT_EQ(app.edit_document().folders.size(), 2u);
    EXPECT_EQ(app.edit_document().folders[1].name, "Nieuwe map 2");
    EXPECT_EQ(app.renaming_folder, app.edit_document().folders[1].id);
    EXPECT_EQ(rows(h), (Names{"map Nieuwe map", "veld", "view Standaardview"}));
    h.press_key(GLFW_KEY_ENTER);

    h.click("+ Nieuwe view");
    ASSERT_EQ(app.edit_document().diagrams.size(), 2u);
    EXPECT_EQ(app.edit_document().diagrams[1].name, "View 1");
    EXPECT_FALSE(app.edit_document().diagrams[1].folder);
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.open_views.back(), app.edit_document().diagrams[1].id);

    h.click("Uit sjabloon…");
    EXPECT_EQ(app.template_dialog_name, "View 2");
    EXPECT_EQ(app.template_dialog_index, 0u);
}

TEST(ViewsPane, DoubleClicksRenameViewsAndFolders) {
    GuiHarness h;
    Builder b;
    b.view("Overzicht");
    const Id folder = b.folder("Map");
    b.view_in("Binnen", folder);
    load(h, std::move(b.doc));
    AppState& app = h.app();

    // A view: opened and renamed in the pane; an empty name is kept.
    app.open_views.clear();
    h.frame();
    double_click(h, centre(row(h, "Binnen")));
    EXPECT_EQ(app.renaming_view, 1u);
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.open_views, std::vector<Id>{app.edit_document().diagrams[1].id});
    EXPECT_EQ(rows(h), (Names{"map Map", "veld", "view Overzicht"}));
    h.press_key(GLFW_KEY_END);
    for (int i = 0; i < 6; ++i) h.press_key(GLFW_KEY_BACKSPACE);
    h.press_key(GLFW_KEY_ENTER);
    EXPECT_FALSE(app.renaming_view);
    EXPECT_EQ(app.edit_document().diagrams[1].name, "");

    // A folder: the first click folds it, the second starts the rename with the name selected.
    double_click(h, centre(row(h, "Map")));
    EXPECT_EQ(app.renaming_folder, folder);
    EXPECT_FALSE(views_folder_open(tree_storage(), folder));
    h.type_text("Archief");
    h.press_key(GLFW_KEY_ENTER);
    EXPECT_FALSE(app.renaming_folder);
    EXPECT_EQ(app.edit_document().folders[0].name, "Archief");

    // A folder name left blank falls back to a new folder's name.
    choose(h, centre(row(h, "Archief")), "Hernoemen");
    EXPECT_EQ(app.renaming_folder, folder);
    h.frames(2);
    h.type_text("  ");
    h.press_key(GLFW_KEY_ENTER);
    EXPECT_FALSE(app.renaming_folder);
    EXPECT_EQ(app.edit_document().folders[0].name, "Nieuwe map");
}

TEST(ViewsPane, NewViewsAndFoldersInAFolderUnfoldItAndItsAncestors) {
    GuiHarness h;
    Builder b;
    b.view("Los");
    const Id a = b.folder("A");
    const Id bb = b.folder("B", a);
    const Id c = b.folder("C", bb);
    load(h, std::move(b.doc));
    AppState& app = h.app();

    // Fold C, B and A, innermost first, by their arrows.
    for (std::string_view name : {"C", "B", "A"}) h.click_at(centre(arrow(h, name)));
    for (const Id& f : {a, bb, c}) EXPECT_FALSE(views_folder_open(tree_storage(), f));
    EXPECT_EQ(rows(h), (Names{"map A", "view Los"}));

    // Moved into C through the view's menu: all three unfold.
    choose(h, centre(row(h, "Los")), "A / B / C", true);
    EXPECT_EQ(app.edit_document().diagrams[0].folder, c);
    for (const Id& f : {a, bb, c}) EXPECT_TRUE(views_folder_open(tree_storage(), f));
    EXPECT_EQ(rows(h), (Names{"map A", "map B", "map C", "view Los"}));

    h.click_at(centre(arrow(h, "A")));
    choose(h, centre(row(h, "A")), "Nieuwe view in deze map");
    ASSERT_EQ(app.edit_document().diagrams.size(), 2u);
    EXPECT_EQ(app.edit_document().diagrams[1].folder, a);
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.open_views.back(), app.edit_document().diagrams[1].id);
    EXPECT_TRUE(views_folder_open(tree_storage(), a));

    h.click_at(centre(arrow(h, "A")));
    choose(h, centre(row(h, "A")), "Nieuwe map hierin");
    ASSERT_EQ(app.edit_document().folders.size(), 4u);
    EXPECT_EQ(app.edit_document().folders[3].parent, a);
    EXPECT_EQ(app.edit_document().folders[3].name, "Nieuwe map");
    EXPECT_EQ(app.renaming_folder, app.edit_document().folders[3].id);
    EXPECT_TRUE(views_folder_open(tree_storage(), a));
}

TEST(ViewsPane, MenusHoldTheirEntriesAndDeleteAtOnce) {
    GuiHarness h;
    Builder b;
    const Id klanten = b.folder("Klanten");
    const Id archief = b.folder("Archief", klanten);
    b.view_in("Enig", klanten);
    load(h, std::move(b.doc));
    AppState& app = h.app();

    secondary_click(h, centre(free_area(h)));
    EXPECT_EQ(menu_entries(h, "##Popup"), (Names{"Nieuwe view", "Nieuwe map"}));
    dismiss(h);
    secondary_click(h, centre(row(h, "Klanten")));
    EXPECT_EQ(menu_entries(h, "##Popup"), (Names{"Nieuwe view in deze map", "Nieuwe map hierin", "Hernoemen",
                                                 "Verplaats naar", "Map verwijderen"}));
    // Moving Klanten offers neither itself nor Archief; at the top, "(bovenaan)" is disabled.
    open_move_to(h);
    EXPECT_EQ(menu_entries(h, "##Menu"), (Names{"(bovenaan)"}));
    h.click_at(centre(*menu_entry(h, "(bovenaan)")));
    EXPECT_FALSE(app.edit_document().folders[0].parent);
    EXPECT_TRUE(menu_entry(h, "(bovenaan)"));
    dismiss(h);

    secondary_click(h, centre(row(h, "Enig")));
    EXPECT_EQ(menu_entries(h, "##Popup"), (Names{"Openen", "Hernoemen", "Verplaats naar", "Verwijderen"}));
    open_move_to(h);
    EXPECT_EQ(menu_entries(h, "##Menu"), (Names{"(bovenaan)", "Klanten", "Klanten / Archief"}));
    // The folder that holds the view is offered but disabled.
    h.click_at(centre(*menu_entry(h, "Klanten")));
    EXPECT_EQ(app.edit_document().diagrams[0].folder, klanten);
    dismiss(h);

    // The only view cannot be deleted.
    choose(h, centre(row(h, "Enig")), "Verwijderen");
    EXPECT_EQ(app.edit_document().diagrams.size(), 1u);
    dismiss(h);

    // "Map verwijderen": the view and the sub-folder go to the top level.
    choose(h, centre(row(h, "Klanten")), "Map verwijderen");
    ASSERT_EQ(app.edit_document().folders.size(), 1u);
    EXPECT_EQ(app.edit_document().folders[0].id, archief);
    EXPECT_FALSE(app.edit_document().folders[0].parent);
    EXPECT_FALSE(app.edit_document().diagrams[0].folder);

    h.click("+ Nieuwe view");
    choose(h, centre(row(h, "Enig")), "Verwijderen");
    ASSERT_EQ(app.edit_document().diagrams.size(), 1u);
    EXPECT_EQ(app.edit_document().diagrams[0].name, "View 1");
}

// "Verplaats naar" builds its list when it opens and keeps it while it stays open; a change
// to the folders while it is open, or the menu of another view, shows in the list at once.
TEST(ViewsPane, TheMoveToListIsBuiltWhenTheMenuOpensAndWhenTheFoldersChange) {
    GuiHarness h;
    Builder b;
    const Id klanten = b.folder("Klanten");
    b.folder("Archief", klanten);
    b.view("Los");
    b.view("Ander");
    load(h, std::move(b.doc));
    AppState& app = h.app();

    secondary_click(h, centre(row(h, "Los")));
    open_move_to(h);
    EXPECT_EQ(menu_entries(h, "##Menu"), (Names{"(bovenaan)", "Klanten", "Klanten / Archief"}));
    const MoveTarget* kept = app.move_to_menu.targets.data();
    h.frames(3);
    EXPECT_EQ(app.move_to_menu.targets.data(), kept) << "the open menu's list is kept, not built again";
    EXPECT_EQ(menu_entries(h, "##Menu"), (Names{"(bovenaan)", "Klanten", "Klanten / Archief"}));

    app.edit_document().folders[0].name = "Relaties";
    h.frame();
    EXPECT_EQ(menu_entries(h, "##Menu"), (Names{"(bovenaan)", "Relaties", "Relaties / Archief"}));
    dismiss(h);

    // Another folder's menu lists what that folder may move into.
    secondary_click(h, centre(row(h, "Archief")));
    open_move_to(h);
    EXPECT_EQ(menu_entries(h, "##Menu"), (Names{"(bovenaan)", "Relaties"}));
    dismiss(h);
}

TEST(ViewsPane, DragsMoveViewsAndFoldersButNeverAFolderIntoItself) {
    GuiHarness h;
    Builder b;
    b.view("Los");
    const Id boven = b.folder("Boven");
    const Id onder = b.folder("Onder", boven);
    const Id apart = b.folder("Apart");
    load(h, std::move(b.doc));
    AppState& app = h.app();

    // The ghost is the Repository pane's, with the view's name.
    EXPECT_EQ(drag(h, centre(row(h, "Los")), centre(row(h, "Onder"))), std::vector<std::string>{"Los"});
    EXPECT_EQ(app.edit_document().diagrams[0].folder, onder);
    EXPECT_FALSE(ImGui::GetDragDropPayload());

    // Onto its own sub-folder, or its own row: nothing changes.
    drag(h, centre(row(h, "Boven")), centre(row(h, "Onder")));
    drag(h, centre(row(h, "Boven")), ImVec2(centre(row(h, "Boven")).x + 60, centre(row(h, "Boven")).y));
    EXPECT_FALSE(app.edit_document().folders[0].parent);
    EXPECT_EQ(app.edit_document().folders[1].parent, boven);
    EXPECT_TRUE(views_folder_open(tree_storage(), boven));  // a drag is no click

    drag(h, centre(row(h, "Boven")), centre(row(h, "Apart")));
    EXPECT_EQ(app.edit_document().folders[0].parent, apart);

    // The free area below the tree is the top level.
    drag(h, centre(row(h, "Los")), centre(free_area(h)));
    EXPECT_FALSE(app.edit_document().diagrams[0].folder);
    drag(h, centre(row(h, "Onder")), centre(free_area(h)));
    EXPECT_FALSE(app.edit_document().folders[1].parent);
}

TEST(ViewsPane, AViewDraggedOntoTheCanvasBecomesAViewReference) {
    GuiHarness h;
    Builder b;
    b.view("Hoofd");
    const std::size_t other = b.view("Detail");
    load(h, std::move(b.doc));
    AppState& app = h.app();
    ASSERT_EQ(app.current_view, 0u);

    const Rect canvas = app.canvas.canvas_rect;
    drag(h, centre(row(h, "Detail")),
         ImVec2((canvas.min.x + canvas.max.x) / 2, (canvas.min.y + canvas.max.y) / 2));
    ASSERT_EQ(app.edit_document().diagrams[0].view_refs.size(), 1u);
    EXPECT_EQ(app.edit_document().diagrams[0].view_refs[0].view, app.edit_document().diagrams[other].id);
    EXPECT_EQ(app.current_view, 0u);  // a drag opens nothing
}

TEST(ViewsPane, TheFreeAreaTakesTheRestOfThePaneButAtLeast24) {
    GuiHarness h;
    h.frames(2);
    const WidgetRecord area = free_area(h);
    EXPECT_GT(area.max.y - area.min.y, 24.0f);
    EXPECT_LE(area.max.y - area.min.y, 400.0f);

    Builder b;
    for (int i = 0; i < 40; ++i) b.view("View " + std::to_string(i));
    load(h, std::move(b.doc));
    EXPECT_EQ(free_area(h).max.y - free_area(h).min.y, 24.0f);
}

}  // namespace
}  // namespace morvandel::testing
