/*
 * Starts the program in two layers: the outer one turns a lack of memory into a message and exit
 * status 1, the inner one fills the run options, moves the storage folder and hands control to the
 * GLFW runner. The runner calls back to create the `AppState`, and `prepare` is applied to it
 * there, before the runner receives it.
 */
#include "app/run_application.hpp"

#include <cstdio>
#include <memory>
#include <new>

#include "app/app_state.hpp"
#include "platform/glfw_runner.hpp"
#include "platform/storage_folder.hpp"
#include "ui/atlas_glyphs.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel {

namespace {

// A plain constant, so reporting the lack of memory needs no string to be built. The runner gets
// the same text for its own start.
constexpr const char* kNoMemoryAtStart = "Morvandel kan niet starten: onvoldoende geheugen";

// The program's run: the options, the store's former folder, the runner.
int run_window(int argc, char** argv, const std::function<void(AppState&)>& prepare);

}  // namespace

// The `{}` becomes an empty `std::function`, which `run_window` tests before calling.
int run_application(int argc, char** argv) { return run_application(argc, argv, {}); }

int run_application(int argc, char** argv, const std::function<void(AppState&)>& prepare) {
    try {
        return run_window(argc, argv, prepare);
    } catch (const std::bad_alloc&) {
        // Only the steps before the window's start get here: the runner ends the program itself.
        std::fprintf(stderr, "%s\n", kNoMemoryAtStart);
        return 1;
    }
}

namespace {

int run_window(int argc, char** argv, const std::function<void(AppState&)>& prepare) {
    RunOptions options;
    options.title = "Morvandel";
    options.width = 1200;
    options.height = 800;
    options.app_id = "morvandel";
    options.storage_name = std::string(kAppName);
    // Channels run from 0 to 1: 8/255 is about 0.03, a near black, and the alpha of 180/255 is
    // about 0.71, so the colour is partly transparent.
    options.clear_color = {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
    options.args.assign(argv, argv + argc);
    options.add_fonts = [](ImFontAtlas& atlas) {
        add_gui_font(atlas);
        return add_canvas_fonts(atlas).fonts;
    };
    options.refresh_fonts = [] { return refresh_font_atlas(); };
    options.out_of_memory_at_start = kNoMemoryAtStart;
    options.out_of_memory_while_running = "Morvandel stopt: onvoldoende geheugen";

    // This comes before `run_glfw`, so the move is over by the time `AppState::make` runs.
    move_former_storage_folder();

    // Capturing by reference holds because `prepare` outlives this call.
    auto result = run_glfw(options, [&](const CreationContext& context) -> std::unique_ptr<App> {
        auto app = std::make_unique<AppState>(AppState::make(context));
        if (prepare) prepare(*app);
        return app;
    });
    if (!result) {
        std::fprintf(stderr, "Error: %s\n", result.error().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace morvandel
