/*
 * Wraps ImGui widgets so that what they draw can also be read back from a log. A wrapper usually
 * calls ImGui first and `record` straight after, because the id and rectangle are taken from
 * ImGui's last item. Combos and menus work the other way round: opening one makes another window
 * current, so they measure beforehand and add their record themselves. The log hangs on the
 * current ImGui context and may be absent. Long user texts pass through ShownText, and text fields
 * turn read-only above a size limit.
 */
#include "ui/widgets.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <cstring>

#include "ui/atlas_glyphs.hpp"

namespace morvandel {
namespace {

WidgetLog* current_log() { return static_cast<WidgetLog*>(ImGui::GetIO().UserData); }

// Has to run before another item is submitted, or it would describe that one. The glyphs are noted
// before the log is looked for, so that happens without a log too.
void record(WidgetKind kind, std::string_view text, ImGuiID id) {
    note_glyphs(text);
    WidgetLog* log = current_log();
    if (!log) return;
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    log->items.push_back(WidgetRecord{kind, std::string(text), id, ImGui::GetItemRectMin(),
                                      ImGui::GetItemRectMax(), window && window->Name ? window->Name : ""});
}

// Longer texts are not edited in place (the field would measure all of it every frame); the
// field shows their start, read-only, and the text stays as it is.
constexpr std::size_t kEditableLineBytes = 64 * 1024;
// Both limits are inclusive: a single line of exactly 65,536 bytes can still be edited, one byte
// more makes it read-only.
constexpr std::size_t kEditableTextBytes = 1024 * 1024;

// The start of a text too long to edit in place, in a read-only field under the same label.
void show_read_only_start(const char* label, std::string_view text, bool multiline, const ImVec2& size) {
    // The field gets a copy, so the caller's text cannot change through it. The temporary
    // ShownText lives until the end of this statement, long enough for the copy to be made.
    std::string start(ui::ShownText(text).view());
    if (multiline)
        ImGui::InputTextMultiline(label, &start, size, ImGuiInputTextFlags_ReadOnly);
    else
        ImGui::InputText(label, &start, ImGuiInputTextFlags_ReadOnly);
}

// The characters of a field's text, typed or pasted ones among them; a text too long to show
// whole is noted as far as a field shows it.
void note_field_glyphs(std::string_view text) { note_glyphs(text.substr(0, kEditableLineBytes)); }

}  // namespace

// The log is not owned and must outlive its use here; install nullptr before destroying it.
// UserData is cast back to a WidgetLog on each record, so nothing else may be stored there.
void set_widget_log(WidgetLog* log) { ImGui::GetIO().UserData = log; }

// "Maken##2" gives "Maken" and "##tekst" gives an empty view. The result points into `label` and
// is valid as long as that is.
std::string_view visible_label(std::string_view label) {
    auto cut = label.find("##");
    return cut == std::string_view::npos ? label : label.substr(0, cut);
}

namespace ui {

// A long text is cut at byte 4,096, moved back while that byte is a UTF-8 continuation byte
// (10xxxxxx). If a three-byte character fills bytes 4,094 to 4,096, the cut goes back to 4,094 and
// the character is left out whole.
ShownText::ShownText(std::string_view text) {
    if (text.size() <= kShownTextBytes) {
        // A short text is not copied, so the caller's text must outlive this object.
        view_ = text;
        return;
    }
    std::size_t cut = kShownTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    storage_.assign(text.substr(0, cut));
    storage_ += "\u2026";
    // Here the view points into this object's own storage and is valid only while the object
    // lives.
    view_ = storage_;
}

bool button(const char* label, const ImVec2& size) {
    bool pressed = ImGui::Button(label, size);
    record(WidgetKind::Button, visible_label(label), ImGui::GetItemID());
    return pressed;
}

bool checkbox(const char* label, bool* value) {
    bool changed = ImGui::Checkbox(label, value);
    record(WidgetKind::Checkbox, visible_label(label), ImGui::GetItemID());
    return changed;
}

bool selectable(const char* label, bool selected, ImGuiSelectableFlags flags, const ImVec2& size) {
    bool clicked = ImGui::Selectable(label, selected, flags, size);
    record(WidgetKind::Selectable, visible_label(label), ImGui::GetItemID());
    return clicked;
}

// The selectable itself has an empty visible label, and the text is drawn over it, so a "##" in a
// user's text is shown as it stands. The position is read first because the selectable moves the
// cursor.
bool selectable_text(std::string_view full_text, bool selected, ImGuiSelectableFlags flags, float width) {
    const ShownText shown(full_text);
    const std::string_view text = shown.view();
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // Sets the width of the selectable, not of the text. For an empty text without a given width
    // it stays 0, which ImGui takes as all the room available.
    if (width > 0) size.x = width;
    bool clicked = ImGui::Selectable("##tekst", selected, flags, size);
    ImGui::GetWindowDrawList()->AddText(pos, ImGui::GetColorU32(ImGuiCol_Text), text.data(),
                                        text.data() + text.size());
    record(WidgetKind::Selectable, text, ImGui::GetItemID());
    return clicked;
}

bool small_button(const char* label) {
    bool pressed = ImGui::SmallButton(label);
    record(WidgetKind::Button, visible_label(label), ImGui::GetItemID());
    return pressed;
}

bool invisible_button(std::string_view text, const char* id, const ImVec2& size, ImGuiButtonFlags flags,
                      WidgetKind kind) {
    bool pressed = ImGui::InvisibleButton(id, size, flags);
    record(kind, text, ImGui::GetItemID());
    return pressed;
}

// A text of 5 bytes holding "abc" and two NULs becomes the 3 bytes "abc"; a text without a NUL is
// left as it is.
void end_at_first_nul(std::string& text) {
    // The field resizes the text to the byte length it took in, and pads with NULs when it
    // writes back fewer bytes than that.
    const std::size_t end = std::strlen(text.c_str());
    if (end < text.size()) text.resize(end);
}

// Above the limit `changed` stays false, and the flags and callback are not used. NULs are cut
// only after a change, so showing a text never alters it.
bool input_text(const char* label, std::string* text, ImGuiInputTextFlags flags,
                ImGuiInputTextCallback callback, void* user_data) {
    bool changed = false;
    if (text->size() > kEditableLineBytes)
        show_read_only_start(label, *text, false, ImVec2(0, 0));
    else
        changed = ImGui::InputText(label, text, flags, callback, user_data);
    if (changed) end_at_first_nul(*text);
    note_field_glyphs(*text);
    record(WidgetKind::InputText, visible_label(label), ImGui::GetItemID());
    return changed;
}

// The read-only case can do without the hint, since a text above the limit is not empty.
bool input_text_with_hint(const char* label, const char* hint, std::string* text, ImGuiInputTextFlags flags) {
    bool changed = false;
    if (text->size() > kEditableLineBytes)
        show_read_only_start(label, *text, false, ImVec2(0, 0));
    else
        changed = ImGui::InputTextWithHint(label, hint, text, flags);
    if (changed) end_at_first_nul(*text);
    note_field_glyphs(*text);
    record(WidgetKind::InputText, visible_label(label), ImGui::GetItemID());
    return changed;
}

// Uses the larger limit of 1,048,576 bytes, and keeps the given size in the read-only case as
// well.
bool input_text_multiline(const char* label, std::string* text, const ImVec2& size,
                          ImGuiInputTextFlags flags) {
    bool changed = false;
    if (text->size() > kEditableTextBytes)
        show_read_only_start(label, *text, true, size);
    else
        changed = ImGui::InputTextMultiline(label, text, size, flags);
    if (changed) end_at_first_nul(*text);
    note_field_glyphs(*text);
    record(WidgetKind::InputText, visible_label(label), ImGui::GetItemID());
    return changed;
}

// Logged as a Checkbox: a search by that kind finds radio buttons too.
bool radio_button(const char* label, bool active) {
    bool pressed = ImGui::RadioButton(label, active);
    record(WidgetKind::Checkbox, visible_label(label), ImGui::GetItemID());
    return pressed;
}

bool text_button(std::string_view full_text, const char* id) {
    const ShownText shown(full_text);
    const std::string_view text = shown.view();
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImVec2 text_size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImVec2 size(text_size.x + style.FramePadding.x * 2, text_size.y + style.FramePadding.y * 2);
    bool pressed = ImGui::InvisibleButton(id, size);
    // Reads the state of the invisible button just submitted. Active is tested first, because a
    // button held down is usually hovered as well.
    const ImGuiCol colour = ImGui::IsItemActive()    ? ImGuiCol_ButtonActive
                            : ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered
                                                     : ImGuiCol_Button;
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(pos, ImVec2(pos.x + size.x, pos.y + size.y), ImGui::GetColorU32(colour),
                        style.FrameRounding);
    list->AddText(ImVec2(pos.x + style.FramePadding.x, pos.y + style.FramePadding.y),
                  ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    record(WidgetKind::Button, text, ImGui::GetItemID());
    return pressed;
}

// As with BeginTabItem, the caller calls EndTabItem only when this returns true.
bool tab_item(const char* label, bool* open, ImGuiTabItemFlags flags) {
    bool visible = ImGui::BeginTabItem(label, open, flags);
    record(WidgetKind::Tab, visible_label(label), ImGui::GetItemID());
    return visible;
}

void text(std::string_view full_text) {
    const ShownText shown(full_text);
    const std::string_view text = shown.view();
    // Passing both ends means the text needs no closing NUL.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    record(WidgetKind::Text, text, 0);
}

bool begin_combo(const char* label, const char* preview, ImGuiComboFlags flags) {
    // An open combo has begun its popup, so its frame is recorded from where it is placed.
    const ImGuiStyle& style = ImGui::GetStyle();
    const std::string_view shown = visible_label(label);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 label_size = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size());
    // A visible label stands to the right of the frame: with an item width of 200, a spacing of 4
    // and a label of 50 the combo is 254 wide, with a label like "##x" just 200.
    const float width =
        ImGui::CalcItemWidth() + (label_size.x > 0 ? style.ItemInnerSpacing.x + label_size.x : 0);
    const ImVec2 max(min.x + width, min.y + ImGui::GetFrameHeight());
    // Ids depend on the current window's id stack, so this one is taken before an open popup
    // becomes the current window.
    const ImGuiID id = ImGui::GetID(label);
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    const std::string window_name = window && window->Name ? window->Name : "";
    const bool open = ImGui::BeginCombo(label, preview, flags);
    if (WidgetLog* log = current_log())
        log->items.push_back(
            WidgetRecord{WidgetKind::Combo, preview ? preview : "", id, min, max, window_name});
    return open;
}

bool begin_menu(const char* label, bool enabled) {
    // An open menu has begun its own window, so the entry is recorded from where it is placed.
    const std::string_view shown = visible_label(label);
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size = ImGui::CalcTextSize(shown.data(), shown.data() + shown.size());
    const ImGuiID id = ImGui::GetID(label);
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    const std::string window_name = window && window->Name ? window->Name : "";
    // After a true result the menu's own window is current, and the caller must close it with
    // EndMenu.
    const bool open = ImGui::BeginMenu(label, enabled);
    if (WidgetLog* log = current_log())
        log->items.push_back(WidgetRecord{WidgetKind::Selectable, std::string(shown), id, min,
                                          ImVec2(min.x + size.x, min.y + size.y), window_name});
    return open;
}

bool collapsing_header(const char* label, ImGuiTreeNodeFlags flags) {
    const bool open = ImGui::CollapsingHeader(label, flags);
    record(WidgetKind::Header, visible_label(label), ImGui::GetItemID());
    return open;
}

// Call it right after the item it is meant for; any widget in between would be recorded instead.
void record_last_item(WidgetKind kind, std::string_view text) { record(kind, text, ImGui::GetItemID()); }

}  // namespace ui
}  // namespace morvandel
