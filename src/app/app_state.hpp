#pragma once
// The one application state record: it owns the document, the canvas state, the pane layout,
// the settings and the state of every open dialog, from start-up to exit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/history.hpp"
#include "app/menu_bar.hpp"
#include "app/open_document.hpp"
#include "app/pending_export.hpp"
#include "app/repository_order.hpp"
#include "app/templates.hpp"
#include "core/analysis/impact_window.hpp"
#include "core/analysis/validation.hpp"
#include "core/canvas/canvas_state.hpp"
#include "core/edit/cleanup.hpp"
#include "core/edit/clipboard.hpp"
#include "core/file/file_identity.hpp"
#include "core/model/element_properties.hpp"
#include "core/model/document.hpp"
#include "core/model/search.hpp"
#include "core/notations/dmn/decision_table_window.hpp"
#include "core/notations/raci/raci_window_state.hpp"
#include "platform/app_hooks.hpp"
#include "ui/canvas/kept_view_paint.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/dock/dock_layout.hpp"
#include "ui/dock/dock_widget.hpp"
#include "ui/erd/erd_section.hpp"
#include "ui/keyboard.hpp"
#include "ui/modal_layer.hpp"
#include "ui/panes/move_to_menu.hpp"
#include "ui/panes/element_facts_cache.hpp"
#include "ui/panes/view_tree_cache.hpp"
#include "ui/view_tabs.hpp"

namespace morvandel {

struct Settings;

// An action waiting for the unsaved-changes question.
enum class PendingAction : std::uint8_t { New, Open, ImportAmeff, Quit };

// "Opslaan" found that another program changed the file since this window last read or wrote
// it, and asks whether to overwrite it; `then` is the action that waits for the save.
struct OverwriteQuestion {
    std::optional<PendingAction> then;
};

// Some text field holds the keyboard focus (as of the last frame until this frame's widgets).
bool text_field_has_focus();

// The status after a command that ran out of memory: "{command} mislukt: onvoldoende geheugen".
std::string lack_of_memory_status(std::string_view command);

class AppState final : public App, public DockTabViewer {
public:
    // Document and views. The document is read through `document()`; every change goes through
    // `edit_document()`, which counts a new revision, so a frame in which nothing asked for the
    // document to change need not serialise it.
    const Document& document() const { return document_; }
    Document& edit_document() {
        ++document_revision_;
        return document_;
    }
    std::optional<std::filesystem::path> file_path;
    // The file at `file_path` as this window last read or wrote it; none when it knew of no file
    // there.
    std::optional<FileIdentity> file_seen;
    std::vector<Id> open_views;    // open view tabs, in tab order
    std::size_t current_view = 0;  // index into document.diagrams
    Notation notation = Notation::ArchiMate;
    CanvasState canvas;
    KeptViewPaint canvas_paint;  // the canvas's view as painted, while it stays the same
    CanvasFonts canvas_fonts;    // baked into the GUI atlas by the runner

    // Snapshots and history
    UndoHistory history;
    // The text at the last save (often the same held text as `history.current`); while later
    // edits differ from it, an empty stand-in, the text being held as a difference (below).
    SnapshotText saved_snapshot;
    std::uint8_t snapshot_countdown = 0;
    std::string last_title;

    // Persisted settings (with the canvas's snap_to_grid and default_routing)
    DockLayout dock;
    bool show_type_names = false;
    std::vector<Template> user_templates;
    std::optional<std::filesystem::path> export_dir;

    // Menu and docking
    std::optional<MenuBar> menu_bar;  // when absent, no menu command is taken
    std::optional<Pane> dragged_pane;
    std::optional<DockEdge> dock_edge;

    // Dialogs, windows and buffers (absent or off while closed)
    std::optional<PendingAction> pending_action;
    std::optional<OverwriteQuestion> overwrite_question;  // the dialog "Bestand gewijzigd"
    bool quit_confirmed = false;
    std::vector<std::string> import_messages;
    std::optional<std::string> template_dialog_name;
    std::size_t template_dialog_index = 0;
    std::optional<SaveTemplateDialog> save_template_dialog;
    bool validation_open = false;
    SeverityFilters validation_filters;  // errors and warnings shown, tips hidden
    std::optional<ImpactDialogState> impact;  // present exactly while the impact window is open
    std::optional<DecisionTableWindowState> decision_table_window;  // the window "Beslistabel: {}"
    std::optional<SearchState> search;  // the find and replace bar
    std::optional<RaciWindowState> raci_window;  // present exactly while "RACI-matrix" is open
    RaciRename raci_rename;                      // the rename of a RACI view header
    std::optional<ClipboardContent> clipboard;  // the last copy or cut, kept across documents
    // The clean-up dialog's list, not refreshed while it is open.
    std::optional<std::vector<CleanupCandidate>> cleanup_candidates;
    std::optional<Id> renaming_folder;
    std::optional<std::size_t> renaming_view;  // the view whose name the Views pane edits
    MoveToMenuState move_to_menu;              // the Views pane's "Verplaats naar" list
    ViewTreeCache view_tree;                   // the Views pane's sorted folder tree
    std::optional<Id> repository_anchor;
    RepositoryOrder repository_order;  // the Repository pane's groups, kept while nothing changes
    CostEditBuffer cost_edit;  // the cost field of the Eigenschappen pane
    ElementFactsCache element_facts;  // the Eigenschappen pane's whole-model facts of the element
    // The new-name texts of the linked element rows, by row; kept while the program runs.
    std::map<std::string, std::string, std::less<>> linked_row_texts;
    PendingSqlOutput sql_output;  // ERD SQL for the clipboard or a file, carried out after the dock
    std::optional<PendingExport> pending_export;  // a view export, carried out in the next frame
    bool about_open = false;  // the window "Over Morvandel"
    ui::ModalLayer modals;  // the modal dialogs shown in this frame, the later above the earlier

    // The creator the runner calls once: a new model, the stored settings, and the model file
    // named as the first argument.
    static AppState make(const CreationContext& context, const DocumentOpener& open = open_document_at);

    // The frame: menu commands, dialogs and windows, the close request, the window title, the
    // bars, the dock, and last the undo snapshot check.
    void update(FrameContext& frame) override;
    // Writes the settings under "instellingen-v2"; a failure is told as the store's trouble.
    void save(Store& store) override;
    // The first trouble with the store in this run goes to the status bar (after the message of
    // a model file opened at start, when one stands); later ones are not said again.
    void store_trouble(const StoreTrouble& trouble) override;

    // Makes a view current; an index past the end does nothing.
    void open_view(std::size_t index);
    // Opens the right-most tab of the current notation; without one the current view stays,
    // so that, when it is not shown, the canvas shows its placeholder. True when a tab opened.
    bool open_last_tab_of_notation();
    // Makes a document the current one, with its path (none for a new or imported model) and
    // the identity the file there had when it was read. Without the memory for it, throws
    // std::bad_alloc and the current document stays as it was.
    void install_document(Document doc, std::optional<std::filesystem::path> path,
                          std::optional<FileIdentity> seen = std::nullopt);

    // Runs a document action at once, without asking.
    void perform_pending_action(PendingAction action, FileDialogs& dialogs);
    // Serialises the document afresh: without changes since the save the action runs at once,
    // otherwise it waits in `pending_action` for the unsaved-changes question.
    void guard_document_action(PendingAction action, FileDialogs& dialogs);
    // "Opslaan": to the document's file, without a path as "Opslaan als…"; `then` runs after a
    // save that wrote the file. When another program changed the file since this window last
    // read or wrote it, the dialog "Bestand gewijzigd" asks first, and the save and `then` wait
    // for its answer. A file that is gone is written anew without asking.
    void save_document(FileDialogs& dialogs, std::optional<PendingAction> then = std::nullopt);
    // Asks for a path and saves there; true when a file was written. The file dialog asks
    // before replacing a file, so this never asks about another program's change.
    bool save_as(FileDialogs& dialogs);
    // Writes the document to a path; true on success, else the error stands in the status
    // ("opslaan mislukt: onvoldoende geheugen" when the memory ran out) and nothing changed.
    bool save_to_path(const std::filesystem::path& path);
    // Undo and redo record a change not yet recorded first. Without the memory for either
    // step, "ongedaan maken mislukt: onvoldoende geheugen" or "opnieuw mislukt: onvoldoende
    // geheugen" stands in the status, and the document and the history are as they were.
    void undo();
    void redo();

    // Selects what a paste or duplicate placed, brings it into sight and reports skipped shapes.
    void apply_paste_result(const PasteResult& result);

    // The canvas shows the current view: it exists, is open as a tab and is of the current
    // notation. Otherwise the canvas shows its placeholder, and nothing acts on that view.
    bool current_view_is_shown() const;
    // The index of the view the canvas shows, or an index past the last view when it shows none.
    std::size_t shown_view_index() const;
    // Writes the whole repository as an exchange file to a path chosen in a save dialog.
    void export_repository_ameff(FileDialogs& dialogs);

    // View exports. The current view's name when it is open and may be exported in the
    // format; otherwise none, with the reason in the status.
    std::optional<std::string> export_default_name(ExportFormat format);
    // The save dialog for the current view (starting in `export_dir`), then the write.
    void export_view_dialog(FileDialogs& dialogs, ExportFormat format);
    // Notes the export of the current view into the file for the next frame, with
    // "Bezig met exporteren…" in the status.
    void write_view_export(ExportFormat format, const std::filesystem::path& path);
    // Carries out the noted export, if any: writes the file or files; the status says how it
    // went.
    void carry_out_pending_export();
    // The current view as JPG into `export_dir` (the save dialog when there is none).
    void quick_export_jpg(FileDialogs& dialogs);
    // Every view into a chosen folder, in subfolders like the view folders (noted, as above,
    // for the next frame).
    void export_all_views(FileDialogs& dialogs, ExportFormat format);

    // A new, empty view of the notation with its default name, in the folder; its index.
    std::size_t new_view(Notation notation, std::optional<Id> folder);
    // Deletes a view, keeping the open tabs and the current view consistent; the last view
    // is never deleted.
    void delete_view(std::size_t index);

    // The rows and columns of the current RACI view: a header rename opened on an element that
    // exists; a new element of a RACI kind added to the view at a place (none: at the end),
    // selected and renamed; the selected element taken out of the view.
    void start_raci_rename(const Id& element);
    void add_raci_element(ElementType kind, std::optional<std::size_t> index);
    void remove_raci_selection();

    // The notation bar's choice: the last open tab of that notation, else its first view, else
    // a new one, is opened; choosing the current notation changes nothing.
    void switch_notation(Notation chosen);

    // The menu commands that arrived since the last frame, then the menu's enabled items and
    // check marks.
    void handle_menu_commands(FrameContext& frame);
    void run_menu_command(const MenuCommand& command, FrameContext& frame);

    // A modal dialog's field is set: the dialog stands open and holds the keys.
    bool modal_dialog_open() const;
    // A modal dialog or the relationship chooser on the canvas stands open: the keys are theirs,
    // and nothing behind them (the panes, the canvas, the menu's shortcuts) acts on one.
    bool keys_held_open() const;

    Settings settings() const;
    void apply_settings(Settings settings);

    // The document's snapshot text, the one compared for undo and for changes since the save.
    std::string current_snapshot_text() const;

    // Draws one pane's content and carries out what it reported.
    void show_pane(Pane pane);
    // Applies the open-view tab strip's report: first the switch, then the close.
    void apply_view_tabs(const ViewTabsOutcome& outcome);
    // Removes a view's tab; when it was the current view's, the right-most remaining tab of the
    // current notation becomes current.
    void close_view_tab(const Id& view);

    // The dock's tab viewer.
    std::string_view tab_title(Pane pane) override;
    std::string tab_id(Pane pane) override;
    void show_tab(Pane pane) override { show_pane(pane); }
    void tab_button(Pane pane, bool held) override;

private:
    // `saved_snapshot` and `history.current` both take the document's snapshot.
    void take_start_snapshot();

    // The steps of the frame, in their order.
    void close_popups_on_resize();
    // Escape closes the topmost thing that closes on it (or, over a modal dialog, nothing).
    void route_escape();
    void sync_menu();
    // An edit command chosen in the drawn menu while a text field had the focus goes back to
    // that field: it gets the focus again now, and the key of the command in the next frame.
    void return_menu_choice_to_text_field(const MenuCommand& chosen);
    void give_to_text_field(const MenuCommand& command);
    void run_edit_command(EditCommand command, Clipboard& system_clipboard);
    // "Knippen" and "Kopiëren", "Plakken" and "Dupliceren" in the current (open, non-RACI) view.
    void copy_selection_to_clipboard(bool cut, Clipboard& system_clipboard);
    void paste_into_current_view();
    void duplicate_selection();
    // The clean-up list: opened by its command, shown while `cleanup_candidates` is set.
    void open_cleanup();
    void show_cleanup_dialog();
    // The template dialogs, each shown while its field is set, and what their buttons chose.
    void show_template_dialog();
    void show_save_template_dialog();
    // The find and replace bar at the top of the canvas pane, and what its rows asked for.
    void show_search_bar();
    void show_unsaved_dialog(FileDialogs& dialogs);
    // "Bestand gewijzigd" while `overwrite_question` is set: overwrite and run what waited, or
    // cancel both.
    void show_overwrite_dialog(FileDialogs& dialogs);
    void show_import_messages_dialog();
    // The modal impact analysis while `impact` is set, and what it asked for.
    void show_impact_dialog(FileDialogs& dialogs);
    void show_about_window();
    // The window "Beslistabel: {}" while it is open, and the removal of its table.
    void show_decision_table_window();
    // The window "RACI-matrix" while `raci_window` is set, and what it asked for.
    void show_raci_window(FileDialogs& dialogs);
    // The window "Modelvalidatie" while it is open, then what its "Tonen" asked for.
    void show_validation();
    void show_finding(const ShowRequest& request);
    void handle_close_request(FrameContext& frame);
    void send_window_title(WindowCommands& window);
    float show_notation_bar();
    float show_status_bar();
    void show_dock(const Rect& area);
    // Records the document's text in the history after a change, a few frames after the input;
    // without the memory for it, the change stays to be recorded (the title shows it) and
    // the status says so.
    void check_snapshot(const FrameEvents& events);
    // The snapshot check's work, done now: when the document may have changed since its text
    // was last taken, its text is recorded. Without the memory for it, throws std::bad_alloc
    // and nothing changed.
    void record_change();
    // Undo (false) or redo (true), the failure of memory told in the status.
    void step_through_history(bool forward);
    // Runs an edit of the document (paste, duplicate, cut) that may run out of memory half-way:
    // the document's text is recorded first, and when the memory runs out, the document is
    // read back from that text, the selection, the view's place and the clipboard's paste
    // counts are put back and the status says "{what} mislukt: onvoldoende geheugen". True
    // when the edit ran through.
    template <class Edit>
    bool run_undoable_edit(std::string_view what, Edit&& edit) {
        std::optional<EditRollback> kept = begin_undoable_edit(what);
        if (!kept) return false;
        try {
            edit();
            return true;
        } catch (const std::bad_alloc&) {
            roll_back_edit(what, *kept);
            return false;
        }
    }
    // What an edit changes besides the document.
    struct EditRollback {
        std::optional<SelectionKind> selection;
        std::vector<Id> extra_selected;
        Point pan;
        std::vector<std::pair<Id, std::size_t>> paste_counts;
    };
    // Records the document's text and keeps the rest; none, with the status said, when the
    // memory for that runs out.
    std::optional<EditRollback> begin_undoable_edit(std::string_view what);
    void roll_back_edit(std::string_view what, EditRollback& kept);
    // The document read back from `history.current`, after its memory was given up; the
    // program cannot go on without it, so a failure here is thrown on.
    void roll_back_to_recorded_text();
    // Makes a document read from a snapshot text the current one, keeping the current view
    // where the text still has it; cannot fail.
    void take_restored_document(Document doc) noexcept;
    // Whether the document differs from the text at the last save, by its freshly written
    // text; without the memory to write it, it counts as changed.
    bool differs_from_saved_text() const;
    // Puts the ERD SQL the Eigenschappen pane asked for on the clipboard or into a chosen file.
    void carry_out_sql_output(FrameContext& frame);

    void show_canvas_pane();
    // The matrix of the current RACI view in the canvas pane, and what it reported.
    void show_raci_editor();
    // The side panes' frames, each drawn in its dock tab, and what they reported carried out.
    void show_repository_pane();
    void show_properties_pane();
    void show_views_pane();
    void show_relations_pane();

    // Notes that `history.current` is the document's text at the present revision.
    void mark_current_checked();
    // The characters of what the last record, undo or redo changed in `history.current` go
    // into the font atlas (the panes show the document's texts).
    void note_changed_glyphs() const;
    // The document for a pane that edits it in place while it draws in the current ImGui window:
    // a new revision only when this frame's input could reach its widgets.
    Document& document_for_widgets();

    // A stored settings record that could not be read, or was refused and could not be set
    // aside, is never overwritten.
    bool keep_stored_settings_ = false;
    bool store_trouble_told_ = false;
    bool started_ = false;  // a frame has run

    std::optional<ImVec2> display_size_;  // the window's size in the last frame
    // The text field that had the keyboard focus when the open menu opened, and an edit command
    // chosen there for it, delivered in the next frame as a key press, undone after the frame.
    std::optional<ui::TextFieldRef> menu_text_field_;
    std::optional<MenuCommand> menu_field_command_;
    std::optional<ui::ShortcutPress> shortcut_;

    Document document_;
    std::uint64_t document_revision_ = 0;
    bool frame_keys_or_text_ = false;  // this frame's events hold a key or typed text
    // `history.current` was the document's text at this revision (while it still holds that text).
    SnapshotText checked_text_;
    std::uint64_t checked_revision_ = ~std::uint64_t{0};
    // While the text at the last save differs from `history.current`, it is held as its
    // difference from that text, with `saved_snapshot` a stand-in: a save then keeps no whole
    // text of its own, and its memory serves the next snapshot.
    std::optional<TextDelta> saved_delta_;
    SnapshotText saved_stand_in_{std::string()};
    bool saved_is_delta() const { return saved_delta_ && saved_snapshot.shares(saved_stand_in_); }
    // What `saved_snapshot` and `saved_delta_` become when `history.current` changes from
    // `old` to `text`, `step` being `old` as its difference from `text` (none when it is held
    // whole); none when they stay. Takes the memory; keeping it (`keep_saved_text`) cannot fail.
    struct SavedText {
        SnapshotText snapshot;
        std::optional<TextDelta> delta;
    };
    std::optional<SavedText> followed_saved_text(const SnapshotText& old, const TextDelta* step,
                                                 const SnapshotText& text) const;
    void keep_saved_text(std::optional<SavedText> saved) noexcept;
    // A change the snapshot check could not record for want of memory waits: the title shows
    // the document as changed until it is recorded.
    bool unrecorded_change_ = false;
    // Whether `text` is the text at the last save.
    bool is_saved_text(const std::string& text) const;
    // Whether `history.current` differs from `saved_snapshot`, for these two held texts.
    struct TitleBasis {
        SnapshotText current;
        SnapshotText saved;
        bool modified = false;
    };
    std::optional<TitleBasis> title_basis_;
};

}  // namespace morvandel
