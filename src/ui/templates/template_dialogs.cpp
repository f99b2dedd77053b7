/*
 * Draws the bodies of the two template dialogs anew each frame and hands back what was pressed,
 * changing no template or document itself. A click in the list sets the caller's index and name,
 * and the description and preview drawn after it follow that index in the same frame. The preview
 * turns the template into a view of a scratch document, records its painting as shapes and replays
 * them; later frames replay the kept shapes while template, place and colours still match.
 */
#include "ui/templates/template_dialogs.hpp"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <optional>
#include <utility>

#include "core/by_notation/view_painter.hpp"
#include "core/model/document.hpp"
#include "core/paint/deferred_target.hpp"
#include "core/paint/view_bounds.hpp"
#include "core/templates/view_templates.hpp"
#include "core/text/unicode.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// The list body is 200 + 12 + 340 = 552 wide; the name field and the button row are computed from
// the same three constants so that they end at that edge.
constexpr float kListWidth = 200.0f;
constexpr float kListHeight = 300.0f;
constexpr float kColumnGap = 12.0f;
constexpr float kPreviewWidth = 340.0f;
constexpr float kPreviewHeight = 240.0f;
constexpr float kSaveWidth = 400.0f;

float button_width(const char* label) {
    const std::string_view shown = visible_label(label);
    return ImGui::CalcTextSize(shown.data(), shown.data() + shown.size()).x + ImGui::GetStyle().FramePadding.x * 2;
}

// Moves the cursor so that the two buttons, `left` then `right`, end at the right edge.
void align_two_buttons_right(float right_edge, const char* left, const char* right) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float x = right_edge - button_width(right) - spacing - button_width(left);
    // The cursor only ever moves to the right: where the row is too narrow, the buttons run past
    // the edge instead of starting left of the current position.
    ImGui::SetCursorPosX(std::max(ImGui::GetCursorPosX(), x));
}

// The preview last painted, kept as its shapes: the dialog shows the same preview frame after
// frame, and handing kept shapes on costs far less than painting the view again. It is painted
// anew when the template, the place or the theme changes.
struct KeptPreview {
    Template tpl;
    Rect area;
    // Kept with the zoom of the fitted preview already set; only its line and background colours
    // take part in the match.
    PaintStyle style;
    std::optional<DeferredTarget> shapes;
};

// There is a single slot, so showing another template replaces the shapes of the previous one.
KeptPreview& kept_preview() {
    static KeptPreview kept;  // the GUI's thread only
    return kept;
}

}  // namespace

void show_template_preview(const Template& tpl, const CanvasFonts& fonts) {
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Reserves the space in the layout; the drawing below goes straight to the draw list, which
    // does not move the cursor.
    ImGui::Dummy(ImVec2(kPreviewWidth, kPreviewHeight));
    const Rect area{{origin.x, origin.y}, {origin.x + kPreviewWidth, origin.y + kPreviewHeight}};
    ImDrawList& list = *ImGui::GetWindowDrawList();
    ImDrawListPainter back(list, fonts);
    const Painter painter = back.painter(area);
    const ImGuiStyle& theme = ImGui::GetStyle();
    PaintStyle style = theme_paint_style(theme, 1);
    painter.rect_filled(area, CornerRadii::all(4), style.background);

    KeptPreview& kept = kept_preview();
    // The area is in screen coordinates and the shapes are kept at those positions, so moving or
    // scrolling the dialog also leads to a new painting.
    if (kept.shapes && kept.area == area && kept.style.line_color == style.line_color &&
        kept.style.background == style.background && kept.tpl == tpl) {
        kept.shapes->replay(back);
        return;
    }
    // The shapes are dropped before the fields they are matched on change and are filled in last,
    // so an exception halfway cannot leave old shapes beside a new template.
    kept.shapes.reset();

    // The view and its elements are made in a throwaway document, which keeps the user's own model
    // out of it.
    Document scratch = Document::new_default();
    const std::size_t index = create_view_from_template(tpl, scratch, "");
    const Diagram& view = scratch.diagrams[index];
    const std::optional<Rect> bounds = view_content_bounds(scratch.model, view);
    if (!bounds) {
        ImFont* font = fonts.nearest(14);
        if (!font) font = ImGui::GetFont();
        const char* text = "Leeg";
        const ImVec2 size = font->CalcTextSizeA(14, FLT_MAX, 0, text);
        const ImVec2 at((area.min.x + area.max.x - size.x) / 2, (area.min.y + area.max.y - size.y) / 2);
        list.AddText(font, 14, at, ImGui::GetColorU32(ImGuiCol_TextDisabled), text);
        // Text added to the draw list is no ImGui item, so the record takes the rectangle of the
        // Dummy above.
        ui::record_last_item(WidgetKind::Text, text);
        return;
    }
    const ViewTransform transform = template_preview_transform(area, *bounds);
    style.zoom = transform.scale;
    DeferredTarget shapes(back.font_metrics());
    paint_view(Painter(shapes, area), scratch.model, view, {}, transform, style, PaintSelection{});
    // This frame's drawing has to come before the shapes are moved into the kept preview.
    shapes.replay(back);
    kept.tpl = tpl;
    kept.area = area;
    kept.style = style;
    kept.shapes.emplace(std::move(shapes));
}

TemplateDialogRequest show_template_dialog_body(const std::vector<Template>& templates, std::size_t& index,
                                                std::string& name, const std::string& default_name,
                                                const CanvasFonts& fonts) {
    TemplateDialogRequest request;
    if (templates.empty()) return request;
    // Needs the check for an empty list above it, as size() - 1 would wrap round there. With 6
    // templates, an index of 6 left after a deletion becomes 5.
    index = std::min(index, templates.size() - 1);

    show_heading("Nieuwe view uit sjabloon", fonts);
    ImGui::Dummy(ImVec2(0, 4));

    ImGui::BeginChild("sjabloonlijst", ImVec2(kListWidth, kListHeight), false);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        // Built-in templates come first in the list, so this heading appears only when at least
        // one template of the user follows them.
        if (i == kBuiltinTemplateCount) {
            ImGui::Separator();
            show_weak_text("Eigen sjablonen");
        }
        // The rows all use the id "##tekst"; the pushed index keeps them apart, even when two
        // templates share a name.
        ImGui::PushID(static_cast<int>(i));
        if (ui::selectable_text(templates[i].name, i == index)) {
            index = i;
            name = i == 0 ? default_name : templates[i].name;
        }
        ImGui::PopID();
    }
    ImGui::EndChild();

    ImGui::SameLine(0, kColumnGap);
    ImGui::BeginGroup();
    const Template& chosen = templates[index];
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kPreviewWidth);
    ui::text(chosen.description);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 4));
    show_template_preview(chosen, fonts);
    // Position kBuiltinTemplateCount + 2 in the combined list is the user's template 2. Only the
    // request is set, so `chosen` stays valid for the rest of the frame.
    if (index >= kBuiltinTemplateCount && ui::button("Dit sjabloon verwijderen"))
        request.delete_user_template = index - kBuiltinTemplateCount;
    ImGui::EndGroup();

    ImGui::Dummy(ImVec2(0, 8));
    ImGui::AlignTextToFramePadding();
    ui::text("Naam van de view");
    ImGui::SameLine();
    // If the content starts at x = 8 and the field at 128, the width is 552 - 128 + 8 = 432, which
    // ends the field at 560, 552 from the start.
    ImGui::SetNextItemWidth(kListWidth + kColumnGap + kPreviewWidth - ImGui::GetCursorPosX() +
                            ImGui::GetCursorStartPos().x);
    ui::input_text("##naam-van-de-view", &name);
    // Tab, Escape or a click elsewhere also deactivates the field, so the key is looked at in the
    // same frame to let only Enter create the view.
    if (ImGui::IsItemDeactivated() &&
        (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter))))
        request.create = true;
    ImGui::Dummy(ImVec2(0, 8));

    align_two_buttons_right(ImGui::GetCursorStartPos().x + kListWidth + kColumnGap + kPreviewWidth, "Maken",
                            "Annuleren");
    if (ui::button("Maken")) request.create = true;
    ImGui::SameLine();
    if (ui::button("Annuleren")) request.cancel = true;
    return request;
}

SaveTemplateChoice show_save_template_dialog_body(std::string& name, std::string& description,
                                                  const CanvasFonts& fonts) {
    SaveTemplateChoice choice = SaveTemplateChoice::None;
    show_heading("View als sjabloon bewaren", fonts);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kSaveWidth);
    show_weak_text(
        "Het sjabloon bewaart de elementen, relaties en indeling van deze view. Een nieuwe view uit dit "
        "sjabloon krijgt eigen, nieuwe elementen.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(kSaveWidth, 6));

    ui::text("Naam");
    // Applies to the next widget, so it must stay right before the name field. As long as
    // something is active, such as the description being typed, the focus is left alone.
    if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
    ImGui::SetNextItemWidth(kSaveWidth);
    ui::input_text("##sjabloonnaam", &name);
    ui::text("Beschrijving");
    ui::input_text_multiline("##sjabloonbeschrijving", &description,
                             ImVec2(kSaveWidth, ImGui::GetTextLineHeight() * 4 + ImGui::GetStyle().FramePadding.y * 2));
    ImGui::Dummy(ImVec2(0, 8));

    align_two_buttons_right(ImGui::GetCursorStartPos().x + kSaveWidth, "Bewaren", "Annuleren");
    // Computed after the name field, so a character typed in this frame already counts. A name of
    // blanks only cannot be saved; the name itself is not trimmed here.
    const bool can_save = !trim_white_space(name).empty();
    ImGui::BeginDisabled(!can_save);
    if (ui::button("Bewaren") && can_save) choice = SaveTemplateChoice::Save;
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ui::button("Annuleren")) choice = SaveTemplateChoice::Cancel;
    return choice;
}

}  // namespace morvandel
