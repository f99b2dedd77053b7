// The ERD SQL the Eigenschappen pane asked for: onto the clipboard, or into a file chosen in
// the save dialog.
#include <new>
#include <string>

#include "app/app_state.hpp"
#include "core/file/atomic_write.hpp"
#include "core/file/file_name.hpp"
#include "core/notations/erd/sql_ddl.hpp"

namespace morvandel {

void AppState::carry_out_sql_output(FrameContext& frame) {
    PendingSqlOutput request = std::exchange(sql_output, PendingSqlOutput{});
    if (request.clipboard_text) {
        frame.clipboard.set_text(*request.clipboard_text);
        canvas.status = "SQL gekopieerd";
    }
    if (request.save_database) {
        const Element* database = edit_document().model.element(*request.save_database);
        const std::string proposal = database ? fit_file_name(export_file_stem(database->name), ".sql") : "database.sql";
        const auto path = frame.dialogs.save_file(proposal, {FileType{"SQL", {"sql"}}});
        if (!path) return;
        // The text of the database as it is now, after the dialog.
        std::string text;
        try {
            text = write_database_sql(edit_document().model, *request.save_database);
        } catch (const std::bad_alloc&) {
            canvas.status = "opslaan mislukt: onvoldoende geheugen";
            return;
        }
        auto written = write_file_atomically(*path, text);
        canvas.status = written ? "SQL opgeslagen in " + path->string() : "opslaan mislukt: " + written.error();
    }
}

}  // namespace morvandel
