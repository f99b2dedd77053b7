/*
 * Writes a RACI matrix as text, row by row, taking letters and remarks from one cell index built
 * at the start, so that the relationships are not walked again for each cell.
 */
#include "core/notations/raci/raci_csv.hpp"

#include "core/analysis/impact_report.hpp"
#include "core/file/file_name.hpp"
#include "core/notations/raci/raci_matrix.hpp"

namespace morvandel {

std::string write_raci_csv(const Model& model, std::span<const Id> rows, std::span<const Id> columns) {
    const RaciCellIndex cells(model);
    std::string out = "Activiteit;Type";
    for (const Id& c : columns) {
        // The separator is written even when the element is missing, so the later fields stay in
        // their columns.
        out += ';';
        if (const Element* e = model.element(c)) out += quote_csv_field(e->name);
    }
    out += ";Opmerkingen\n";
    for (const Id& row : rows) {
        const Element* e = model.element(row);
        if (e) out += quote_csv_field(e->name);
        out += ';';
        if (e) out += display_name(e->kind);
        for (const Id& c : columns) {
            out += ';';
            if (auto shown = cells.cell(c, row).shown()) out += raci_letter_text(*shown);
        }
        out += ';';
        // Remarks need no quoting: they are fixed texts joined by a comma and hold no semicolon.
        out += join_raci_remarks(raci_row_remarks(cells, row, columns));
        out += '\n';
    }
    return out;
}

std::string raci_export_file_name(std::string_view model_name) {
    return fit_file_name("RACI " + export_file_stem(model_name), ".csv");
}

}  // namespace morvandel
