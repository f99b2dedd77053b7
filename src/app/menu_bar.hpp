#pragma once
// The menu bar at the top of the window, the only road by which commands reach the application:
// every item chosen and every accelerator pressed posts the item's id text into a channel, and
// the next frame turns the pending ids into commands. The bar itself is plain data; drawing it
// with ImGui is `show_menu_bar`.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/export/export_format.hpp"
#include "core/model/types.hpp"
#include "platform/frame_events.hpp"
#include "ui/dock/dock_layout.hpp"

namespace morvandel {

class WindowCommands;

enum class MenuAction : std::uint8_t {
    New,
    Open,
    Save,
    SaveAs,
    ImportAmeff,
    ExportRepositoryAmeff,
    Quit,
    Undo,
    Redo,
    CleanUpUnused,
    ValidateModel,
    ImpactAnalysis,
    RaciMatrix,
    Edit,  // parameter: EditCommand
    Find,
    FindReplace,
    ExportView,  // parameter: ExportFormat
    QuickExportJpg,
    ExportAllViews,  // parameter: ExportFormat
    NewViewFromTemplate,
    SaveViewAsTemplate,
    ToggleTypeNames,
    ToggleSnapToGrid,
    SetDefaultRouting,  // parameter: Routing
    TogglePane,         // parameter: Pane
    ResetLayout,
};

enum class EditCommand : std::uint8_t { Cut, Copy, Paste, Duplicate, RemoveFromView, SelectAll, Rename };

struct MenuCommand {
    MenuAction action;
    std::uint8_t parameter = 0;
    friend bool operator==(const MenuCommand&, const MenuCommand&) = default;
};

// A key with its modifiers (GLFW codes); Ctrl stands where the Mac has Cmd.
struct Accelerator {
    int key = 0;
    int mods = 0;
};

// The channel between the menu's events and the frame: many senders, one receiver. A post
// after the receiver is gone is dropped.
class MenuChannel {
public:
    void send(std::string id);
    std::vector<std::string> take_all();

private:
    std::mutex mutex_;
    std::deque<std::string> ids_;
};

using MenuSender = std::weak_ptr<MenuChannel>;
// Posts an id the way the menu's event callback does; false when the receiver is gone.
bool post_menu_event(const MenuSender& sender, std::string id);

// What the menu shows besides its texts.
struct MenuState {
    std::vector<bool> pane_visible;  // per pane item, in menu order
    bool can_undo = false;
    bool can_redo = false;
    bool can_paste = false;
    bool show_type_names = false;
    bool snap_to_grid = false;
    Routing default_routing = Routing::Straight;
    friend bool operator==(const MenuState&, const MenuState&) = default;
};

// The standard items that act on the window itself and send no command.
// Services, Hide Others and Show All have no counterpart on a Linux desktop: they stand in the
// application menu disabled.
enum class StandardItem : std::uint8_t { None, About, Minimize, FullScreen, Hide, Services, HideOthers, ShowAll };

struct MenuItem {
    enum class Kind : std::uint8_t { Command, Check, Standard, Separator, Submenu };
    Kind kind = Kind::Command;
    std::string label;
    std::string id;  // the id text; empty for items without a command
    std::optional<Accelerator> accelerator;
    std::optional<Accelerator> alternate;  // a second accelerator, not shown (Ctrl+Y beside Ctrl+Shift+Z)
    StandardItem standard = StandardItem::None;
    bool enabled = true;
    bool checked = false;
    std::vector<std::size_t> children;  // a submenu's items, by index into MenuBar::items
};

using ItemHandle = std::size_t;  // index into MenuBar::items

struct MenuTableEntry {
    std::string id;
    MenuAction action;
    std::uint8_t parameter;
};

struct MenuBar {
    std::shared_ptr<MenuChannel> receiver;
    std::vector<MenuTableEntry> id_table;  // in the order the items were made
    std::vector<std::pair<ItemHandle, Routing>> routing_items;
    std::vector<std::pair<ItemHandle, Pane>> pane_items;  // in menu order
    std::optional<MenuState> last_state;
    std::vector<MenuItem> items;
    std::vector<ItemHandle> menus;  // the six top-level menus
    ItemHandle undo_item = 0, redo_item = 0, paste_item = 0;
    ItemHandle type_names_item = 0, snap_item = 0;
    int native_calls = 0;  // item changes made by sync

    MenuSender sender() const { return receiver; }
    // Brings the enabled items and check marks in line with `state`; nothing when it equals the
    // state applied last.
    void sync(const MenuState& state);
    // The item whose label path (menu, submenus, item) is given; none when there is none.
    std::optional<ItemHandle> find(std::initializer_list<std::string_view> path) const;
};

// The six menus: the application menu, "Bestand", "Bewerken", "Repository", "Weergave", "Venster".
MenuBar build_menu_bar();

// Every event pending in the channel, in arrival order, turned into a command by its id;
// ids with no entry are dropped.
std::vector<MenuCommand> take_menu_commands(MenuBar& bar);

// Posts the id of every item whose accelerator was pressed in this frame, in key order.
void post_accelerators(const MenuBar& bar, const FrameEvents& events);

// The shortcut shown beside an item: "Ctrl+Shift+S", "F2".
std::string accelerator_text(const Accelerator& accelerator);

// What a frame of the drawn bar asks of the window besides commands.
struct MenuBarOutcome {
    bool about = false;
    std::optional<MenuCommand> chosen;  // the command of the item chosen in this frame (also posted)
};

// Draws the bar as the window's main menu bar; a chosen item posts its id, the standard window
// items act on the window at once.
MenuBarOutcome show_menu_bar(const MenuBar& bar, WindowCommands& window);

}  // namespace morvandel
