/*
 * Checks when a kept view paint is handed on again and that doing so changes nothing on screen.
 * The `frame` lambda paints the same inputs twice, through KeptViewPaint and directly with
 * paint_view, compares the flattened draw lists and returns whether the kept paint was reused. The
 * test then changes one input at a time and expects two real paints before reuse starts again.
 */
#include "ui/canvas/kept_view_paint.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/by_notation/view_painter.hpp"
#include "headless_imgui.hpp"
#include "support/sample_views.hpp"
#include "ui/imdrawlist_painter.hpp"

namespace morvandel {
namespace {

using testing::drawn;
using testing::HeadlessImGui;

// What the canvas hands the view painter in one frame.
struct Inputs {
    // Stands for the state of the document: the test raises it to signal an edit without touching
    // the model.
    std::uint64_t revision = 7;
    ViewTransform transform{0.8f, {10, 10}};
    PaintStyle style{0.8f, Color::rgb(0xe0e0e0), Color::rgb(0x202020)};
    std::optional<Id> element;
    std::vector<Id> extra;
    // No value means no search, which differs from a search with an empty result.
    std::optional<std::vector<Id>> highlight;
    std::vector<ViewName> names;
    Rect clip{{0, 0}, {1200, 800}};
};

TEST(KeptViewPaint, KeepsTheViewOnlyWhileNothingItIsPaintedFromChanges) {
    HeadlessImGui gui;
    samples::SampleBuilder b;
    b.start_view("kept", Notation::ArchiMate);
    const Id a = b.node(ElementType::ApplicationComponent, 0, 0, 140, 60, "Kern");
    const Id c = b.node(ElementType::Node, 300, 0, 200, 120, "Server");
    const Id d = b.node(ElementType::SystemSoftware, 330, 40, 120, 50, "Db");
    b.connect(RelationshipKind::Serving, a, d);
    b.connect(RelationshipKind::Flow, a, c);
    Document& doc = b.doc;
    const Id other_view = Id::new_random();

    KeptViewPaint kept;
    // Paints a frame with and without the kept paint; both must draw alike.
    auto frame = [&](const Inputs& in) {
        // The highlight span points into `in`, so the inputs have to stay alive and unchanged
        // until both frames are painted.
        PaintSelection selection;
        selection.element = in.element;
        selection.extra_selected = in.extra;
        if (in.highlight) selection.highlight = std::span<const Id>(*in.highlight);
        std::vector<std::string> with_kept, fresh;
        for (const bool use_kept : {true, false})
            gui.frame([&](ImDrawList& list) {
                {
                    ImDrawListPainter back(list, gui.fonts());
                    if (use_kept)
                        kept.paint(back.painter(in.clip), doc.model, *b.view, in.names, in.transform, in.style,
                                   selection, in.revision);
                    else
                        paint_view(back.painter(in.clip), doc.model, *b.view, in.names, in.transform, in.style,
                                   selection);
                }
                (use_kept ? with_kept : fresh) = drawn(list);
            });
        EXPECT_FALSE(fresh.empty());
        EXPECT_TRUE(with_kept == fresh);
        // The direct paint does not touch `kept`, so this still reports on the first of the two
        // frames.
        return kept.reused();
    };

    Inputs in;
    // Reuse takes three equal frames: the first paints, the second paints and keeps, the third
    // hands on.
    EXPECT_FALSE(frame(in));  // painted
    EXPECT_FALSE(frame(in));  // painted and kept
    EXPECT_TRUE(frame(in));   // handed on
    EXPECT_TRUE(frame(in));

    // The changes pile up in one Inputs and their order matters: "search result" appends to the
    // list that "search" created and would otherwise dereference an empty optional.
    const std::vector<std::pair<const char*, std::function<void(Inputs&)>>> changes = {
        {"document", [](Inputs& i) { ++i.revision; }},
        {"zoom", [](Inputs& i) { i.transform.scale = 0.9f, i.style.zoom = 0.9f; }},
        {"pan", [](Inputs& i) { i.transform.offset.x += 3; }},
        {"theme", [](Inputs& i) { i.style.line_color = Color::rgb(0x101010), i.style.background = Color::rgb(0xffffff); }},
        {"canvas", [](Inputs& i) { i.clip.max.x -= 50; }},
        {"selection", [&](Inputs& i) { i.element = a; }},
        {"more selected", [&](Inputs& i) { i.extra.push_back(c); }},
        {"search", [&](Inputs& i) { i.highlight = std::vector<Id>{d}; }},
        {"search result", [&](Inputs& i) { i.highlight->push_back(a); }},
        {"view names", [&](Inputs& i) { i.names.push_back(ViewName{other_view, "Ander"}); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(in);
        // Two misses and then a hit show both that the change was noticed and that the new state
        // is kept in its turn.
        EXPECT_FALSE(frame(in));
        EXPECT_FALSE(frame(in));
        EXPECT_TRUE(frame(in));
    }

    // A paint without a revision is never kept.
    for (int i = 0; i < 3; ++i)
        gui.frame([&](ImDrawList& list) {
            ImDrawListPainter back(list, gui.fonts());
            // Three equal paints would end in reuse if a revision were given, so three rounds are
            // needed to show that std::nullopt prevents it.
            kept.paint(back.painter(in.clip), doc.model, *b.view, {}, in.transform, in.style, {}, std::nullopt);
            EXPECT_FALSE(kept.reused());
        });
}

}  // namespace
}  // namespace morvandel
