/*
 * Turns views into the bytes of an export format and, for a whole document, into files on disk. A
 * single view passes an index check and the notation refusals, then goes to the AMEFF, SQL or BPMN
 * writer or is painted as SVG, from which the other picture formats are made. The export of all
 * views sends them one by one through that same path with one shared RenderProcess, and adds the
 * mirrored folder, a file name not yet used in the run and an atomic write. Errors travel as
 * Result texts, and the text for an empty view also decides that it counts as skipped, not failed.
 */
#include "core/export/view_export.hpp"

#include <map>
#include <new>
#include <set>
#include <system_error>

#include "core/exchange/ameff_writer.hpp"
#include "core/export/html_page.hpp"
#include "core/export/render_process.hpp"
#include "core/export/svg_render.hpp"
#include "core/export/svg_writer.hpp"
#include "core/file/atomic_write.hpp"
#include "core/file/file_name.hpp"
#include "core/notations/bpmn/bpmn_xml.hpp"
#include "core/notations/erd/sql_ddl.hpp"
#include "core/text/system_error_text.hpp"

namespace morvandel {
namespace {

// The notation formats whose writers live with their notation: the SQL script of an ERD view
// and the BPMN 2.0 XML of a BPMN view.
Result<std::string> export_notation_format(const Document& document, std::size_t view, ExportFormat format) {
    // Indexes the diagrams unchecked: export_view_bytes has already tested the index and refused a
    // view of another notation.
    if (format == ExportFormat::Sql) return write_view_sql(document.model, document.diagrams[view]);
    return write_bpmn_xml(document, view);
}

// Goes from cheap to costly: the size alone settles whether the view is empty or too large for a
// PNG or JPG, and only then is the SVG painted. That one SVG text is the answer itself, the
// renderer's input or the picture inside the HTML page.
Result<std::string> export_picture(const Document& document, std::size_t view, ExportFormat format,
                                   const FontMetrics& metrics, RenderProcess& renderer) {
    const std::optional<std::array<float, 2>> size = view_svg_size(document, view);
    if (!size) return fail("de view is leeg");
    // A picture too large to make is refused before the SVG is painted.
    if (format == ExportFormat::Png || format == ExportFormat::Jpg)
        if (auto raster = raster_size((*size)[0], (*size)[1]); !raster) return fail(raster.error());
    std::optional<std::string> svg = render_view_svg(document, view, metrics);
    if (!svg) return fail("de view is leeg");
    switch (format) {
        case ExportFormat::Svg:
            // Moved, since the text can be large and is not needed after this.
            return std::move(*svg);
        case ExportFormat::Png:
        case ExportFormat::Jpg:
        case ExportFormat::Pdf:
            return renderer.render(*svg, format);
        case ExportFormat::Html:
            return build_html_page(document.model, document.diagrams[view], *svg);
        default:
            return fail("deze view bestaat niet");  // not a picture format; never asked
    }
}

}  // namespace

std::string_view export_format_extension(ExportFormat format) {
    // Indexed by the enumerator's value without a range check, so the order here must follow
    // ExportFormat and a new format needs its own entry.
    constexpr std::array<std::string_view, 8> extensions{"png", "jpg", "svg", "pdf", "html", "xml", "sql", "bpmn"};
    return extensions[static_cast<std::size_t>(format)];
}

std::optional<std::string> export_unavailable_message(ExportFormat format, const Diagram& view) {
    // Tested first, so a RACI view asked for as SQL gets the RACI explanation and not the SQL one.
    if (view.notation == Notation::Raci)
        return std::string("Een RACI-view exporteer je als CSV via Repository \u2192 RACI-matrix\u2026");
    if (format == ExportFormat::Sql && view.notation != Notation::Erd)
        return std::string("SQL kan alleen vanuit een ERD-view.");
    if (format == ExportFormat::BpmnXml && view.notation != Notation::Bpmn)
        return std::string("BPMN 2.0 XML kan alleen vanuit een BPMN-view.");
    return std::nullopt;
}

namespace {

Result<std::string> export_view_bytes(const Document& document, std::size_t view, ExportFormat format,
                                      const FontMetrics& metrics, RenderProcess& renderer) {
    // Must come before the refusal check, which already reads the diagram at this index.
    if (view >= document.diagrams.size()) return fail("deze view bestaat niet");
    if (auto refusal = export_unavailable_message(format, document.diagrams[view])) return fail(std::move(*refusal));
    switch (format) {
        case ExportFormat::Ameff:
            return write_ameff(document, view);
        case ExportFormat::Sql:
        case ExportFormat::BpmnXml:
            return export_notation_format(document, view, format);
        default:
            return export_picture(document, view, format, metrics, renderer);
    }
}

// The pictures are made by `renderer`.
Result<std::string> export_view_through(const Document& document, std::size_t view, ExportFormat format,
                                        const FontMetrics& metrics, RenderProcess& renderer) {
    // A view too large for the memory left ends its export, never the program.
    try {
        // Because the catch sits around one view, a run over all views records the shortage as
        // that view's failure and goes on with the next.
        return export_view_bytes(document, view, format, metrics, renderer);
    } catch (const std::bad_alloc&) {
        return fail("onvoldoende geheugen");
    }
}

}  // namespace

Result<std::string> export_view(const Document& document, std::size_t view, ExportFormat format,
                                const FontMetrics& metrics) {
    RenderProcess renderer;
    return export_view_through(document, view, format, metrics, renderer);
}

std::filesystem::path view_export_folder(const Document& document, const Diagram& view,
                                         const std::filesystem::path& root) {
    std::filesystem::path folder = root;
    if (!view.folder) return folder;
    // Walk up the folder records (at most once per folder, so a cycle read from a file ends),
    // then name the subfolders from the top down: a folder name may itself hold " / ".
    std::vector<const Folder*> chain;
    std::optional<Id> at = view.folder;
    while (at && chain.size() < document.folders.size()) {
        const Folder* found = nullptr;
        // The loop does not stop at a match, so if two records share an id the last one counts.
        for (const Folder& f : document.folders)
            if (f.id == *at) found = &f;
        // An id without a record ends the walk; the folders gathered so far are then placed
        // directly below the root.
        if (!found) break;
        // A folder met twice means a cycle. With A inside B and B inside A, the chain becomes A, B
        // and stops when A turns up again, before the size limit is reached.
        bool seen = false;
        for (const Folder* c : chain) seen = seen || c == found;
        if (seen) break;
        chain.push_back(found);
        at = found->parent;
    }
    // The chain runs from the view's own folder upwards, so it is read backwards: Sub, Top gives
    // root/Top/Sub.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) folder /= export_file_stem((*it)->name);
    return folder;
}

ExportAllOutcome export_all_views(const Document& document, ExportFormat format,
                                  const std::filesystem::path& root, const FontMetrics& metrics) {
    ExportAllOutcome out;
    RenderProcess renderer;  // one for every picture
    std::set<std::filesystem::path> given_out;
    const std::string extension(export_format_extension(format));
    for (std::size_t i = 0; i < document.diagrams.size(); ++i) {
        const Diagram& view = document.diagrams[i];
        // A refused view leaves before a path is chosen, so it uses up no file name.
        if (export_unavailable_message(format, view)) {
            ++out.skipped;
            continue;
        }
        const std::filesystem::path folder = view_export_folder(document, view, root);
        const std::string stem = export_file_stem(view.name);
        std::filesystem::path candidate = folder / fit_file_name(stem, "." + extension);
        // Three views named A in one folder become "A.png", "A (2).png" and "A (3).png". Only
        // paths of this run are compared, so a file left by an earlier export is replaced, not
        // numbered around.
        for (int n = 2; given_out.count(candidate); ++n)
            candidate = folder / fit_file_name(stem, " (" + std::to_string(n) + ")." + extension);
        // Claimed before the export runs: a view that proves empty or fails keeps its name, and a
        // later namesake still gets "(2)".
        given_out.insert(candidate);

        auto bytes = export_view_through(document, i, format, metrics, renderer);
        if (!bytes) {
            // Compared by text, so this must stay identical to the message export_picture gives
            // for an empty view.
            if (bytes.error() == "de view is leeg")
                ++out.skipped;
            else
                out.failures.push_back(view.name + ": " + bytes.error());
            continue;
        }
        std::error_code ec;
        // Made only once the bytes exist, so a view that gives none creates no folder. A folder
        // that is already there is no error.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            out.failures.push_back(view.name + ": " + system_error_text(ec));
            continue;
        }
        auto written = write_file_atomically(candidate, *bytes);
        if (!written) {
            out.failures.push_back(view.name + ": " + written.error());
            continue;
        }
        ++out.written;
    }
    return out;
}

std::string export_all_summary(const ExportAllOutcome& outcome, ExportFormat format,
                               const std::filesystem::path& root) {
    std::string text = outcome.written == 1 ? "1 view ge\u00ebxporteerd naar " + root.string()
                                            : std::to_string(outcome.written) + " views ge\u00ebxporteerd naar " +
                                                  root.string();
    if (outcome.skipped > 0)
        text += "; " + std::to_string(outcome.skipped) + " overgeslagen (leeg of niet als " +
                std::string(export_format_label(format)) + ")";
    // Only the first failure is quoted, which is that of the earliest failing view because
    // failures are added in view order.
    if (!outcome.failures.empty())
        text += "; " + std::to_string(outcome.failures.size()) + " mislukt, o.a. " + outcome.failures.front();
    return text;
}

}  // namespace morvandel
