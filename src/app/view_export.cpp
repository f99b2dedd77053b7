// The view exports of the menu: one view through the save dialog or straight into the last
// export folder, and every view into a folder tree. A command only notes the export and says
// "Bezig met exporteren…"; the next frame carries it out, after that status was drawn.
#include <system_error>
#include <utility>

#include "app/app_state.hpp"
#include "core/export/view_export.hpp"
#include "core/file/atomic_write.hpp"
#include "core/file/file_name.hpp"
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
    if (auto path = dialogs.save_file(fit_file_name(export_file_stem(*name), "." + extension), types, export_dir))
        write_view_export(format, *path);
}

void AppState::write_view_export(ExportFormat format, const std::filesystem::path& path) {
    const std::vector<Diagram>& views = document().diagrams;
    if (current_view >= views.size()) {
        canvas.status = "Exporteren mislukt: deze view bestaat niet";
        return;
    }
    pending_export = PendingExport{format, path, views[current_view].id};
    canvas.status = kExportBusyStatus;
}

void AppState::carry_out_pending_export() {
    if (!pending_export) return;
    const PendingExport job = *std::exchange(pending_export, std::nullopt);
    if (!job.view) {
        const ExportAllOutcome outcome = with_export_metrics(canvas_fonts, [&](const FontMetrics& metrics) {
            return morvandel::export_all_views(document(), job.format, job.path, metrics);
        });
        export_dir = job.path;
        canvas.status = export_all_summary(outcome, job.format, job.path);
        return;
    }
    // The view the command named, wherever it stands now.
    const std::vector<Diagram>& views = document().diagrams;
    std::size_t index = 0;
    while (index < views.size() && views[index].id != *job.view) ++index;
    auto bytes = with_export_metrics(canvas_fonts, [&](const FontMetrics& metrics) {
        return export_view(document(), index, job.format, metrics);
    });
    if (!bytes) {
        canvas.status = "Exporteren mislukt: " + bytes.error();
        return;
    }
    if (auto written = write_file_atomically(job.path, *bytes); !written) {
        canvas.status = "Exporteren mislukt: " + written.error();
        return;
    }
    export_dir = job.path.has_parent_path() ? std::optional(job.path.parent_path()) : std::nullopt;
    canvas.status = "View ge\u00ebxporteerd naar " + job.path.string();
}

void AppState::quick_export_jpg(FileDialogs& dialogs) {
    if (!export_dir || !is_folder(*export_dir)) {
        export_view_dialog(dialogs, ExportFormat::Jpg);
        return;
    }
    const std::optional<std::string> name = export_default_name(ExportFormat::Jpg);
    if (!name) return;
    write_view_export(ExportFormat::Jpg, *export_dir / fit_file_name(export_file_stem(*name), ".jpg"));
}

void AppState::export_all_views(FileDialogs& dialogs, ExportFormat format) {
    const auto folder =
        dialogs.pick_folder("Map voor alle views als " + std::string(export_format_label(format)), export_dir);
    if (!folder) return;
    pending_export = PendingExport{format, *folder, std::nullopt};
    canvas.status = kExportBusyStatus;
}

}  // namespace morvandel
