#pragma once
// A small model open in the whole application: a view with two nodes (Klant selected) and a
// goal in no view, so that "Ongebruikte elementen" has something to list.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {

struct KeyboardFixture {
    GuiHarness h;
    DocumentBuilder b;
    std::size_t a = b.view("A");
    Id klant = b.element(ElementType::BusinessActor, "Klant");
    Id dienst = b.element(ElementType::Service, "Dienst");
    Id los = b.element(ElementType::Goal, "Los doel");

    KeyboardFixture() {
        b.place(a, klant, Rect{{40, 40}, {180, 100}});
        b.place(a, dienst, Rect{{300, 40}, {440, 100}});
    }
    AppState& app() { return h.app(); }
    void load() {
        app().install_document(b.doc, std::nullopt);
        h.frames(2);
        app().canvas.select(SelectionKind::element(klant));
    }
    const Diagram& view() { return app().document().diagrams[a]; }
    // One of the modal dialogs stands open.
    bool dialog_open() {
        const AppState& s = app();
        return s.pending_action || s.overwrite_question || !s.import_messages.empty() || s.cleanup_candidates ||
               s.template_dialog_name || s.save_template_dialog || s.impact;
    }
    // The screen point of a view point on the canvas of the last frame.
    ImVec2 at(Point p) {
        const CanvasState& c = app().canvas;
        return ImVec2(p.x * c.zoom + c.pan.x + c.canvas_rect.min.x, p.y * c.zoom + c.pan.y + c.canvas_rect.min.y);
    }
    // A document change that settles into the undo history.
    void change_name(std::string name) {
        app().edit_document().model.name = std::move(name);
        h.press_key(GLFW_KEY_LEFT_SHIFT);
        h.frames(3);
    }
};

}  // namespace morvandel::testing
