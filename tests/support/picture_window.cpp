/*
 * The constructor sets up GLFW, the window, ImGui and its back ends in that order, and the
 * destructor takes them down in reverse. shoot() draws the body over several frames, reads the
 * pixels of the last one back from OpenGL and writes them as a PNG. A null window_ marks a failed
 * start, which shoot() and the destructor both test first.
 */
#include "support/picture_window.hpp"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/atlas_glyphs.hpp"

namespace morvandel::testing {

PictureWindow::PictureWindow(int width, int height, const char* title) : width_(width), height_(height) {
    if (!glfwInit()) {
        std::fprintf(stderr, "no display (run under tests/e2e/with_xvfb.sh)\n");
        return;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (!window_) {
        std::fprintf(stderr, "no OpenGL 3.3 window\n");
        // GLFW is ended here because the destructor does nothing when window_ is null.
        glfwTerminate();
        return;
    }
    // The OpenGL back end makes its calls in the current context, so this comes before its set-up.
    glfwMakeContextCurrent(window_);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    fonts_ = add_canvas_fonts(*io.Fonts);
    // With false no GLFW callbacks are installed, so typing and scrolling do not reach the
    // pictures.
    ImGui_ImplGlfw_InitForOpenGL(window_, false);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

PictureWindow::~PictureWindow() {
    if (!window_) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool PictureWindow::shoot(const std::string& path, const std::function<void()>& body, int frames) {
    if (!window_) return false;
    for (int pass = 0; pass < std::max(frames, 2); ++pass) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::NewFrame();
        body();
        ImGui::Render();
        int w = 0, h = 0;
        glfwGetFramebufferSize(window_, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        // Characters drawn for the first time are baked for the next frame.
        if (refresh_font_atlas()) {
            ImGui_ImplOpenGL3_DestroyFontsTexture();
            ImGui_ImplOpenGL3_CreateFontsTexture();
            // Adds a pass so that the new glyphs are seen in the picture: with frames at 2, a
            // refresh in pass 1 raises it to 3 and pass 2 draws with the new texture. The loop
            // tests frames anew each time.
            frames = std::max(frames, pass + 2);
        }
    }
    glFinish();

    std::vector<unsigned char> pixels(static_cast<std::size_t>(width_) * height_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The buffers are never swapped, so the last frame is still in the back buffer, which is read
    // here.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows run bottom-up.
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // Row y goes to height_ - 1 - y: in a picture 900 high, row 0 becomes row 899.
    for (int y = 0; y < height_; ++y)
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    if (stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(row)) == 0) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

bool PictureWindow::shoot_full_window(const std::string& path, bool dark, const char* name,
                                      const std::function<void()>& body) {
    if (dark)
        ImGui::StyleColorsDark();
    else
        ImGui::StyleColorsLight();
    return shoot(path, [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        // Read inside the body, since the GLFW back end sets DisplaySize at the start of each
        // frame.
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin(name, nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
        body();
        ImGui::End();
    });
}

}  // namespace morvandel::testing
