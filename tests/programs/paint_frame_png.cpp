// Paints the sample views through the ImGui draw-list painter in a real OpenGL frame and
// writes each frame as a PNG, for people to look at. Needs a display; without one run it
// under Xvfb:  xvfb-run -a build/tests/paint_frame_png [output folder]

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/paint/view_painter.hpp"
#include "support/sample_views.hpp"
#include "ui/canvas_fonts.hpp"
#include "ui/imdrawlist_painter.hpp"

namespace {

using namespace morvandel;

constexpr int kWidth = 1700;
constexpr int kHeight = 1000;

struct Shot {
    const char* file;
    std::size_t view;
    float zoom;
    bool dark;
    bool search;
};

bool write_png(const std::string& path) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up.
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((kHeight - 1 - y) * row));
    return stbi_write_png(path.c_str(), kWidth, kHeight, 4, flipped.data(), static_cast<int>(row)) != 0;
}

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
    GLFWwindow* window = glfwCreateWindow(kWidth, kHeight, "paint_frame_png", nullptr, nullptr);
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

    const Document doc = samples::sample_document();
    const auto names = collect_view_names(doc.diagrams);
    const std::vector<Id> hits{doc.model.elements[1].id, doc.model.elements[2].id, doc.model.elements[3].id};
    const Shot shots[] = {
        {"archimate-light.png", 0, 1.f, false, false},
        {"archimate-dark-zoom-0.6-search.png", 0, 0.6f, true, true},
        {"bpmn-dark.png", 1, 1.2f, true, false},
        {"bpmn-light-zoom-2.png", 1, 2.f, false, false},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        if (shot.dark)
            ImGui::StyleColorsDark();
        else
            ImGui::StyleColorsLight();
        // Two frames: the first one creates the font texture.
        for (int pass = 0; pass < 2; ++pass) {
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplGlfw_NewFrame();
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(io.DisplaySize);
            ImGui::Begin("canvas", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
            ImDrawList& list = *ImGui::GetWindowDrawList();
            const PaintStyle style = theme_paint_style(ImGui::GetStyle(), shot.zoom);
            const Rect canvas{{0, 0}, {io.DisplaySize.x, io.DisplaySize.y}};
            {
                ImDrawListPainter back(list, fonts);
                const Painter painter = back.painter(canvas);
                painter.rect_filled(canvas, CornerRadii::square(), style.background);
                PaintSelection selection;
                selection.element = doc.model.elements[4].id;
                if (shot.search) selection.highlight = std::span<const Id>(hits);
                paint_view(painter, doc.model, doc.diagrams[shot.view], names,
                           ViewTransform{shot.zoom, {20, 20}}, style, selection);
            }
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
