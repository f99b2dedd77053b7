#include "ui/panes/relations_pane.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>

#include "core/paint/relationship_lines.hpp"
#include "ui/analysis/impact_panel.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kGlyphSquare = 16.0f;
constexpr float kLineWidth = 28.0f;
constexpr float kLineInset = 2.0f;
constexpr float kLineZoom = 0.5f;

// A square that reacts to hovering only, placed on the current row with the text centred
// beside it; its screen rectangle, or none when it lies outside the visible part.
std::optional<ImRect> hover_square(ImVec2 size) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect box(at, ImVec2(at.x + size.x, at.y + size.y));
    ImGui::ItemSize(size, std::max(0.0f, (size.y - ImGui::GetFontSize()) * 0.5f));
    if (!ImGui::ItemAdd(box, 0)) return std::nullopt;
    return box;
}

// The text in the emphasised style: the toolkit's font has no bold face, so the glyphs are
// drawn a second time one pixel to the right.
void strong_text(std::string_view text) {
    ui::text(text);
    const ImVec2 at = ImGui::GetItemRectMin();
    ImGui::GetWindowDrawList()->AddText(ImVec2(at.x + 1.0f, at.y), ImGui::GetColorU32(ImGuiCol_Text),
                                        text.data(), text.data() + text.size());
}

// The fill of panels, made opaque over black so that hollow line ends hide the line beneath.
Color panel_fill() {
    const ImVec4 c = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    return to_color(ImVec4(c.x * c.w, c.y * c.w, c.z * c.w, 1.0f));
}

// The relationship's line across the square, from the source end to the target end: the
// selected element stands on the left, the other element on the right.
void show_line_pictogram(const RelationRow& row, const CanvasFonts& fonts) {
    const auto box = hover_square(ImVec2(kLineWidth, kGlyphSquare));
    if (!box) return;
    const float y = (box->Min.y + box->Max.y) * 0.5f;
    const Point left{box->Min.x + kLineInset, y};
    const Point right{box->Max.x - kLineInset, y};
    const std::array<Point, 2> points = row.outgoing ? std::array{left, right} : std::array{right, left};
    ImDrawListPainter back(*ImGui::GetWindowDrawList(), fonts);
    paint_relationship_line(back.painter(Painter::unbounded()), row.kind, points, false, kLineZoom,
                            to_color(ImGui::GetStyle().Colors[ImGuiCol_Text]), panel_fill());
}

}  // namespace

std::vector<RelationRow> relation_rows(const Model& model, const Id& element) {
    std::vector<RelationRow> rows;
    for (const Relationship& r : model.relationships) {
        const bool outgoing = r.source == element;
        if (!outgoing && r.target != element) continue;
        const Element* other = model.element(outgoing ? r.target : r.source);
        if (!other) continue;
        rows.push_back(RelationRow{outgoing, r.kind, other->kind, r.id, other->name});
    }
    return rows;
}

std::string relation_row_text(const RelationRow& row) {
    std::string text(display_name(row.kind));
    text += row.outgoing ? " naar " : " van ";
    text += row.other_name;
    return text;
}

std::optional<Id> show_relations_pane(const Model& model, const CanvasState& canvas,
                                      const CanvasFonts& fonts) {
    // The selection's kind alone decides: an element's relationships, or the hint.
    const bool one_element = canvas.selection && canvas.selection->tag == SelectionKind::Tag::Element;
    if (!one_element) {
        show_weak_text("Selecteer een element om zijn relaties te zien.");
        return std::nullopt;
    }
    const Id& selected = canvas.selection->id;
    const Element* element = model.element(selected);
    if (!element) return std::nullopt;

    show_element_pictogram(element->kind, fonts);
    ImGui::SameLine();
    strong_text(element->name);

    const std::vector<RelationRow> rows = relation_rows(model, selected);
    if (rows.empty()) show_weak_text("Geen relaties");

    std::optional<Id> clicked;
    for (const RelationRow& row : rows) {
        ImGui::PushID(row.relationship.to_string().c_str());
        show_line_pictogram(row, fonts);
        ImGui::SameLine();
        show_element_pictogram(row.other_kind, fonts);
        ImGui::SameLine();
        if (ui::selectable_text(relation_row_text(row), false)) clicked = row.relationship;
        ImGui::PopID();
    }
    return clicked;
}

}  // namespace morvandel
