#pragma once
// The system's file dialogs: modal and synchronous. Every answer but a chosen path is a cancel.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvandel {

// One entry of a dialog's type filter: a label and the extensions it admits (without dots).
struct FileType {
    std::string label;
    std::vector<std::string> extensions;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::filesystem::path> open_file(const std::vector<FileType>& types) = 0;
    // `start_folder`, when given, is the folder the dialog opens in.
    virtual std::optional<std::filesystem::path> save_file(
        const std::string& proposed_name, const std::vector<FileType>& types,
        const std::optional<std::filesystem::path>& start_folder = std::nullopt) = 0;
    virtual std::optional<std::filesystem::path> pick_folder(
        const std::string& title = {}, const std::optional<std::filesystem::path>& start_folder = std::nullopt) = 0;
    // Asks whether the existing file at `path` may be replaced; true for yes.
    virtual bool confirm_overwrite(const std::filesystem::path& path) = 0;
};

}  // namespace morvandel
