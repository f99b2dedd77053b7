/*
 * Draws the repository's elements as rows under collapsible group headers. The tree takes its
 * groups from the context or makes them on the spot, and hands the elements of each open group to
 * the row loop. That loop draws only rows within the visible part and reserves empty room for the
 * others, so scrolling behaves as if all were drawn. A drawn row acts as selectable, drag source
 * and context menu at once. Results leave through the context: `visible_order` grows by every row
 * of the open groups, drawn or not, and `click` holds a clicked row; nothing here clears either.
 */
#include "ui/panes/repository_pane.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "core/model/repository_tree.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/analysis/impact_window.hpp"
#include "ui/drag_payloads.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kItalicSlant = 0.2f;  // horizontal shift per unit of height
constexpr float kGhostFontSize = 13.0f;

// The height of one row: the toolkit's height of an interactive row.
float row_height() { return ImGui::GetFrameHeight(); }

// Shifts the vertices added since `first` to the right by their height above `bottom`.
void slant_since(ImDrawList& list, int first, float bottom) {
    // A vertex 10 units above `bottom` moves 2 to the right, one at `bottom` stays where it is.
    for (int i = first; i < list.VtxBuffer.Size; ++i)
        list.VtxBuffer[i].pos.x += (bottom - list.VtxBuffer[i].pos.y) * kItalicSlant;
}

}  // namespace

// Draws the label beside the mouse in a window of its own, which takes no input and so does not
// get in the way of the drop target beneath.
void show_drag_ghost(std::string_view text, const CanvasFonts& fonts) {
    if (!ImGui::IsMousePosValid()) return;
    const ImVec2 m = ImGui::GetIO().MousePos;
    ImFont* font = fonts.nearest(kGhostFontSize);
    // This offset plus the window padding of 4 gives (12, 8), the same place as `at` below.
    ImGui::SetNextWindowPos(ImVec2(m.x + 8, m.y + 4));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoDecoration |
                                       ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("lijst-sleep", nullptr, flags)) {
        if (font) ImGui::PushFont(font);
        // Measured after the font is pushed, or the box would not fit the text. With the mouse at
        // (100, 100) and a text of 50 by 13, the box runs from (108, 104) to (166, 125).
        const ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
        const ImVec2 at(m.x + 12, m.y + 8);
        const ImVec2 min(m.x + 8, m.y + 4);
        const ImVec2 max(at.x + size.x + 4, at.y + size.y + 4);
        const ImGuiStyle& style = ImGui::GetStyle();
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_WindowBg), 4.0f);
        const float stroke = std::max(style.WindowBorderSize, 1.0f);
        // Moved inward by half the stroke, so the outline stays within the filled box.
        list->AddRect(ImVec2(min.x + stroke / 2, min.y + stroke / 2),
                      ImVec2(max.x - stroke / 2, max.y - stroke / 2), ImGui::GetColorU32(ImGuiCol_Border),
                      4.0f, 0, stroke);
        ImGui::SetCursorScreenPos(at);
        ui::text(text);
        if (font) ImGui::PopFont();
    }
    // The toolkit requires End after Begin even when Begin returned false; the three pushed style
    // values are then popped.
    ImGui::End();
    ImGui::PopStyleVar(3);
}

namespace {

void show_row(const Element& element, RepositoryPaneContext& context) {
    const bool in_view = context.in_view.contains(element.id);
    const bool selected =
        (context.canvas.selection && context.canvas.selection->tag == SelectionKind::Tag::Element &&
         context.canvas.selection->id == element.id) ||
        std::find(context.canvas.extra_selected.begin(), context.canvas.extra_selected.end(), element.id) !=
            context.canvas.extra_selected.end();
    const float height = row_height();

    // The id's raw bytes identify the row, since names may be equal. Passing both ends of the
    // range lets a zero byte occur among them.
    ImGui::PushID(reinterpret_cast<const char*>(element.id.bytes.data()),
                  reinterpret_cast<const char*>(element.id.bytes.data() + element.id.bytes.size()));
    show_element_pictogram(element.kind, context.fonts, height);
    ImGui::SameLine();

    // At least 1, because the toolkit gives a width of zero a meaning of its own.
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    // The label is hidden and the name is drawn by hand further down, since only separately drawn
    // text can be slanted.
    const bool clicked = ImGui::Selectable("##element-sleep", selected, 0, ImVec2(width, height));
    const ui::ShownText name(element.name);
    ui::record_last_item(WidgetKind::Selectable, name.view());
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    {
        ImDrawList* list = ImGui::GetWindowDrawList();
        // The vertex count before the text is added, so the slant touches this name and not the
        // rows before it.
        const int first = list->VtxBuffer.Size;
        const ImVec2 at(min.x, min.y + std::max(0.0f, (max.y - min.y - ImGui::GetFontSize()) / 2));
        const ImU32 colour = ImGui::GetColorU32(in_view ? ImGuiCol_Text : ImGuiCol_TextDisabled);
        list->AddText(at, colour, name.view().data(), name.view().data() + name.view().size());
        if (!in_view) slant_since(*list, first, at.y + ImGui::GetFontSize());
    }
    if (ImGui::IsItemHovered()) show_hover_text(repository_hover_text(element, in_view));

    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        // Dragging a selected row takes the whole selection along; dragging an unselected row
        // takes that row alone.
        const bool group = selected && context.selected.size() > 1;
        const ImGuiPayload* payload = ImGui::GetDragDropPayload();
        // A frame count of -1 means that no data was set yet. The payload is thus filled once, and
        // the drag keeps the ids it started with.
        if (!payload || payload->DataFrameCount == -1)
            set_elements_payload(group ? context.selected : std::vector<Id>{element.id});
        ImGui::EndDragDropSource();
        show_drag_ghost(group ? std::to_string(context.selected.size()) + " elementen" : element.name,
                        context.fonts);
    }

    if (ImGui::BeginPopupContextItem("##menu")) {
        show_impact_menu_item(element.id, context.impact_request);
        ImGui::EndPopup();
    }

    // The click is only reported, with the modifier keys as they are in this frame; the selection
    // is not changed here.
    if (clicked) {
        const ImGuiIO& io = ImGui::GetIO();
        RepositoryClick click;
        click.in_view = in_view;
        click.element = element.id;
        click.alt = io.KeyAlt;
        click.ctrl = io.KeyCtrl;
        click.shift = io.KeyShift;
        click.mac_cmd = io.ConfigMacOSXBehaviors && io.KeySuper;
        // The platform's main modifier: Super with macOS behaviour switched on, Ctrl otherwise.
        click.command = io.ConfigMacOSXBehaviors ? io.KeySuper : io.KeyCtrl;
        context.click = click;
    }
    ImGui::PopID();
}

}  // namespace

void show_repository_rows(std::span<const Element* const> elements, RepositoryPaneContext& context) {
    const float step = row_height() + ImGui::GetStyle().ItemSpacing.y;
    float skipped = 0;  // the room of the rows not drawn since the last drawn one
    auto reserve = [&] {
        if (skipped <= 0) return;
        // The layout adds one item spacing after the Dummy, so that much is left out. With rows of
        // 19 and a spacing of 4, three skipped rows make 69: a Dummy of 65 plus 4.
        ImGui::Dummy(ImVec2(0.0f, skipped - ImGui::GetStyle().ItemSpacing.y));
        skipped = 0;
    };
    const float clip_bottom = ImGui::GetCurrentWindowRead()->ClipRect.Max.y;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Element* element = elements[i];
        context.visible_order.push_back(element->id);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        // Skipped rows have not moved the cursor yet, so their room is added to find where this
        // row would be.
        const ImVec2 min(at.x, at.y + skipped);
        if (min.y >= clip_bottom) {
            // This row and all after it lie below the visible part.
            for (std::size_t j = i + 1; j < elements.size(); ++j)
                context.visible_order.push_back(elements[j]->id);
            // Counts this row too: stopping at index 6 of 10 adds four steps.
            skipped += step * static_cast<float>(elements.size() - i);
            break;
        }
        const ImVec2 max(min.x + std::max(ImGui::GetContentRegionAvail().x, 1.0f), min.y + row_height());
        if (!ImGui::IsRectVisible(min, max)) {
            skipped += step;
            continue;
        }
        // Must come before the row, which would otherwise be drawn in the place of the first
        // skipped one.
        reserve();
        show_row(*element, context);
    }
    // Room for the rows skipped at the end, without which the scroll range would be too short.
    reserve();
}

void show_repository_tree(RepositoryPaneContext& context) {
    std::vector<RepositoryGroup> made;
    // The notation and search text are applied only here; groups that come with the context are
    // shown as they are.
    if (!context.groups) made = repository_groups(context.model.elements, context.notation, context.search);
    for (const RepositoryGroup& group : context.groups ? *context.groups : made) {
        // The header text is also the id of the group's open state.
        if (ui::collapsing_header(group.header.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            show_repository_rows(group.elements, context);
    }
    // Counts the relationships of the whole model, whatever the search shows.
    show_weak_text(repository_relations_label(context.model.relationships.size()));
}

}  // namespace morvandel
