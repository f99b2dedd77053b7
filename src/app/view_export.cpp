// The view exports of the menu: one view through the save dialog or straight into the last
// export folder, and every view into a folder tree.
#include <system_error>

#include "app/app_state.hpp"
#include "core/export/file_name.hpp"
#include "core/export/view_export.hpp"
#include "core/file/atomic_write.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {
namespace {

// Exported texts are laid out as the canvas lays them out: with the atlas's metrics once the
// canvas fonts are baked, else from the same embedded font file.
template <class F>
auto with_export_metrics(const CanvasFonts& fonts, F&& f) {
    if (fonts.fonts.empty()) {
        const StbFontMetrics metrics;
        return f(static_cast<const FontMetrics&>(metrics));
    }
    const ImGuiFontMetrics metrics(fonts);
    return f(static_cast<const FontMetrics&>(metrics));
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

}  // namespace

std::optional<std::string> AppState::export_default_name(ExportFormat format) {
    if (!current_view_is_shown()) {
        canvas.status = "Open eerst de view die je wilt exporteren.";
        return std::nullopt;
    }
    const Diagram& view = edit_document().diagrams[current_view];
    if (auto refusal = export_unavailable_message(format, view)) {
        canvas.status = std::move(*refusal);
        return std::nullopt;
    }
    return view.name;
}

void AppState::export_view_dialog(FileDialogs& dialogs, ExportFormat format) {
    const std::optional<std::string> name = export_default_name(format);
    if (!name) return;
    const std::string extension(export_format_extension(format));
    const std::vector<FileType> types{FileType{std::string(export_format_label(format)), {extension}}};
    if (auto path = dialogs.save_file(export_file_stem(*name) + "." + extension, types, export_dir))
        write_view_export(format, *path);
}

void AppState::write_view_export(ExportFormat format, const std::filesystem::path& path) {
    auto bytes = with_export_metrics(canvas_fonts, [&](const FontMetrics& metrics) {
        return export_view(edit_document(), current_view, format, metrics);
    });
    if (!bytes) {
        canvas.status = "Exporteren mislukt: " + bytes.error();
        return;
    }
    if (auto written = write_file_atomically(path, *bytes); !written) {
        canvas.status = "Exporteren mislukt: " + written.error();
        return;
    }
    export_dir = path.has_parent_path() ? std::optional(path.parent_path()) : std::nullopt;
    canvas.status = "View ge\u00ebxporteerd naar " + path.string();
}

void AppState::quick_export_jpg(FileDialogs& dialogs) {
    if (!export_dir || !is_folder(*export_dir)) {
        export_view_dialog(dialogs, ExportFormat::Jpg);
        return;
    }
    const std::optional<std::string> name = export_default_name(ExportFormat::Jpg);
    if (!name) return;
    write_view_export(ExportFormat::Jpg, *export_dir / (export_file_stem(*name) + ".jpg"));
}

void AppState::export_all_views(FileDialogs& dialogs, ExportFormat format) {
    const auto folder =
        dialogs.pick_folder("Map voor alle views als " + std::string(export_format_label(format)), export_dir);
    if (!folder) return;
    const ExportAllOutcome outcome = with_export_metrics(canvas_fonts, [&](const FontMetrics& metrics) {
        return morvandel::export_all_views(edit_document(), format, *folder, metrics);
    });
    export_dir = *folder;
    canvas.status = export_all_summary(outcome, format, *folder);
}

}  // namespace morvandel
