// Shows the sample views through the canvas frame in a real OpenGL window and writes each
// frame as a PNG, for people to look at: the grid, the selection marks, the handles of a
// hand-routed line and a rubber band. Needs a display; without one run it under Xvfb:
//   tests/e2e/with_xvfb.sh build/release/tests/canvas_frame_png [output folder]

#include <imgui.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/picture_window.hpp"
#include "support/sample_views.hpp"
#include "ui/canvas/show_canvas.hpp"
#include "ui/canvas_fonts.hpp"

namespace {

using namespace morvandel;

constexpr int kWidth = 1400;
constexpr int kHeight = 900;

struct Shot {
    const char* file;
    bool dark;
    std::function<void(CanvasState&, const Document&)> set_up;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    testing::PictureWindow window(kWidth, kHeight, "canvas_frame_png");
    if (!window.ok()) return 1;
    const CanvasFonts& fonts = window.fonts();

    Document doc = samples::sample_document();
    const Shot shots[] = {
        {"canvas-node-selected-dark.png", true,
         [](CanvasState& s, const Document& d) {
             s.selection = SelectionKind::element(d.diagrams[0].nodes[1].element);
         }},
        {"canvas-bent-line-selected-light.png", false,
         [](CanvasState& s, const Document& d) {
             for (const Connection& c : d.diagrams[0].connections)
                 if (c.routing == Routing::Manual) s.selection = SelectionKind::relationship(c.relationship);
         }},
        {"canvas-rubber-band-zoom-0.6-dark.png", true,
         [](CanvasState& s, const Document& d) {
             s.zoom = 0.6f;
             s.extra_selected = {d.diagrams[0].nodes[1].element, d.diagrams[0].nodes[2].element};
             s.rubber_band = {{20, 40}, {420, 140}};
         }},
        {"canvas-note-selected-zoom-0.35-light.png", false,
         [](CanvasState& s, const Document&) {
             s.zoom = 0.35f;
             s.selection = SelectionKind::note(0);
         }},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        CanvasState state;
        shot.set_up(state, doc);
        const bool written = window.shoot_full_window(out_dir + "/" + shot.file, shot.dark, "Tekencanvas",
                                                      [&] { show_canvas(state, doc, 0, fonts); });
        if (!written) ++failures;
    }
    return failures == 0 ? 0 : 1;
}
