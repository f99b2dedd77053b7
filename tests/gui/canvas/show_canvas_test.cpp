// The canvas in headless ImGui frames with the pointer, the wheel and the keys driven
// through ImGui's own input: what reaches the canvas as clicks, drags, double clicks, zoom
// and keys, and the context menus.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <functional>

#include "support/headless_gui.hpp"
#include "ui/canvas/show_canvas.hpp"
#include "ui/drag_payloads.hpp"

namespace morvandel::testing {
namespace {

// Feeds pointer, wheel and key input to a headless window filled by the canvas and checks what it
// does to the document and the CanvasState. CanvasHost keeps these together between frames, and
// its input helpers draw a frame after each change so the canvas can react. Points in view units
// are turned into screen points by at(), which needs the canvas_rect, pan and zoom of an earlier
// frame; that is why the constructor already draws one. A test can hang more widgets in the same
// frame through beside.
Rect box(float x, float y, float w, float h) { return Rect{{x, y}, {x + w, y + h}}; }

class CanvasHost {
public:
    CanvasHost() { frame(); }

    HeadlessGui gui;
    Document doc = Document::new_default();
    CanvasState state;
    CanvasFonts fonts;             // none baked: the GUI font draws the canvas text
    std::function<void()> beside;  // more widgets in the same frame

    Diagram& view() { return doc.diagrams[0]; }

    // Changes the document directly, past the canvas; the node is first drawn in the next frame.
    Id add(ElementType kind, Rect r, std::string name = "") {
        const Id id = doc.model.add_element(kind, std::move(name));
        Node n;
        n.element = id;
        n.rect = r;
        view().nodes.push_back(n);
        return id;
    }

    void frame() {
        gui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(1000, 700));
            // Begin reads the padding, so it can be popped right after. The canvas then fills the
            // window to its edges, while popups and other windows keep their normal padding.
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::Begin(
                "Tekencanvas", nullptr,
                ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
            ImGui::PopStyleVar();
            show_canvas(state, doc, 0, fonts);
            ImGui::End();
            if (beside) beside();
        });
    }

    // The screen point of a view point.
    ImVec2 at(Point p) const {
        // With a pan of 40 and a zoom of 1, view coordinate 60 lies 100 pixels from the canvas
        // edge; at zoom 2 it would be 160.
        return ImVec2(p.x * state.zoom + state.pan.x + state.canvas_rect.min.x,
                      p.y * state.zoom + state.pan.y + state.canvas_rect.min.y);
    }
    void move(Point p) {
        gui.move_mouse(at(p));
        frame();
    }
    void down(int button = 0) {
        gui.mouse_down(button);
        frame();
    }
    void up(int button = 0) {
        gui.mouse_up(button);
        frame();
    }
    void click(Point p, int button = 0) {
        move(p);
        down(button);
        up(button);
    }
    // Press at `from`, move through the points, release; the points are in view units as
    // they stood when the drag began.
    void drag(Point from, std::initializer_list<Point> via) {
        const ImVec2 start = at(from);
        gui.move_mouse(start);
        frame();
        down();
        for (Point p : via) {
            // Each point counts as an offset from the press: from {60, 60} to {67, 60} at zoom 1
            // is 7 pixels to the right.
            gui.move_mouse(
                ImVec2(start.x + (p.x - from.x) * state.zoom, start.y + (p.y - from.y) * state.zoom));
            frame();
        }
        up();
    }
    void key(int glfw_key) {
        gui.key_down(glfw_key);
        frame();
        gui.key_up(glfw_key);
        frame();
    }
};

TEST(ShowCanvas, ADraggedNodeLandsOnTheGrid) {
    CanvasHost h;
    const Id n = h.add(ElementType::Process, box(40, 40, 140, 60));
    h.drag({60, 60}, {{67, 60}});
    EXPECT_EQ(h.view().node(n)->rect.min, (Point{40, 40}));
    h.drag({60, 60}, {{64, 60}, {71, 60}});
    EXPECT_EQ(h.view().node(n)->rect.min, (Point{60, 40}));
    EXPECT_EQ(h.state.selection, SelectionKind::element(n));
}

TEST(ShowCanvas, TheRubberBandsReleaseIsNoClickOnTheCanvas) {
    CanvasHost h;
    const Id a = h.add(ElementType::Process, box(0, 0, 100, 60));
    const Id b = h.add(ElementType::Process, box(200, 0, 100, 60));
    // The band ends at x 250, halfway through b, which runs from 200 to 300. Touching a node is
    // therefore enough to select it.
    h.drag({-20, -20}, {{100, 40}, {250, 80}});
    EXPECT_FALSE(h.state.selection);
    EXPECT_EQ(h.state.extra_selected, (std::vector<Id>{a, b}));
    EXPECT_FALSE(h.state.rubber_band);

    // A plain click on empty canvas does clear it.
    h.click({600, 400});
    EXPECT_TRUE(h.state.extra_selected.empty());
}

TEST(ShowCanvas, TheWheelPansAndWithCtrlZoomsAboutThePointer) {
    CanvasHost h;
    h.move({300, 200});
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // The inverse of CanvasHost::at for the resting pointer: the view point that lies under it
    // now.
    auto under_pointer = [&] {
        return Point{(mouse.x - h.state.canvas_rect.min.x - h.state.pan.x) / h.state.zoom,
                     (mouse.y - h.state.canvas_rect.min.y - h.state.pan.y) / h.state.zoom};
    };

    // ImGui clears the wheel value at the end of a frame, so it works for one frame and has to be
    // set again for the next, as the loop below does.
    ImGui::GetIO().MouseWheel = -1;
    h.frame();
    EXPECT_EQ(h.state.pan, (Point{40, 40 - kWheelStep}));
    EXPECT_EQ(h.state.zoom, 1);

    const Point before = under_pointer();
    h.gui.key_down(GLFW_KEY_LEFT_CONTROL, GLFW_MOD_CONTROL);
    ImGui::GetIO().MouseWheel = 2;
    h.frame();
    EXPECT_GT(h.state.zoom, 1.5f);
    EXPECT_NEAR(under_pointer().x, before.x, 1e-3);
    EXPECT_NEAR(under_pointer().y, before.y, 1e-3);

    for (int i = 0; i < 10; ++i) {
        ImGui::GetIO().MouseWheel = 5;
        h.frame();
    }
    // By now the zoom has run into its limit. The point under the pointer must still hold, so the
    // pan may not go on shifting when the zoom no longer grows.
    EXPECT_EQ(h.state.zoom, kMaxZoom);
    EXPECT_NEAR(under_pointer().x, before.x, 1e-3);
    h.gui.key_up(GLFW_KEY_LEFT_CONTROL);
}

TEST(ShowCanvas, ADoubleClickOnAViewReferenceAsksToOpenItsView) {
    CanvasHost h;
    const Id target = Id::new_random();
    h.view().view_refs.push_back(ViewRef{target, box(100, 100, 140, 60)});
    h.click({150, 130});
    EXPECT_EQ(h.state.selection, SelectionKind::view_ref(0));
    EXPECT_FALSE(h.state.open_view_request);
    // The pointer has not moved since the click, so this second press on the same spot makes it a
    // double click.
    h.down();
    h.up();
    EXPECT_EQ(h.state.open_view_request, target);
}

TEST(ShowCanvas, ContextMenusOfNotesViewReferencesAndNodes) {
    CanvasHost h;
    const Id other = Id::new_random();
    h.doc.diagrams.push_back(Diagram::make("Processen"));
    // Gives the view the id that the reference below points to, so its name can be found through
    // it.
    h.doc.diagrams.back().id = other;
    h.view().view_refs.push_back(ViewRef{other, box(100, 100, 140, 60)});
    h.view().notes.push_back(Note{box(400, 100, 140, 60), "notitie"});
    const Id n = h.add(ElementType::Process, box(100, 300, 140, 60));

    h.click({450, 130}, 1);
    EXPECT_EQ(h.state.selection, SelectionKind::note(0));
    auto remove = h.gui.find("Uit deze view verwijderen", WidgetKind::Button);
    ASSERT_TRUE(remove);
    // Menu entries are recorded in screen coordinates, so the pointer goes there directly and not
    // through at().
    h.gui.move_mouse(ImVec2((remove->min.x + remove->max.x) / 2, (remove->min.y + remove->max.y) / 2));
    h.frame();
    h.down();
    h.up();
    EXPECT_TRUE(h.view().notes.empty());
    EXPECT_FALSE(h.state.selection);
    // The menu may still have been drawn in the frame that handled the release; one more frame
    // records the window without it.
    h.frame();
    EXPECT_FALSE(h.gui.find("Uit deze view verwijderen"));

    auto choose = [&](Point on, std::string_view entry) {
        h.click(on, 1);
        auto w = h.gui.find(entry, WidgetKind::Button);
        ASSERT_TRUE(w) << entry;
        h.gui.move_mouse(ImVec2((w->min.x + w->max.x) / 2, (w->min.y + w->max.y) / 2));
        h.frame();
        h.down();
        h.up();
    };
    choose({150, 130}, "Openen");
    EXPECT_EQ(h.state.open_view_request, other);
    choose({150, 130}, "Naam wijzigen (F2)");
    ASSERT_TRUE(h.state.view_rename);
    // The reference holds just an id and a rectangle, so this text has to come from the view it
    // points to.
    EXPECT_EQ(h.state.view_rename->text, "Processen");
    EXPECT_EQ(h.view().view_refs.size(), 1u);
    choose({150, 330}, "Impactanalyse…");
    EXPECT_EQ(h.state.impact_request, n);
}

TEST(ShowCanvas, KeysReachTheCanvasOnlyWhileNoTextFieldHasFocus) {
    CanvasHost h;
    const Id a = h.add(ElementType::Process, box(0, 0, 100, 60), "A");
    const Id b = h.add(ElementType::Process, box(200, 0, 100, 60), "B");
    h.click({50, 30});
    h.key(GLFW_KEY_F2);
    ASSERT_TRUE(h.state.rename);
    EXPECT_EQ(h.state.rename->element, a);
    // While the rename field is open, Backspace edits its text and the node stays.
    h.key(GLFW_KEY_BACKSPACE);
    EXPECT_TRUE(h.view().node(a));
    h.state.rename.reset();
    h.frame();  // the rename field lets go of the keyboard once it is no longer drawn

    h.key(GLFW_KEY_BACKSPACE);
    EXPECT_FALSE(h.view().node(a));
    // The key removes the node from the view; the element itself remains in the model.
    EXPECT_TRUE(h.doc.model.element(a));

    // A focused field elsewhere keeps Delete.
    std::string text = "x";
    bool focus = true;
    h.beside = [&] {
        ImGui::Begin("ander");
        // Focus is asked for once, in the first frame. Asking in every frame would keep taking the
        // keyboard back to the field.
        if (focus) ImGui::SetKeyboardFocusHere();
        focus = false;
        ui::input_text("veld", &text);
        ImGui::End();
    };
    // Clicking b gives Delete a node it could remove.
    h.click({250, 30});
    h.frame();
    h.frame();
    // Without this check the last expectation could pass while no field has the keyboard.
    ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    h.key(GLFW_KEY_DELETE);
    EXPECT_TRUE(h.view().node(b));
}

TEST(ShowCanvas, AViewDroppedOnTheCanvasBecomesAReferenceButNotToItself) {
    CanvasHost h;
    Diagram other = Diagram::make("Processen");
    const Id other_id = other.id;
    h.doc.diagrams.push_back(std::move(other));
    // The drag source captures this variable by reference, so giving it another id later changes
    // what the next drag carries.
    Id dragged = other_id;
    // A drag source beside the canvas, as the Views pane has one.
    h.beside = [&] {
        // The canvas window ends at x 1000, so this window lies clear of it.
        ImGui::SetNextWindowPos(ImVec2(1010, 10));
        ImGui::Begin("bron", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        ui::button("view");
        if (ImGui::BeginDragDropSource()) {
            set_view_payload(dragged);
            ImGui::EndDragDropSource();
        }
        ImGui::End();
    };
    auto drag_to = [&](Point p) {
        h.frame();
        const auto w = h.gui.find("view");
        ASSERT_TRUE(w);
        const ImVec2 from((w->min.x + w->max.x) / 2, (w->min.y + w->max.y) / 2);
        h.gui.move_mouse(from);
        h.frame();
        h.down();
        // The first move takes the pointer far enough for ImGui to start the drag. The second
        // brings it over the target and draws a frame there before the release drops it.
        h.gui.move_mouse(ImVec2(from.x - 100, from.y));
        h.frame();
        h.gui.move_mouse(h.at(p));
        h.frame();
        h.up();
    };
    drag_to({105, 47});
    ASSERT_EQ(h.view().view_refs.size(), 1u);
    EXPECT_EQ(h.view().view_refs[0].view, other_id);
    // The reference is centred on the drop point and then put on the grid: 105 - 70 = 35 goes to
    // 40, and 47 - 30 = 17 goes to 20.
    EXPECT_EQ(h.view().view_refs[0].rect, box(40, 20, 140, 60));

    // Now the source carries the id of the view on the canvas itself; the drop adds nothing and
    // leaves a message in the status.
    dragged = h.view().id;
    drag_to({400, 300});
    EXPECT_EQ(h.view().view_refs.size(), 1u);
    EXPECT_EQ(h.state.status, "Een view kan niet naar zichzelf verwijzen");
}

}  // namespace
}  // namespace morvandel::testing
