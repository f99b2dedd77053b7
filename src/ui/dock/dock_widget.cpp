/*
 * Draws the dock layout with ImGui and turns the user's actions on it into layout changes. The
 * main area gets a fixed window and the floating surfaces get windows of their own; a recursive
 * walk then draws splits, splitters and leaves, and the viewer fills the panes. Splitter moves and
 * tab choices are written to the nodes at once. Closed tabs and dropped tabs are only recorded
 * during the walk and applied after the last surface, because they can move or destroy nodes still
 * being drawn. The main area's edge strips are left to the separate drag gesture, for which
 * paint_dock_edges paints the strips.
 */
#include "ui/dock/dock_widget.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/widgets.hpp"

namespace morvandel {
namespace {

// Used for laying out the two children as well as for reading the pointer back; with different
// values the splitter would jump when grabbed.
constexpr float kSplitterGap = 4.0f;
constexpr float kMinPaneSize = 40.0f;

ImVec2 im(Point p) { return ImVec2(p.x, p.y); }
Point point(ImVec2 v) { return Point{v.x, v.y}; }
// At least 1 by 1: ImGui does not accept an invisible button of size zero and reads a child size
// of zero as "take the remaining space".
ImVec2 size_of(const Rect& r) { return ImVec2(std::max(1.0f, r.width()), std::max(1.0f, r.height())); }

// A leaf as drawn in this frame, for the drop of a dragged tab.
struct DrawnLeaf {
    Rect rect;
    Rect bar;  // the row of tabs
    std::vector<Pane> tabs;
};

// Names panes rather than positions in the tree, so it still makes sense after the closed tabs
// have been removed.
struct Move {
    Pane dragged;
    Pane target;
    std::optional<DockEdge> side;
};

// Lives for one frame: `surface` is called for each area with content, then `apply` once. Closed
// tabs and the pending move gather over all surfaces, while the list of drawn leaves belongs to
// the surface at hand.
class DockFrame {
public:
    DockFrame(DockLayout& layout, DockTabViewer& viewer) : layout_(layout), viewer_(viewer) {}

    // Draws one surface into the current window; `edges` is the main area, whose edge strips
    // belong to the caller's gesture.
    void surface(DockNode& root, const Rect& rect, const Rect* edges) {
        // Starts afresh for each surface, so a drop is tested only against the leaves of the
        // window being drawn.
        leaves_.clear();
        std::string path;
        node(root, rect, path);
        drop(edges);
    }

    // Structural changes wait until every surface has been drawn.
    void apply() {
        // Closing goes first. If the dragged pane or the target was closed in this frame,
        // move_pane_to_leaf no longer finds it and does nothing.
        for (Pane p : closed_) remove_pane(layout_, p);
        if (move_) move_pane_to_leaf(layout_, move_->dragged, move_->target, move_->side);
    }

private:
    void node(DockNode& n, const Rect& r, std::string& path) {
        if (n.is_leaf()) {
            leaf(n, r);
            return;
        }
        // The rectangles use the fraction from before this frame's splitter input; a drag handled
        // further down shows in the next frame.
        auto [first, second] = split_rects(r, n.direction, n.fraction, kSplitterGap);
        // The path spells the way down from the root, "01" being the second child of the first
        // child. It gives each split its own ImGui ID and is restored before returning, so the
        // siblings start from the right prefix.
        path.push_back('0');
        node(n.children[0], first, path);
        path.back() = '1';
        node(n.children[1], second, path);
        path.pop_back();
        const Rect gap = n.direction == SplitDirection::Horizontal
                             ? Rect{{first.max.x, r.min.y}, {second.min.x, r.max.y}}
                             : Rect{{r.min.x, first.max.y}, {r.max.x, second.min.y}};
        splitter(n, r, gap, path);
    }

    void splitter(DockNode& n, const Rect& r, const Rect& gap, const std::string& path) {
        const bool horizontal = n.direction == SplitDirection::Horizontal;
        ImGui::PushID(path.c_str());
        ImGui::SetCursorScreenPos(im(gap.min));
        ImGui::InvisibleButton("##splitser", size_of(gap));
        const bool active = ImGui::IsItemActive();
        const bool hovered = ImGui::IsItemHovered();
        if (active || hovered)
            ImGui::SetMouseCursor(horizontal ? ImGuiMouseCursor_ResizeEW : ImGuiMouseCursor_ResizeNS);
        // An ImGui item stays active while the button is held, even when the pointer runs ahead of
        // the narrow gap, so the drag is not lost.
        if (active) {
            const ImVec2 mouse = ImGui::GetIO().MousePos;
            n.fraction =
                splitter_fraction(r, n.direction, kSplitterGap, horizontal ? mouse.x : mouse.y, kMinPaneSize);
        }
        const ImU32 colour = ImGui::GetColorU32(active    ? ImGuiCol_SeparatorActive
                                                : hovered ? ImGuiCol_SeparatorHovered
                                                          : ImGuiCol_Separator);
        ImGui::GetWindowDrawList()->AddRectFilled(im(gap.min), im(gap.max), colour);
        ImGui::PopID();
    }

    void leaf(DockNode& n, const Rect& r) {
        if (n.active >= n.tabs.size()) n.active = 0;
        // Needs at least one tab. As a pane occurs once in the layout, its index sets this leaf
        // apart from its neighbours; when another tab comes first, ImGui treats the leaf as a new
        // one.
        ImGui::PushID(static_cast<int>(index_of(n.tabs.front())));
        ImGui::SetCursorScreenPos(im(r.min));
        ImGui::BeginChild("##blad", size_of(r), false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);

        // ImGui's tab bar keeps its own choice of tab. The pane last shown is remembered, so a
        // change made to the layout is told to the bar, and a tab the user chose becomes active.
        ImGuiStorage* storage = ImGui::GetStateStorage();
        // The storage is that of the child window just begun, so each leaf remembers its own pane.
        // The default -1 matches no pane, which makes the first frame take its tab from the
        // layout.
        const ImGuiID shown_key = ImGui::GetID("##getoond");
        const bool set_from_layout =
            storage->GetInt(shown_key, -1) != static_cast<int>(index_of(n.tabs[n.active]));
        std::optional<std::size_t> visible;
        if (ImGui::BeginTabBar("##tabs", ImGuiTabBarFlags_NoTooltip | ImGuiTabBarFlags_FittingPolicyScroll)) {
            for (std::size_t i = 0; i < n.tabs.size(); ++i) {
                const Pane pane = n.tabs[i];
                const std::string_view title = viewer_.tab_title(pane);
                // ImGui derives the ID only from "###" onwards, so the title can change without
                // the tab losing its state.
                const std::string label = std::string(title) + "###" + viewer_.tab_id(pane);
                ImGuiTabItemFlags flags = ImGuiTabItemFlags_NoTooltip;
                if (set_from_layout && i == n.active) flags |= ImGuiTabItemFlags_SetSelected;
                bool open = true;
                const bool shown = ui::tab_item(label.c_str(), &open, flags);
                // IsItemActive and the drag source below refer to the item submitted last, the tab
                // itself, and so have to follow it inside the loop.
                viewer_.tab_button(pane, ImGui::IsItemActive());
                if (ImGui::BeginDragDropSource(ImGuiDragDropFlags_SourceNoHoldToOpenOthers)) {
                    // One byte with the pane's index; ImGui copies the payload, so the local
                    // variable need not outlive this block.
                    const auto value = static_cast<std::uint8_t>(index_of(pane));
                    ImGui::SetDragDropPayload(kDockTabPayload, &value, sizeof value);
                    ImGui::TextUnformatted(title.data(), title.data() + title.size());
                    ImGui::EndDragDropSource();
                }
                if (shown) {
                    visible = i;
                    ImGui::EndTabItem();
                }
                // Only noted here: removing the pane now would alter the vector this loop runs
                // over.
                if (!open) closed_.push_back(pane);
            }
            ImGui::EndTabBar();
        }
        // ImGui carries out SetSelected a frame later, so the bar can still report the old tab
        // now. Taking that answer would undo the change made in the layout.
        if (!set_from_layout && visible) n.active = *visible;
        storage->SetInt(shown_key, static_cast<int>(index_of(n.tabs[n.active])));
        // The cursor now stands just below the tabs, which gives the lower border of the bar for
        // the drop test.
        const float bar_bottom = ImGui::GetCursorScreenPos().y;

        // Size zero takes the rest of the leaf. A child without a border gets no window padding
        // unless this flag asks for it.
        ImGui::BeginChild("##inhoud", ImVec2(0, 0), false, ImGuiWindowFlags_AlwaysUseWindowPadding);
        viewer_.show_tab(n.tabs[n.active]);
        ImGui::EndChild();
        ImGui::EndChild();
        ImGui::PopID();
        // The tabs are copied, so the drop test works on the leaf as it was drawn.
        leaves_.push_back(DrawnLeaf{r, Rect{r.min, {r.max.x, bar_bottom}}, n.tabs});
    }

    // The leaf under a dragged tab shows where the tab would go; releasing it there moves it.
    void drop(const Rect* edges) {
        const ImGuiPayload* payload = ImGui::GetDragDropPayload();
        // Type and size are checked before the byte is read, and its value before it serves as an
        // index.
        if (!payload || !payload->IsDataType(kDockTabPayload) || payload->DataSize != 1) return;
        const auto value = *static_cast<const std::uint8_t*>(payload->Data);
        if (value >= all_values<Pane>().size()) return;
        const Pane dragged = all_values<Pane>()[value];
        const Point mouse = point(ImGui::GetIO().MousePos);
        // In the edge strips a release is handled by follow_tab_drag; without this return the same
        // release would also record a move. Floating windows pass no edges and skip the test.
        if (edges && dock_edge_at(*edges, mouse)) return;

        for (const DrawnLeaf& l : leaves_) {
            if (!l.rect.contains(mouse)) continue;
            const bool own = std::find(l.tabs.begin(), l.tabs.end(), dragged) != l.tabs.end();
            // The move is addressed to a pane that stays in the leaf, since the dragged one is
            // removed before the target is looked up again. A leaf holding only the dragged pane
            // has no such pane and takes no drop.
            const auto target =
                std::find_if(l.tabs.begin(), l.tabs.end(), [&](Pane p) { return p != dragged; });
            std::optional<DockEdge> side;
            // Over the tab bar the side stays none, although the bar lies in the upper quarter of
            // a tall leaf; otherwise a drop there would split the leaf instead of joining its
            // tabs.
            if (!l.bar.contains(mouse)) side = leaf_drop_side(l.rect, mouse);
            if (target == l.tabs.end() || (own && !side)) return;

            Rect preview = l.rect;
            if (side) {
                const auto direction = *side == DockEdge::Left || *side == DockEdge::Right
                                           ? SplitDirection::Horizontal
                                           : SplitDirection::Vertical;
                // One half matches the 0.5 that move_pane_to_leaf uses; the splitter gap is left
                // out of the preview.
                auto halves = split_rects(l.rect, direction, 0.5f, 0.0f);
                preview = *side == DockEdge::Left || *side == DockEdge::Top ? halves.first : halves.second;
            }
            ImDrawList* fg = ImGui::GetForegroundDrawList();
            fg->AddRectFilled(im(preview.min), im(preview.max), ImGui::GetColorU32(ImGuiCol_TextSelectedBg),
                              4.0f);
            fg->AddRect(im(preview.min), im(preview.max), ImGui::GetColorU32(ImGuiCol_DragDropTarget), 4.0f,
                        0, 2.0f);

            const ImGuiID id = ImGui::GetCurrentWindow()->GetID(static_cast<int>(index_of(*target)));
            // A custom target, because the whole leaf is the drop area and no single ImGui item
            // covers it. The ID comes from the target pane.
            if (ImGui::BeginDragDropTargetCustom(ImRect(im(l.rect.min), im(l.rect.max)), id)) {
                // Gives a payload only on release. ImGui's own frame is switched off because the
                // preview above already marks the place.
                if (ImGui::AcceptDragDropPayload(kDockTabPayload, ImGuiDragDropFlags_AcceptNoDrawDefaultRect))
                    move_ = Move{dragged, *target, side};
                ImGui::EndDragDropTarget();
            }
            // The leaves of one surface lie side by side, so the first one under the pointer
            // settles the matter.
            return;
        }
    }

    DockLayout& layout_;
    DockTabViewer& viewer_;
    std::vector<DrawnLeaf> leaves_;
    std::vector<Pane> closed_;
    std::optional<Move> move_;
};

// A style colour as premultiplied RGBA bytes, opaque.
std::array<float, 4> premultiplied_opaque(ImGuiCol idx) {
    // The alpha of the style colour is dropped; how strong the paint looks depends on the factor
    // given to `scaled` alone.
    const ImVec4 c = ImGui::GetStyleColorVec4(idx);
    return {c.x * 255.0f, c.y * 255.0f, c.z * 255.0f, 255.0f};
}

// C × f: each premultiplied channel times f, plus 0.5, cut and clamped to a byte; handed to ImGui
// with straight alpha.
ImU32 scaled(const std::array<float, 4>& c, float f) {
    // For (51, 102, 204, 255) and f 0.25 the bytes become 13, 26, 51 and 64. Dividing the colours
    // by that alpha gives 52, 104 and 203, handed on with alpha 64.
    std::array<int, 4> b{};
    for (std::size_t i = 0; i < 4; ++i) b[i] = std::clamp(static_cast<int>(c[i] * f + 0.5f), 0, 255);
    // Fully transparent; returning here also keeps the division below from dividing by zero.
    if (b[3] == 0) return 0;
    auto straight = [&](int v) { return static_cast<ImU32>(std::min(255, (v * 255 + b[3] / 2) / b[3])); };
    return IM_COL32(straight(b[0]), straight(b[1]), straight(b[2]), b[3]);
}

}  // namespace

void show_dock_widget(DockLayout& layout, const Rect& area, DockTabViewer& viewer) {
    DockFrame frame(layout, viewer);

    ImGui::SetNextWindowPos(im(area.min));
    ImGui::SetNextWindowSize(size_of(area));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##dock", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse |
                     ImGuiWindowFlags_NoNavFocus);
    // Begin has already read the three values. Popping them here keeps them from the panes inside
    // and from the floating windows drawn later.
    ImGui::PopStyleVar(3);
    if (!layout.surfaces.empty() && layout.surfaces[0].root)
        frame.surface(*layout.surfaces[0].root, area, &area);
    ImGui::End();

    for (std::size_t s = 1; s < layout.surfaces.size(); ++s) {
        if (!layout.surfaces[s].root) continue;
        DockNode& root = *layout.surfaces[s].root;
        // A surface has no name of its own, so the first tab of its first leaf supplies the title
        // and the ID. When that tab changes, ImGui sees a different window with its own position
        // and size.
        const DockNode* first = &root;
        while (!first->is_leaf()) first = &first->children[0];
        const Pane key = first->tabs.front();
        const std::string name = std::string(viewer.tab_title(key)) + "###zwevend-" + viewer.tab_id(key);
        ImGui::SetNextWindowSize(ImVec2(420, 320), ImGuiCond_FirstUseEver);
        ImGui::Begin(
            name.c_str(), nullptr,
            ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        // The area left inside the window, below its title bar; it is measured anew in each frame,
        // so the tree follows a resize.
        const Point min = point(ImGui::GetCursorScreenPos());
        const ImVec2 avail = ImGui::GetContentRegionAvail();
        frame.surface(root, Rect::from_min_size(min, avail.x, avail.y), nullptr);
        ImGui::End();
    }
    // Must come after the loop, which holds references into the surfaces; removing the last pane
    // of a floating window erases its surface.
    frame.apply();
}

void paint_dock_edges(const Rect& area, std::optional<DockEdge> hot) {
    ImDrawList* fg = ImGui::GetForegroundDrawList();
    const auto c = premultiplied_opaque(ImGuiCol_TextSelectedBg);
    // A quarter of the shorter side, so the band is equally deep at all four edges: 200 for an
    // area of 1200 by 800.
    const float d = 0.25f * std::min(area.width(), area.height());
    auto along = [&](DockEdge e, float depth) {
        switch (e) {
            case DockEdge::Left:
                return Rect{area.min, {area.min.x + depth, area.max.y}};
            case DockEdge::Right:
                return Rect{{area.max.x - depth, area.min.y}, area.max};
            case DockEdge::Top:
                return Rect{area.min, {area.max.x, area.min.y + depth}};
            case DockEdge::Bottom:
                return Rect{{area.min.x, area.max.y - depth}, area.max};
        }
        return area;
    };
    for (DockEdge e : all_values<DockEdge>()) {
        const Rect strip = along(e, kDockEdgeDepth);
        // An empty `hot` equals no edge, so all four strips are then painted faintly and no band
        // appears.
        fg->AddRectFilled(im(strip.min), im(strip.max), scaled(c, e == hot ? 0.6f : 0.25f), 4.0f);
        if (e != hot) continue;
        const Rect band = along(e, d);
        fg->AddRectFilled(im(band.min), im(band.max), scaled(c, 0.2f), 4.0f);
        // Drawn one unit inwards so that the outline, 2 units thick, stays within the band.
        fg->AddRect(ImVec2(band.min.x + 1, band.min.y + 1), ImVec2(band.max.x - 1, band.max.y - 1),
                    scaled(c, 1.0f), 4.0f, 0, 2.0f);
    }
}

}  // namespace morvandel
