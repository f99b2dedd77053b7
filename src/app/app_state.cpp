#include "app/app_state.hpp"

#include "app/settings.hpp"
#include "core/by_notation/canvas_frame.hpp"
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

    if (context.store) {
        if (auto text = context.store->get(kSettingsKey)) {
            auto settings = read_settings_stored(*text);
            if (settings) {
                s.apply_settings(std::move(*settings));
            } else if (!context.store->set_aside(kSettingsKey)) {
                // The text could not be kept elsewhere: saving over it would lose it for good.
                s.keep_stored_settings_ = true;
            }
        }
    }

    if (context.args.size() > 1) {
        std::filesystem::path path(context.args[1]);
        if (has_model_file_extension(path)) {
            std::vector<std::string> left_out;
            auto doc = open(path, &left_out);
            if (doc) {
                s.install_document(std::move(*doc), std::move(path));
                s.canvas.status = left_out_status(left_out);
            } else {
                s.canvas.status = doc.error();
            }
        }
    }
    // Said once, after the model file (which may have its own message): the settings of this
    // run are not kept.
    if (s.keep_stored_settings_) {
        const std::string told = settings_not_kept_text(context.store->location());
        s.canvas.status = s.canvas.status ? *s.canvas.status + " — " + told : told;
    }
    return s;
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
    // A failed write is not reported; the next save tries again.
    (void)store.set(kSettingsKey, write_settings_stored(settings()));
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

void AppState::install_document(Document doc, std::optional<std::filesystem::path> path) {
    edit_document() = std::move(doc);
    // The canvas's upkeep after reading is part of the opened document, not a change to it.
    settle_views_after_reading(edit_document());
    history = UndoHistory{};
    take_start_snapshot();
    snapshot_countdown = 0;
    file_path = std::move(path);
    current_view = 0;
    open_views.clear();
    if (!document().diagrams.empty()) {
        open_views.push_back(document().diagrams.front().id);
        notation = document().diagrams.front().notation;
    }
    canvas.clear_selection();
    canvas.status.reset();
}

}  // namespace morvandel
