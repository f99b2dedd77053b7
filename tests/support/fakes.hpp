#pragma once
// Scripted stand-ins for the platform: store, clock, file dialogs, clipboard, window commands.

#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard.hpp"
#include "platform/clock.hpp"
#include "platform/file_dialogs.hpp"
#include "platform/store.hpp"
#include "platform/window_commands.hpp"

namespace morvandel::testing {

class FakeStore final : public Store {
public:
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::string, std::less<>> set_aside_texts;
    int sets = 0;  // successful sets
    bool fail_sets = false;
    bool fail_set_aside = false;
    std::string folder = "/nep/opslag";

    Result<std::optional<std::string>> get(std::string_view key) override;
    Result<void> set(std::string_view key, std::string_view text) override;
    Result<void> set_aside(std::string_view key) override;
    std::string location() const override { return folder; }
    // The text under `key`, or "" when none.
    std::string text(std::string_view key) const;
};

class FakeClock final : public Clock {
public:
    double now = 1000.0;
    double now_seconds() override { return now; }
    void advance(double seconds) { now += seconds; }
};

// Answers each dialog with the next scripted answer; with none left, a cancel.
class FakeFileDialogs final : public FileDialogs {
public:
    enum class Kind { Open, Save, Folder };
    struct Call {
        Kind kind;
        std::string proposed_name;
        std::vector<FileType> types;
        std::optional<std::filesystem::path> start_folder;
        std::string title;  // of a folder dialog
    };
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<Call> calls;

    std::optional<std::filesystem::path> open_file(const std::vector<FileType>& types) override;
    std::optional<std::filesystem::path> save_file(
        const std::string& proposed_name, const std::vector<FileType>& types,
        const std::optional<std::filesystem::path>& start_folder = std::nullopt) override;
    std::optional<std::filesystem::path> pick_folder(
        const std::string& title = {},
        const std::optional<std::filesystem::path>& start_folder = std::nullopt) override;
    // Answers the overwrite questions in order; with none left, no.
    std::deque<bool> overwrite_answers;
    std::vector<std::filesystem::path> overwrite_questions;
    bool confirm_overwrite(const std::filesystem::path& path) override {
        overwrite_questions.push_back(path);
        if (overwrite_answers.empty()) return false;
        const bool yes = overwrite_answers.front();
        overwrite_answers.pop_front();
        return yes;
    }

private:
    std::optional<std::filesystem::path> next();
};

class FakeClipboard final : public Clipboard {
public:
    std::optional<std::string> content;
    void set_text(std::string_view text) override { content = std::string(text); }
    std::optional<std::string> get_text() override { return content; }
};

// Keeps the window's close flag as the runner does: set by the system's close request and by
// `close`, cleared by `cancel_close`; the window closes after a frame that ends with it set.
class FakeWindow final : public WindowCommands {
public:
    bool should_close = false;
    std::vector<std::string> titles;  // every title sent, in order
    int close_calls = 0;
    int cancel_calls = 0;
    int frame_requests = 0;

    void close() override {
        ++close_calls;
        should_close = true;
    }
    void cancel_close() override {
        ++cancel_calls;
        should_close = false;
    }
    void set_title(std::string_view title) override { titles.emplace_back(title); }
    void request_frame() override { ++frame_requests; }
    int minimize_calls = 0;
    int full_screen_calls = 0;
    void minimize() override { ++minimize_calls; }
    void toggle_full_screen() override { ++full_screen_calls; }
};

}  // namespace morvandel::testing
