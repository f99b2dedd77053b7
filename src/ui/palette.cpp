/*
 * Draws the palette panes: each takes the sections of its notation and puts them in a scrolling
 * child, where every entry is an invisible button with its icon, and its name if asked for,
 * painted over it. The canvas tool and the bulk flag belong to the caller and are passed by
 * reference down to the single entry, which both reads them for its highlight and writes them. No
 * choice is kept here apart from a short-lived double-click flag in ImGui's window storage.
 */
#include "ui/palette.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "core/by_notation/palette.hpp"
#include "ui/bpmn/bpmn_drag_payload.hpp"
#include "ui/drag_payloads.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kListHeight = 26;
constexpr float kIconCell = 34;
constexpr float kIconGap = 3;

bool is_active(const PaletteItem& item, const CanvasTool& tool) { return palette_item_tool(item) == tool; }

// The label is shown only for the icon grid, since the list already has it beside the icon. An
// entry without a meaning gets no ArchiMate line.
void tooltip(const PaletteItem& item, bool with_names) {
    ImGui::BeginTooltip();
    if (!with_names) ui::text(palette_item_label(item));
    if (const std::string_view meaning = palette_item_meaning(item); !meaning.empty())
        ui::text("ArchiMate: " + std::string(meaning));
    if (item.is_element_entry()) ui::text("Dubbelklik: bulkmodus, elke klik op het canvas maakt er een");
    ImGui::EndTooltip();
}

void show_palette_item(const PaletteItem& item, CanvasTool& tool, bool& bulk, bool with_names,
                       const CanvasFonts& fonts, int index) {
    ImGui::PushID(index);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // A pane squeezed very narrow can leave zero or negative width, which is no usable button
    // size, hence the minimum of 1.
    const ImVec2 size = with_names ? ImVec2(std::max(ImGui::GetContentRegionAvail().x, 1.0f), kListHeight)
                                   : ImVec2(kIconCell, kIconCell);
    const std::string_view label = palette_item_label(item);
    const bool element = item.is_element_entry();
    const bool clicked = ui::invisible_button(label, "##entry", size, 0, WidgetKind::Selectable);
    const bool hovered = ImGui::IsItemHovered();
    if (hovered) {
        tooltip(item, with_names);
        if (element) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    // The second press of a double click turns bulk placing on; its release is no click of
    // its own, so the entry stays chosen.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID double_key = ImGui::GetItemID();
    // A double click on an idle entry runs so: the first release chooses it with bulk off, the
    // second press sets bulk and the flag, and the second release finds the flag and skips this
    // block. Without the flag that release would see an active entry and fall back to selecting. A
    // single click on the active entry does just that on purpose.
    if (clicked && !storage->GetBool(double_key)) {
        tool = is_active(item, tool) ? CanvasTool::select() : palette_item_tool(item);
        bulk = false;
    }
    // Must follow the test above, because the second release is both a click and a frame with the
    // button up. Clearing on any button-up frame also covers a release outside the entry, which
    // would otherwise swallow the next click.
    if (clicked || !ImGui::IsMouseDown(ImGuiMouseButton_Left)) storage->SetBool(double_key, false);
    if (element && hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        tool = palette_item_tool(item);
        bulk = true;
        storage->SetBool(double_key, true);
    }
    ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
    const ImGuiStyle& style = ImGui::GetStyle();
    const Color text_colour = to_color(style.Colors[ImGuiCol_Text]);
    const Color window_bg = to_color(style.Colors[ImGuiCol_WindowBg]);
    const Color selection = to_color(style.Colors[ImGuiCol_ButtonActive]);
    // The drag source attaches to the last item, the invisible button, so no other item may be
    // submitted in between. ImGui's own preview is switched off; the icon is painted on the
    // foreground list instead, 28 pixels square and 8 away from the pointer.
    if (element && ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        if (item.tag == PaletteItem::Tag::ArchiMateElement) set_element_kind_payload(item.element_type);
        if (item.tag == PaletteItem::Tag::DmnElement) set_dmn_kind_payload(item.dmn);
        if (item.tag == PaletteItem::Tag::OrganigramElement) set_organigram_payload(item.flag);
        if (item.tag == PaletteItem::Tag::BpmnElement) set_bpmn_kind_payload(item.bpmn);
        if (item.tag == PaletteItem::Tag::ErdElement) set_erd_shape_payload(item.flag);
        ImGui::EndDragDropSource();
        if (ImGui::IsMousePosValid()) {
            const ImVec2 m = ImGui::GetIO().MousePos;
            ImDrawListPainter front(*ImGui::GetForegroundDrawList(), fonts);
            paint_palette_icon(item, front.painter(Painter::unbounded()),
                               Rect{{m.x + 8, m.y + 8}, {m.x + 36, m.y + 36}}, text_colour, window_bg);
        }
    }
    // Asked again here because the click handling above may have changed the tool; the highlight
    // then follows in the same frame.
    const bool active = is_active(item, tool);
    const Rect r{{at.x, at.y}, {at.x + size.x, at.y + size.y}};
    const Painter p = back.painter(Painter::unbounded());
    if (active)
        p.rect_filled(r, CornerRadii::all(4), to_color(style.Colors[ImGuiCol_Header]));
    else if (hovered)
        p.rect_filled(r, CornerRadii::all(4), to_color(style.Colors[ImGuiCol_HeaderHovered]));
    if (active && bulk) p.rect_stroke(r, CornerRadii::all(4), Stroke{2, selection}, StrokePlacement::Inside);
    const Color fg = active ? selection : text_colour;
    if (with_names) {
        // The 20 pixel icon with 3 above and below fills the row height of 26. For a row starting
        // at x 0 the icon runs from 3 to 23 and the name starts at 29; a text 16 high is placed 5
        // below the top.
        const Rect icon{{r.min.x + 3, r.min.y + 3}, {r.min.x + 23, r.min.y + 23}};
        paint_palette_icon(item, p, icon, fg, window_bg);
        const TextLayout t = layout_text(p.font_metrics(), label, 13);
        p.text(Point{icon.max.x + 6, r.min.y + (kListHeight - t.size.y) / 2}, t, fg);
    } else {
        paint_palette_icon(item, p, Rect{{r.min.x + 4, r.min.y + 4}, {r.max.x - 4, r.max.y - 4}}, fg,
                           window_bg);
    }
    ImGui::PopID();
}

}  // namespace

void show_palette_section(const PaletteSection& section, CanvasTool& tool, bool& bulk, bool with_names,
                          const CanvasFonts& fonts) {
    const std::string title(section.title);
    // A collapsed section leaves before anything is pushed, so the pops at the end stay balanced.
    if (!ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return;
    ImGui::PushID(title.c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(kIconGap, kIconGap));
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    for (std::size_t i = 0; i < section.items.size(); ++i) {
        show_palette_item(section.items[i], tool, bulk, with_names, fonts, static_cast<int>(i));
        // Wraps the grid by hand: the cursor moves beside the last cell, and if another cell would
        // cross the right edge it goes to a new line. Starting at 0 with an edge at 110, cells
        // stand at 0, 37 and 74; the next would run from 111 to 145 and wraps. The last entry
        // skips this, so what follows starts on its own line.
        if (!with_names && i + 1 < section.items.size()) {
            ImGui::SameLine();
            if (ImGui::GetCursorScreenPos().x + kIconCell > right) ImGui::NewLine();
        }
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

void show_tool_buttons(CanvasTool& tool, const char* select_hint) {
    // The fixed width leaves room for the second button on the line; an ImGui selectable of width
    // 0 stretches over the whole row.
    if (ui::selectable("Selecteren", tool.tag == CanvasTool::Tag::Select, 0, ImVec2(80, 0)))
        tool = CanvasTool::select();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", select_hint);
    ImGui::SameLine();
    if (ui::selectable("Slepen", tool.tag == CanvasTool::Tag::Pan, 0, ImVec2(80, 0)))
        tool = CanvasTool::of(CanvasTool::Tag::Pan);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", "Sleep om het canvas te verschuiven");
}

void show_palette_archimate(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts) {
    show_tool_buttons(tool);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginChild("##palet", ImVec2(0, 0));
    for (const PaletteSection& s : archimate_palette_sections())
        show_palette_section(s, tool, bulk, show_type_names, fonts);
    ImGui::EndChild();
}

void show_palette_dmn(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts) {
    show_tool_buttons(tool);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginChild("##palet", ImVec2(0, 0));
    for (const PaletteSection& s : dmn_palette_sections()) show_palette_section(s, tool, bulk, show_type_names, fonts);
    ImGui::EndChild();
}

void show_palette_raci(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ImGui::PushTextWrapPos(0);
    ui::text(
        "Sleep uit de Repository of hieronder naar de matrix: processen komen links onder elkaar, actoren en "
        "rollen bovenin.");
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginChild("##palet", ImVec2(0, 0));
    for (const PaletteSection& s : raci_palette_sections()) show_palette_section(s, tool, bulk, show_type_names, fonts);
    ImGui::EndChild();
}

void show_palette_erd(CanvasTool& tool, bool& bulk, bool show_type_names, const CanvasFonts& fonts) {
    show_tool_buttons(tool);
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::BeginChild("##palet", ImVec2(0, 0));
    for (const PaletteSection& s : erd_palette_sections()) show_palette_section(s, tool, bulk, show_type_names, fonts);
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The font scale belongs to the window and has no stack to pop, so it is set back to 1 by hand
    // below.
    ImGui::SetWindowFontScale(0.9f);
    ImGui::PushTextWrapPos(0);
    ui::text("Zet tabellen in een database. Kolommen en kardinaliteit pas je aan in Eigenschappen.");
    ImGui::PopTextWrapPos();
    ImGui::SetWindowFontScale(1.0f);
    ImGui::PopStyleColor();
    ImGui::EndChild();
}

}  // namespace morvandel
