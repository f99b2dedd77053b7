/*
 * Builds the application's menu bar, draws it with ImGui and turns clicks and shortcuts into
 * commands. `build_menu_bar` puts the items in one flat list, where menus refer to their children
 * by index, so items may be appended but not removed or reordered. A click or a shortcut posts the
 * item's id to the channel the bar owns; `take_menu_commands` later empties that channel and looks
 * the ids up in the id table. Standard items skip the channel and act on the window or the outcome
 * directly. `sync` brings the ticks and the enabled state in line with the application.
 */
#include "app/menu_bar.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <cstdio>
#include <cstdlib>

#include "platform/window_commands.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr int kCtrl = GLFW_MOD_CONTROL;
constexpr int kShift = GLFW_MOD_SHIFT;
constexpr int kAlt = GLFW_MOD_ALT;
// GLFW can also report Caps Lock and Num Lock as modifier bits. Masking them off keeps Ctrl+S
// working while a lock is on, since shortcuts are compared for exact equality.
constexpr int kModifierMask = GLFW_MOD_CONTROL | GLFW_MOD_SHIFT | GLFW_MOD_ALT | GLFW_MOD_SUPER;

// Fills a bar it only refers to, so the bar must outlive it. Each method answers a handle, an
// index into `bar_.items`, which stays valid when the vector grows; a reference to an item does
// not.
class Builder {
public:
    explicit Builder(MenuBar& bar) : bar_(bar) {}

    ItemHandle menu(std::string label) {
        const ItemHandle h = make(MenuItem::Kind::Submenu, std::move(label));
        // Only top-level menus are listed here; everything else is reached through the `children`
        // of its parent.
        bar_.menus.push_back(h);
        return h;
    }
    ItemHandle submenu(ItemHandle parent, std::string label) {
        return child(parent, make(MenuItem::Kind::Submenu, std::move(label)));
    }
    void separator(ItemHandle parent) { child(parent, make(MenuItem::Kind::Separator, "")); }
    ItemHandle standard(ItemHandle parent, std::string label, StandardItem which) {
        const ItemHandle h = child(parent, make(MenuItem::Kind::Standard, std::move(label)));
        bar_.items[h].standard = which;
        return h;
    }
    // An enabled item sending (action, parameter), entered in the id table.
    ItemHandle item(ItemHandle parent, std::string label, MenuAction action, std::uint8_t parameter = 0,
                    std::optional<Accelerator> accelerator = std::nullopt) {
        return command(parent, MenuItem::Kind::Command, std::move(label), action, parameter, accelerator);
    }
    // An unchecked, enabled check item without accelerator.
    ItemHandle check(ItemHandle parent, std::string label, MenuAction action, std::uint8_t parameter = 0) {
        return command(parent, MenuItem::Kind::Check, std::move(label), action, parameter, std::nullopt);
    }

private:
    ItemHandle make(MenuItem::Kind kind, std::string label) {
        MenuItem item;
        item.kind = kind;
        item.label = std::move(label);
        bar_.items.push_back(std::move(item));
        return bar_.items.size() - 1;
    }
    ItemHandle child(ItemHandle parent, ItemHandle h) {
        // A parent that is not a submenu would hold children that are never drawn, so this mistake
        // in building the menu ends the program at once.
        if (bar_.items[parent].kind != MenuItem::Kind::Submenu) {
            std::fputs("menu\n", stderr);
            std::abort();
        }
        bar_.items[parent].children.push_back(h);
        return h;
    }
    ItemHandle command(ItemHandle parent, MenuItem::Kind kind, std::string label, MenuAction action,
                       std::uint8_t parameter, std::optional<Accelerator> accelerator) {
        const ItemHandle h = child(parent, make(kind, std::move(label)));
        // Taken after `make` has appended the item; a reference from before could dangle once the
        // vector had grown.
        MenuItem& item = bar_.items[h];
        // Numbers are given in order of building, and only to commands and check items. "Stop
        // Morvandel" gets "menu-item-1" and "Nieuw" "menu-item-2", so an item put in between
        // shifts the later ids; they should not be stored.
        item.id = "menu-item-" + std::to_string(next_id_++);
        item.accelerator = accelerator;
        bar_.id_table.push_back(MenuTableEntry{item.id, action, parameter});
        return h;
    }

    MenuBar& bar_;
    int next_id_ = 1;
};

// Narrows an enumerator to the one-byte parameter of a command; values above 255 would not survive
// it.
std::uint8_t byte(auto value) { return static_cast<std::uint8_t>(value); }

// One item per export format, all sending the same action with the format as parameter. A new
// format thus appears in both export submenus by itself.
ItemHandle build_export_submenu(Builder& b, ItemHandle parent, std::string label, MenuAction action) {
    const ItemHandle menu = b.submenu(parent, std::move(label));
    for (ExportFormat format : all_values<ExportFormat>()) {
        if (format == ExportFormat::Ameff) b.separator(menu);
        b.item(menu, std::string(export_format_label(format)) + "…", action, byte(format));
    }
    return menu;
}

std::string key_name(int key) {
    // Relies on GLFW numbering the letters and the function keys consecutively: `GLFW_KEY_A` + 9
    // gives "J", `GLFW_KEY_F1` + 1 gives "F2". Any other key shows as "?", so a shortcut on one
    // needs a case here.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z)
        return std::string(1, static_cast<char>('A' + key - GLFW_KEY_A));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return "F" + std::to_string(key - GLFW_KEY_F1 + 1);
    return "?";
}

// Draws the children of an open menu and calls itself for each open submenu. `EndMenu` may follow
// only a `BeginMenu` that answered true.
void show_items(const MenuBar& bar, const MenuItem& menu, WindowCommands& window, MenuBarOutcome& out) {
    for (ItemHandle h : menu.children) {
        const MenuItem& item = bar.items[h];
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                ImGui::Separator();
                break;
            case MenuItem::Kind::Submenu:
                if (ImGui::BeginMenu(item.label.c_str())) {
                    show_items(bar, item, window, out);
                    ImGui::EndMenu();
                }
                break;
            case MenuItem::Kind::Standard: {
                const bool chosen = ImGui::MenuItem(item.label.c_str(), nullptr, false, item.enabled);
                ui::record_last_item(WidgetKind::Selectable, item.label);
                if (chosen) {
                    if (item.standard == StandardItem::About) out.about = true;
                    // Hiding has the same effect as minimizing. The standard items without a case
                    // here are built disabled.
                    if (item.standard == StandardItem::Minimize || item.standard == StandardItem::Hide)
                        window.minimize();
                    if (item.standard == StandardItem::FullScreen) window.toggle_full_screen();
                }
                break;
            }
            case MenuItem::Kind::Command:
            case MenuItem::Kind::Check: {
                const std::string shortcut = item.accelerator ? accelerator_text(*item.accelerator) : "";
                const bool chosen =
                    ImGui::MenuItem(item.label.c_str(), shortcut.empty() ? nullptr : shortcut.c_str(),
                                    item.kind == MenuItem::Kind::Check && item.checked, item.enabled);
                ui::record_last_item(WidgetKind::Selectable, item.label);
                if (chosen) {
                    // The same click goes out twice: as an id in the channel and as `out.chosen`.
                    // A caller that carried out both would run the command twice.
                    post_menu_event(bar.sender(), item.id);
                    for (const MenuTableEntry& entry : bar.id_table)
                        if (entry.id == item.id) out.chosen = MenuCommand{entry.action, entry.parameter};
                }
                break;
            }
        }
    }
}

}  // namespace

void MenuChannel::send(std::string id) {
    std::lock_guard lock(mutex_);
    ids_.push_back(std::move(id));
}

// Takes the ids in the order sent and empties the list under one lock, so an id sent meanwhile
// lands in the next batch and is neither lost nor seen twice.
std::vector<std::string> MenuChannel::take_all() {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out(std::make_move_iterator(ids_.begin()), std::make_move_iterator(ids_.end()));
    ids_.clear();
    return out;
}

bool post_menu_event(const MenuSender& sender, std::string id) {
    // Holding the channel here keeps it alive until the id is in it, even if the bar goes away in
    // the meantime.
    auto channel = sender.lock();
    if (!channel) return false;  // the receiving end is gone: dropped
    channel->send(std::move(id));
    return true;
}

MenuBar build_menu_bar() {
    MenuBar bar;
    bar.receiver = std::make_shared<MenuChannel>();
    Builder b(bar);

    const ItemHandle app = b.menu("Morvandel");
    b.standard(app, "Over Morvandel", StandardItem::About);
    b.separator(app);
    // `sync` does not touch this item, nor the two disabled below, so they stay grey.
    bar.items[b.standard(app, "Voorzieningen", StandardItem::Services)].enabled = false;
    b.separator(app);
    b.standard(app, "Verberg Morvandel", StandardItem::Hide);
    bar.items[b.standard(app, "Verberg andere", StandardItem::HideOthers)].enabled = false;
    bar.items[b.standard(app, "Toon alles", StandardItem::ShowAll)].enabled = false;
    b.separator(app);
    b.item(app, "Stop Morvandel", MenuAction::Quit, 0, Accelerator{GLFW_KEY_Q, kCtrl});

    const ItemHandle file = b.menu("Bestand");
    b.item(file, "Nieuw", MenuAction::New, 0, Accelerator{GLFW_KEY_N, kCtrl});
    b.item(file, "Openen…", MenuAction::Open, 0, Accelerator{GLFW_KEY_O, kCtrl});
    b.separator(file);
    b.item(file, "Opslaan", MenuAction::Save, 0, Accelerator{GLFW_KEY_S, kCtrl});
    b.item(file, "Opslaan als…", MenuAction::SaveAs, 0, Accelerator{GLFW_KEY_S, kCtrl | kShift});
    b.separator(file);
    b.item(file, "Nieuwe view uit sjabloon…", MenuAction::NewViewFromTemplate);
    b.item(file, "View als sjabloon bewaren…", MenuAction::SaveViewAsTemplate);
    b.separator(file);
    build_export_submenu(b, file, "Exporteer view als", MenuAction::ExportView);
    b.item(file, "Exporteer view als JPG naar laatste map", MenuAction::QuickExportJpg, 0,
           Accelerator{GLFW_KEY_J, kCtrl});
    build_export_submenu(b, file, "Exporteer alle views als", MenuAction::ExportAllViews);
    b.separator(file);
    b.item(file, "Importeren (AMEFF)…", MenuAction::ImportAmeff);
    b.item(file, "Repository exporteren (AMEFF)…", MenuAction::ExportRepositoryAmeff);

    const ItemHandle edit = b.menu("Bewerken");
    // The handles kept in the bar are those `sync` needs later to update the items.
    bar.undo_item = b.item(edit, "Ongedaan maken", MenuAction::Undo, 0, Accelerator{GLFW_KEY_Z, kCtrl});
    bar.redo_item = b.item(edit, "Opnieuw", MenuAction::Redo, 0, Accelerator{GLFW_KEY_Z, kCtrl | kShift});
    // Both shortcuts work, but the menu shows only the first, Ctrl+Shift+Z.
    bar.items[bar.redo_item].alternate = Accelerator{GLFW_KEY_Y, kCtrl};
    b.separator(edit);
    // All edit commands share one action; the parameter tells them apart.
    const auto edit_item = [&](std::string label, EditCommand c, std::optional<Accelerator> acc) {
        return b.item(edit, std::move(label), MenuAction::Edit, byte(c), acc);
    };
    edit_item("Knippen", EditCommand::Cut, Accelerator{GLFW_KEY_X, kCtrl});
    edit_item("Kopiëren", EditCommand::Copy, Accelerator{GLFW_KEY_C, kCtrl});
    bar.paste_item = edit_item("Plakken", EditCommand::Paste, Accelerator{GLFW_KEY_V, kCtrl});
    edit_item("Dupliceren", EditCommand::Duplicate, Accelerator{GLFW_KEY_D, kCtrl});
    edit_item("Verwijderen uit view", EditCommand::RemoveFromView, std::nullopt);
    b.separator(edit);
    edit_item("Alles selecteren", EditCommand::SelectAll, Accelerator{GLFW_KEY_A, kCtrl});
    edit_item("Hernoemen", EditCommand::Rename, Accelerator{GLFW_KEY_F2, 0});
    b.separator(edit);
    b.item(edit, "Zoeken…", MenuAction::Find, 0, Accelerator{GLFW_KEY_F, kCtrl});
    b.item(edit, "Zoeken en vervangen…", MenuAction::FindReplace, 0, Accelerator{GLFW_KEY_F, kCtrl | kAlt});

    const ItemHandle repo = b.menu("Repository");
    b.item(repo, "Model valideren…", MenuAction::ValidateModel);
    b.item(repo, "Impactanalyse…", MenuAction::ImpactAnalysis);
    b.item(repo, "RACI-matrix…", MenuAction::RaciMatrix);
    b.item(repo, "Ongebruikte elementen opruimen…", MenuAction::CleanUpUnused);

    const ItemHandle view = b.menu("Weergave");
    bar.type_names_item = b.check(view, "Typenamen in palet tonen", MenuAction::ToggleTypeNames);
    bar.snap_item = b.check(view, "Uitlijnen op raster", MenuAction::ToggleSnapToGrid);
    b.separator(view);
    const ItemHandle routing = b.submenu(view, "Lijnstijl voor nieuwe relaties");
    const std::pair<const char*, Routing> routings[] = {
        {"Standaard", Routing::Straight}, {"Metro", Routing::Orthogonal}, {"Handmatig", Routing::Manual}};
    for (const auto& [label, r] : routings)
        bar.routing_items.emplace_back(b.check(routing, label, MenuAction::SetDefaultRouting, byte(r)), r);

    const ItemHandle window = b.menu("Venster");
    b.standard(window, "Minimaliseer", StandardItem::Minimize);
    b.standard(window, "Schermvullend", StandardItem::FullScreen);
    b.separator(window);
    // The order must be that of `MenuState::pane_visible`, because `sync` pairs the two by index;
    // a swap would tick the wrong pane.
    for (Pane pane :
         {Pane::Repository, Pane::Views, Pane::Canvas, Pane::Properties, Pane::Relations, Pane::Tools})
        bar.pane_items.emplace_back(
            b.check(window, std::string(pane_title(pane)), MenuAction::TogglePane, byte(pane)), pane);
    b.separator(window);
    b.item(window, "Standaardindeling herstellen", MenuAction::ResetLayout);
    return bar;
}

// Commands come out in the order their ids were posted. An id that is not in the table gives none.
std::vector<MenuCommand> take_menu_commands(MenuBar& bar) {
    std::vector<MenuCommand> out;
    for (const std::string& id : bar.receiver->take_all()) {
        for (const MenuTableEntry& entry : bar.id_table) {
            if (entry.id == id) {
                out.push_back(MenuCommand{entry.action, entry.parameter});
                break;
            }
        }
    }
    return out;
}

void post_accelerators(const MenuBar& bar, const FrameEvents& events) {
    for (const KeyEvent& key : events.keys) {
        // Only the first press counts, not the repeats of a held key: holding Ctrl+Z undoes one
        // step.
        if (key.action != GLFW_PRESS) continue;
        const int mods = key.mods & kModifierMask;
        for (const MenuItem& item : bar.items) {
            const auto matches = [&](const std::optional<Accelerator>& a) {
                // Modifiers must match exactly, so Ctrl+Shift+Z is "Opnieuw" and does not also set
                // off "Ongedaan maken" on Ctrl+Z.
                return a && a->key == key.key && a->mods == mods;
            };
            if (matches(item.accelerator) || matches(item.alternate)) {
                post_menu_event(bar.sender(), item.id);
                // One key press posts one id at most; if two items had the same shortcut, the one
                // built first would win.
                break;
            }
        }
    }
}

// The order is fixed whatever way the bits were combined: `kCtrl | kAlt` with F gives
// "Ctrl+Alt+F".
std::string accelerator_text(const Accelerator& accelerator) {
    std::string out;
    if (accelerator.mods & kCtrl) out += "Ctrl+";
    if (accelerator.mods & kAlt) out += "Alt+";
    if (accelerator.mods & kShift) out += "Shift+";
    return out + key_name(accelerator.key);
}

void MenuBar::sync(const MenuState& state) {
    // Nothing is written while the state equals the last one applied; the first call has none to
    // compare with and sets everything. A flag changed outside `sync` therefore stands until the
    // state changes.
    if (last_state && *last_state == state) return;
    const auto set_enabled = [&](ItemHandle h, bool on) {
        items[h].enabled = on;
        ++native_calls;
    };
    const auto set_checked = [&](ItemHandle h, bool on) {
        items[h].checked = on;
        ++native_calls;
    };
    set_enabled(undo_item, state.can_undo);
    set_enabled(redo_item, state.can_redo);
    set_enabled(paste_item, state.can_paste);
    set_checked(type_names_item, state.show_type_names);
    set_checked(snap_item, state.snap_to_grid);
    for (const auto& [item, routing] : routing_items) set_checked(item, routing == state.default_routing);
    // Stops at the shorter of the two lists, so neither is read past its end.
    for (std::size_t i = 0; i < state.pane_visible.size() && i < pane_items.size(); ++i)
        set_checked(pane_items[i].first, state.pane_visible[i]);
    last_state = state;
}

// Follows labels down from the top-level menus, as in {"Bestand", "Opslaan"}. They must match
// whole, including any "…"; among equal labels the first is taken. An empty path or an unknown
// label gives none.
std::optional<ItemHandle> MenuBar::find(std::initializer_list<std::string_view> path) const {
    std::vector<ItemHandle> level = menus;
    std::optional<ItemHandle> found;
    for (std::string_view label : path) {
        found.reset();
        for (ItemHandle h : level) {
            if (items[h].label == label) {
                found = h;
                break;
            }
        }
        if (!found) return std::nullopt;
        level = items[*found].children;
    }
    return found;
}

MenuBarOutcome show_menu_bar(const MenuBar& bar, WindowCommands& window) {
    MenuBarOutcome out;
    // `EndMainMenuBar` may only follow a begin that answered true; otherwise the outcome stays
    // empty.
    if (!ImGui::BeginMainMenuBar()) return out;
    for (ItemHandle h : bar.menus) {
        const MenuItem& menu = bar.items[h];
        if (ui::begin_menu(menu.label.c_str())) {
            show_items(bar, menu, window, out);
            ImGui::EndMenu();
        }
    }
    ImGui::EndMainMenuBar();
    return out;
}

}  // namespace morvandel
