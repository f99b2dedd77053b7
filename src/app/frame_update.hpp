#pragma once
// Pieces of the frame update that need no GUI: what counts as editing input, the window title.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/frame_events.hpp"

namespace morvandel {

// True when the frame's events hold a key (press, release or repeat), typed text, a pointer
// button press or release, or dropped files: the input after which the undo check looks for a
// change. Pointer movement and scrolling do not count.
bool frame_has_edit_input(const FrameEvents& events);

// "{name}{mark} - Morvandel": the file name of `file_path` (bytes that are not UTF-8 replaced),
// or "Naamloos" without one; the mark " (gewijzigd)" when `modified`.
std::string window_title(const std::optional<std::filesystem::path>& file_path, bool modified);

}  // namespace morvandel
