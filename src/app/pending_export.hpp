#pragma once
// A view export the menu asked for, carried out at the start of the next frame: the frame
// that asked for it shows "Bezig met exporteren…" in the status bar first, so a picture that
// takes seconds to make does not leave the window standing still without a word.

#include <filesystem>
#include <optional>

#include "core/export/export_format.hpp"
#include "core/model/id.hpp"

namespace morvandel {

struct PendingExport {
    ExportFormat format = ExportFormat::Png;
    std::filesystem::path path;  // the file of one view, or the folder of every view
    std::optional<Id> view;      // the view to write; none to write every view below `path`
};

// The status text shown while an export waits for its frame.
inline constexpr const char* kExportBusyStatus = "Bezig met exporteren\u2026";

}  // namespace morvandel
