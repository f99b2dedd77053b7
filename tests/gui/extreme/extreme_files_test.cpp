// Model files that every reader accepts but that hold extreme shapes: the whole program opens
// them and draws its frames without crashing or stalling, and the data stays as it was.

#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../../app/platform/temp_dir.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/model/view_tree.hpp"
#include "support/gui_harness.hpp"
#include "ui/widgets.hpp"

namespace morvandel::testing {
namespace {

// Writes `doc` into a fresh folder and starts the program on it.
struct OpenedFile {
    TempDir dir;
    std::filesystem::path path;
    explicit OpenedFile(const Document& doc) : path(dir.path() / "uiterst.pelladoc") {
        auto written = write_model_file(path, doc);
        EXPECT_TRUE(written.ok()) << written.error();
    }
};

// One connection carrying 250,000 bendpoints in a zig-zag across the view.
TEST(ExtremeFiles, AConnectionWithAQuarterMillionBendpoints) {
    Document doc = Document::new_default();
    Model& m = doc.model;
    const Id a = m.add_element(ElementType::ApplicationComponent, "a");
    const Id b = m.add_element(ElementType::ApplicationComponent, "b");
    const Id ab = m.add_relationship(RelationshipKind::Serving, a, b).value();
    Diagram& v = doc.diagrams[0];
    v.nodes.push_back(Node{a, {{0, 0}, {140, 60}}, {}, {}, {}, {}});
    v.nodes.push_back(Node{b, {{600, 0}, {740, 60}}, {}, {}, {}, {}});
    Connection c{ab, Routing::Manual, {}};
    for (int i = 0; i < 250000; ++i)
        c.bendpoints.push_back(Point{static_cast<float>(i % 1000), 100.0f + static_cast<float>((i / 1000) % 2) * 300.0f});
    v.connections.push_back(c);
    OpenedFile file(doc);

    GuiHarness h({.args = {"morvandel", file.path.string()}});
    h.frame();
    ASSERT_EQ(h.app().edit_document().diagrams.size(), 1u);
    ASSERT_EQ(h.app().edit_document().diagrams[0].connections.size(), 1u);
    const std::vector<Point> opened = h.app().edit_document().diagrams[0].connections[0].bendpoints;
    EXPECT_EQ(opened.size(), 250000u);
    h.frames(2);
    // Zoomed out so the whole line is in view: every piece is drawn.
    h.app().canvas.zoom = 0.2f;
    h.frames(2);
    EXPECT_EQ(h.app().edit_document().diagrams[0].connections[0].bendpoints, opened);
}

// A model name and an element name of 8 MB each: every widget that shows them draws only the
// start that can be seen (nothing measures megabytes in every frame), and the names stay
// whole.
TEST(ExtremeFiles, NamesOfMegabytesAreShownOnlyInPart) {
    Document doc = Document::new_default();
    doc.model.name = "Model " + std::string(8u << 20, 'n');
    const std::string long_name = "Ëlement " + std::string(8u << 20, 'e');
    const Id e = doc.model.add_element(ElementType::ApplicationComponent, long_name);
    doc.diagrams[0].nodes.push_back(Node{e, {{0, 0}, {140, 60}}, {}, {}, {}, {}});
    OpenedFile file(doc);

    GuiHarness h({.args = {"morvandel", file.path.string()}});
    h.frames(4);
    std::size_t longest = 0;
    bool model_name_shown = false, element_name_shown = false;
    for (const WidgetRecord& w : h.gui.last_frame().items) {
        longest = std::max(longest, w.text.size());
        model_name_shown = model_name_shown || w.text.rfind("Model nnn", 0) == 0;
        element_name_shown = element_name_shown || w.text.rfind("Ëlement eee", 0) == 0;
    }
    EXPECT_TRUE(model_name_shown);
    EXPECT_TRUE(element_name_shown);
    EXPECT_LE(longest, ui::ShownText::kShownTextBytes + 3);
    EXPECT_EQ(h.app().edit_document().model.name.size(), 6 + (8u << 20));
    EXPECT_EQ(h.app().edit_document().model.element(e)->name, long_name);
}

bool in_views_pane(const WidgetRecord& w) { return w.window.find("views-boom") != std::string::npos; }

bool in_menu(const WidgetRecord& w) {
    return w.window.find("##Popup") != std::string::npos || w.window.find("##Menu") != std::string::npos;
}

std::optional<WidgetRecord> shown(const GuiHarness& h, std::string_view text, bool (*where)(const WidgetRecord&)) {
    for (const WidgetRecord& w : h.gui.last_frame().items)
        if (where(w) && w.text == text) return w;
    return std::nullopt;
}

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

// 25,000 folders each inside the previous one, with a view in the deepest, and one more folder
// on top: the Views pane draws the chain, and "Verplaats naar" of that folder lists every
// folder of the chain with a path of bounded length; moving it into the chain works.
TEST(ExtremeFiles, TwentyFiveThousandNestedFolders) {
    constexpr std::size_t kDepth = 25000;
    Document doc = Document::new_default();
    std::optional<Id> parent;
    for (std::size_t i = 0; i < kDepth; ++i) parent = doc.add_folder("Map " + std::to_string(i), parent);
    doc.diagrams[0].folder = parent;
    const Id deepest = *parent;
    const Id loose = doc.add_folder("Los", std::nullopt);
    OpenedFile file(doc);

    GuiHarness h({.args = {"morvandel", file.path.string()}});
    h.frames(3);
    ASSERT_EQ(h.app().edit_document().folders.size(), kDepth + 1);
    ASSERT_EQ(h.app().edit_document().diagrams[0].folder, deepest);
    const std::optional<WidgetRecord> top = shown(h, "Map 0", in_views_pane);
    ASSERT_TRUE(top) << "the Views pane shows the top of the chain";
    EXPECT_TRUE(shown(h, "Map 1", in_views_pane));
    const std::optional<WidgetRecord> los = shown(h, "Los", in_views_pane);
    ASSERT_TRUE(los);

    // The context menu of "Los", then its "Verplaats naar".
    h.gui.move_mouse(centre(*los));
    h.frame();
    h.gui.mouse_down(1);
    h.frame();
    h.gui.mouse_up(1);
    h.frame();
    const std::optional<WidgetRecord> move_to = shown(h, "Verplaats naar", in_menu);
    ASSERT_TRUE(move_to);
    h.gui.move_mouse(centre(*move_to));
    h.frames(6);
    // The menu draws the rows in sight; every folder of the chain is a target, each path of
    // bounded length.
    std::size_t rows = 0;
    std::optional<WidgetRecord> first;
    for (const WidgetRecord& w : h.gui.last_frame().items) {
        if (!in_menu(w) || w.text.rfind("Map ", 0) != 0 || w.text == "Map verwijderen") continue;
        ++rows;
        if (w.text == "Map 0") first = w;
    }
    EXPECT_GE(rows, 10u);
    EXPECT_LT(rows, 200u);
    const std::vector<MoveTarget> targets = list_move_targets(h.app().edit_document().folders, loose);
    ASSERT_EQ(targets.size(), kDepth);
    std::size_t cut = 0, longest = 0;
    for (const MoveTarget& t : targets) {
        longest = std::max(longest, t.path.size());
        if (t.path.rfind("… / ", 0) == 0) ++cut;
    }
    EXPECT_EQ(cut, kDepth - kPathFolders);
    EXPECT_LE(longest, 4 + kPathFolders * std::string(" / Map 24999").size());
    ASSERT_TRUE(first);
    h.click_at(centre(*first));
    h.frames(2);
    const Document& after = h.app().edit_document();
    ASSERT_EQ(after.folders.size(), kDepth + 1);
    std::optional<Id> top_id, loose_parent;
    for (const Folder& f : after.folders) {
        if (f.name == "Map 0") top_id = f.id;
        if (f.id == loose) loose_parent = f.parent;
    }
    ASSERT_TRUE(top_id);
    EXPECT_EQ(loose_parent, top_id);
    EXPECT_EQ(after.diagrams[0].folder, deepest);
}

// One dashed Flow line of 300,000 bendpoints spread at random over ±1e8: only the pieces that
// cross the canvas are cut into dashes, at zoom 1 and zoomed out.
TEST(ExtremeFiles, ADashedLineOfFarBendpoints) {
    Document doc = Document::new_default();
    Model& m = doc.model;
    const Id a = m.add_element(ElementType::ApplicationComponent, "a");
    const Id b = m.add_element(ElementType::Node, "b");
    const Id ab = m.add_relationship(RelationshipKind::Flow, a, b).value();
    Diagram& v = doc.diagrams[0];
    v.nodes.push_back(Node{a, {{100, 100}, {240, 160}}, {}, {}, {}, {}});
    v.nodes.push_back(Node{b, {{700, 400}, {840, 460}}, {}, {}, {}, {}});
    Connection c{ab, Routing::Manual, {}};
    std::uint32_t seed = 7;
    auto spread = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1) * 1e8f;
    };
    for (int i = 0; i < 300000; ++i) c.bendpoints.push_back(Point{spread(), spread()});
    v.connections.push_back(c);
    OpenedFile file(doc);
    GuiHarness h({.args = {"morvandel", file.path.string()}});
    for (const float zoom : {1.f, 0.2f}) {
        h.app().canvas.zoom = zoom;
        h.frames(2);
        const ImDrawData* data = ImGui::GetDrawData();
        std::size_t vertices = 0;
        for (int k = 0; data && k < data->CmdListsCount; ++k) vertices += static_cast<std::size_t>(data->CmdLists[k]->VtxBuffer.Size);
        EXPECT_LT(vertices, 1'000'000u) << zoom;
    }
    EXPECT_EQ(h.app().edit_document().diagrams[0].connections[0].bendpoints.size(), 300000u);
}

// Ten nodes near ±1e9 and ±2^31 (five pairs facing each other across the canvas shown, some of
// them groupings with dashed borders), joined by dashed Flow lines that cross the canvas: select
// all and duplicate. Every frame draws only what can be seen, so its draw lists stay small.
TEST(ExtremeFiles, FarNodesAndDashedLinesAcrossTheCanvasDuplicated) {
    Document doc = Document::new_default();
    Model& m = doc.model;
    Diagram& v = doc.diagrams[0];
    const float two31 = 2147483648.f;
    const Point far[] = {{1e9f, 1e9f}, {two31, -1e9f}, {-1e9f, 5e8f}, {two31, 0}, {0, two31}};
    std::vector<Id> ids;
    for (int i = 0; i < 10; ++i) {
        const Point at = i % 2 ? Point{-far[i / 2].x, -far[i / 2].y} : far[i / 2];
        const Id e = m.add_element(i % 3 == 0 ? ElementType::Grouping : ElementType::ApplicationComponent, "ver");
        v.nodes.push_back(Node{e, {at, {at.x + 140, at.y + 60}}, {}, {}, {}, {}});
        ids.push_back(e);
    }
    for (int i = 0; i < 10; i += 2) {
        const Id r = m.add_relationship(RelationshipKind::Flow, ids[i], ids[i + 1]).value();
        v.connections.push_back(Connection{r, Routing::Straight, {}});
    }
    OpenedFile file(doc);
    GuiHarness h({.args = {"morvandel", file.path.string()}});
    auto drawn_vertices = [] {
        const ImDrawData* data = ImGui::GetDrawData();
        std::size_t n = 0;
        for (int k = 0; data && k < data->CmdListsCount; ++k) n += static_cast<std::size_t>(data->CmdLists[k]->VtxBuffer.Size);
        return n;
    };
    h.frames(2);
    EXPECT_LT(drawn_vertices(), 200'000u);
    h.press_key(GLFW_KEY_A, GLFW_MOD_CONTROL);
    h.frames(2);
    h.press_key(GLFW_KEY_D, GLFW_MOD_CONTROL);
    h.frames(3);
    EXPECT_EQ(h.app().edit_document().diagrams[0].nodes.size(), 20u);
    EXPECT_LT(drawn_vertices(), 200'000u);
    h.app().canvas.zoom = 0.2f;
    h.frames(2);
    EXPECT_LT(drawn_vertices(), 200'000u);
}

}  // namespace
}  // namespace morvandel::testing
