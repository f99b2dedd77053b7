#pragma once
// The per-user store on disk: one file per key in one folder, each written atomically.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "platform/store.hpp"

namespace morvandel {

class FileStore final : public Store {
public:
    // The folder is made on the first `set`.
    explicit FileStore(std::filesystem::path folder);

    // A key whose file exists but cannot be read gives a failure, and is then never overwritten
    // by this store: its content was never seen, so it cannot have been kept. Reading never
    // blocks (a FIFO is not opened for reading) and stops at the reader's size limit.
    Result<std::optional<std::string>> get(std::string_view key) override;
    // Writes nothing when the text equals what this store last read or wrote under the key.
    Result<void> set(std::string_view key, std::string_view text) override;
    // Copies the file of `key` to "<key>.onleesbaar" (or "<key>.onleesbaar.2", ".3", … when
    // that name is taken by other text); nothing to do when the key has no file, a failure when
    // what stands there cannot be read.
    Result<void> set_aside(std::string_view key) override;
    // The folder, as UTF-8 text (bytes that are not UTF-8 replaced).
    std::string location() const override;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::string, std::less<>> known_;  // text on disk, as last seen
    std::set<std::string, std::less<>> unreadable_;
};

// Keys are plain file names: not empty, no '/', no NUL, not "." or "..".
bool is_store_key(std::string_view key);

}  // namespace morvandel
