/*
 * Keeps one file per key in a folder and remembers what it last saw there. Reading fills two
 * records that writing consults: text equal to the known text is not written again, and a key that
 * once failed to read is refused for the life of the object. Setting aside copies a file and
 * changes neither the original nor the records.
 */
#include "platform/file_store.hpp"

#include <cerrno>
#include <system_error>

#include "core/text/system_error_text.hpp"
#include "core/text/unicode.hpp"
#include "platform/atomic_file.hpp"

namespace morvandel {

bool is_store_key(std::string_view key) {
    return !key.empty() && key != "." && key != ".." && key.find('/') == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

FileStore::FileStore(std::filesystem::path folder) : folder_(std::move(folder)) {}

namespace {

// Something stands at `file` (a link that leads nowhere too), or its folder cannot be searched.
bool something_stands_at(const std::filesystem::path& file) {
    std::error_code ec;
    auto st = std::filesystem::symlink_status(file, ec);
    // A status that could not be determined does not count as existing, so the error is tested as
    // well; only a plain "no such file" means absent.
    return std::filesystem::exists(st) || (ec && ec != std::errc::no_such_file_or_directory);
}

}  // namespace

Result<std::optional<std::string>> FileStore::get(std::string_view key) {
    if (!is_store_key(key)) return std::optional<std::string>{};
    const std::filesystem::path file = folder_ / std::string(key);
    auto text = read_whole_file(file);
    if (!text) {
        // A failed read of a missing file is an ordinary "no value" and leaves the key writable.
        if (!something_stands_at(file)) return std::optional<std::string>{};
        unreadable_.insert(std::string(key));
        return Error{text.error()};
    }
    known_.insert_or_assign(std::string(key), *text);
    return std::optional<std::string>(std::move(*text));
}

Result<void> FileStore::set(std::string_view key, std::string_view text) {
    if (!is_store_key(key)) return fail(system_error_text(EINVAL));
    // Tested before the known text, so a key read well once and badly later is refused too.
    if (unreadable_.count(key)) return fail(system_error_text(EACCES));
    if (auto it = known_.find(key); it != known_.end() && it->second == text) return {};
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail(system_error_text(ec));
    auto written = write_file_atomically(folder_ / std::string(key), text);
    if (!written) {
        // Forgetting the old text makes the next call write again, even with that same text.
        known_.erase(std::string(key));
        return written;
    }
    known_.insert_or_assign(std::string(key), std::string(text));
    return {};
}

std::string FileStore::location() const { return to_valid_utf8(folder_.native()); }

Result<void> FileStore::set_aside(std::string_view key) {
    if (!is_store_key(key)) return fail(system_error_text(EINVAL));
    const std::filesystem::path file = folder_ / std::string(key);
    auto text = read_whole_file(file);
    if (!text) {
        if (something_stands_at(file)) return fail(text.error());
        return {};
    }
    const std::string base = std::string(key) + ".onleesbaar";
    for (int n = 1; n <= 1000; ++n) {
        std::filesystem::path copy = folder_ / (n == 1 ? base : base + "." + std::to_string(n));
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(copy, ec))) {
            // An entry that could not be examined also lands here, so the error must be tested
            // before anything is written under that name.
            if (ec && ec != std::errc::no_such_file_or_directory) return fail(system_error_text(ec));
            return write_file_atomically(copy, *text);
        }
        auto old = read_whole_file(copy);
        if (old && *old == *text) return {};  // already kept
    }
    // Reached when all 1000 names are taken by other or unreadable content.
    return fail(system_error_text(EEXIST));
}

}  // namespace morvandel
