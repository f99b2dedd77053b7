#pragma once
// The per-user storage folder of an application: $XDG_DATA_HOME/<name>, where XDG_DATA_HOME
// defaults to ~/.local/share and <name> is the application name in lower case without white
// space ("Morvandel" -> "morvandel").

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>

namespace morvandel {

inline constexpr std::string_view kAppName = "Morvandel";
inline constexpr std::string_view kFormerAppName = "Pellatorn Designer";

std::string storage_folder_name(std::string_view app_name);
// None when no home folder can be determined.
std::optional<std::filesystem::path> storage_folder(std::string_view app_name);

using RenameFolder =
    std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;
std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `old_folder` to `new_folder` when both are known, the old one is a directory and
// nothing (not even a dangling link) stands at the new path. Every failure is ignored.
void move_storage_folder(const std::optional<std::filesystem::path>& old_folder,
                         const std::optional<std::filesystem::path>& new_folder,
                         const RenameFolder& rename = rename_folder);

// The folder of the former product name becomes this program's folder.
void move_former_storage_folder();

}  // namespace morvandel
