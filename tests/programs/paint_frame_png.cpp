// Paints the sample views through the ImGui draw-list painter in a real OpenGL frame and
// writes each frame as a PNG, for people to look at. Needs a display; without one run it
// under Xvfb:  tests/e2e/with_xvfb.sh build/release/tests/paint_frame_png [output folder]

#include <imgui.h>

#include <cstdio>
#include <string>

#include "core/by_notation/view_painter.hpp"
#include "support/picture_window.hpp"
#include "support/sample_views.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/imdrawlist_painter.hpp"

namespace {

using namespace morvandel;

constexpr int kWidth = 1700;
constexpr int kHeight = 1000;

// One picture: which view of the sample document, at what zoom and in which theme, and whether
// some elements are marked as search hits.
struct Shot {
    const char* file;
    std::size_t view;
    float zoom;
    bool dark;
    bool search;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    testing::PictureWindow window(kWidth, kHeight, "paint_frame_png");
    if (!window.ok()) return 1;
    const CanvasFonts& fonts = window.fonts();

    const Document doc = samples::sample_document();
    const auto names = collect_view_names(doc.diagrams);
    // Together with the selection of element 4 below, this needs a sample document with at least
    // five elements; nothing checks the size.
    const std::vector<Id> hits{doc.model.elements[1].id, doc.model.elements[2].id, doc.model.elements[3].id};
    const Shot shots[] = {
        {"archimate-light.png", 0, 1.f, false, false},
        {"archimate-dark-zoom-0.6-search.png", 0, 0.6f, true, true},
        {"bpmn-dark.png", 1, 1.2f, true, false},
        {"bpmn-light-zoom-2.png", 1, 2.f, false, false},
    };
    int failures = 0;
    // A picture that cannot be written is only counted, so the later ones are still tried and the
    // exit code tells of the failure at the end.
    for (const Shot& shot : shots) {
        const bool written = window.shoot_full_window(out_dir + "/" + shot.file, shot.dark, "canvas", [&] {
            ImDrawList& list = *ImGui::GetWindowDrawList();
            const PaintStyle style = theme_paint_style(ImGui::GetStyle(), shot.zoom);
            const Rect canvas{{0, 0}, {ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y}};
            {
                // The inner block ends the painter's life before the callback returns, while the
                // window's draw list is still current. The Painter comes from `back`, so it is
                // declared after it and destroyed first.
                ImDrawListPainter back(list, fonts);
                const Painter painter = back.painter(canvas);
                // A draw list paints in the order of its calls, so the background has to come
                // before the view or it would cover it.
                painter.rect_filled(canvas, CornerRadii::square(), style.background);
                PaintSelection selection;
                selection.element = doc.model.elements[4].id;
                // The span only points into `hits`, which is declared outside the loop and
                // outlives each frame.
                if (shot.search) selection.highlight = std::span<const Id>(hits);
                paint_view(painter, doc.model, doc.diagrams[shot.view], names,
                           ViewTransform{shot.zoom, {20, 20}}, style, selection);
            }
        });
        if (!written) ++failures;
    }

    return failures == 0 ? 0 : 1;
}
