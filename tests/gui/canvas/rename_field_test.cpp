// The in-place rename fields in the whole window: a field over a node or view reference that
// lies partly outside the canvas pane stays inside the pane, never over the panes beside it.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

void expect_inside(const char* window_name, const Rect& pane) {
    SCOPED_TRACE(window_name);
    const ImGuiWindow* w = ImGui::FindWindowByName(window_name);
    ASSERT_TRUE(w && w->Active);
    EXPECT_GE(w->Pos.x, pane.min.x);
    EXPECT_GE(w->Pos.y, pane.min.y);
    EXPECT_LE(w->Pos.x + w->Size.x, pane.max.x);
    EXPECT_LE(w->Pos.y + w->Size.y, pane.max.y);
}

TEST(RenameField, APoolPlacedNearTheTopLeftIsRenamedInsideTheCanvas) {
    GuiHarness h;
    DocumentBuilder b;
    b.view("Proces", Notation::Bpmn);
    h.app().install_document(b.doc, std::nullopt);
    h.frames(2);
    h.app().canvas.tool = CanvasTool::of(CanvasTool::Tag::PlaceBpmn);  // a pool
    const Rect pane = h.app().canvas.canvas_rect;
    h.click_at(ImVec2(pane.min.x + 30, pane.min.y + 30));
    h.frames(3);
    ASSERT_TRUE(h.app().canvas.rename);
    const Node* pool = h.app().document().diagrams[0].node(h.app().canvas.rename->element);
    ASSERT_TRUE(pool);
    ASSERT_LT(pool->rect.min.x + h.app().canvas.pan.x, 0.0f);  // the pool reaches past the pane's left edge
    expect_inside("naam-bewerken", h.app().canvas.canvas_rect);
}

TEST(RenameField, AViewNameFieldStaysInsideTheCanvasAtEveryEdge) {
    const Rect places[] = {Rect{{-260, -40}, {-100, 20}}, Rect{{1200, 900}, {1400, 960}}};
    for (const Rect& place : places) {
        GuiHarness h;
        DocumentBuilder b;
        const std::size_t v = b.view("Overzicht");
        const std::size_t other = b.view("Details");
        b.doc.diagrams[v].view_refs.push_back(ViewRef{b.doc.diagrams[other].id, place});
        h.app().install_document(b.doc, std::nullopt);
        h.frames(2);
        h.app().canvas.view_rename = ViewNameRename{b.doc.diagrams[other].id, "Details", 0};
        h.frames(3);
        ASSERT_TRUE(h.app().canvas.view_rename);
        expect_inside("viewnaam-bewerken", h.app().canvas.canvas_rect);
    }
}

}  // namespace
}  // namespace morvandel::testing
