#pragma once
// The window: GLFW with an OpenGL 3.3 core context, ImGui 1.86 with its GLFW and OpenGL 3
// back ends, the per-user store, the system clipboard and the GTK file dialogs.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/result.hpp"
#include "platform/app_hooks.hpp"

struct ImFontAtlas;

namespace morvandel {

struct RunOptions {
    std::string title;
    int width = 0;
    int height = 0;
    std::string app_id;        // the X11 class and instance name
    std::string storage_name;  // names the per-user store's folder
    std::array<float, 4> clear_color{0, 0, 0, 1};
    std::vector<std::string> args;
    // Adds the application's fonts to the atlas before it is built (the first one added is
    // ImGui's default font); they reach the application in CreationContext::fonts.
    std::function<std::vector<ImFont*>(ImFontAtlas&)> add_fonts;
    // Called between frames: rebuilds the atlas when characters it lacks were drawn, and says
    // whether it did (the texture is then made anew and another frame drawn).
    std::function<bool()> refresh_fonts;
    // The lines written to standard error when the memory runs out where no command catches
    // it: before the first frame, and later. The program then ends at once with status 1.
    std::string out_of_memory_at_start;
    std::string out_of_memory_while_running;
};

using AppCreator = std::function<std::unique_ptr<App>(const CreationContext&)>;

// Opens the window, creates the application once and runs frames until the window closes;
// saves through the application at exit. Fails, with GLFW's or the back end's description,
// only when the window cannot be started.
//
// Memory: ImGui's allocations go through an allocator that ends the program with the lines of
// RunOptions when malloc answers none (ImGui writes through what it gets without a check), and
// so does a std::bad_alloc that reaches the runner. A start step of GLFW or OpenGL that fails
// while not even 256 MiB more can be had ends the same way, as the lack of memory is then the
// likely reason, and so does a crash inside those libraries (not all of them check their
// allocations) while not even that can be had.
Result<void> run_glfw(const RunOptions& options, const AppCreator& create);

}  // namespace morvandel
