#pragma once
// The one application state record: it owns the document, the canvas state, the pane layout,
// the settings and the state of every open dialog, from start-up to exit.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/dock_layout.hpp"
#include "app/history.hpp"
#include "app/open_document.hpp"
#include "app/templates.hpp"
#include "core/canvas/canvas_state.hpp"
#include "core/model/document.hpp"
#include "platform/app_hooks.hpp"

namespace morvandel {

struct Settings;

struct ValidationFilters {
    bool errors = true;
    bool warnings = true;
    bool tips = false;
};

class AppState final : public App {
public:
    // Document and views
    Document document;
    std::optional<std::filesystem::path> file_path;
    std::vector<Id> open_views;    // open view tabs, in tab order
    std::size_t current_view = 0;  // index into document.diagrams
    Notation notation = Notation::ArchiMate;
    CanvasState canvas;

    // Snapshots and history
    UndoHistory history;
    std::string saved_snapshot;
    std::uint8_t snapshot_countdown = 0;
    std::string last_title;

    // Persisted settings (with the canvas's snap_to_grid and default_routing)
    DockLayout dock;
    bool show_type_names = false;
    std::vector<Template> user_templates;
    std::optional<std::filesystem::path> export_dir;

    // Docking
    std::optional<Pane> dragged_pane;
    std::optional<DockEdge> dock_edge;

    // Dialogs, windows and buffers (absent or off while closed)
    bool quit_confirmed = false;
    std::vector<std::string> import_messages;
    std::optional<std::string> template_dialog_name;
    std::size_t template_dialog_index = 0;
    std::optional<std::pair<std::string, std::string>> save_template_dialog;  // name, description
    bool validation_open = false;
    ValidationFilters validation_filters;
    std::optional<Id> renaming_folder;
    std::optional<Id> repository_anchor;

    // The creator the runner calls once: a new model, the stored settings, and the model file
    // named as the first argument.
    static AppState make(const CreationContext& context, const DocumentOpener& open = open_document_at);

    void update(FrameContext& frame) override;
    // Writes the settings under "instellingen-v2". Changes nothing here.
    void save(Store& store) override;

    // Makes a view current; an index past the end does nothing.
    void open_view(std::size_t index);
    // Makes a document the current one, with its path (none for a new or imported model).
    void install_document(Document doc, std::optional<std::filesystem::path> path);

    Settings settings() const;
    void apply_settings(Settings settings);

private:
    // `saved_snapshot` and `history.current` both take the document's snapshot.
    void take_start_snapshot();

    // A refused settings text that could not be set aside is never overwritten.
    bool keep_stored_settings_ = false;
};

}  // namespace morvandel
