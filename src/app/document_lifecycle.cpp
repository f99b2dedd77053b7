// New, open, import, save and quit, behind the question about unsaved changes; undo and redo.
#include <algorithm>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "app/app_state.hpp"
#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"
#include "core/file/file_name.hpp"
#include "core/file/file_read.hpp"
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

std::string lack_of_memory_status(std::string_view command) {
    return std::string(command) + " mislukt: " + kOutOfMemory;
}

std::string AppState::current_snapshot_text() const { return serialize_document(document_); }

bool AppState::differs_from_saved_text() const {
    try {
        return !is_saved_text(current_snapshot_text());
    } catch (const std::bad_alloc&) {
        return true;
    }
}

void AppState::guard_document_action(PendingAction action, FileDialogs& dialogs) {
    if (differs_from_saved_text())
        pending_action = action;
    else
        perform_pending_action(action, dialogs);
}

void AppState::perform_pending_action(PendingAction action, FileDialogs& dialogs) {
    // A model too large for the memory left fails its command; the current one stays.
    switch (action) {
        case PendingAction::New:
            try {
                install_document(Document::new_default(), std::nullopt);
            } catch (const std::bad_alloc&) {
                canvas.status = lack_of_memory_status("nieuw model");
            }
            break;
        case PendingAction::Open:
            try {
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
            } catch (const std::bad_alloc&) {
                canvas.status = lack_of_memory_status("openen");
            }
            break;
        case PendingAction::ImportAmeff:
            try {
                auto path = dialogs.open_file(kExchangeFileTypes);
                if (!path) return;
                auto text = read_whole_file(*path);
                if (!text) {
                    canvas.status = text.error() == kOutOfMemory ? lack_of_memory_status("importeren")
                                                                 : "openen mislukt: " + text.error();
                    return;
                }
                auto imported = read_ameff(*text);
                std::string().swap(*text);  // its memory serves the imported model
                if (!imported) {
                    canvas.status = imported.error().ends_with(kOutOfMemory) ? lack_of_memory_status("importeren")
                                                                             : imported.error();
                    return;
                }
                install_document(std::move(imported->document), std::nullopt);
                saved_snapshot.clear();  // the imported model counts as modified
                import_messages = std::move(imported->messages);
            } catch (const std::bad_alloc&) {
                canvas.status = lack_of_memory_status("importeren");
            }
            break;
        case PendingAction::Quit:
            quit_confirmed = true;
            canvas.status.reset();
            break;
    }
}

void AppState::save_document(FileDialogs& dialogs, std::optional<PendingAction> then) {
    if (file_path) {
        // One look at the file: is it still the one this window last read or wrote?
        try {
            const std::optional<FileIdentity> now = file_identity(*file_path);
            if (now && now != file_seen) {
                overwrite_question = OverwriteQuestion{then};
                return;
            }
        } catch (const std::bad_alloc&) {
            canvas.status = lack_of_memory_status("opslaan");
            return;
        }
    }
    const bool saved = file_path ? save_to_path(*file_path) : save_as(dialogs);
    if (saved && then) perform_pending_action(*then, dialogs);
}

bool AppState::save_as(FileDialogs& dialogs) {
    std::optional<std::filesystem::path> chosen;
    try {
        // The model's name as a file name: no folder separators, no name that leads elsewhere.
        chosen = dialogs.save_file(fit_file_name(export_file_stem(document().model.name), ".pelladoc"),
                                   kModelFileTypes);
        if (!chosen) return false;
        std::filesystem::path path = *chosen;
        if (!path.has_extension()) {
            path += ".pelladoc";
            // The dialog confirmed the name without the extension; a file under the completed
            // name is another file, which is replaced only when the user says so.
            if (path_exists(path) && !dialogs.confirm_overwrite(path)) return false;
        }
        chosen = std::move(path);
    } catch (const std::bad_alloc&) {
        canvas.status = lack_of_memory_status("opslaan");
        return false;
    }
    return save_to_path(*chosen);
}

bool AppState::save_to_path(const std::filesystem::path& path) {
    // While the file is written under a model name taken from its file name, the name it had.
    std::optional<std::string> former_name;
    const auto put_name_back = [&] {
        if (former_name) document_.model.name = std::move(*std::exchange(former_name, std::nullopt));
    };
    try {
        // The document's text at this moment goes into the history first (the snapshot check's
        // work), so the saved text is the history's current one and needs no memory of its own.
        record_change();
        std::filesystem::path target = path;
        SnapshotText saved = history.current;
        if (!file_path) {
            // A model saved for the first time takes the file's name.
            std::string stem = path.stem().native();
            if (!stem.empty() && to_valid_utf8(stem) == stem && stem != document().model.name) {
                former_name = std::exchange(document_.model.name, std::move(stem));
                std::string text = history.take_buffer();
                serialize_document(document_, text);
                saved = SnapshotText(std::move(text));
            }
        }
        std::optional<FileIdentity> identity;
        auto written = write_model_file(target, document_, &identity);
        if (!written) {
            put_name_back();
            canvas.status = written.error();
            return false;
        }
        // The new name is a change of the document, which the next snapshot check records.
        if (former_name) ++document_revision_;
        former_name.reset();
        file_seen = identity;
        saved_snapshot = std::move(saved);
        saved_delta_.reset();
        snapshot_countdown = 3;
        file_path = std::move(target);
        canvas.status.reset();
        return true;
    } catch (const std::bad_alloc&) {
        put_name_back();
        canvas.status = lack_of_memory_status("opslaan");
        return false;
    }
}

void AppState::take_restored_document(Document doc) noexcept {
    const std::optional<Id> previous = current_view < document().diagrams.size()
                                           ? std::optional<Id>(document().diagrams[current_view].id)
                                           : std::nullopt;
    edit_document() = std::move(doc);
    std::erase_if(open_views, [&](const Id& id) { return !document().view_position(id).has_value(); });
    // The same view stays current where the restored text still has it, wherever it stands now;
    // else the last tab of the current notation, else the placeholder.
    const std::optional<std::size_t> kept = previous ? document().view_position(*previous) : std::nullopt;
    if (kept) {
        current_view = *kept;
    } else {
        current_view = document().diagrams.empty() ? 0 : std::min(current_view, document().diagrams.size() - 1);
        if (!current_view_is_shown()) open_last_tab_of_notation();
    }
    canvas.clear_selection();
    canvas.status.reset();
}

std::optional<AppState::SavedText> AppState::followed_saved_text(const SnapshotText& old, const TextDelta* step,
                                                                 const SnapshotText& text) const {
    TextDelta d;
    if (saved_is_delta()) {
        if (step) {
            d = compose_delta(*saved_delta_, *step, text.str());
        } else {
            std::string saved;
            apply_delta(*saved_delta_, old.str(), saved);
            d = text_delta(saved, text.str());
        }
    } else if (step && saved_snapshot.shares(old)) {
        d = *step;
    } else {
        return std::nullopt;
    }
    // Back at the saved text, or so far from it that its difference is most of a text: whole again.
    if (d.middle.empty() && d.size() == text.size()) return SavedText{text, std::nullopt};
    if (d.middle.size() > text.size() / 4) {
        std::string saved;
        apply_delta(d, text.str(), saved);
        return SavedText{SnapshotText(std::move(saved)), std::nullopt};
    }
    return SavedText{saved_stand_in_, std::move(d)};
}

void AppState::keep_saved_text(std::optional<SavedText> saved) noexcept {
    if (!saved) return;
    saved_snapshot = std::move(saved->snapshot);
    saved_delta_ = std::move(saved->delta);
}

bool AppState::is_saved_text(const std::string& text) const {
    if (saved_is_delta()) return delta_text_equals(*saved_delta_, history.current.str(), text);
    return saved_snapshot == text;
}

void AppState::record_change() {
    if (history.current.shares(checked_text_) && document_revision_ == checked_revision_) return;
    // Written into the memory of an earlier text when the history has one.
    std::string text = history.take_buffer();
    serialize_document(document_, text);
    if (std::optional<HistoryMove> move = history.prepare_record(std::move(text))) {
        std::optional<SavedText> saved = followed_saved_text(history.current, move->step_delta(), move->text);
        history.make(std::move(*move));
        keep_saved_text(std::move(saved));
        note_changed_glyphs();
    }
    mark_current_checked();
    unrecorded_change_ = false;
}

void AppState::undo() { step_through_history(false); }

void AppState::redo() { step_through_history(true); }

void AppState::step_through_history(bool forward) {
    try {
        // A change made since the last check is a step of its own.
        record_change();
        std::optional<HistoryMove> move = forward ? history.prepare_forward() : history.prepare_back();
        if (!move) return;
        // Read before anything changes: a text that cannot be read leaves everything as it was.
        auto doc = parse_model_file(move->text.str());
        if (!doc) {
            canvas.status = doc.error();
            return;
        }
        std::optional<SavedText> saved = followed_saved_text(history.current, move->step_delta(), move->text);
        history.make(std::move(*move));
        keep_saved_text(std::move(saved));
        take_restored_document(std::move(*doc));
        // The document is the one its text reads as: the check need not write it again.
        mark_current_checked();
        note_changed_glyphs();
    } catch (const std::bad_alloc&) {
        canvas.status = lack_of_memory_status(forward ? "opnieuw" : "ongedaan maken");
    }
}

std::optional<AppState::EditRollback> AppState::begin_undoable_edit(std::string_view what) {
    try {
        record_change();
        EditRollback kept{canvas.selection, canvas.extra_selected, canvas.pan, {}};
        if (clipboard) kept.paste_counts = clipboard->paste_counts;
        return kept;
    } catch (const std::bad_alloc&) {
        canvas.status = lack_of_memory_status(what);
        return std::nullopt;
    }
}

void AppState::roll_back_edit(std::string_view what, EditRollback& kept) {
    roll_back_to_recorded_text();
    canvas.selection = kept.selection;
    canvas.extra_selected.swap(kept.extra_selected);
    canvas.pan = kept.pan;
    if (clipboard) clipboard->paste_counts.swap(kept.paste_counts);
    canvas.status = lack_of_memory_status(what);
}

void AppState::roll_back_to_recorded_text() {
    // The half-changed document's lists and the spare text memory go first (without making
    // anything new, as an empty document takes memory for its indexes), so that the document
    // read back finds the room the old one had.
    Document& half = edit_document();
    std::vector<Element>().swap(half.model.elements);
    std::vector<Relationship>().swap(half.model.relationships);
    std::vector<Diagram>().swap(half.diagrams);
    std::vector<Folder>().swap(half.folders);
    history.take_buffer();
    auto doc = parse_model_file(history.current.str());
    // The text was written from a document of this program; should it not read back, the
    // document is lost and the program cannot go on.
    if (!doc) throw std::runtime_error("the recorded document text does not read back: " + doc.error());
    edit_document() = std::move(*doc);
    mark_current_checked();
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
        canvas.status = lack_of_memory_status("exporteren");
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
