#pragma once
// One view to the bytes of one export format, the refusals per notation and format, and the
// export of every view into a folder tree that mirrors the view folders.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/export_format.hpp"
#include "core/model/document.hpp"
#include "core/paint/text_layout.hpp"
#include "core/result.hpp"

namespace morvandel {

// "png", "jpg", "svg", "pdf", "html", "xml", "sql", "bpmn".
std::string_view export_format_extension(ExportFormat format);

// Why the view cannot be exported in the format: every format of a RACI view, SQL outside
// an ERD view, BPMN 2.0 XML outside a BPMN view. None when it can.
std::optional<std::string> export_unavailable_message(ExportFormat format, const Diagram& view);

// The file's bytes of the view at `view` in the format; never writes a file. Failures:
// "deze view bestaat niet", a refusal, "de view is leeg" for a picture of a view with
// nothing to draw, and the failures of the picture formats ("onvoldoende geheugen" when the
// memory for the picture cannot be had; the picture is made in a process of its own, see
// render_process.hpp). Texts are laid out with `metrics`.
Result<std::string> export_view(const Document& document, std::size_t view, ExportFormat format,
                                const FontMetrics& metrics);

// The folder a view's files go to below `root`: one subfolder per folder from the top level
// down to the view's folder, each named by export_file_stem of the folder's own name.
std::filesystem::path view_export_folder(const Document& document, const Diagram& view,
                                         const std::filesystem::path& root);

struct ExportAllOutcome {
    std::size_t written = 0;
    std::size_t skipped = 0;  // refused for the format, or empty
    std::vector<std::string> failures;  // "{view}: {message}", in view order
};

// Writes every view of the document in the format below `root`, each as
// "{stem}.{extension}" in its mirrored folder ("{stem} (2).{extension}", ... when this run
// already gave that path out), creating folders as needed; every file is written atomically.
// One render process makes every picture (see render_process.hpp).
ExportAllOutcome export_all_views(const Document& document, ExportFormat format,
                                  const std::filesystem::path& root, const FontMetrics& metrics);

// "1 view geëxporteerd naar {}" or "{} views geëxporteerd naar {}", with the skipped count
// and the first of the failures when there are any.
std::string export_all_summary(const ExportAllOutcome& outcome, ExportFormat format,
                               const std::filesystem::path& root);

}  // namespace morvandel
