/*
 * Keeps the list and the key it was built for together in the caller's state, so a call with an
 * unchanged key returns a reference to the same vector, which the next rebuild overwrites.
 */
#include "ui/panes/move_to_menu.hpp"

namespace morvandel {

const std::vector<MoveTarget>& move_to_menu_targets(MoveToMenuState& state, const std::vector<Folder>& folders,
                                                    std::uint64_t revision, const std::optional<Id>& moved_folder,
                                                    const Id& moved, bool opening) {
    // Views all come with an empty `moved_folder`, so only `moved` tells two of them apart.
    if (opening || !state.built || state.moved_folder != moved_folder || state.moved != moved ||
        state.revision != revision) {
        state.targets = list_move_targets(folders, moved_folder);
        sort_move_targets(state.targets);
        state.moved_folder = moved_folder;
        state.moved = moved;
        state.revision = revision;
        state.built = true;
    }
    return state.targets;
}

}  // namespace morvandel
