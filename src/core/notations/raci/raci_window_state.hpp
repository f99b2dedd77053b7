#pragma once
// The state the RACI editors keep between frames: the RACI-matrix window's texts and flags
// while it is open, and the rename of a header of a RACI view.

#include <optional>
#include <string>

#include "core/model/id.hpp"

namespace morvandel {

// The window "RACI-matrix"; the application holds one exactly while the window is open.
struct RaciWindowState {
    std::string filter;    // part of an activity name
    std::string new_name;  // the name for the add buttons
    bool hide_actors = false;
    bool hide_roles = false;
    bool only_filled = false;  // only rows with a letter in a shown column
};

// The rename of a RACI view header: open while `text` holds the edited name.
struct RaciRename {
    Id element;
    std::optional<std::string> text;
    bool focus_request = false;
};

}  // namespace morvandel
