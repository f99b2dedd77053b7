#pragma once
// The list of the submenu "Verplaats naar" of the Views pane, kept while the menu is open: it
// is built when the menu opens, for another folder or view, or when the folders change, not in
// every frame (a file may hold tens of thousands of folders).

#include <optional>
#include <vector>

#include "core/model/id.hpp"
#include "core/model/records.hpp"
#include "core/model/view_tree.hpp"

namespace morvandel {

struct MoveToMenuState {
    std::vector<MoveTarget> targets;  // sorted by path
    std::optional<Id> moved_folder;   // what the list was built for
    Id moved;
    std::vector<Folder> folders;  // the folders it was built from
    bool built = false;
};

// The sorted targets of the menu for `moved` (a folder when `moved_folder` is set, else a
// view), built anew when `opening` (the menu's first frame), when the menu is for another
// folder or view than the list, or when `folders` differ from those the list was built from.
const std::vector<MoveTarget>& move_to_menu_targets(MoveToMenuState& state, const std::vector<Folder>& folders,
                                                    const std::optional<Id>& moved_folder, const Id& moved,
                                                    bool opening);

}  // namespace morvandel
