// Shows the impact window of a small model in a real OpenGL window, with the application's
// fonts and style, and writes it as a PNG for people to look at. Needs a display; without one
// run it under Xvfb:
//   xvfb-run -a build/tests/impact_window_png [output folder]

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/analysis/impact_window.hpp"
#include "platform/gui_fonts.hpp"
#include "ui/analysis/impact_window.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/modal_layer.hpp"

namespace {

using namespace morvandel;

constexpr int kWidth = 1200;
constexpr int kHeight = 760;

bool write_png(const std::string& path) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * row));
    return stbi_write_png(path.c_str(), kWidth, kHeight, 4, flipped.data(), static_cast<int>(row)) != 0;
}

Id add(Model& m, ElementType kind, std::string name, std::optional<Criticality> criticality,
       std::string owner = "", std::optional<double> cost = std::nullopt) {
    Element e = Element::make(kind, std::move(name));
    e.criticality = criticality;
    e.owner = std::move(owner);
    e.cost = cost;
    m.append_element(e);
    return e.id;
}

// Klantportaal serves two processes and a role; the role serves one of them again (reached
// twice) and realises a service one step further. Below the portal: a database it reads and
// the server it runs on.
Id sample_model(Model& m) {
    const Id portaal =
        add(m, ElementType::ApplicationComponent, "Klantportaal", Criticality::High, "IT-beheer", 18500);
    const Id orders = add(m, ElementType::Process, "Orders afhandelen", Criticality::Extreme, "Verkoop");
    const Id retour = add(m, ElementType::Process, "Retouren", Criticality::Medium, "Logistiek", 4200);
    const Id balie = add(m, ElementType::Role, "Klantenservice", std::nullopt, "Verkoop");
    const Id dienst = add(m, ElementType::Service, "Klantondersteuning", Criticality::Limited, "", 750.5);
    const Id db = add(m, ElementType::DataObject, "Klantgegevens", Criticality::High, "IT-beheer");
    const Id server = add(m, ElementType::Node, "Webserver", Criticality::None, "Infra", 3200);
    auto relate = [&](RelationshipType kind, const Id& a, const Id& b) {
        m.append_relationship(Relationship::make(kind, a, b));
    };
    relate(RelationshipKind::Serving, portaal, orders);
    relate(RelationshipKind::Serving, portaal, retour);
    relate(RelationshipKind::Serving, portaal, balie);
    relate(RelationshipKind::Serving, balie, orders);
    relate(RelationshipKind::Realization, balie, dienst);
    relate(RelationshipType::make_access(AccessKind::Read), portaal, db);
    relate(RelationshipKind::Serving, server, portaal);
    return portaal;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    std::error_code made;
    std::filesystem::create_directories(out_dir, made);
    if (!glfwInit()) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "impact_window_png", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no OpenGL 3.3 window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    load_gui_fonts(io);
    const CanvasFonts fonts = add_canvas_fonts(*io.Fonts);
    ImGui::StyleColorsDark();
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330 core");

    Model model;
    std::optional<ImpactDialogState> state;
    open_impact_window(state, sample_model(model));
    const Element element = *model.element(state->element);
    ui::ModalLayer modals;
    for (int pass = 0; pass < 3; ++pass) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        modals.begin_frame();
        const DependencyGraph graph(model, state->settings);
        const auto sections = build_impact_sections(model, graph, element.id, state->min_criticality);
        ImpactWindowRequests requests;
        if (modals.begin("impactanalyse", ui::ModalOptions{impact_window_size()}))
            show_impact_window(model, graph, element, sections, *state, requests, fonts);
        modals.end();
        modals.end_frame();
        ImGui::Render();
        int w = 0, h = 0;
        glfwGetFramebufferSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.1f, 0.1f, 0.12f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    }
    glFinish();
    const std::string path = out_dir + "/impact-window-dark.png";
    const bool written = write_png(path);
    if (written)
        std::printf("%s\n", path.c_str());
    else
        std::fprintf(stderr, "could not write %s\n", path.c_str());

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return written ? 0 : 1;
}
