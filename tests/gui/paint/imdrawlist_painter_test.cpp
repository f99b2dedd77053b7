/*
 * Paints shapes, texts and whole views into ImGui draw lists without a renderer and checks the
 * geometry that comes out. The drawing tests run inside a HeadlessImGui frame and paint through an
 * ImDrawListPainter on the window's list. Some note the buffer size first and let extent_of
 * measure just what was added; others flatten two lists with drawn and compare them entry by
 * entry, after the painter's scope has closed. The expected results come from known coordinates,
 * from ImGui's own functions, or from the same scene painted without forks or helpers. The last
 * tests compare text widths, UTF-8 decoding and theme colours without painting.
 */
#include "ui/imdrawlist_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>
#include <numbers>

#include "core/by_notation/view_painter.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "headless_imgui.hpp"
#include "imgui_internal.h"
#include "support/sample_views.hpp"

namespace morvandel {
namespace {

using testing::drawn;
using testing::HeadlessImGui;

// Bounds, strongest alpha and number of a run of vertices. The bounds start inside out, so the
// first vertex sets all four; with no vertices they stay that way and a check such as max_x < 1600
// would pass, which is why count is kept as well.
struct Extent {
    float min_x = FLT_MAX, min_y = FLT_MAX, max_x = -FLT_MAX, max_y = -FLT_MAX;
    int max_alpha = 0;
    int count = 0;
};

// Measures from vertex index `first` to the end of the list. Callers store VtxBuffer.Size just
// before painting, so earlier shapes in the same list, and the window's own background, stay out
// of the result.
Extent extent_of(const ImDrawList& list, int first) {
    Extent e;
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
        const ImDrawVert& v = list.VtxBuffer[i];
        e.min_x = std::min(e.min_x, v.pos.x);
        e.min_y = std::min(e.min_y, v.pos.y);
        e.max_x = std::max(e.max_x, v.pos.x);
        e.max_y = std::max(e.max_y, v.pos.y);
        // Alpha sits in the top byte of the packed unsigned colour, so the shift alone isolates it
        // as 0 to 255 without a mask.
        e.max_alpha = std::max(e.max_alpha, static_cast<int>(v.col >> IM_COL32_A_SHIFT));
        ++e.count;
    }
    return e;
}

TEST(ImDrawListPainter, PaintsTheSampleViewsInAHeadlessFrameAtEveryZoomAndTheme) {
    HeadlessImGui gui;
    const Document doc = samples::sample_document();
    const auto names = collect_view_names(doc.diagrams);
    // PaintSelection takes the highlight as a span, which does not own its ids, so this vector has
    // to outlive the frames below.
    const std::vector<Id> highlight{doc.model.elements[1].id, doc.model.elements[2].id};
    for (bool dark : {false, true}) {
        if (dark)
            ImGui::StyleColorsDark();
        else
            ImGui::StyleColorsLight();
        for (const Diagram& view : doc.diagrams) {
            for (float zoom : {0.2f, 1.f, 4.f}) {
                for (bool searching : {false, true}) {
                    SCOPED_TRACE(view.name + " zoom " + std::to_string(zoom));
                    int added = 0;
                    ImDrawData* data = gui.frame([&](ImDrawList& list) {
                        // Taken before the painter exists and compared after its scope has closed,
                        // so the check covers the stack as the painter leaves it for whatever
                        // ImGui draws next in the window.
                        const int clip_depth = list._ClipRectStack.Size;
                        const int before = list.VtxBuffer.Size;
                        {
                            ImDrawListPainter back(list, gui.fonts());
                            PaintSelection selection;
                            selection.element = doc.model.elements[3].id;
                            if (searching) selection.highlight = std::span<const Id>(highlight);
                            paint_view(back.painter(Rect{{10, 10}, {1590, 990}}), doc.model, view, names,
                                       ViewTransform{zoom, {40, 40}},
                                       theme_paint_style(ImGui::GetStyle(), zoom), selection);
                        }
                        EXPECT_EQ(list._ClipRectStack.Size, clip_depth);
                        added = list.VtxBuffer.Size - before;
                    });
                    ASSERT_NE(data, nullptr);
                    // Without a minimum, a view that painted nothing would pass the clip checks
                    // that follow.
                    EXPECT_GT(added, 1000);
                    // Everything painted stays inside the painter's clip rectangle.
                    for (int i = 0; i < data->CmdListsCount; ++i)
                        for (const ImDrawCmd& cmd : data->CmdLists[i]->CmdBuffer) {
                            EXPECT_GE(cmd.ClipRect.x, 0);
                            EXPECT_LE(cmd.ClipRect.z, 1600);
                        }
                }
            }
        }
    }
}

// A quarter turn counter-clockwise swaps the extents: the layout's width becomes the drawn height
// and its height the drawn width. The anchor stays put, so the letters lie to its right and above
// it, y growing downwards.
TEST(ImDrawListPainter, TurnedTextIsTurnedAboutItsAnchorAndNotCutByTheUnturnedPosition) {
    HeadlessImGui gui;
    gui.frame([&](ImDrawList& list) {
        ImDrawListPainter back(list, gui.fonts());
        const Painter p = back.painter(Rect{{0, 0}, {1600, 1000}});
        const TextLayout t = layout_text(p.font_metrics(), "Klantenservice", 20);

        int first = list.VtxBuffer.Size;
        p.text({400, 400}, t, colors::kBlack, -std::numbers::pi_v<float> / 2);
        Extent e = extent_of(list, first);
        ASSERT_GT(e.count, 0);
        EXPECT_GE(e.min_x, 400 - 1.f);  // reads upwards from the anchor
        EXPECT_LE(e.max_y, 400 + 1.f);
        // The ink need not fill the layout from edge to edge, because glyphs have side bearings;
        // hence a tolerance of a few pixels instead of equality.
        EXPECT_NEAR(e.max_y - e.min_y, t.size.x, 3.f);
        EXPECT_LE(e.max_x - e.min_x, t.size.y + 1.f);

        // Unturned, this text would run off the right edge; turned, it stands inside.
        first = list.VtxBuffer.Size;
        // Only 30 pixels remain between the anchor and the right edge at 1600. If letters were
        // culled by where they stand before the turn, most of the row would be missing.
        p.text({1570, 400}, t, colors::kBlack, -std::numbers::pi_v<float> / 2);
        e = extent_of(list, first);
        // A glyph is a quad of four vertices and the word has 14 letters, so a complete row gives
        // 56. More than 40 means at least 11 letters were drawn.
        EXPECT_GT(e.count, 4 * 10);
        EXPECT_LT(e.max_x, 1600);

        first = list.VtxBuffer.Size;
        p.text({400, 600}, t, colors::kBlack);
        e = extent_of(list, first);
        EXPECT_GE(e.min_x, 400 - 1.f);
        EXPECT_NEAR(e.max_x - 400, t.size.x, 3.f);
    });
}

TEST(ImDrawListPainter, StrokePlacementOpacityAndEllipses) {
    HeadlessImGui gui;
    gui.frame([&](ImDrawList& list) {
        ImDrawListPainter back(list, gui.fonts());
        const Painter p = back.painter(Rect{{0, 0}, {1600, 1000}});
        const Rect r{{100, 100}, {200, 200}};

        int first = list.VtxBuffer.Size;
        // Inside, the 4 pixel stroke keeps its outer edge on the rectangle, at 100 and 200.
        // Outside, further down, the same stroke reaches 96 and 204, so the limits 96.5 and 203.5
        // there tell the two placements apart.
        p.rect_stroke(r, CornerRadii::all(10), Stroke{4, colors::kBlack}, StrokePlacement::Inside);
        Extent e = extent_of(list, first);
        EXPECT_GE(e.min_x, 98.5f);  // within the edge but for the anti-aliased fringe
        EXPECT_LE(e.max_y, 201.5f);

        first = list.VtxBuffer.Size;
        p.rect_stroke(r, CornerRadii{0, 10, 0, 10}, Stroke{4, colors::kBlack}, StrokePlacement::Outside);
        e = extent_of(list, first);
        EXPECT_LT(e.min_x, 96.5f);
        EXPECT_GT(e.max_y, 203.5f);

        first = list.VtxBuffer.Size;
        // A full alpha of 255 times 0.25 is 63.75, which rounds to the expected 64. The opacity
        // goes with the painter that with_opacity returns; `p` is const and is used again below.
        p.with_opacity(0.25f).rect_filled(r, CornerRadii::square(), colors::kSelection);
        EXPECT_EQ(extent_of(list, first).max_alpha, 64);

        // Closed curves are filled and outlined, open ones only outlined.
        first = list.VtxBuffer.Size;
        // Both curves are measured as one extent, yet each has a bound that only it can reach. The
        // cubic alone goes to x = 900, as the quadratic ends at 800; the quadratic alone comes
        // near y = 300, as the cubic's lowest point lies at about 129.
        p.cubic_bezier({Point{600, 100}, Point{700, 0}, Point{800, 200}, Point{900, 100}}, true,
                       colors::kWhite, Stroke{2, colors::kBlack});
        p.quadratic_bezier({Point{600, 300}, Point{700, 200}, Point{800, 300}}, false, colors::kWhite,
                           Stroke{2, colors::kBlack});
        e = extent_of(list, first);
        EXPECT_NEAR(e.min_x, 600, 8.f);  // the mitre where the closing line meets the curve
        EXPECT_NEAR(e.max_x, 900, 8.f);
        EXPECT_GT(e.max_y, 290.f);

        first = list.VtxBuffer.Size;
        p.ellipse({500, 500}, {80, 20}, colors::kWhite, Stroke{1, colors::kBlack});
        e = extent_of(list, first);
        // The radii 80 and 20 give 160 by 40, and a stroke of 1 centred on the outline adds half a
        // pixel on each side.
        EXPECT_NEAR(e.max_x - e.min_x, 160 + 1, 2.5f);  // the stroke and its fringe
        EXPECT_NEAR(e.max_y - e.min_y, 40 + 1, 2.5f);
    });
}

// ImGui's AddPolyline serves as the reference: the same segment is drawn by both into the same
// list, and the two meshes must agree in vertex order, colours and indices, with positions equal
// to within 1e-4.
TEST(ImDrawListPainter, StraightStrokesGiveTheVerticesOfImGuisOwnPolyline) {
    HeadlessImGui gui;
    gui.frame([&](ImDrawList& list) {
        ImDrawListPainter back(list, gui.fonts());
        const Painter p = back.painter(Painter::unbounded());
        struct Mesh {
            std::vector<ImDrawVert> vertices;
            std::vector<int> indices;  // relative to the first vertex
        };
        // Runs `draw` and copies out what it appended. All three starting points have to be read
        // before the call. Indices in the buffer continue from earlier drawing, so `base` is
        // subtracted to make two meshes drawn one after the other comparable.
        auto capture = [&](auto draw) {
            const int v0 = list.VtxBuffer.Size;
            const int i0 = list.IdxBuffer.Size;
            const int base = static_cast<int>(list._VtxCurrentIdx);
            draw();
            Mesh m;
            for (int i = v0; i < list.VtxBuffer.Size; ++i) m.vertices.push_back(list.VtxBuffer[i]);
            for (int i = i0; i < list.IdxBuffer.Size; ++i) m.indices.push_back(list.IdxBuffer[i] - base);
            return m;
        };
        for (float width : {0.8f, 1.f, 1.3f, 2.5f}) {
            // The second pair is a segment of length zero, where a direction cannot be found by
            // dividing by the length. The widths cover strokes thinner than a pixel, exactly one
            // pixel, and fractional ones.
            for (auto [a, b] : {std::pair{Point{10.5f, 20.25f}, Point{200.75f, 130}},
                                std::pair{Point{300, 300}, Point{300, 300}}}) {
                SCOPED_TRACE(width);
                const Color c{200, 100, 50, 180};
                const Mesh theirs = capture([&] {
                    const ImVec2 pts[2] = {ImVec2(a.x, a.y), ImVec2(b.x, b.y)};
                    list.AddPolyline(pts, 2, IM_COL32(c.r, c.g, c.b, c.a), 0, width);
                });
                const Mesh ours = capture([&] { p.line_segment(a, b, Stroke{width, c}); });
                // The sizes must match before the loop indexes both meshes with one counter. The
                // check for emptiness keeps two empty meshes from passing as equal, also for the
                // zero-length segment.
                ASSERT_EQ(ours.vertices.size(), theirs.vertices.size());
                ASSERT_FALSE(ours.vertices.empty());
                EXPECT_EQ(ours.indices, theirs.indices);
                for (std::size_t i = 0; i < ours.vertices.size(); ++i) {
                    EXPECT_NEAR(ours.vertices[i].pos.x, theirs.vertices[i].pos.x, 1e-4);
                    EXPECT_NEAR(ours.vertices[i].pos.y, theirs.vertices[i].pos.y, 1e-4);
                    EXPECT_EQ(ours.vertices[i].col, theirs.vertices[i].col);
                    EXPECT_EQ(ours.vertices[i].uv.x, theirs.vertices[i].uv.x);
                }
            }
        }
    });
}

// Paints one scene directly and once through forks, and expects the same triangles in the same
// order. Letters drawn in a fork must also reach the glyph notes of the shared atlas, or they
// would not be baked for later frames.
TEST(ImDrawListPainter, ForksJoinInOrderAsIfPaintedHereAndTheirLettersAreNoted) {
    HeadlessImGui gui;
    const Rect clip{{20, 20}, {900, 700}};
    const char32_t cyrillic = U'\u0416';
    // The letter must not be wanted yet, or the check after the first frame would prove nothing
    // about the forks.
    ASSERT_FALSE(atlas_glyphs(*ImGui::GetIO().Fonts).wanted(cyrillic));
    const TextLayout label = layout_text(ImGuiFontMetrics(gui.fonts()), "Жук and more", 20.f, 400.f);
    // A rectangle, a circle, a long line (past the 65,536 vertices one command can index), a
    // text, then a rectangle again: all here, or the middle three in forks 0 to 2.
    std::vector<Point> zigzag;
    // The line sweeps 50 times from x = 40 to 838 while y steps between 60 and 78, so every point
    // lies inside `clip`.
    for (int i = 0; i < 20000; ++i) zigzag.push_back({40.f + static_cast<float>(i % 400) * 2, 60.f + static_cast<float>(i % 7) * 3});
    // The three painting steps take a PaintTarget, so the same code draws into the painter itself
    // or into a fork.
    auto first = [&](PaintTarget& t) { t.rect(clip, RectShape{Rect{{30, 30}, {230, 130}}, CornerRadii::all(6), Color::rgb(0xffcc00), Stroke{1.5f, colors::kBlack}}); };
    auto middle = [&](PaintTarget& t, int k) {
        if (k == 0) t.circle(clip, CircleShape{{300, 300}, 40, Color::rgb(0x3366ff), Stroke{2, colors::kWhite}});
        if (k == 1) t.path(clip, zigzag, false, Color::transparent(), Stroke{2.5f, Color::rgb(0x00aa00)});
        if (k == 2) t.text(Painter::unbounded(), {100, 500}, 0, label, colors::kWhite);
    };
    auto last = [&](PaintTarget& t) { t.rect(clip, RectShape{Rect{{500, 400}, {580, 440}}, {}, Color::rgb(0x990000), {}}); };

    auto in_forks = [&](ImDrawList& list) {
        ImDrawListPainter back(list, gui.fonts());
        first(back);
        // The calls go in stages: ask for slots, paint into the forks, place them, copy each one,
        // end them. Painting runs 2, 1, 0 and copying 2, 0, 1, so the result can only match if the
        // slot number decides the order, not the moment a fork was painted or copied.
        ASSERT_EQ(back.fork_slots(3), 3u);
        for (int k = 2; k >= 0; --k) middle(back.fork(static_cast<std::size_t>(k)), k);
        back.place_forks(3);
        for (const std::size_t k : {2u, 0u, 1u}) back.copy_fork(k);
        back.end_forks(3);
        last(back);
    };
    // This first frame serves to note the letters. The atlas is refreshed before the two frames
    // that are compared, because drawn includes texture coordinates and both must use the same
    // atlas.
    gui.frame(in_forks);
    EXPECT_TRUE(atlas_glyphs(*ImGui::GetIO().Fonts).wanted(cyrillic));
    ASSERT_TRUE(gui.refresh_fonts());

    std::vector<std::string> here, joined;
    int commands_here = 0, commands_joined = 0;
    gui.frame([&](ImDrawList& list) {
        {
            ImDrawListPainter back(list, gui.fonts());
            first(back);
            for (int k = 0; k < 3; ++k) middle(back, k);
            last(back);
        }
        here = drawn(list);
        commands_here = list.CmdBuffer.Size;
    });
    gui.frame([&](ImDrawList& list) {
        in_forks(list);
        joined = drawn(list);
        commands_joined = list.CmdBuffer.Size;
    });
    // 65536 * 3 / 2 is 98,304 indices, a floor that keeps two short or empty lists from passing as
    // equal.
    EXPECT_GT(here.size(), 65536u * 3 / 2);
    EXPECT_GT(commands_joined, commands_here);  // the forks' commands kept their own vertex offsets
    EXPECT_TRUE(here == joined);
}

// Paints the same crowded view with no helpers and with three, and expects identical triangles in
// identical order, for three notations, with and without a search.
TEST(ImDrawListPainter, AViewOfManyConnectionsDrawsAlikeOnHelperThreadsAndOnOne) {
    HeadlessImGui gui;
    const auto kinds = all_values<ElementType>();
    const RelationshipType lines[] = {RelationshipKind::Composition, RelationshipKind::Serving,
                                      RelationshipType::make_access(AccessKind::Read), RelationshipKind::Influence,
                                      RelationshipKind::Flow, RelationshipType::make_association(true)};
    for (const Notation notation : {Notation::ArchiMate, Notation::Erd, Notation::Bpmn}) {
        SCOPED_TRACE(static_cast<int>(notation));
        samples::SampleBuilder b;
        b.start_view("many", notation);
        // Everything lies on a light node, and groupings and notes draw in the line colour:
        // their marks take the ink of the ground while the nodes are painted.
        b.node(ElementType::Node, -20, -20, 1600, 800, "Onder alles");
        std::vector<Id> ids;
        // Ten columns and eight rows at a pitch of 150 by 90 end at x = 1470 and y = 690, within
        // the node underneath, which reaches 1580 and 780. Every ninth element, starting with
        // number 4, is a grouping.
        for (int i = 0; i < 80; ++i)
            ids.push_back(
                b.node(i % 9 == 4 ? ElementType::Grouping : kinds[static_cast<std::size_t>(i) % kinds.size()],
                       static_cast<float>(i % 10) * 150, static_cast<float>(i / 10) * 90, 120, 60,
                       "E" + std::to_string(i)));
        b.view->notes.push_back(Note{Rect{{400, 300}, {560, 360}}, "Notitie op de grond"});
        for (int i = 0; i < 700; ++i) {
            // 37 shares no factor with 80, so every element gets to be a source. The target lies 1
            // to 23 places further on, so no connection returns to its own element: i = 22 goes
            // from 14 to 37.
            const std::size_t from = static_cast<std::size_t>(i * 37) % ids.size();
            const std::size_t to = (from + 1 + static_cast<std::size_t>(i) % 23) % ids.size();
            b.connect(lines[static_cast<std::size_t>(i) % std::size(lines)], ids[from], ids[to],
                      static_cast<Routing>(i % 3));
        }
        const Diagram& view = *b.view;
        // Plain, and with a search that dims every other element.
        std::vector<Id> found;
        for (std::size_t i = 0; i < ids.size(); i += 2) found.push_back(ids[i]);
        for (const bool searching : {false, true}) {
            SCOPED_TRACE(searching);
            PaintSelection selection;
            if (searching) selection.highlight = std::span<const Id>(found);
            std::vector<std::string> one, many;
            int commands_one = 0, commands_many = 0;
            for (const unsigned helpers : {0u, 3u})
                gui.frame([&](ImDrawList& list) {
                    {
                        ImDrawListPainter back(list, gui.fonts());
                        paint_view(back.painter(Rect{{0, 0}, {1500, 900}}), b.doc.model, view, {},
                                   ViewTransform{0.9f, {5, 5}}, theme_paint_style(ImGui::GetStyle(), 0.9f),
                                   selection, helpers);
                        // One more shape after the view shows that the list can still be drawn on,
                        // and lands in the right place, once the helpers' work has been joined.
                        back.painter(Rect{{0, 0}, {1500, 900}})
                            .rect_filled(Rect{{10, 10}, {50, 50}}, {}, colors::kWhite);
                    }
                    (helpers == 0 ? one : many) = drawn(list);
                    (helpers == 0 ? commands_one : commands_many) = list.CmdBuffer.Size;
                });
            EXPECT_GT(one.size(), 100000u);
            // Guards the comparison below: had the helpers not been used, both lists would come
            // from the same path and be equal anyway.
            EXPECT_GT(commands_many, commands_one);  // the helpers drew into draw lists of their own
            EXPECT_TRUE(one == many);
        }
    }
}

// Three widths of one text have to agree: the atlas metrics used on screen, the font file's
// metrics used for exports, and what ImGui itself computes for drawing.
TEST(ImGuiFontMetrics, MeasureTextAsTheFontFileAndAsTheAtlasDrawsIt) {
    HeadlessImGui gui;
    const ImGuiFontMetrics atlas(gui.fonts());
    const StbFontMetrics file;
    const std::string text = "Aanvraag behandelen – één €-bedrag → klaar";
    for (float size : {2.6f, 13.f, 17.5f, 26.f, 54.f}) {
        SCOPED_TRACE(size);
        const TextLayout on_screen = layout_text(atlas, text, size);
        const TextLayout exported = layout_text(file, text, size);
        ASSERT_EQ(on_screen.rows.size(), 1u);
        EXPECT_NEAR(on_screen.size.x, exported.size.x, 0.002f * exported.size.x);
        // The atlas draws a row exactly as wide as the layout measured it.
        const ImFont* font = gui.fonts().nearest(size);
        // ImGui scales the chosen font to the size asked for, so 2.6 is drawn from the 13 pixel
        // font at a factor of 0.2 and 54 from the 52 pixel one at about 1.04. Layout and drawing
        // must apply the same scaling.
        const ImVec2 drawn = font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size());
        EXPECT_NEAR(drawn.x, on_screen.size.x, 0.01f);
    }
    EXPECT_FLOAT_EQ(gui.fonts().nearest(2.6f)->FontSize, 13);
    EXPECT_FLOAT_EQ(gui.fonts().nearest(26)->FontSize, 32);
    EXPECT_FLOAT_EQ(gui.fonts().nearest(54)->FontSize, 52);
}

TEST(TextLayout, DecodesUtf8AsTheGuiDrawsIt) {
    // Besides valid characters of one to four bytes there are overlong, surrogate, out-of-range,
    // stray and cut-off sequences. The explicit length 4 keeps the zero byte inside its string,
    // and the literal before "AB" is split because a hex escape would otherwise swallow those
    // letters as digits.
    const std::string texts[] = {"A",
                                 "\xc3\xa9",
                                 "\xe2\x86\x92",
                                 "\xf0\x9f\x98\x80",
                                 "\xc3",
                                 "\xc0\xaf",
                                 "\xed\xa0\x80",
                                 "\x80",
                                 "\xe2\x28\xa1",
                                 "\xff\x41",
                                 "\xf4\x90\x80\x80",
                                 std::string("\xe2\x82\0z", 4),
                                 "\xc3"
                                 "AB",
                                 "\xe2\x82"};
    for (const std::string& t : texts) {
        std::size_t pos = 0;
        const char32_t ours = decode_utf8(t, pos);
        unsigned int theirs = 0;
        const int used = ImTextCharFromUtf8(&theirs, t.data(), t.data() + t.size());
        EXPECT_EQ(ours, theirs) << t;
        // The number of bytes consumed matters as much as the character: one byte of difference on
        // malformed input would put everything after it out of step between layout and drawing.
        EXPECT_EQ(pos, static_cast<std::size_t>(used)) << t;
    }
}

TEST(ThemePaintStyle, HollowMarksGetAnOpaqueBackgroundEvenWhenTheThemesFieldsAreTranslucent) {
    HeadlessImGui gui;
    ImGui::StyleColorsDark();
    const ImGuiStyle& style = ImGui::GetStyle();
    // The case needs a translucent field colour. Merely setting its alpha to 255 would leave blue
    // unchanged and fail the last check, which asks for a strictly darker value.
    ASSERT_LT(style.Colors[ImGuiCol_FrameBg].w, 1.f);
    const PaintStyle ps = theme_paint_style(style, 1.5f);
    EXPECT_EQ(ps.background.a, 255);
    EXPECT_FLOAT_EQ(ps.zoom, 1.5f);
    EXPECT_EQ(ps.line_color, to_color(style.Colors[ImGuiCol_Text]));
    // Darker than the field colour alone: the window shows through it.
    EXPECT_LT(ps.background.b, to_color(style.Colors[ImGuiCol_FrameBg]).b);
}

}  // namespace
}  // namespace morvandel
