// An arranged organigram, saved and opened again: the file keeps corners on the grid, the
// arrangement does not, and the opened chart takes the arrangement's exact places, so
// "Ordenen" changes nothing, closing does not ask to save and saving writes the same bytes.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../app/platform/temp_dir.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/notations/organigram/org_hierarchy.hpp"
#include "core/notations/organigram/org_layout.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Directie over Verkoop and Inkoop, each with a function, arranged as "Ordenen" leaves it.
Document arranged_chart() {
    DocumentBuilder b;
    const std::size_t v = b.view("Organisatie", Notation::Organigram);
    const auto place = [&](ElementType kind, const char* name, float x) {
        const Id id = b.element(kind, name);
        const float h = kind == ElementType::Role ? 40 : 60;
        b.place(v, id, Rect{{x, 0}, {x + (kind == ElementType::Role ? 140.0f : 160.0f), h}});
        return id;
    };
    const Id directie = place(ElementType::BusinessActor, "Directie", 0);
    const Id verkoop = place(ElementType::BusinessActor, "Verkoop", 200);
    const Id inkoop = place(ElementType::BusinessActor, "Inkoop", 400);
    const Id verkoper = place(ElementType::Role, "Verkoper", 600);
    const Id inkoper = place(ElementType::Role, "Inkoper", 800);
    Diagram& view = b.doc.diagrams[v];
    for (const auto& [child, parent] : {std::pair{verkoop, directie}, std::pair{inkoop, directie},
                                        std::pair{verkoper, verkoop}, std::pair{inkoper, inkoop}})
        EXPECT_FALSE(set_org_parent(b.doc.model, view, child, parent, {}));
    arrange_organigram(b.doc.model, view);
    return b.doc;
}

TEST(OpenedOrganigram, OrdenenRightAfterOpeningChangesNothingAndSavingKeepsTheBytes) {
    const Document chart = arranged_chart();
    bool off_grid = false;
    for (const Node& n : chart.diagrams[0].nodes)
        off_grid = off_grid || std::fmod(n.rect.min.x, 20.0f) != 0 || std::fmod(n.rect.min.y, 20.0f) != 0;
    ASSERT_TRUE(off_grid) << "the arrangement stands on the grid: the file would keep it as it is";

    TempDir dir;
    const std::filesystem::path file = dir.path() / "organisatie.pelladoc";
    const std::string saved = model_file_text(chart);
    std::ofstream(file, std::ios::binary) << saved;

    GuiHarness h({.args = {"morvandel", file.string()}});
    h.frames(3);
    ASSERT_EQ(h.app().file_path, file);
    h.click("Ordenen");
    h.frames(5);
    EXPECT_EQ(h.app().last_title.find("(gewijzigd)"), std::string::npos) << h.app().last_title;

    h.press_key(GLFW_KEY_S, GLFW_MOD_CONTROL);
    h.frames(3);
    EXPECT_EQ(read_all(file), saved);

    h.request_close();
    h.frame();
    EXPECT_TRUE(h.closed()) << "closing asked to save";
}

}  // namespace
}  // namespace morvandel::testing
