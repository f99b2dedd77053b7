#pragma once
// The list of the submenu "Verplaats naar" of the Views pane, kept while the menu is open: it
// is built when the menu opens, for another folder or view, or when the document changes, not
// in every frame (a file may hold tens of thousands of folders).

#include <cstdint>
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
    std::uint64_t revision = 0;  // of the document it was built from
    bool built = false;
};

// The sorted targets of the menu for `moved` (a folder when `moved_folder` is set, else a
// view), built anew when `opening` (the menu's first frame), when the menu is for another
// folder or view than the list, or when the document's `revision` is not the list's.
const std::vector<MoveTarget>& move_to_menu_targets(MoveToMenuState& state, const std::vector<Folder>& folders,
                                                    std::uint64_t revision, const std::optional<Id>& moved_folder,
                                                    const Id& moved, bool opening);

}  // namespace morvandel
