// New, open, import, save and quit, behind the question about unsaved changes; undo and redo.
#include <algorithm>
#include <new>
#include <system_error>

#include "app/app_state.hpp"
#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"
#include "core/file/file_name.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "core/text/unicode.hpp"
#include "platform/atomic_file.hpp"

namespace morvandel {
namespace {

const std::vector<FileType> kModelFileTypes{{"ArchiMate-model", {"pelladoc"}}};
const std::vector<FileType> kExchangeFileTypes{{"ArchiMate Exchange Format", {"xml"}}};

bool path_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string AppState::current_snapshot_text() const { return serialize_document(document_); }

void AppState::guard_document_action(PendingAction action, FileDialogs& dialogs) {
    if (is_saved_text(current_snapshot_text()))
        perform_pending_action(action, dialogs);
    else
        pending_action = action;
}

void AppState::perform_pending_action(PendingAction action, FileDialogs& dialogs) {
    switch (action) {
        case PendingAction::New:
            install_document(Document::new_default(), std::nullopt);
            break;
        case PendingAction::Open: {
            auto path = dialogs.open_file(kModelFileTypes);
            if (!path) return;
            // Taken before reading: a change while the file is read counts as another program's.
            const std::optional<FileIdentity> seen = file_identity(*path);
            std::vector<std::string> left_out;
            auto doc = open_model_file(*path, &left_out);
            if (!doc) {
                canvas.status = doc.error();
                return;
            }
            install_document(std::move(*doc), std::move(*path), seen);
            canvas.status = left_out_status(left_out);
            break;
        }
        case PendingAction::ImportAmeff: {
            auto path = dialogs.open_file(kExchangeFileTypes);
            if (!path) return;
            auto text = read_whole_file(*path);
            if (!text) {
                canvas.status = "openen mislukt: " + text.error();
                return;
            }
            auto imported = read_ameff(*text);
            if (!imported) {
                canvas.status = imported.error();
                return;
            }
            install_document(std::move(imported->document), std::nullopt);
            saved_snapshot.clear();  // the imported model counts as modified
            import_messages = std::move(imported->messages);
            break;
        }
        case PendingAction::Quit:
            quit_confirmed = true;
            canvas.status.reset();
            break;
    }
}

void AppState::save_document(FileDialogs& dialogs, std::optional<PendingAction> then) {
    if (file_path) {
        // One look at the file: is it still the one this window last read or wrote?
        const std::optional<FileIdentity> now = file_identity(*file_path);
        if (now && now != file_seen) {
            overwrite_question = OverwriteQuestion{then};
            return;
        }
    }
    const bool saved = file_path ? save_to_path(std::filesystem::path(*file_path)) : save_as(dialogs);
    if (saved && then) perform_pending_action(*then, dialogs);
}

bool AppState::save_as(FileDialogs& dialogs) {
    // The model's name as a file name: no folder separators, no name that leads elsewhere.
    auto chosen =
        dialogs.save_file(fit_file_name(export_file_stem(edit_document().model.name), ".pelladoc"), kModelFileTypes);
    if (!chosen) return false;
    std::filesystem::path path = *chosen;
    if (!path.has_extension()) {
        path += ".pelladoc";
        // The dialog confirmed the name without the extension; a file under the completed
        // name is another file, which is replaced only when the user says so.
        if (path_exists(path) && !dialogs.confirm_overwrite(path)) return false;
    }
    return save_to_path(path);
}

bool AppState::save_to_path(const std::filesystem::path& path) {
    if (!file_path) {
        const std::string stem = path.stem().native();
        if (!stem.empty() && to_valid_utf8(stem) == stem) edit_document().model.name = stem;
    }
    std::optional<FileIdentity> identity;
    auto written = write_model_file(path, edit_document(), &identity);
    if (!written) {
        canvas.status = written.error();
        return false;
    }
    file_seen = identity;
    // The saved text shares the history's current text when they are the same.
    SnapshotText saved(current_snapshot_text());
    saved_snapshot = saved == history.current ? history.current : std::move(saved);
    saved_delta_.reset();
    snapshot_countdown = 3;
    file_path = path;
    canvas.status.reset();
    return true;
}

void AppState::restore_snapshot(const std::string& text) {
    auto doc = parse_model_file(text);
    if (!doc) {
        canvas.status = doc.error();
        return;
    }
    const std::optional<Id> previous = current_view < document().diagrams.size()
                                           ? std::optional<Id>(document().diagrams[current_view].id)
                                           : std::nullopt;
    edit_document() = std::move(*doc);
    std::erase_if(open_views, [&](const Id& id) { return !edit_document().view_position(id).has_value(); });
    // The same view stays current where the restored text still has it, wherever it stands now;
    // else the last tab of the current notation, else the placeholder.
    const std::optional<std::size_t> kept = previous ? document().view_position(*previous) : std::nullopt;
    if (kept) {
        current_view = *kept;
    } else {
        current_view = edit_document().diagrams.empty() ? 0 : std::min(current_view, edit_document().diagrams.size() - 1);
        if (!current_view_is_shown()) open_last_tab_of_notation();
    }
    canvas.clear_selection();
    canvas.status.reset();
}

void AppState::follow_saved_text(const SnapshotText& old, const SnapshotSteps& steps) {
    const TextDelta* step = steps.empty() ? nullptr : steps.back_delta();  // `old` from the current text
    if (saved_is_delta()) {
        if (step) {
            saved_delta_ = compose_delta(*saved_delta_, *step, history.current.str());
        } else {
            std::string saved;
            apply_delta(*saved_delta_, old.str(), saved);
            saved_delta_ = text_delta(saved, history.current.str());
        }
    } else if (step && saved_snapshot.shares(old)) {
        saved_delta_ = *step;
        saved_snapshot = saved_stand_in_;
    } else {
        return;
    }
    // Back at the saved text, or so far from it that its difference is most of a text: whole again.
    const TextDelta& d = *saved_delta_;
    if (d.middle.empty() && d.size() == history.current.size()) {
        saved_snapshot = history.current;
        saved_delta_.reset();
    } else if (d.middle.size() > history.current.size() / 4) {
        std::string saved;
        apply_delta(d, history.current.str(), saved);
        saved_snapshot = SnapshotText(std::move(saved));
        saved_delta_.reset();
    }
}

bool AppState::is_saved_text(const std::string& text) const {
    if (saved_is_delta()) return delta_text_equals(*saved_delta_, history.current.str(), text);
    return saved_snapshot == text;
}

void AppState::undo() {
    const SnapshotText old = history.current;
    if (!history.step_back()) return;
    follow_saved_text(old, history.redo);
    restore_snapshot(history.current);
    note_changed_glyphs();
}

void AppState::redo() {
    const SnapshotText old = history.current;
    if (!history.step_forward()) return;
    follow_saved_text(old, history.undo);
    restore_snapshot(history.current);
    note_changed_glyphs();
}

void AppState::export_repository_ameff(FileDialogs& dialogs) {
    const std::string name = fit_file_name(export_file_stem(edit_document().model.name), ".xml");
    auto path = dialogs.save_file(name, kExchangeFileTypes, export_dir);
    if (!path) return;
    // A repository too large for the memory left ends its export, never the program.
    std::string text;
    try {
        text = write_ameff(edit_document(), std::nullopt);
    } catch (const std::bad_alloc&) {
        canvas.status = "exporteren mislukt: onvoldoende geheugen";
        return;
    }
    auto written = write_file_atomically(*path, text);
    if (!written) {
        canvas.status = "exporteren mislukt: " + written.error();
        return;
    }
    export_dir = path->has_parent_path() ? std::optional(path->parent_path()) : std::nullopt;
}

}  // namespace morvandel
