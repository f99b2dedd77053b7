/*
 * Builds one GTK dialog per request, blocks until it is answered and returns the choice, with a
 * cancel as no path or false. The public methods first go through ready(), which starts GTK once
 * and keeps the outcome in state_. The choosers then end in run(), which destroys the widget it is
 * given. The overwrite question yields no path, so it repeats the closing steps of run() itself:
 * destroy, handle GTK's pending events, clear ImGui's keys.
 */
#include "platform/gtk_file_dialogs.hpp"

#include <gtk/gtk.h>
#include <imgui.h>

#include <algorithm>

namespace morvandel {
namespace {

// No GTK main loop runs between dialogs, so a destroyed dialog could stay on the screen until its
// pending events are handled here.
void pump_events() {
    while (gtk_events_pending()) gtk_main_iteration();
}

// The window saw the keys go down but not up while the dialog held the keyboard: forget
// them, so a held Ctrl does not linger and no command repeats.
void forget_held_keys() {
    // GetIO needs a current context; without one there are no keys to clear.
    if (!ImGui::GetCurrentContext()) return;
    ImGuiIO& io = ImGui::GetIO();
    std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
    io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
}

void add_filters(GtkFileChooser* chooser, const std::vector<FileType>& types) {
    for (const FileType& type : types) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, type.label.c_str());
        // Extensions come without a dot: "png" becomes the pattern "*.png".
        for (const std::string& ext : type.extensions)
            gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
        gtk_file_chooser_add_filter(chooser, filter);  // the chooser takes the reference
    }
}

std::optional<std::filesystem::path> run(GtkWidget* dialog) {
    std::optional<std::filesystem::path> chosen;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // GTK returns a newly allocated string, or null when the selection has no local path; an
        // accepted dialog then counts as a cancel. The path copies the name before it is freed.
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog))) {
            chosen = std::filesystem::path(name);
            g_free(name);
        }
    }
    gtk_widget_destroy(dialog);
    pump_events();
    forget_held_keys();
    return chosen;
}

}  // namespace

bool GtkFileDialogs::ready() {
    if (state_ == 0) {
        // Must precede the start of GTK, which would otherwise set the process's locale from the
        // environment and could change how C functions read and write decimal points.
        gtk_disable_setlocale();
        // Unlike gtk_init, this returns false when no display can be opened instead of ending the
        // program. The -1 is kept, so later dialogs do not try again.
        state_ = gtk_init_check(nullptr, nullptr) ? 1 : -1;
    }
    return state_ == 1;
}

std::optional<std::filesystem::path> GtkFileDialogs::open_file(const std::vector<FileType>& types) {
    if (!ready()) return std::nullopt;
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new("Openen", nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Annuleren",
                                    GTK_RESPONSE_CANCEL, "_Openen", GTK_RESPONSE_ACCEPT, nullptr);
    add_filters(GTK_FILE_CHOOSER(dialog), types);
    return run(dialog);
}

void set_start_folder(GtkFileChooser* chooser, const std::optional<std::filesystem::path>& folder) {
    if (folder && !folder->empty()) gtk_file_chooser_set_current_folder(chooser, folder->c_str());
}

std::optional<std::filesystem::path> GtkFileDialogs::save_file(
    const std::string& proposed_name, const std::vector<FileType>& types,
    const std::optional<std::filesystem::path>& start_folder) {
    if (!ready()) return std::nullopt;
    GtkWidget* dialog =
        gtk_file_chooser_dialog_new("Opslaan", nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, "_Annuleren",
                                    GTK_RESPONSE_CANCEL, "_Opslaan", GTK_RESPONSE_ACCEPT, nullptr);
    // The chooser itself asks before an existing file is replaced, so an accepted path has already
    // been confirmed.
    gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
    set_start_folder(GTK_FILE_CHOOSER(dialog), start_folder);
    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(dialog), proposed_name.c_str());
    add_filters(GTK_FILE_CHOOSER(dialog), types);
    return run(dialog);
}

std::optional<std::filesystem::path> GtkFileDialogs::pick_folder(
    const std::string& title, const std::optional<std::filesystem::path>& start_folder) {
    if (!ready()) return std::nullopt;
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.empty() ? "Map kiezen" : title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Annuleren", GTK_RESPONSE_CANCEL,
        "_Kiezen", GTK_RESPONSE_ACCEPT, nullptr);
    set_start_folder(GTK_FILE_CHOOSER(dialog), start_folder);
    return run(dialog);
}

bool GtkFileDialogs::confirm_overwrite(const std::filesystem::path& path) {
    if (!ready()) return false;
    // The name is passed as an argument, so a percent sign in it is not read as a format. Only the
    // last part of the path is shown: "/tmp/a.pdf" asks about "a.pdf".
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE,
                                               "%s bestaat al. Vervangen?", path.filename().c_str());
    gtk_dialog_add_buttons(GTK_DIALOG(dialog), "_Annuleren", GTK_RESPONSE_CANCEL, "_Vervangen",
                           GTK_RESPONSE_ACCEPT, nullptr);
    // Closing the window gives another response than accept, so it counts as no.
    const bool yes = gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT;
    gtk_widget_destroy(dialog);
    pump_events();
    forget_held_keys();
    return yes;
}

}  // namespace morvandel
