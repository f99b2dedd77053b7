// The menu bar as data: each commanding item's command, the channel, accelerators and sync.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>

#include "app/menu_bar.hpp"

namespace morvandel {
namespace {

using Path = std::vector<std::string_view>;

// MenuBar::find takes its titles as a braced list, whose length is fixed in the source, while a
// Path gets its length at run time; hence one call for each depth. Two titles reach an item in a
// menu, three an item in a submenu, and a path of another length finds nothing. Tests that
// dereference the result at once rely on the path being in the bar.
std::optional<ItemHandle> find(const MenuBar& bar, const Path& path) {
    switch (path.size()) {
        case 2:
            return bar.find({path[0], path[1]});
        case 3:
            return bar.find({path[0], path[1], path[2]});
        default:
            return std::nullopt;
    }
}

// The parameter is a template so that ExportFormat, EditCommand, Routing and Pane values all pass
// through one helper. The cast drops the enum type, so the number has a meaning only together with
// its action.
MenuCommand cmd(MenuAction action, auto parameter) { return {action, static_cast<std::uint8_t>(parameter)}; }
// Actions that need no choice are expected with parameter 0, so the table also pins that value for
// plain items such as Nieuw.
MenuCommand cmd(MenuAction action) { return {action, 0}; }

// Posts the item's id as its menu event does and takes the frame's commands.
std::vector<MenuCommand> choose(MenuBar& bar, const Path& path) {
    auto item = find(bar, path);
    // ADD_FAILURE records the failure and lets the function go on to return a value, which a fatal
    // ASSERT cannot do in a function that is not void. The empty result then also differs from the
    // one command the caller expects, and the remaining rows still run.
    if (!item) {
        ADD_FAILURE() << "no item " << path.back();
        return {};
    }
    EXPECT_TRUE(post_menu_event(bar.sender(), bar.items[*item].id));
    // Taking the commands empties the channel, so a bar can be used for one choice after another
    // without an earlier command turning up in a later result.
    return take_menu_commands(bar);
}

TEST(MenuBar, EveryCommandingItemSendsItsActionAndParameter) {
    // Each row pairs the titles on the way to an item with the command it must give. The label is
    // no guide to the enum value: "Standaard" stands for Routing::Straight and "Metro" for
    // Routing::Orthogonal. The views in a Path point at string literals, so they stay valid for
    // the whole test.
    const std::vector<std::pair<Path, MenuCommand>> table = {
        {{"Morvandel", "Stop Morvandel"}, cmd(MenuAction::Quit)},
        {{"Bestand", "Nieuw"}, cmd(MenuAction::New)},
        {{"Bestand", "Openen…"}, cmd(MenuAction::Open)},
        {{"Bestand", "Opslaan"}, cmd(MenuAction::Save)},
        {{"Bestand", "Opslaan als…"}, cmd(MenuAction::SaveAs)},
        {{"Bestand", "Nieuwe view uit sjabloon…"}, cmd(MenuAction::NewViewFromTemplate)},
        {{"Bestand", "View als sjabloon bewaren…"}, cmd(MenuAction::SaveViewAsTemplate)},
        {{"Bestand", "Exporteer view als", "PNG-afbeelding…"},
         cmd(MenuAction::ExportView, ExportFormat::Png)},
        {{"Bestand", "Exporteer view als", "JPG-afbeelding…"},
         cmd(MenuAction::ExportView, ExportFormat::Jpg)},
        {{"Bestand", "Exporteer view als", "SVG-afbeelding…"},
         cmd(MenuAction::ExportView, ExportFormat::Svg)},
        {{"Bestand", "Exporteer view als", "PDF-document…"}, cmd(MenuAction::ExportView, ExportFormat::Pdf)},
        {{"Bestand", "Exporteer view als", "HTML-pagina…"}, cmd(MenuAction::ExportView, ExportFormat::Html)},
        {{"Bestand", "Exporteer view als", "ArchiMate Exchange (AMEFF)…"},
         cmd(MenuAction::ExportView, ExportFormat::Ameff)},
        {{"Bestand", "Exporteer view als", "SQL (ERD)…"}, cmd(MenuAction::ExportView, ExportFormat::Sql)},
        {{"Bestand", "Exporteer view als", "BPMN 2.0 XML…"},
         cmd(MenuAction::ExportView, ExportFormat::BpmnXml)},
        {{"Bestand", "Exporteer view als JPG naar laatste map"}, cmd(MenuAction::QuickExportJpg)},
        {{"Bestand", "Exporteer alle views als", "PNG-afbeelding…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Png)},
        {{"Bestand", "Exporteer alle views als", "JPG-afbeelding…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Jpg)},
        {{"Bestand", "Exporteer alle views als", "SVG-afbeelding…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Svg)},
        {{"Bestand", "Exporteer alle views als", "PDF-document…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Pdf)},
        {{"Bestand", "Exporteer alle views als", "HTML-pagina…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Html)},
        {{"Bestand", "Exporteer alle views als", "ArchiMate Exchange (AMEFF)…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Ameff)},
        {{"Bestand", "Exporteer alle views als", "SQL (ERD)…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::Sql)},
        {{"Bestand", "Exporteer alle views als", "BPMN 2.0 XML…"},
         cmd(MenuAction::ExportAllViews, ExportFormat::BpmnXml)},
        {{"Bestand", "Importeren (AMEFF)…"}, cmd(MenuAction::ImportAmeff)},
        {{"Bestand", "Repository exporteren (AMEFF)…"}, cmd(MenuAction::ExportRepositoryAmeff)},
        {{"Bewerken", "Ongedaan maken"}, cmd(MenuAction::Undo)},
        {{"Bewerken", "Opnieuw"}, cmd(MenuAction::Redo)},
        {{"Bewerken", "Knippen"}, cmd(MenuAction::Edit, EditCommand::Cut)},
        {{"Bewerken", "Kopiëren"}, cmd(MenuAction::Edit, EditCommand::Copy)},
        {{"Bewerken", "Plakken"}, cmd(MenuAction::Edit, EditCommand::Paste)},
        {{"Bewerken", "Dupliceren"}, cmd(MenuAction::Edit, EditCommand::Duplicate)},
        {{"Bewerken", "Verwijderen uit view"}, cmd(MenuAction::Edit, EditCommand::RemoveFromView)},
        {{"Bewerken", "Alles selecteren"}, cmd(MenuAction::Edit, EditCommand::SelectAll)},
        {{"Bewerken", "Hernoemen"}, cmd(MenuAction::Edit, EditCommand::Rename)},
        {{"Bewerken", "Zoeken…"}, cmd(MenuAction::Find)},
        {{"Bewerken", "Zoeken en vervangen…"}, cmd(MenuAction::FindReplace)},
        {{"Repository", "Model valideren…"}, cmd(MenuAction::ValidateModel)},
        {{"Repository", "Impactanalyse…"}, cmd(MenuAction::ImpactAnalysis)},
        {{"Repository", "RACI-matrix…"}, cmd(MenuAction::RaciMatrix)},
        {{"Repository", "Ongebruikte elementen opruimen…"}, cmd(MenuAction::CleanUpUnused)},
        {{"Weergave", "Typenamen in palet tonen"}, cmd(MenuAction::ToggleTypeNames)},
        {{"Weergave", "Uitlijnen op raster"}, cmd(MenuAction::ToggleSnapToGrid)},
        {{"Weergave", "Lijnstijl voor nieuwe relaties", "Standaard"},
         cmd(MenuAction::SetDefaultRouting, Routing::Straight)},
        {{"Weergave", "Lijnstijl voor nieuwe relaties", "Metro"},
         cmd(MenuAction::SetDefaultRouting, Routing::Orthogonal)},
        {{"Weergave", "Lijnstijl voor nieuwe relaties", "Handmatig"},
         cmd(MenuAction::SetDefaultRouting, Routing::Manual)},
        {{"Venster", "Repository"}, cmd(MenuAction::TogglePane, Pane::Repository)},
        {{"Venster", "Views"}, cmd(MenuAction::TogglePane, Pane::Views)},
        {{"Venster", "Tekencanvas"}, cmd(MenuAction::TogglePane, Pane::Canvas)},
        {{"Venster", "Eigenschappen"}, cmd(MenuAction::TogglePane, Pane::Properties)},
        {{"Venster", "Relaties"}, cmd(MenuAction::TogglePane, Pane::Relations)},
        {{"Venster", "Gereedschap"}, cmd(MenuAction::TogglePane, Pane::Tools)},
        {{"Venster", "Standaardindeling herstellen"}, cmd(MenuAction::ResetLayout)},
    };
    MenuBar bar = build_menu_bar();
    // Comparing with a list of exactly one command catches an item that sends nothing as well as
    // one that sends twice. The trace adds the item's title to a failure, as the rows all fail on
    // the same source line.
    for (const auto& [path, expected] : table) {
        SCOPED_TRACE(std::string(path.back()));
        EXPECT_EQ(choose(bar, path), std::vector<MenuCommand>{expected});
    }
    // No commanding item is left out of the table, and every id is unique.
    EXPECT_EQ(bar.id_table.size(), table.size());
    // A set keeps one of each id, so two items sharing an id would leave it smaller than the
    // table.
    std::set<std::string> ids;
    for (const MenuTableEntry& e : bar.id_table) ids.insert(e.id);
    EXPECT_EQ(ids.size(), bar.id_table.size());

    // Handles in bar.menus index bar.items like those of any other item. Comparing the whole list
    // fixes the order and the number of the menus, not just their presence.
    std::vector<std::string> titles;
    for (ItemHandle h : bar.menus) titles.push_back(bar.items[h].label);
    EXPECT_EQ(titles, (std::vector<std::string>{"Morvandel", "Bestand", "Bewerken", "Repository", "Weergave",
                                                "Venster"}));
}

// Nothing is posted here: commands are chosen by id, and these items have an empty one.
// Kind::Standard marks them off from the items in the table above.
TEST(MenuBar, StandardItemsSendNoCommand) {
    MenuBar bar = build_menu_bar();
    for (const Path& path : {Path{"Morvandel", "Over Morvandel"}, Path{"Morvandel", "Verberg Morvandel"},
                             Path{"Morvandel", "Voorzieningen"}, Path{"Venster", "Minimaliseer"},
                             Path{"Venster", "Schermvullend"}}) {
        auto item = find(bar, path);
        // This has to be fatal, because the next lines dereference the handle.
        ASSERT_TRUE(item.has_value()) << path.back();
        EXPECT_EQ(bar.items[*item].kind, MenuItem::Kind::Standard);
        EXPECT_TRUE(bar.items[*item].id.empty());
    }
}

// The application menu reads as on the Mac; the items a Linux desktop has no counterpart for
// stand there disabled.
TEST(MenuBar, ApplicationMenuHasTheStandardItemsInTheirPlaces) {
    MenuBar bar = build_menu_bar();
    std::vector<std::pair<std::string, bool>> items;
    // Separators are written as a dash whatever their label holds, so the expected list shows
    // where the groups divide. The flag beside each title is its enabled state, which is true for
    // separators too.
    for (ItemHandle h : bar.items[bar.menus[0]].children)
        items.emplace_back(bar.items[h].kind == MenuItem::Kind::Separator ? "—" : bar.items[h].label,
                           bar.items[h].enabled);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"Over Morvandel", true},
                                                                 {"—", true},
                                                                 {"Voorzieningen", false},
                                                                 {"—", true},
                                                                 {"Verberg Morvandel", true},
                                                                 {"Verberg andere", false},
                                                                 {"Toon alles", false},
                                                                 {"—", true},
                                                                 {"Stop Morvandel", true}}));
    // The title alone does not tell which standard action is attached, so that is checked apart.
    EXPECT_EQ(bar.items[*find(bar, {"Morvandel", "Verberg Morvandel"})].standard, StandardItem::Hide);
}

TEST(MenuChannel, PendingIdsRunInOrderAndUnknownIdsAreDropped) {
    MenuBar bar = build_menu_bar();
    // The lambda returns the id by value, so the caller's copy does not depend on the bar
    // afterwards.
    const auto id = [&](const Path& path) { return bar.items[*find(bar, path)].id; };
    // The posts deliberately do not follow the order of the menus: Opnieuw from the third menu
    // comes before Nieuw from the second. The result must keep the order of posting, and the
    // unknown id between them must neither leave a gap nor stop the ids after it.
    post_menu_event(bar.sender(), id({"Bewerken", "Opnieuw"}));
    post_menu_event(bar.sender(), "menu-item-9999");
    post_menu_event(bar.sender(), id({"Bestand", "Nieuw"}));
    post_menu_event(bar.sender(), id({"Weergave", "Lijnstijl voor nieuwe relaties", "Metro"}));
    EXPECT_EQ(take_menu_commands(bar),
              (std::vector<MenuCommand>{cmd(MenuAction::Redo), cmd(MenuAction::New),
                                        cmd(MenuAction::SetDefaultRouting, Routing::Orthogonal)}));
    EXPECT_TRUE(take_menu_commands(bar).empty());  // drained

    // Both the sender and the id are fetched before the bar is replaced, since the lambda reads
    // the bar through a reference and would find no items in an empty one. A sender may outlive
    // its bar; posting then returns false.
    const MenuSender sender = bar.sender();
    const std::string new_id = id({"Bestand", "Nieuw"});
    bar = MenuBar{};  // the receiving end is gone
    EXPECT_FALSE(post_menu_event(sender, new_id));
}

TEST(Accelerators, PressesPostTheirItemsInKeyOrder) {
    MenuBar bar = build_menu_bar();
    FrameEvents events;
    // Events go in as key, 0, action and modifiers. The second field is the same for every key, so
    // matching has to rest on the others.
    const auto press = [&](int key, int mods) { events.keys.push_back({key, 0, GLFW_PRESS, mods}); };
    // Pressing Ctrl itself also arrives as a key event. It must post nothing, so the expected list
    // starts with Quit from Ctrl+Q.
    press(GLFW_KEY_LEFT_CONTROL, GLFW_MOD_CONTROL);
    press(GLFW_KEY_Q, GLFW_MOD_CONTROL);
    press(GLFW_KEY_F2, 0);
    press(GLFW_KEY_F, GLFW_MOD_CONTROL | GLFW_MOD_ALT);
    // Shift alone separates redo here from undo on Ctrl+Z below, so the modifiers have to be
    // compared and not merely the key.
    press(GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    press(GLFW_KEY_Y, GLFW_MOD_CONTROL);  // redo, as on Linux desktops
    press(GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_NUM_LOCK);  // lock keys do not count
    press(GLFW_KEY_S, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
    // F2 without modifiers renames, so an extra Ctrl must prevent the match; only the lock keys
    // are ignored.
    press(GLFW_KEY_F2, GLFW_MOD_CONTROL);                                    // no such accelerator
    press(GLFW_KEY_N, 0);                                                    // a plain letter
    events.keys.push_back({GLFW_KEY_N, 0, GLFW_RELEASE, GLFW_MOD_CONTROL});  // releases post nothing
    events.keys.push_back({GLFW_KEY_N, 0, GLFW_REPEAT, GLFW_MOD_CONTROL});   // nor do repeats
    post_accelerators(bar, events);
    // Twelve events give seven commands. Redo appears twice in a row because Ctrl+Shift+Z and
    // Ctrl+Y each post it, and the two are not merged.
    EXPECT_EQ(take_menu_commands(bar),
              (std::vector<MenuCommand>{cmd(MenuAction::Quit), cmd(MenuAction::Edit, EditCommand::Rename),
                                        cmd(MenuAction::FindReplace), cmd(MenuAction::Redo),
                                        cmd(MenuAction::Redo), cmd(MenuAction::Undo), cmd(MenuAction::SaveAs)}));
    // Modifiers come first, Ctrl before Shift, joined by plus signs; a key without modifiers
    // stands alone.
    EXPECT_EQ(accelerator_text(Accelerator{GLFW_KEY_S, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT}), "Ctrl+Shift+S");
    EXPECT_EQ(accelerator_text(Accelerator{GLFW_KEY_F2, 0}), "F2");
}

TEST(MenuSync, AppliesAChangedStateOnlyAndChecksExactlyOneRouting) {
    MenuBar bar = build_menu_bar();
    MenuState state;
    // The values follow the order of the panes: the first is Repository, the second Views and the
    // last Tools. The single false must therefore uncheck Views and leave its neighbours checked.
    state.pane_visible = {true, false, true, true, true, true};
    // Redo and paste are left at their defaults, which the checks below expect to be off.
    state.can_undo = true;
    state.snap_to_grid = true;
    state.default_routing = Routing::Manual;
    bar.sync(state);
    // Both lambdas look the item up again at every call, so they show the state after the latest
    // sync.
    const auto checked = [&](const Path& path) { return bar.items[*find(bar, path)].checked; };
    const auto enabled = [&](const Path& path) { return bar.items[*find(bar, path)].enabled; };
    EXPECT_TRUE(enabled({"Bewerken", "Ongedaan maken"}));
    EXPECT_FALSE(enabled({"Bewerken", "Opnieuw"}));
    EXPECT_FALSE(enabled({"Bewerken", "Plakken"}));
    EXPECT_TRUE(checked({"Weergave", "Uitlijnen op raster"}));
    EXPECT_FALSE(checked({"Weergave", "Typenamen in palet tonen"}));
    EXPECT_FALSE(checked({"Weergave", "Lijnstijl voor nieuwe relaties", "Standaard"}));
    EXPECT_FALSE(checked({"Weergave", "Lijnstijl voor nieuwe relaties", "Metro"}));
    EXPECT_TRUE(checked({"Weergave", "Lijnstijl voor nieuwe relaties", "Handmatig"}));
    EXPECT_TRUE(checked({"Venster", "Repository"}));
    EXPECT_FALSE(checked({"Venster", "Views"}));
    EXPECT_TRUE(checked({"Venster", "Gereedschap"}));

    // The count after the first sync is the baseline. It must be above zero, or the equality after
    // the second sync would also hold for a counter that never moves.
    const int calls = bar.native_calls;
    EXPECT_GT(calls, 0);
    bar.sync(state);  // the same state: no item is touched
    EXPECT_EQ(bar.native_calls, calls);

    // Changing only the routing must move the check mark: one sync sets Standaard and clears
    // Handmatig, so the two are never left checked together.
    state.default_routing = Routing::Straight;
    bar.sync(state);
    EXPECT_TRUE(checked({"Weergave", "Lijnstijl voor nieuwe relaties", "Standaard"}));
    EXPECT_FALSE(checked({"Weergave", "Lijnstijl voor nieuwe relaties", "Handmatig"}));

    // Every other item stays as it was made: enabled, apart from the standard items a Linux
    // desktop has no counterpart for.
    for (const MenuItem& item : bar.items) {
        // Items are recognised by address, which works because the loop variable is a reference
        // into bar.items; a copy would match none of the three. These three follow the state, and
        // their expected values were checked above.
        const bool follows = &item == &bar.items[bar.undo_item] || &item == &bar.items[bar.redo_item] ||
                             &item == &bar.items[bar.paste_item];
        // The enabled state of these standard items is checked in the application menu test, so
        // they are only skipped here.
        const bool absent = item.standard == StandardItem::Services || item.standard == StandardItem::HideOthers ||
                            item.standard == StandardItem::ShowAll;
        if (!follows && !absent) {
            EXPECT_TRUE(item.enabled) << item.label;
        }
    }
}

}  // namespace
}  // namespace morvandel
