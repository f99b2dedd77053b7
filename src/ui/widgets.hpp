#pragma once
// Thin wrappers over the ImGui widgets the application uses. Each draws the widget exactly as
// ImGui does and, when a widget log is installed in the current ImGui context, records what was
// drawn where, so a headless test can find a widget by its text and press it.

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace morvandel {

enum class WidgetKind { Button, Checkbox, Selectable, InputText, Text, Tab, Combo, Header };

struct WidgetRecord {
    WidgetKind kind;
    std::string text;  // the visible text: a label up to "##", or the drawn text
    ImGuiID id;        // 0 for plain text
    ImVec2 min;
    ImVec2 max;
    std::string window;  // the name of the window it was drawn in
};

struct WidgetLog {
    std::vector<WidgetRecord> items;
};

// Installs `log` in the current ImGui context; nullptr (the default) records nothing.
void set_widget_log(WidgetLog* log);

// The part of a widget label that is shown: everything before "##".
std::string_view visible_label(std::string_view label);

namespace ui {

bool button(const char* label, const ImVec2& size = ImVec2(0, 0));
bool checkbox(const char* label, bool* value);
bool selectable(const char* label, bool selected, ImGuiSelectableFlags flags = 0,
                const ImVec2& size = ImVec2(0, 0));
// A selectable showing user text, under the id "##tekst" in the current id scope (push one per
// item); the text is never read as a label.
bool selectable_text(std::string_view text, bool selected, ImGuiSelectableFlags flags = 0, float width = 0);
// An invisible button under `id`, recorded with `text` (a palette entry drawn by hand).
bool invisible_button(std::string_view text, const char* id, const ImVec2& size, ImGuiButtonFlags flags = 0,
                      WidgetKind kind = WidgetKind::Button);
bool small_button(const char* label);
// Text fields over a std::string. They keep every character (the GUI library holds code points
// of 32 bits) and, as a field writes back a C string, a text a field changed ends before its
// first NUL: no field leaves a NUL of its own in a text.
bool input_text(const char* label, std::string* text, ImGuiInputTextFlags flags = 0,
                ImGuiInputTextCallback callback = nullptr, void* user_data = nullptr);
bool input_text_with_hint(const char* label, const char* hint, std::string* text,
                          ImGuiInputTextFlags flags = 0);
bool input_text_multiline(const char* label, std::string* text, const ImVec2& size = ImVec2(0, 0),
                          ImGuiInputTextFlags flags = 0);
// For a field drawn with ImGui's own std::string overloads: after it reported a change, cuts
// the text before its first NUL, as the wrappers above do.
void end_at_first_nul(std::string& text);
bool radio_button(const char* label, bool active);
// A button showing user text, under `id` in the current id scope; the text is never read as a
// label.
bool text_button(std::string_view text, const char* id);
// ImGui::BeginTabItem; its item rectangle is the tab.
bool tab_item(const char* label, bool* open, ImGuiTabItemFlags flags = 0);
// User text, never a format string.
void text(std::string_view text);

// The part of a user text that is drawn: the whole text, or for a text longer than any pane
// can show on one line, its first 4,096 bytes (whole characters) and "…". Measuring a text of
// megabytes in every frame would keep an idle program busy.
class ShownText {
public:
    static constexpr std::size_t kShownTextBytes = 4096;
    explicit ShownText(std::string_view text);
    std::string_view view() const { return view_; }

private:
    std::string storage_;
    std::string_view view_;
};
// ImGui::BeginCombo, recorded with the text on its closed face.
bool begin_combo(const char* label, const char* preview, ImGuiComboFlags flags = 0);
// ImGui::BeginMenu (an entry that opens a nested menu), recorded as a selectable over its label
// text where it is placed.
bool begin_menu(const char* label, bool enabled = true);
// ImGui::CollapsingHeader, recorded with its visible label.
bool collapsing_header(const char* label, ImGuiTreeNodeFlags flags = 0);
// Records the last item with `text`, for a widget drawn by hand.
void record_last_item(WidgetKind kind, std::string_view text);

}  // namespace ui
}  // namespace morvandel
