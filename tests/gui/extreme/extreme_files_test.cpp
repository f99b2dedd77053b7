// Model files that every reader accepts but that hold extreme shapes: the whole program opens
// them and draws its frames without crashing or stalling, and the data stays as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../../app/platform/temp_dir.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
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
    ASSERT_EQ(h.app().document.diagrams.size(), 1u);
    ASSERT_EQ(h.app().document.diagrams[0].connections.size(), 1u);
    const std::vector<Point> opened = h.app().document.diagrams[0].connections[0].bendpoints;
    EXPECT_EQ(opened.size(), 250000u);
    h.frames(2);
    // Zoomed out so the whole line is in view: every piece is drawn.
    h.app().canvas.zoom = 0.2f;
    h.frames(2);
    EXPECT_EQ(h.app().document.diagrams[0].connections[0].bendpoints, opened);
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
    EXPECT_EQ(h.app().document.model.name.size(), 6 + (8u << 20));
    EXPECT_EQ(h.app().document.model.element(e)->name, long_name);
}

}  // namespace
}  // namespace morvandel::testing
