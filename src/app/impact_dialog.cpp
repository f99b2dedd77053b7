// The modal impact analysis in the frame: shown while its state is set, closed when its element
// is gone or on "Sluiten" (Escape closes it at the start of the frame); a clicked result is
// selected and centred, an export is written where the save dialog says.
#include <imgui.h>

#include <new>
#include <string>

#include "app/app_state.hpp"
#include "core/analysis/impact_report.hpp"
#include "core/file/atomic_write.hpp"
#include "core/file/file_name.hpp"
#include "ui/analysis/impact_window.hpp"

namespace morvandel {

void AppState::show_impact_dialog(FileDialogs& dialogs) {
    if (!impact) return;
    const Model& model = document().model;
    const Element* found = model.element(impact->element);
    if (!found) {
        impact.reset();
        return;
    }
    const Element element = *found;
    const DependencyGraph graph(model, impact->settings);
    const auto sections = build_impact_sections(model, graph, element.id, impact->min_criticality);

    ImpactWindowRequests requests;
    if (modals.begin("impactanalyse", ui::ModalOptions{impact_window_size()}))
        show_impact_window(model, graph, element, sections, *impact, requests, canvas_fonts);
    modals.end();

    if (requests.select) {
        canvas.select(SelectionKind::element(*requests.select));
        if (current_view_is_shown())
            if (const Node* node = document().diagrams[current_view].node(*requests.select))
                canvas.centre_on(node->rect.center());
    }
    if (requests.export_format) try {
        const bool csv = *requests.export_format == "csv";
        const std::string extension = csv ? "csv" : "html";
        const std::string text = csv ? write_impact_csv(model, element.id, sections)
                                     : write_impact_html(model, element.id, sections);
        // A "/" in the name must not lead the proposal into another folder.
        const std::string proposal =
            impact_export_file_name(sanitize_file_name_chars(element.name), extension);
        if (auto path = dialogs.save_file(proposal, {FileType{csv ? "CSV" : "HTML", {extension}}})) {
            auto written = write_file_atomically(*path, text);
            canvas.status = written ? std::string("Impactanalyse geëxporteerd.")
                                    : "Exporteren mislukt: " + written.error();
        }
    } catch (const std::bad_alloc&) {
        // A report too large for the memory left ends its export, never the program.
        canvas.status = "Exporteren mislukt: onvoldoende geheugen";
    }
    if (requests.close) impact.reset();
}

}  // namespace morvandel
