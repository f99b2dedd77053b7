/*
 * Draws one direction of an impact analysis with Dear ImGui, in immediate mode: nothing is kept
 * here between frames, and a click leaves only through `select`, which is written solely when a
 * name is clicked. Control runs from the panel to the step groups, from each group to its rows,
 * and from a row to small drawing helpers. The cells of a row are chained with SameLine, and hover
 * texts refer to the item drawn just before them, so the order of the calls is part of the layout.
 */
#include "ui/analysis/impact_panel.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "core/paint/pictograms.hpp"
#include "core/text/decimal.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kGlyphSquare = 16.0f;
constexpr float kHeadingSize = 20.0f;
constexpr float kItalicSlant = 0.2f;  // horizontal shift per unit of height

ImU32 colour_u32(Rgb c) { return IM_COL32(c.r, c.g, c.b, 255); }

// Every row is as tall as its pictogram item, so the clipper can skip rows by count.
float row_height() { return std::max(kGlyphSquare, ImGui::GetFontSize() + 2.0f); }

// A text slanted to the right: the toolkit's font has no italic face.
void italic_text(std::string_view text) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The vertex count before the text is drawn marks where its own vertices begin; the loop below
    // shears only those and leaves earlier drawing alone. Text that is clipped away adds no
    // vertices, and the loop then does nothing.
    const int first = list->VtxBuffer.Size;
    ui::text(text);
    const float bottom = ImGui::GetItemRectMax().y;
    // The bottom edge stays in place and higher vertices move further right: one 15 above the
    // bottom shifts by 15 × 0.2 = 3. The item's rectangle keeps its width, so layout and hovering
    // ignore the slant.
    for (int i = first; i < list->VtxBuffer.Size; ++i)
        list->VtxBuffer[i].pos.x += (bottom - list->VtxBuffer[i].pos.y) * kItalicSlant;
}

// The element's name as a link: link-coloured text, underlined while hovered; true when clicked.
bool name_link(std::string_view text) {
    // Text added straight to the draw list does not follow the line's baseline as a text item
    // does. The offset, set by the pictogram earlier in the row, is therefore added by hand to the
    // button's height and to the text position.
    const float baseline = ImGui::GetCurrentWindowRead()->DC.CurrLineTextBaseOffset;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::CalcTextSize(text.data(), text.data() + text.size());
    // An empty name measures 0 wide; the minimum of 1 keeps the button's size from being zero,
    // which ImGui does not accept for an invisible button.
    size.x = std::max(size.x, 1.0f);
    size.y = std::max(size.y + baseline, 1.0f);
    // The fixed "##naam" relies on the caller's id scope to tell one row's link from another's;
    // show_impact_group_rows pushes the row index for this.
    const bool clicked = ui::invisible_button(text, "##naam", size);
    const bool hovered = ImGui::IsItemHovered();
    const ImU32 colour = ImGui::GetColorU32(ImGuiCol_ButtonHovered);
    const ImVec2 text_at(at.x, at.y + baseline);
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddText(text_at, colour, text.data(), text.data() + text.size());
    if (hovered) {
        const float y = text_at.y + ImGui::GetFontSize();
        list->AddLine(ImVec2(at.x, y), ImVec2(at.x + size.x, y), colour);
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    }
    return clicked;
}

void same_line() { ImGui::SameLine(); }

}  // namespace

void show_element_pictogram(ElementType kind, const CanvasFonts& fonts, float line_height) {
    const float height = std::max(line_height, kGlyphSquare);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect box(at, ImVec2(at.x + kGlyphSquare, at.y + height));
    // The second argument is the baseline offset handed to the rest of the line: a height of 20
    // with a font of 14 gives 3, so text placed after the pictogram is centred against it.
    ImGui::ItemSize(box.GetSize(), std::max(0.0f, (height - ImGui::GetFontSize()) * 0.5f));
    // The room is already claimed by ItemSize, so leaving here for a clipped item skips only the
    // painting and the layout stays the same.
    if (!ImGui::ItemAdd(box, 0)) return;
    const float top = at.y + (height - kGlyphSquare) * 0.5f;
    ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
    paint_element_glyph(back.painter(Painter::unbounded()), kind,
                        Rect{{at.x + 1, top + 1}, {at.x + kGlyphSquare - 1, top + kGlyphSquare - 1}},
                        to_color(ImGui::GetStyle().Colors[ImGuiCol_Text]));
}

void show_heading(std::string_view text, const CanvasFonts& fonts) {
    ImFont* font = fonts.nearest(kHeadingSize);
    if (font) ImGui::PushFont(font);
    ui::text(text);
    if (font) ImGui::PopFont();
}

void show_weak_text(std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    ui::text(text);
    ImGui::PopStyleColor();
}

void show_hover_text(std::string_view text) {
    if (!ImGui::IsItemHovered()) return;
    ImGui::BeginTooltip();
    ui::text(text);
    ImGui::EndTooltip();
}

void show_criticality_badge(std::optional<Criticality> criticality) {
    if (!criticality) {
        show_weak_text(criticality_label(criticality));
        return;
    }
    const std::string_view word = criticality_word(*criticality);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 text = ImGui::CalcTextSize(word.data(), word.data() + word.size());
    const ImVec2 size(text.x + 10.0f, text.y + 2.0f);
    // The frame goes into the draw list before the word, because later entries are painted on top.
    // A word of 40 by 14 gets a frame of 50 by 16.
    ImGui::GetWindowDrawList()->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y),
                                              colour_u32(criticality_colour(*criticality)), 4.0f);
    // The frame's room and the word inside it, as one item of the row.
    ImGui::BeginGroup();
    // The dummy claims the whole frame, after which the cursor goes back for the word. Without the
    // group, the next SameLine would continue from the word's right edge and not from the frame's.
    ImGui::Dummy(size);
    ImGui::SetCursorScreenPos(ImVec2(at.x + 5.0f, at.y + 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
    ui::text(word);
    ImGui::PopStyleColor();
    ImGui::EndGroup();
}

void show_inherited_criticality(const Model& model, const InheritedCriticality& inherited) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour_u32(criticality_colour(inherited.criticality)));
    ui::text(inherited_criticality_label(inherited));
    ImGui::PopStyleColor();
    // The test is repeated inside show_hover_text; making it here first avoids building the hover
    // string for items that are not hovered.
    if (ImGui::IsItemHovered()) show_hover_text(inherited_criticality_hover(model, inherited));
}

// `row.element` and `row.result` are dereferenced unchecked, so both must be set and outlive the
// call. Each optional cell calls same_line itself just before drawing, so an absent owner or cost
// leaves no gap and the last cell leaves no line open.
void show_impact_row(const ImpactPanelContext& context, const ImpactRow& row, std::optional<Id>& select) {
    const Element& element = *row.element;
    const ImpactResult& result = *row.result;
    show_element_pictogram(element.kind, context.fonts, row_height());
    same_line();
    if (name_link(impact_row_name(element))) select = element.id;
    if (ImGui::IsItemHovered()) show_hover_text(impact_row_hover(element));
    same_line();
    show_weak_text(display_name(layer(element.kind)));
    same_line();
    show_weak_text(impact_row_relation(context.model, result));
    if (ImGui::IsItemHovered()) show_hover_text(impact_dependency_hint(result.category));
    same_line();
    show_criticality_badge(element.criticality);
    if (auto inherited = context.graph.inherited_criticality(element.id)) {
        same_line();
        show_inherited_criticality(context.model, *inherited);
    }
    if (!element.owner.empty()) {
        same_line();
        ui::text(element.owner);
    }
    if (element.cost) {
        same_line();
        ui::text(format_amount(*element.cost));
    }
    // A single path is the plain case and gets no label; the count appears from 2 paths on.
    if (result.path_count > 1) {
        same_line();
        italic_text(path_count_label(result.path_count));
        show_hover_text(kPathCountHover);
    }
}

void show_impact_group_rows(const ImpactPanelContext& context, const ImpactStepGroup& group,
                            std::optional<Id>& select) {
    ImGuiListClipper clipper;
    // The clipper places rows by this fixed step, so it must equal what a row really takes up.
    // With a font of 13 and a spacing of 4 it is max(16, 15) + 4 = 20. A cell taller than
    // row_height() would make rows drift while scrolling. The count is capped because the clipper
    // takes an int.
    clipper.Begin(static_cast<int>(std::min<std::size_t>(group.rows.size(), INT32_MAX)),
                  row_height() + ImGui::GetStyle().ItemSpacing.y);
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            ImGui::PushID(i);
            show_impact_row(context, group.rows[static_cast<std::size_t>(i)], select);
            ImGui::PopID();
        }
    }
}

void show_impact_step_groups(const ImpactPanelContext& context, std::span<const ImpactResult> results,
                             std::optional<Id>& select) {
    for (const ImpactStepGroup& group : impact_step_groups(context.model, results)) {
        // Row ids restart at 0 in each group and the headers share one id text, so the step's
        // scope is what keeps both apart between groups.
        ImGui::PushID(static_cast<int>(group.step));
        // The title's counts change with the filters; the id stays with the step.
        const std::string label = group.title + "###stap";
        if (ui::collapsing_header(label.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            show_impact_group_rows(context, group, select);
        ImGui::PopID();
    }
}

void show_impact_panel(const ImpactPanelContext& context, ImpactDirection direction,
                       std::span<const ImpactResult> results, std::optional<Id>& select) {
    show_heading(direction_heading(direction), context.fonts);

    const ImpactSummary summary = summarize_impact(context.model, results);
    ui::text("Hoogste kriticiteit");
    same_line();
    show_criticality_badge(summary.highest);
    same_line();
    ui::text(impact_elements_label(summary));
    for (const std::string& count : impact_criticality_count_labels(summary)) {
        same_line();
        ui::text(count);
    }
    ui::text(impact_owners_line(summary));
    ui::text(impact_cost_line(summary));
    ImGui::Separator();

    if (results.empty()) {
        show_weak_text(kNothingFound);
        return;
    }
    // Only this child scrolls, so the heading and summary above stay in view. EndChild must follow
    // whatever BeginChild returns.
    ImGui::BeginChild("stappen", ImVec2(0, 0), false);
    show_impact_step_groups(context, results, select);
    ImGui::EndChild();
}

}  // namespace morvandel
