#include "ui/widgets.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

namespace morvandel {
namespace {

WidgetLog* current_log() { return static_cast<WidgetLog*>(ImGui::GetIO().UserData); }

void record(WidgetKind kind, std::string_view text, ImGuiID id) {
    WidgetLog* log = current_log();
    if (!log) return;
    const ImGuiWindow* window = ImGui::GetCurrentWindowRead();
    log->items.push_back(WidgetRecord{kind, std::string(text), id, ImGui::GetItemRectMin(),
                                      ImGui::GetItemRectMax(), window && window->Name ? window->Name : ""});
}

}  // namespace

void set_widget_log(WidgetLog* log) { ImGui::GetIO().UserData = log; }

std::string_view visible_label(std::string_view label) {
    auto cut = label.find("##");
    return cut == std::string_view::npos ? label : label.substr(0, cut);
}

namespace ui {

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

bool input_text(const char* label, std::string* text, ImGuiInputTextFlags flags) {
    bool changed = ImGui::InputText(label, text, flags);
    record(WidgetKind::InputText, visible_label(label), ImGui::GetItemID());
    return changed;
}

void text(std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    record(WidgetKind::Text, text, 0);
}

}  // namespace ui
}  // namespace morvandel
