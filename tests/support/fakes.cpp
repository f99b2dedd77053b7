/*
 * Keeps stored texts in memory and answers file dialogs from a script, with public fields to set
 * up and inspect both. Flags make store writes fail with the system's text for a full disk. The
 * three dialogs draw on one queue, so answers must be queued in the order the dialogs open,
 * whatever their kind.
 */
#include "support/fakes.hpp"

#include <cerrno>

#include "core/text/system_error_text.hpp"

namespace morvandel::testing {

Result<std::optional<std::string>> FakeStore::get(std::string_view key) {
    auto it = texts.find(key);
    if (it == texts.end()) return std::optional<std::string>{};
    return std::optional<std::string>(it->second);
}

Result<void> FakeStore::set(std::string_view key, std::string_view text) {
    // Returns before `texts` and `sets` change, so a failed write leaves the old text readable.
    if (fail_sets) return fail(system_error_text(ENOSPC));
    texts.insert_or_assign(std::string(key), std::string(text));
    ++sets;
    return {};
}

Result<void> FakeStore::set_aside(std::string_view key) {
    if (fail_set_aside) return fail(system_error_text(ENOSPC));
    auto it = texts.find(key);
    // Copies: the text also stays under `key` in `texts`. A later call replaces the earlier copy,
    // and an unknown key still succeeds.
    if (it != texts.end()) set_aside_texts.insert_or_assign(std::string(key), it->second);
    return {};
}

std::string FakeStore::text(std::string_view key) const {
    auto it = texts.find(key);
    return it == texts.end() ? std::string() : it->second;
}

std::optional<std::filesystem::path> FakeFileDialogs::next() {
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::filesystem::path> FakeFileDialogs::open_file(const std::vector<FileType>& types) {
    // Recorded before the answer is taken, so a cancelled dialog is listed too.
    calls.push_back({Kind::Open, "", types, {}, {}});
    return next();
}

std::optional<std::filesystem::path> FakeFileDialogs::save_file(
    const std::string& proposed_name, const std::vector<FileType>& types,
    const std::optional<std::filesystem::path>& start_folder) {
    calls.push_back({Kind::Save, proposed_name, types, start_folder, {}});
    return next();
}

std::optional<std::filesystem::path> FakeFileDialogs::pick_folder(
    const std::string& title, const std::optional<std::filesystem::path>& start_folder) {
    calls.push_back({Kind::Folder, "", {}, start_folder, title});
    return next();
}

}  // namespace morvandel::testing
