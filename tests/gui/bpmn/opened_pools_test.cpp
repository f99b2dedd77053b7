// A BPMN model with pools and lanes, saved and opened again: the canvas's tidying of pools and
// lanes right after opening is part of the opened model, so the title does not say
// " (gewijzigd)", closing does not ask, and saving again writes the same bytes.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../app/platform/temp_dir.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/notations/bpmn/bpmn_layout.hpp"
#include "support/bpmn_fixtures.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two pools as the canvas leaves them: the first with three lanes of 110 (it ends off the grid
// of 20), the second placed over it and pushed below, with two lanes and a task in its second.
Document pools_with_lanes() {
    BpmnFixtures f;
    f.b.doc = Document::new_default();
    f.b.doc.diagrams[0].notation = Notation::Bpmn;
    using F = BpmnFixtures;
    const Id a = f.shape(0, BpmnKind::Pool, ElementType::BusinessActor, "Klant", F::at(0, 0, 640, 330));
    for (int i = 0; i < 3; ++i) {
        const Id lane = f.shape(0, BpmnKind::Lane, ElementType::Role, "Rol " + std::to_string(i),
                                F::at(30, 110.0f * i, 610, 110));
        f.nest(0, lane, a);
    }
    const Id b = f.shape(0, BpmnKind::Pool, ElementType::BusinessActor, "Bedrijf", F::at(0, 100, 640, 220));
    const Id first = f.shape(0, BpmnKind::Lane, ElementType::Role, "Balie", F::at(30, 100, 610, 110));
    const Id second = f.shape(0, BpmnKind::Lane, ElementType::Role, "Magazijn", F::at(30, 210, 610, 110));
    f.nest(0, first, b);
    f.nest(0, second, b);
    const Id task = f.shape(0, BpmnKind::Task, ElementType::Process, "Verzenden", F::at(95, 225, 120, 70));
    f.nest(0, task, second);
    relayout_bpmn_pools(f.b.doc.diagrams[0], std::nullopt);
    return f.b.doc;
}

TEST(OpenedPools, OpeningAndClosingAnUnchangedModelAsksNothingAndSavingKeepsTheBytes) {
    TempDir dir;
    const std::filesystem::path file = dir.path() / "processen.pelladoc";
    const std::string saved = model_file_text(pools_with_lanes());
    std::ofstream(file, std::ios::binary) << saved;

    GuiHarness h({.args = {"morvandel", file.string()}});
    h.frames(3);
    ASSERT_EQ(h.app().file_path, file);
    // A click on the empty canvas: editing input, so the snapshot check looks at the model.
    const Rect& c = h.app().canvas.canvas_rect;
    h.click_at(ImVec2(c.max.x - 20, c.max.y - 20));
    h.frames(5);
    EXPECT_EQ(h.app().last_title.find("(gewijzigd)"), std::string::npos) << h.app().last_title;
    EXPECT_EQ(h.app().history.current, h.app().saved_snapshot);

    h.press_key(GLFW_KEY_S, GLFW_MOD_CONTROL);
    h.frames(3);
    EXPECT_EQ(read_all(file), saved);

    h.request_close();
    h.frame();
    EXPECT_TRUE(h.closed()) << "closing asked to save";
}

}  // namespace
}  // namespace morvandel::testing
