#pragma once
// The file dialogs of GTK 3, run modally in this process.

#include "platform/file_dialogs.hpp"

namespace morvandel {

class GtkFileDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> open_file(const std::vector<FileType>& types) override;
    std::optional<std::filesystem::path> save_file(
        const std::string& proposed_name, const std::vector<FileType>& types,
        const std::optional<std::filesystem::path>& start_folder = std::nullopt) override;
    std::optional<std::filesystem::path> pick_folder(
        const std::string& title = {},
        const std::optional<std::filesystem::path>& start_folder = std::nullopt) override;
    bool confirm_overwrite(const std::filesystem::path& path) override;

private:
    // GTK is started on the first dialog; when it cannot start, every dialog is a cancel.
    bool ready();
    int state_ = 0;  // 0 not tried, 1 ready, -1 failed
};

}  // namespace morvandel
