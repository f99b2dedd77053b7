/*
 * Works out the per-user data folder from the environment, with the password database as a
 * fallback for the home folder, and moves a former folder to the present name. Both names pass
 * through the same derivation, so the move and later lookups agree on the path.
 */
#include "platform/storage_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace morvandel {

std::string storage_folder_name(std::string_view app_name) {
    std::string out;
    for (char c : app_name) {
        // Only ASCII is changed, whatever the locale; other bytes, such as those of UTF-8 letters,
        // pass as they are. "Pellatorn Designer" gives "pellatorndesigner".
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

namespace {

std::optional<std::filesystem::path> data_home() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p;  // a relative value is to be ignored
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) home = pw->pw_dir;
    }
    if (!home || !*home) return std::nullopt;
    return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace

std::optional<std::filesystem::path> storage_folder(std::string_view app_name) {
    auto base = data_home();
    std::string name = storage_folder_name(app_name);
    // An empty name would yield the shared data folder itself.
    if (!base || name.empty()) return std::nullopt;
    return *base / name;
}

std::error_code rename_folder(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec;
}

void move_storage_folder(const std::optional<std::filesystem::path>& old_folder,
                         const std::optional<std::filesystem::path>& new_folder, const RenameFolder& rename) {
    if (!old_folder || !new_folder) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(*old_folder, ec) || ec) return;
    auto st = std::filesystem::symlink_status(*new_folder, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return;
    // POSIX rename can replace an empty directory, so even an empty new folder has to stop the
    // move here.
    if (std::filesystem::exists(st)) return;
    (void)rename(*old_folder, *new_folder);
}

// Has an effect only while the new folder does not exist, so call it before anything creates that
// folder.
void move_former_storage_folder() {
    move_storage_folder(storage_folder(kFormerAppName), storage_folder(kAppName));
}

}  // namespace morvandel
