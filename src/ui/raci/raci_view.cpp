/*
 * Draws the editor of a RACI view as a matrix of fixed slot sizes and returns what the user did in
 * that frame. show_raci_view derives the geometry from the cursor, calls paint_raci_header for the
 * headers in sight, then draws the visible cells and their remarks. A header is either a rename
 * field or a button that can be selected, dragged, dropped on and right-clicked. The rename text
 * and its focus request are changed in place through the reference in the inputs; other changes
 * leave as requests.
 */
#include "ui/raci/raci_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/paint/text_layout.hpp"
#include "ui/imdrawlist_painter.hpp"
#include "ui/keyboard.hpp"
#include "ui/raci/raci_draw.hpp"
#include "ui/widgets.hpp"

namespace morvandel {
namespace {

constexpr float kTurned = -1.4835298f;  // -85 degrees: column texts read upwards
constexpr float kSmallText = 12.f;
constexpr float kBodyText = 13.f;
constexpr float kRemarksWidth = 160;

ImVec2 im(Point p) { return ImVec2(p.x, p.y); }
Color style_colour(ImGuiCol c) { return to_color(ImGui::GetStyle().Colors[c]); }

// The text on one line, cut to `max_width` with "…" at its end when it is wider.
std::string cut_to_width(const FontMetrics& metrics, std::string_view text, float size, float max_width) {
    // Line breaks become spaces, since the headers have room for a single line.
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    const float ellipsis = metrics.advance(U'…', size);
    float width = 0;
    std::size_t pos = 0, fits = 0;  // the bytes that fit beside an ellipsis
    while (pos < line.size()) {
        // decode_utf8 moves pos to the next character, so a cut never falls inside a multi-byte
        // character.
        width += metrics.advance(decode_utf8(line, pos), size);
        // Remembers the last cut that leaves room for the ellipsis, while the text goes on as long
        // as it fits without one. With a limit of 50, an ellipsis of 10 and characters of 12, four
        // characters (48) are returned whole; a fifth makes 60, and the result is the first three
        // plus "…", 46 wide. When not even the ellipsis fits, it is returned alone.
        if (width + ellipsis <= max_width) fits = pos;
        if (width > max_width) return line.substr(0, fits) + "…";
    }
    return line;
}

void push_element_id(const Id& id) {
    // The begin/end form hashes all bytes of the id, including zero bytes.
    ImGui::PushID(reinterpret_cast<const char*>(id.bytes.data()),
                  reinterpret_cast<const char*>(id.bytes.data() + id.bytes.size()));
}

// The first and one-past-last index of the equal slots from `origin` on that meet [lo, hi].
std::pair<std::size_t, std::size_t> visible_range(float origin, float step, std::size_t count, float lo,
                                                  float hi) {
    // With origin 100, step 20 and a visible stretch from 150 to 210 this gives floor(2.5) = 2 and
    // ceil(5.5) = 6, so the result is 2 up to but not including 7. The extra slot at the end costs
    // little and keeps a partly visible one from being missed.
    const float first = std::floor((lo - origin) / step);
    const float last = std::ceil((hi - origin) / step);
    // Compares before converting, because casting a negative or too large float to an index is
    // undefined. Stretches wholly beyond the slots end up as an empty range at count.
    auto clamp = [count](float v) {
        if (!(v > 0)) return std::size_t{0};
        return v >= static_cast<float>(count) ? count : static_cast<std::size_t>(v);
    };
    return {clamp(first), clamp(last + 1)};
}

}  // namespace

void show_raci_header_menu(const Id& element, RaciViewRequests& out) {
    if (ui::selectable("Hernoemen", false)) out.rename = element;
    if (ui::selectable("Uit deze view halen", false)) out.remove = element;
}

void paint_raci_header(const Id& element, const Rect& r, bool column, const RaciViewInputs& in,
                       RaciViewRequests& out, const Painter& painter) {
    const Element* e = in.model.element(element);
    // An element missing from the model leaves its slot blank; show_raci_view still reports the
    // rectangle and draws the cells for it.
    if (!e) return;
    ImDrawList& dl = *ImGui::GetWindowDrawList();
    ImGui::PushID("raci-kop");
    push_element_id(element);
    const bool selected = in.selected == element;
    dl.AddRectFilled(
        ImVec2(r.min.x + 1, r.min.y + 1), ImVec2(r.max.x - 1, r.max.y - 1),
        selected ? ImGui::GetColorU32(ImGuiCol_Header) : ImGui::GetColorU32(ImGuiCol_FrameBg, 0.45f), 2);

    // The field takes the place of the button, so during a rename this header cannot be selected,
    // dragged or dropped on, and has no menu.
    if (in.rename.text && in.rename.element == element) {
        ImGui::SetCursorScreenPos(ImVec2(r.min.x + 4, r.min.y + 4));
        ImGui::SetNextItemWidth(std::max(r.width() - 8, 1.0f));
        if (in.rename.focus_request) {
            // Gives the focus to the next widget, so it must come before the field. The request is
            // cleared at once; otherwise the field would grab the focus again every frame.
            ImGui::SetKeyboardFocusHere();
            in.rename.focus_request = false;
        }
        ui::input_text("##hernoemen", &*in.rename.text, ImGuiInputTextFlags_AutoSelectAll);
        // True in the one frame in which the field stops being active. Escape cancels; any other
        // way of leaving it, such as Enter or a click elsewhere, commits the text, even when it
        // was not changed.
        if (ImGui::IsItemDeactivated()) {
            if (ui::pane_key_pressed(ImGui::GetKeyIndex(ImGuiKey_Escape)))
                out.rename_cancel = true;
            else
                out.rename_commit = std::pair{element, *in.rename.text};
        }
        // This early return has to undo both PushID calls itself, just like the end of the
        // function.
        ImGui::PopID();
        ImGui::PopID();
        return;
    }

    ImGui::SetCursorScreenPos(im(r.min));
    // Covers the whole header and is the item to which the hover, drag, drop and menu calls below
    // refer.
    const bool clicked = ui::invisible_button(e->name, "##kop", ImVec2(r.width(), r.height()));
    const bool hovered = ImGui::IsItemHovered();
    if (clicked) out.select = element;
    if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) out.rename = element;
    // Stays quiet while the header is pressed or something is being dragged, so that the hint does
    // not cover the drop target.
    if (hovered && !ImGui::IsItemActive() && !ImGui::GetDragDropPayload()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::BeginTooltip();
        ui::text(std::string(display_name(e->kind)) +
                 ": klik selecteert, dubbelklik hernoemt, sleep naar een andere kop om te verplaatsen");
        ImGui::EndTooltip();
    }
    if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoPreviewTooltip)) {
        // ImGui keeps its own copy of the payload, so the bytes need not outlive this call.
        ImGui::SetDragDropPayload(kPayloadRaciHeader, element.bytes.data(), element.bytes.size());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        // Accepting before delivery returns the payload while it still hovers, which makes it
        // possible to draw our own outline instead of the default one. The move must therefore
        // wait for IsDelivery.
        const ImGuiDragDropFlags flags =
            ImGuiDragDropFlags_AcceptBeforeDelivery | ImGuiDragDropFlags_AcceptNoDrawDefaultRect;
        if (const ImGuiPayload* p = ImGui::AcceptDragDropPayload(kPayloadRaciHeader, flags)) {
            dl.AddRect(im(r.min), im(r.max), ImGui::GetColorU32(ImGuiCol_ButtonActive), 2);
            // The size is checked before the copy, since the payload is just raw bytes of the
            // dragged id.
            if (p->IsDelivery() && p->DataSize == 16) {
                Id dragged;
                std::memcpy(dragged.bytes.data(), p->Data, 16);
                // Row and column headers accept the same payload, and the pair does not tell which
                // axis either id is on.
                out.move_header = std::pair{dragged, element};
            }
        }
        ImGui::EndDragDropTarget();
    }
    if (ImGui::BeginPopupContextItem("kop-menu")) {
        show_raci_header_menu(element, out);
        ImGui::EndPopup();
    }

    const Color colour = style_colour(ImGuiCol_Text);
    const FontMetrics& metrics = painter.font_metrics();
    // The turned text runs along the height of the header, so the height limits its length and its
    // line height is what gets centred across the column. It starts near the bottom edge and reads
    // upwards.
    if (column) {
        const TextLayout t =
            layout_text(metrics, cut_to_width(metrics, e->name, kBodyText, r.height() - 16), kBodyText);
        painter.text(Point{(r.min.x + r.max.x) / 2 - t.size.y / 2, r.max.y - 6}, t, colour, kTurned);
    } else {
        const TextLayout t =
            layout_text(metrics, cut_to_width(metrics, e->name, kBodyText, r.width() - 12), kBodyText);
        painter.text(Point{r.min.x + 6, (r.min.y + r.max.y - t.size.y) / 2}, t, colour);
    }
    ImGui::PopID();
    ImGui::PopID();
}

RaciViewRequests show_raci_view(const RaciViewInputs& in, const CanvasFonts& fonts) {
    RaciViewRequests out;
    const std::vector<Id>& rows = in.axes.rows;
    const std::vector<Id>& columns = in.axes.columns;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float x0 = origin.x, y0 = origin.y;
    const float nr = static_cast<float>(rows.size()), nc = static_cast<float>(columns.size());
    // Counts one spare column and, in the height, one spare row, where the "+" labels stand.
    const float width = kRaciHeaderWidth + kRaciColumnWidth * (nc + 1) + kRemarksWidth;
    const float height = kRaciHeaderHeight + kRaciRowHeight * (nr + 1);
    const float cells_x = x0 + kRaciHeaderWidth, cells_y = y0 + kRaciHeaderHeight;

    ImDrawList& dl = *ImGui::GetWindowDrawList();
    const ImVec2 clip_min = dl.GetClipRectMin(), clip_max = dl.GetClipRectMax();
    const auto [row_begin, row_end] =
        visible_range(cells_y, kRaciRowHeight, rows.size(), clip_min.y, clip_max.y);
    const auto [col_begin, col_end] =
        visible_range(cells_x, kRaciColumnWidth, columns.size(), clip_min.x, clip_max.x);
    // The painter draws into the same draw list as the direct ImGui calls, so the order of the
    // calls decides what lies on top.
    ImDrawListPainter back(dl, fonts);
    const Painter painter = back.painter(Rect{{clip_min.x, clip_min.y}, {clip_max.x, clip_max.y}});
    const FontMetrics& metrics = painter.font_metrics();
    const Color weak = style_colour(ImGuiCol_TextDisabled);

    auto row_rect = [&](std::size_t i) {
        const float top = cells_y + kRaciRowHeight * static_cast<float>(i);
        return Rect{{x0, top}, {x0 + kRaciHeaderWidth, top + kRaciRowHeight}};
    };
    auto column_rect = [&](std::size_t j) {
        const float left = cells_x + kRaciColumnWidth * static_cast<float>(j);
        return Rect{{left, y0}, {left + kRaciColumnWidth, cells_y}};
    };

    // 1. Headers; the rectangles of all of them, drawn or not.
    out.row_rects.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // paint_raci_header receives a reference to this last entry as well as `out`, so it must
        // not add rectangles itself: growing the vector could invalidate the reference.
        out.row_rects.push_back(row_rect(i));
        if (i >= row_begin && i < row_end)
            paint_raci_header(rows[i], out.row_rects.back(), false, in, out, painter);
    }
    out.column_rects.reserve(columns.size());
    for (std::size_t j = 0; j < columns.size(); ++j) {
        out.column_rects.push_back(column_rect(j));
        if (j >= col_begin && j < col_end)
            paint_raci_header(columns[j], out.column_rects.back(), true, in, out, painter);
    }

    // 2, 3. The labels of the spare column and row.
    {
        const TextLayout t = layout_text(metrics, "+ actor of rol", kSmallText);
        // The middle of the spare column: with three columns it lies 3.5 column widths right of
        // cells_x.
        const float centre = cells_x + kRaciColumnWidth * (nc + 0.5f);
        painter.text(Point{centre - t.size.y / 2, y0 + kRaciHeaderHeight - 6}, t, weak, kTurned);
        const TextLayout p = layout_text(metrics, "+ proces", kSmallText);
        painter.text(Point{x0 + 6, cells_y + kRaciRowHeight * nr + (kRaciRowHeight - p.size.y) / 2}, p, weak);
    }

    // 4. The drop areas.
    out.rows_area = Rect{{x0, cells_y}, {x0 + kRaciHeaderWidth, cells_y + kRaciRowHeight * (nr + 1)}};
    // Both areas include the spare slot, so an axis without elements still has somewhere to drop
    // on. They are reported every frame, but outlined only while something is held.
    out.columns_area = Rect{{cells_x, y0}, {cells_x + kRaciColumnWidth * (nc + 1), cells_y}};
    if (in.payload_held) {
        const ImU32 accent = ImGui::GetColorU32(ImGuiCol_ButtonActive);
        dl.AddRect(im(out.rows_area.min), im(out.rows_area.max), accent, 2, 0, 1.5f);
        dl.AddRect(im(out.columns_area.min), im(out.columns_area.max), accent, 2, 0, 1.5f);
    }

    // 5, 6. Cells and remarks of the visible rows.
    const ImU32 line = ImGui::GetColorU32(ImGuiCol_Border);
    const ImU32 white = IM_COL32(255, 255, 255, 255);
    const ImU32 weak_u32 = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    const ImU32 remark_colour = IM_COL32(0xE0, 0x90, 0x00, 0xFF);
    for (std::size_t i = row_begin; i < row_end; ++i) {
        const Id& activity = rows[i];
        const float top = cells_y + kRaciRowHeight * static_cast<float>(i);
        for (std::size_t j = col_begin; j < col_end; ++j) {
            const Id& performer = columns[j];
            const ImVec2 min(cells_x + kRaciColumnWidth * static_cast<float>(j), top);
            const ImVec2 max(min.x + kRaciColumnWidth, min.y + kRaciRowHeight);
            dl.AddRect(min, max, line, 0, 0, 1.0f);
            const RaciCell cell = in.cells.cell(performer, activity);
            ImGui::PushID("raci-cel");
            // The performer and the activity together identify the cell, and "raci-cel" keeps it
            // apart from the headers. The three pushes match the three pops at the end of the loop
            // body.
            push_element_id(performer);
            push_element_id(activity);
            ImGui::SetCursorScreenPos(min);
            // The click area fills the entire slot, although the letter is painted 3 units inside
            // it to leave the border visible.
            if (ImGui::InvisibleButton("##cel", ImVec2(kRaciColumnWidth, kRaciRowHeight)))
                out.set_letter = RaciLetterChange{performer, activity, next_raci_letter(cell)};
            const bool hovered = ImGui::IsItemHovered();
            if (cell.tag == RaciCell::Tag::Empty) {
                // An empty cell shows its dot only under the mouse, which keeps a sparse matrix
                // calm.
                if (hovered) {
                    const ImVec2 s = ImGui::CalcTextSize("·");
                    dl.AddText(ImVec2((min.x + max.x - s.x) / 2, (min.y + max.y - s.y) / 2), weak_u32, "·");
                }
            } else {
                paint_raci_letter(dl, ImVec2(min.x + 3, min.y + 3), ImVec2(max.x - 3, max.y - 3), cell,
                                  white);
                if (hovered) raci_cell_tooltip(cell);
            }
            if (ImGui::BeginPopupContextItem("cel-menu")) {
                show_raci_cell_menu(performer, activity, out.set_letter);
                ImGui::EndPopup();
            }
            ImGui::PopID();
            ImGui::PopID();
            ImGui::PopID();
        }
        // Judges the row by all columns, also those scrolled out of sight.
        const auto remarks = raci_row_remarks(in.cells, activity, columns);
        if (!remarks.empty()) {
            const std::string text = "⚠ " + join_raci_remarks(remarks);
            const ImVec2 s = ImGui::CalcTextSize(text.c_str());
            // The remark starts right behind the last real column, in the strip under the spare
            // column's header, where no cells are drawn.
            dl.AddText(ImVec2(cells_x + kRaciColumnWidth * nc + 8, top + (kRaciRowHeight - s.y) / 2),
                       remark_colour, text.c_str());
        }
    }

    // 7. The hint of an empty view.
    if (rows.empty() && columns.empty()) {
        // Shown only while both axes are empty; the first row or column makes it disappear. The
        // text has two lines, so t.size.y is their joint height: at 32 the block starts 176 below
        // the origin, centred on 192.
        const TextLayout t = layout_text(
            metrics,
            "Sleep processen uit de Repository naar de linkerkolom,\nactoren en rollen naar de bovenste rij.",
            kBodyText);
        painter.text(Point{x0 + 232, y0 + 192 - t.size.y / 2}, t, weak);
    }

    // The buttons moved the cursor around. Claiming the full size from the origin lets the
    // surrounding window scroll over the slots that were not drawn as well.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(width, height));
    return out;
}

}  // namespace morvandel
