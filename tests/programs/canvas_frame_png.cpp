// Shows the sample views through the canvas frame in a real OpenGL window and writes each
// frame as a PNG, for people to look at: the grid, the selection marks, the handles of a
// hand-routed line and a rubber band. Needs a display; without one run it under Xvfb:
//   xvfb-run -a build/tests/canvas_frame_png [output folder]

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/sample_views.hpp"
#include "ui/canvas/show_canvas.hpp"
#include "ui/canvas_fonts.hpp"

namespace {

using namespace morvandel;

constexpr int kWidth = 1400;
constexpr int kHeight = 900;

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

struct Shot {
    const char* file;
    bool dark;
    std::function<void(CanvasState&, const Document&)> set_up;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string out_dir = argc > 1 ? argv[1] : ".";
    if (!glfwInit()) {
        std::fprintf(stderr, "no display (run under xvfb-run -a)\n");
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "canvas_frame_png", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "no OpenGL 3.3 window\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    const CanvasFonts fonts = add_canvas_fonts(*io.Fonts);
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330 core");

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
        if (shot.dark)
            ImGui::StyleColorsDark();
        else
            ImGui::StyleColorsLight();
        CanvasState state;
        shot.set_up(state, doc);
        for (int pass = 0; pass < 2; ++pass) {
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplGlfw_NewFrame();
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(io.DisplaySize);
            ImGui::Begin("Tekencanvas", nullptr,
                         ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            show_canvas(state, doc, 0, fonts);
            ImGui::End();
            ImGui::Render();
            int w = 0, h = 0;
            glfwGetFramebufferSize(window, &w, &h);
            glViewport(0, 0, w, h);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        }
        glFinish();
        const std::string path = out_dir + "/" + shot.file;
        if (write_png(path)) {
            std::printf("%s\n", path.c_str());
        } else {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
        }
    }

    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window);
    glfwTerminate();
    return failures == 0 ? 0 : 1;
}
