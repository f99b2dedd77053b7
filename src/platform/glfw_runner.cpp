#include "platform/glfw_runner.hpp"

#define GLFW_INCLUDE_NONE
#include <GL/gl.h>
#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <optional>

#include "platform/file_store.hpp"
#include "platform/gtk_file_dialogs.hpp"
#include "platform/input_log.hpp"
#include "platform/session.hpp"
#include "platform/storage_folder.hpp"

namespace morvandel {
namespace {

// Frames run after any input, so ImGui settles (hover, windows that appear) before the
// runner sleeps again.
constexpr int kFramesAfterInput = 3;
// While a text field has focus the caret blinks.
constexpr double kTextFieldWakeSeconds = 0.5;

// What ends the program when the memory runs out outside the commands.
struct OutOfMemoryLines {
    const std::string* at_start = nullptr;
    const std::string* while_running = nullptr;
    std::atomic<bool> running{false};
};
OutOfMemoryLines g_out_of_memory;

// Writes the line of the present phase and ends the process at once: ImGui's state, or the
// application's where an allocation failed outside a command, cannot be trusted any longer, and
// other threads may still be painting.
[[noreturn]] void end_for_lack_of_memory() {
    const std::string* line = g_out_of_memory.running ? g_out_of_memory.while_running : g_out_of_memory.at_start;
    if (line && !line->empty()) {
        [[maybe_unused]] const ssize_t a = ::write(STDERR_FILENO, line->data(), line->size());
        [[maybe_unused]] const ssize_t b = ::write(STDERR_FILENO, "\n", 1);
    }
    std::_Exit(1);
}

// ImGui's allocator (on any thread).
void* imgui_alloc(std::size_t size, void*) {
    if (void* p = std::malloc(size)) return p;
    end_for_lack_of_memory();
}
void imgui_free(void* p, void*) { std::free(p); }

// Whether 256 MiB of memory cannot be had now: when a step of the window system fails and this
// cannot be had either, the lack of memory is taken as its reason. Safe in a signal handler.
bool memory_is_short() {
    constexpr std::size_t kProbe = std::size_t{256} << 20;
    void* p = ::mmap(nullptr, kProbe, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return true;
    ::munmap(p, kProbe);
    return false;
}

// The window system's libraries do not all check their allocations (Mesa's software renderer,
// for one, writes through a failed one or frees twice). A crash while the memory is short ends
// the program as a failed allocation of ours would; any other crash takes its course under the
// action that was there before.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT};
struct sigaction g_previous_actions[std::size(kCrashSignals)];

void on_crash(int signal, siginfo_t* info, void*) {
    if (memory_is_short()) end_for_lack_of_memory();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal) ::sigaction(signal, &g_previous_actions[i], nullptr);
    // A fault happens again when the handler returns; a signal that was sent is sent again.
    if (info->si_code <= 0) ::raise(signal);
}

// While it lives, the crashes go through `on_crash`.
class CrashesTaken {
public:
    CrashesTaken() {
        struct sigaction action {};
        action.sa_sigaction = on_crash;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
            ::sigaction(kCrashSignals[i], &action, &g_previous_actions[i]);
    }
    ~CrashesTaken() {
        for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
            ::sigaction(kCrashSignals[i], &g_previous_actions[i], nullptr);
    }
    CrashesTaken(const CrashesTaken&) = delete;
    CrashesTaken& operator=(const CrashesTaken&) = delete;
};

std::string glfw_error_text(const char* fallback) {
    const char* description = nullptr;
    glfwGetError(&description);
    return description && *description ? description : fallback;
}

class GlfwClipboard final : public Clipboard {
public:
    explicit GlfwClipboard(GLFWwindow* window) : window_(window) {}
    void set_text(std::string_view text) override {
        const std::string copy(text);
        // GLFW copies the text again without checking its allocation: the memory for that copy
        // is tried first, and its lack thrown as ours.
        void* room = std::malloc(copy.size() + 1);
        if (!room) throw std::bad_alloc();
        std::free(room);
        glfwSetClipboardString(window_, copy.c_str());
    }
    std::optional<std::string> get_text() override {
        const char* text = glfwGetClipboardString(window_);
        if (!text) return std::nullopt;
        return std::string(text);
    }

private:
    GLFWwindow* window_;
};

// What the callbacks collect between two frames; reached through the window's user pointer.
struct WindowState : WindowCommands {
    GLFWwindow* window = nullptr;
    InputLog input;
    bool had_input = false;
    bool frame_requested = false;
    bool z_as_y = false;  // a Ctrl+Shift+Z for a text field is given to ImGui as Ctrl+Y

    void close() override { glfwSetWindowShouldClose(window, GLFW_TRUE); }
    void cancel_close() override { glfwSetWindowShouldClose(window, GLFW_FALSE); }
    void set_title(std::string_view title) override {
        glfwSetWindowTitle(window, std::string(title).c_str());
    }
    void request_frame() override { frame_requested = true; }
    void minimize() override { glfwIconifyWindow(window); }
    void toggle_full_screen() override {
        if (glfwGetWindowMonitor(window)) {
            glfwSetWindowMonitor(window, nullptr, windowed[0], windowed[1], windowed[2], windowed[3], 0);
            return;
        }
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) return;
        glfwGetWindowPos(window, &windowed[0], &windowed[1]);
        glfwGetWindowSize(window, &windowed[2], &windowed[3]);
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    int windowed[4] = {0, 0, 0, 0};  // position and size before full screen
};

WindowState& state_of(GLFWwindow* w) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(w)); }

// ImGui's text fields redo on Ctrl+Y alone; the menu's redo is Ctrl+Shift+Z. While a text field
// has the keyboard, that press reaches ImGui as Ctrl+Y without Shift, so the field redoes.
void give_imgui_key(GLFWwindow* w, const KeyEvent& k) {
    WindowState& s = state_of(w);
    int key = k.key;
    bool hide_shift = false;
    if (key == GLFW_KEY_Z) {
        constexpr int kMods = GLFW_MOD_CONTROL | GLFW_MOD_SHIFT | GLFW_MOD_ALT | GLFW_MOD_SUPER;
        if (k.action == GLFW_PRESS && ImGui::GetIO().WantTextInput &&
            (k.mods & kMods) == (GLFW_MOD_CONTROL | GLFW_MOD_SHIFT))
            s.z_as_y = true;
        if (s.z_as_y) {
            key = GLFW_KEY_Y;
            hide_shift = k.action != GLFW_RELEASE;
            if (k.action == GLFW_RELEASE) s.z_as_y = false;
        }
    }
    ImGui_ImplGlfw_KeyCallback(w, key, k.scancode, k.action, k.mods);
    if (hide_shift) ImGui::GetIO().KeyShift = false;
}

void on_key(GLFWwindow* w, int key, int scancode, int action, int mods) {
    WindowState& s = state_of(w);
    s.had_input = true;
    if (s.input.key({key, scancode, action, mods})) give_imgui_key(w, {key, scancode, action, mods});
}
void on_char(GLFWwindow* w, unsigned int c) {
    state_of(w).had_input = true;
    state_of(w).input.character(c);
    ImGui_ImplGlfw_CharCallback(w, c);
}
void on_button(GLFWwindow* w, int button, int action, int mods) {
    state_of(w).had_input = true;
    state_of(w).input.button({button, action, mods});
    ImGui_ImplGlfw_MouseButtonCallback(w, button, action, mods);
}
void on_scroll(GLFWwindow* w, double x, double y) {
    state_of(w).had_input = true;
    ImGui_ImplGlfw_ScrollCallback(w, x, y);
}
void on_focus(GLFWwindow* w, int focused) {
    state_of(w).had_input = true;
    ImGui_ImplGlfw_WindowFocusCallback(w, focused);
}
void on_enter(GLFWwindow* w, int entered) {
    state_of(w).had_input = true;
    ImGui_ImplGlfw_CursorEnterCallback(w, entered);
}
void on_drop(GLFWwindow* w, int count, const char** paths) {
    WindowState& s = state_of(w);
    s.had_input = true;
    for (int i = 0; i < count; ++i) s.input.dropped_file(paths[i]);
}
void on_cursor(GLFWwindow* w, double, double) { state_of(w).had_input = true; }
void on_refresh(GLFWwindow* w) { state_of(w).had_input = true; }
void on_size(GLFWwindow* w, int, int) { state_of(w).had_input = true; }
void on_close(GLFWwindow* w) { state_of(w).had_input = true; }

void install_callbacks(GLFWwindow* w) {
    glfwSetKeyCallback(w, on_key);
    glfwSetCharCallback(w, on_char);
    glfwSetMouseButtonCallback(w, on_button);
    glfwSetScrollCallback(w, on_scroll);
    glfwSetWindowFocusCallback(w, on_focus);
    glfwSetCursorEnterCallback(w, on_enter);
    glfwSetDropCallback(w, on_drop);
    glfwSetCursorPosCallback(w, on_cursor);
    glfwSetWindowRefreshCallback(w, on_refresh);
    glfwSetFramebufferSizeCallback(w, on_size);
    glfwSetWindowCloseCallback(w, on_close);
}

// The font atlas as a texture of one channel, a quarter of the RGBA copy the OpenGL 3 back end
// would make: the back end's shader reads it, swizzled, as white with the atlas's coverage as
// alpha.
class FontTexture {
public:
    FontTexture() = default;
    FontTexture(const FontTexture&) = delete;
    FontTexture& operator=(const FontTexture&) = delete;
    ~FontTexture() { release(); }

    // Drops the texture (while the OpenGL context is still current).
    void release() {
        if (id_) glDeleteTextures(1, &id_);
        id_ = 0;
    }

    // Builds the atlas when it is not built, uploads it and hands its id to the atlas; the
    // atlas's own copy of the pixels is then dropped.
    void upload(ImFontAtlas& atlas) {
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
        GLint last = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &last);
        if (!id_) glGenTextures(1, &id_);
        glBindTexture(GL_TEXTURE_2D, id_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(last));
        atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id_)));
        atlas.ClearTexData();
    }

private:
    GLuint id_ = 0;
};

// Makes the OpenGL 3 back end's shaders and buffers. It would also turn the atlas into an RGBA
// texture, so it is handed a scratch atlas of ImGui's small default font meanwhile, whose
// texture is dropped again.
void create_renderer_objects(ImGuiIO& io) {
    ImFontAtlas scratch;
    ImFontAtlas* real = io.Fonts;
    io.Fonts = &scratch;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = real;
}

class Glfw {
public:
    bool init() { return ok_ = glfwInit() == GLFW_TRUE; }
    ~Glfw() {
        if (ok_) glfwTerminate();
    }

private:
    bool ok_ = false;
};

// Opens the window and runs the frames (see run_glfw).
Result<void> run_window(const RunOptions& options, const AppCreator& create);

}  // namespace

Result<void> run_glfw(const RunOptions& options, const AppCreator& create) {
    g_out_of_memory.at_start = &options.out_of_memory_at_start;
    g_out_of_memory.while_running = &options.out_of_memory_while_running;
    g_out_of_memory.running = false;
    const CrashesTaken crashes;
    try {
        return run_window(options, create);
    } catch (const std::bad_alloc&) {
        end_for_lack_of_memory();
    }
}

namespace {

// A start step of the window system failed: for want of memory, or for the reason given.
Result<void> start_failure(std::string reason) {
    if (memory_is_short()) end_for_lack_of_memory();
    return fail(std::move(reason));
}

Result<void> run_window(const RunOptions& options, const AppCreator& create) {
    Glfw glfw;
    if (!glfw.init()) return start_failure(glfw_error_text("GLFW could not be initialised"));

    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHintString(GLFW_X11_CLASS_NAME, options.app_id.c_str());
    glfwWindowHintString(GLFW_X11_INSTANCE_NAME, options.app_id.c_str());
    GLFWwindow* window =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    if (!window) return start_failure(glfw_error_text("the window could not be created"));
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwSetWindowIcon(window, 0, nullptr);

    WindowState state;
    state.window = window;
    glfwSetWindowUserPointer(window, &state);
    install_callbacks(window);

    IMGUI_CHECKVERSION();
    ImGui::SetAllocatorFunctions(imgui_alloc, imgui_free);
    ImGuiContext* imgui = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    std::vector<ImFont*> fonts;
    if (options.add_fonts) fonts = options.add_fonts(*io.Fonts);
    ImGui::StyleColorsDark();
    if (!ImGui_ImplGlfw_InitForOpenGL(window, false) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui::DestroyContext(imgui);
        glfwDestroyWindow(window);
        return start_failure("the OpenGL 3 renderer could not be started");
    }
    create_renderer_objects(io);
    FontTexture font_texture;
    font_texture.upload(*io.Fonts);

    std::optional<FileStore> store;
    if (auto folder = storage_folder(options.storage_name)) store.emplace(*folder);
    Store* store_ptr = store ? &*store : nullptr;

    SteadyClock clock;
    GlfwClipboard clipboard(window);
    GtkFileDialogs dialogs;
    {
        std::unique_ptr<App> app = create(CreationContext{store_ptr, options.args, std::move(fonts)});
        Session session(*app, store_ptr, clock);

        int busy = kFramesAfterInput;
        for (;;) {
            for (const KeyEvent& k : state.input.start_frame()) give_imgui_key(window, k);
            state.had_input = false;

            if (busy > 0 || state.frame_requested) {
                glfwPollEvents();
            } else {
                double wait = std::max(0.001, session.seconds_until_save());
                if (io.WantTextInput) wait = std::min(wait, kTextFieldWakeSeconds);
                glfwWaitEventsTimeout(wait);
            }
            busy = state.had_input ? kFramesAfterInput : std::max(0, busy - 1);
            state.frame_requested = false;

            const bool close_requested = glfwWindowShouldClose(window) == GLFW_TRUE;
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplGlfw_NewFrame();
            ImGui::NewFrame();
            FrameContext frame{state.input.events(), close_requested, dialogs, clipboard, state};
            session.update(frame);
            ImGui::Render();

            int fb_w = 0, fb_h = 0;
            glfwGetFramebufferSize(window, &fb_w, &fb_h);
            glViewport(0, 0, fb_w, fb_h);
            glClearColor(options.clear_color[0], options.clear_color[1], options.clear_color[2],
                         options.clear_color[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
            glfwSwapBuffers(window);
            // The first frame drawn ends the start (the renderer makes its shaders on first use).
            g_out_of_memory.running = true;
            // Characters that appeared in this frame are baked now and drawn in the next.
            if (options.refresh_fonts && options.refresh_fonts()) {
                font_texture.upload(*io.Fonts);
                state.frame_requested = true;
            }

            if (glfwWindowShouldClose(window)) break;
        }
        session.finish();
    }

    font_texture.release();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext(imgui);
    glfwDestroyWindow(window);
    return {};
}

}  // namespace

}  // namespace morvandel
