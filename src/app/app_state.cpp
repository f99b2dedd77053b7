#include "app/app_state.hpp"

#include "app/settings.hpp"
#include "core/by_notation/canvas_frame.hpp"
#include "core/file/snapshot.hpp"
#include "ui/atlas_glyphs.hpp"

namespace morvandel {

AppState AppState::make(const CreationContext& context, const DocumentOpener& open) {
    AppState s;
    s.edit_document() = Document::new_default();
    s.take_start_snapshot();
    s.open_views.push_back(s.edit_document().diagrams.front().id);
    s.dock = default_dock_layout();
    s.menu_bar = build_menu_bar();
    s.canvas_fonts = CanvasFonts{context.fonts};

    std::optional<std::string> settings_trouble;
    if (context.store) {
        auto text = context.store->get(kSettingsKey);
        if (!text) {
            // Unseen, so it cannot have been kept elsewhere: saving over it could lose it.
            s.keep_stored_settings_ = true;
            settings_trouble = text.error();
        } else if (*text) {
            auto settings = read_settings_stored(**text);
            if (settings) {
                s.apply_settings(std::move(*settings));
            } else if (auto aside = context.store->set_aside(kSettingsKey); !aside) {
                // The text could not be kept elsewhere: saving over it would lose it for good.
                s.keep_stored_settings_ = true;
                settings_trouble = aside.error();
            }
        }
    }

    if (context.args.size() > 1) {
        std::filesystem::path path(context.args[1]);
        if (has_model_file_extension(path)) {
            const std::optional<FileIdentity> seen = file_identity(path);  // before reading
            std::vector<std::string> left_out;
            auto doc = open(path, &left_out);
            if (doc) {
                s.install_document(std::move(*doc), std::move(path), seen);
                s.canvas.status = left_out_status(left_out);
            } else {
                s.canvas.status = doc.error();
            }
        }
    }
    // Said after the model file (which may have its own message): the settings of this run are
    // not kept.
    if (settings_trouble)
        s.store_trouble(
            {StoreTrouble::Kind::SettingsNotKept, context.store->location(), std::move(*settings_trouble)});
    return s;
}

void AppState::store_trouble(const StoreTrouble& trouble) {
    if (store_trouble_told_) return;
    store_trouble_told_ = true;
    const std::string told = store_trouble_text(trouble);
    canvas.status = canvas.status && !started_ ? *canvas.status + " — " + told : told;
}

void AppState::take_start_snapshot() {
    history.current = current_snapshot_text();
    // The panes show the document's texts: its characters go into the font atlas.
    note_glyphs(history.current.str());
    saved_snapshot = history.current;
    saved_delta_.reset();
    mark_current_checked();
}

void AppState::note_changed_glyphs() const {
    const ByteRange changed = history.changed();
    note_glyphs(history.current.str(), changed.begin, changed.end);
}

void AppState::mark_current_checked() {
    checked_text_ = history.current;
    checked_revision_ = document_revision_;
}

Settings AppState::settings() const {
    return Settings{dock,           show_type_names, canvas.snap_to_grid, canvas.default_routing,
                    user_templates, export_dir};
}

void AppState::apply_settings(Settings settings) {
    // A layout the dock cannot draw is replaced by the default one.
    dock = is_usable(settings.dock) ? std::move(settings.dock) : default_dock_layout();
    show_type_names = settings.show_type_names;
    canvas.snap_to_grid = settings.snap_to_grid;
    canvas.default_routing = settings.default_routing;
    user_templates = std::move(settings.templates);
    export_dir = std::move(settings.export_dir);
}

void AppState::save(Store& store) {
    if (keep_stored_settings_) return;
    // The next save tries again.
    if (auto written = store.set(kSettingsKey, write_settings_stored(settings())); !written)
        store_trouble({StoreTrouble::Kind::NotWritten, store.location(), written.error()});
}

void AppState::open_view(std::size_t index) {
    if (index >= edit_document().diagrams.size()) return;
    const Diagram& view = edit_document().diagrams[index];
    bool open = false;
    for (const Id& id : open_views) open = open || id == view.id;
    if (!open) open_views.push_back(view.id);
    notation = view.notation;
    current_view = index;
    canvas.clear_selection();
    canvas.tool = CanvasTool::select();
}

void AppState::install_document(Document doc, std::optional<std::filesystem::path> path,
                                std::optional<FileIdentity> seen) {
    // All the memory first, while the current document stays: the canvas's upkeep after
    // reading (part of the opened document, not a change to it), its text, a new history and
    // the open tab.
    settle_views_after_reading(doc);
    SnapshotText text(serialize_document(doc));
    UndoHistory fresh;
    std::vector<Id> views;
    if (!doc.diagrams.empty()) views.push_back(doc.diagrams.front().id);

    edit_document() = std::move(doc);
    history = std::move(fresh);
    history.current = std::move(text);
    // The panes show the document's texts: its characters go into the font atlas.
    note_glyphs(history.current.str());
    saved_snapshot = history.current;
    saved_delta_.reset();
    mark_current_checked();
    unrecorded_change_ = false;
    snapshot_countdown = 0;
    file_path = std::move(path);
    file_seen = seen;
    current_view = 0;
    open_views = std::move(views);
    if (!document().diagrams.empty()) notation = document().diagrams.front().notation;
    canvas.clear_selection();
    canvas.status.reset();
}

}  // namespace morvandel
