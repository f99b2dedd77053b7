#pragma once
// A hidden OpenGL window with its own ImGui context and the canvas fonts, for programs that
// draw frames and write them as PNG files for people to look at. Needs a display; without one
// run the program under Xvfb (tests/e2e/with_xvfb.sh).
//
//   PictureWindow window(1400, 900, "canvas_frame_png");
//   if (!window.ok()) return 1;
//   window.shoot(dir + "/shot.png", [&] { ... ImGui calls ... });

#include <functional>
#include <string>

#include "ui/canvas_fonts.hpp"

struct GLFWwindow;

namespace morvandel::testing {

class PictureWindow {
public:
    // Opens the window; on failure ok() is false and the reason went to standard error.
    PictureWindow(int width, int height, const char* title);
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    bool ok() const { return window_ != nullptr; }
    const CanvasFonts& fonts() const { return fonts_; }

    // Draws `body` in `frames` frames (at least two: the first one makes the font texture)
    // and writes the last one to `path`. Prints the path on success; on failure says so on
    // standard error and answers false.
    bool shoot(const std::string& path, const std::function<void()>& body, int frames = 2);
    // The frame the picture programs share: the dark or light theme, and `body` drawn inside an
    // undecorated window named `name` that fills the display; then as `shoot`.
    bool shoot_full_window(const std::string& path, bool dark, const char* name,
                           const std::function<void()>& body);

private:
    int width_;
    int height_;
    GLFWwindow* window_ = nullptr;
    CanvasFonts fonts_{};
};

}  // namespace morvandel::testing
