// The question about unsaved changes, the question before overwriting a file another program
// changed, the messages of an exchange-format import, and the "Over Morvandel" window.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <utility>

#include "app/app_state.hpp"
#include "ui/keyboard.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// The wrap position is measured from the cursor, so the text is 420 wide wherever it starts.
// `show_import_messages_dialog` measures its messages with the same 420; change both together.
void wrapped(std::string_view text) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 420.0f);
    ui::text(text);
    ImGui::PopTextWrapPos();
}

}  // namespace

// Inside the modal a click on a save choice is only noted; it is carried out after `modals.end()`,
// so that no file dialog or document change starts halfway through drawing the popup. "Annuleren"
// drops the waiting action at once.
void AppState::show_unsaved_dialog(FileDialogs& dialogs) {
    if (!pending_action) return;
    enum class Choice { None, Save, DontSave } choice = Choice::None;
    if (modals.begin("niet-opgeslagen")) {
        ui::text("Wijzigingen opslaan?");
        wrapped("De repository heeft wijzigingen die nog niet zijn opgeslagen.");
        ImGui::Dummy(ImVec2(0, 8));
        if (ui::button("Opslaan")) choice = Choice::Save;
        ImGui::SameLine();
        if (ui::button("Niet opslaan")) choice = Choice::DontSave;
        ImGui::SameLine();
        if (ui::button("Annuleren")) pending_action.reset();
    }
    modals.end();
    if (choice == Choice::None || !pending_action) return;

    // Copied and cleared before anything runs: the question does not come back next frame, and a
    // question raised by the action itself is not wiped afterwards.
    const PendingAction action = *pending_action;
    pending_action.reset();
    if (choice == Choice::DontSave) {
        perform_pending_action(action, dialogs);
        return;
    }
    save_document(dialogs, action);
}

void AppState::show_overwrite_dialog(FileDialogs& dialogs) {
    if (!overwrite_question) return;
    bool overwrite = false;
    if (modals.begin("bestand-gewijzigd")) {
        ui::text("Bestand gewijzigd");
        wrapped("Het bestand is sinds het openen of opslaan door een ander programma gewijzigd. Toch "
                "overschrijven?");
        ImGui::Dummy(ImVec2(0, 8));
        if (ui::button("Overschrijven")) overwrite = true;
        ImGui::SameLine();
        if (ui::button("Annuleren")) overwrite_question.reset();  // what waited for the save too
    }
    modals.end();
    if (!overwrite || !overwrite_question) return;

    // Emptied before the save for the same reason: a question that the save raises again must
    // stay. What waited for the save lives on only in `then`.
    const std::optional<PendingAction> then = std::exchange(overwrite_question, std::nullopt)->then;
    // The order of the conditions matters: the waiting action runs only after a save that
    // succeeded. When it fails, `then` is dropped here and the action does not run.
    if (file_path && save_to_path(*file_path) && then) perform_pending_action(*then, dialogs);
}

void AppState::show_import_messages_dialog() {
    if (import_messages.empty()) return;
    if (modals.begin("importmeldingen")) {
        ui::text("Geïmporteerd, met meldingen");
        wrapped("Niet alles uit het bestand past in ArchiMate 4:");
        // As high as the wrapped messages need, up to 300; only then does the list scroll.
        const ImGuiStyle& style = ImGui::GetStyle();
        float needed = style.WindowPadding.y * 2;
        for (const std::string& message : import_messages) {
            const std::string line = "• " + message;
            // Measured with the same bullet and width as drawn below, and `false` keeps text after
            // "##" in the measure. With padding 8, spacing 4 and one-line messages of 13 high,
            // three need 16 + 3 × 17 = 67; the seventeenth brings it to 305, and the list scrolls.
            needed += ImGui::CalcTextSize(line.c_str(), line.c_str() + line.size(), false, 420.0f).y +
                      style.ItemSpacing.y;
        }
        const float height = std::min(300.0f, needed);
        ImGui::BeginChild("meldingen", ImVec2(440.0f, height), false);
        for (const std::string& message : import_messages) wrapped("• " + message);
        ImGui::EndChild();
        if (ui::button("OK")) import_messages.clear();
    }
    modals.end();
}

void AppState::show_about_window() {
    if (!about_open) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    // Wide enough for the whole title beside the close button.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float title = ImGui::CalcTextSize("Over Morvandel").x + style.FramePadding.x * 4 +
                        style.ItemInnerSpacing.x + ImGui::GetFontSize() + style.WindowPadding.x * 2;
    // Automatic resizing would otherwise shrink the window to its two short lines and cut off the
    // title. `FLT_MAX` leaves the upper size free.
    ImGui::SetNextWindowSizeConstraints(ImVec2(title, 0), ImVec2(FLT_MAX, FLT_MAX));
    if (ImGui::Begin("Over Morvandel", &about_open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings)) {
        ui::text("Morvandel");
        ui::text("Versie 0.1");
    }
    if (ui::escape_closes_focused_window()) about_open = false;
    // ImGui wants `End` for every `Begin` of a window, also when `Begin` answered false, so it
    // stands outside the `if`.
    ImGui::End();
}

}  // namespace morvandel
