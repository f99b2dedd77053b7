/*
 * Input calls change ImGui's IO state at once and, for buttons, keys and characters, also queue an
 * event in pending_; pointer moves go to the IO state alone and dropped files to the queue alone.
 * frame() passes the queue to the body while the widget wrappers record into current_, then moves
 * that record to last_ and empties the queue. Searches read last_, so they find nothing before the
 * first frame and see the previous frame while a body runs.
 */
#include "support/headless_gui.hpp"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/atlas_glyphs.hpp"
#include "ui/canvas_fonts.hpp"

namespace morvandel::testing {
namespace {

// The same key map as ImGui's GLFW back end.
void set_glfw_key_map(ImGuiIO& io) {
    // KeyMap gives the index in KeysDown where ImGui looks for each of its keys. key_down and
    // key_up index KeysDown by GLFW code, so the entries here must be GLFW codes too.
    io.KeyMap[ImGuiKey_Tab] = GLFW_KEY_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = GLFW_KEY_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = GLFW_KEY_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = GLFW_KEY_UP;
    io.KeyMap[ImGuiKey_DownArrow] = GLFW_KEY_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = GLFW_KEY_PAGE_UP;
    io.KeyMap[ImGuiKey_PageDown] = GLFW_KEY_PAGE_DOWN;
    io.KeyMap[ImGuiKey_Home] = GLFW_KEY_HOME;
    io.KeyMap[ImGuiKey_End] = GLFW_KEY_END;
    io.KeyMap[ImGuiKey_Insert] = GLFW_KEY_INSERT;
    io.KeyMap[ImGuiKey_Delete] = GLFW_KEY_DELETE;
    io.KeyMap[ImGuiKey_Backspace] = GLFW_KEY_BACKSPACE;
    io.KeyMap[ImGuiKey_Space] = GLFW_KEY_SPACE;
    io.KeyMap[ImGuiKey_Enter] = GLFW_KEY_ENTER;
    io.KeyMap[ImGuiKey_Escape] = GLFW_KEY_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = GLFW_KEY_KP_ENTER;
    io.KeyMap[ImGuiKey_A] = GLFW_KEY_A;
    io.KeyMap[ImGuiKey_C] = GLFW_KEY_C;
    io.KeyMap[ImGuiKey_V] = GLFW_KEY_V;
    io.KeyMap[ImGuiKey_X] = GLFW_KEY_X;
    io.KeyMap[ImGuiKey_Y] = GLFW_KEY_Y;
    io.KeyMap[ImGuiKey_Z] = GLFW_KEY_Z;
}

void set_modifiers(ImGuiIO& io, int mods) {
    io.KeyCtrl = (mods & GLFW_MOD_CONTROL) != 0;
    io.KeyShift = (mods & GLFW_MOD_SHIFT) != 0;
    io.KeyAlt = (mods & GLFW_MOD_ALT) != 0;
    io.KeySuper = (mods & GLFW_MOD_SUPER) != 0;
}

}  // namespace

HeadlessGui::HeadlessGui(ImVec2 display_size) : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // No settings file is read or written, so window positions cannot pass from one test to
    // another.
    io.IniFilename = nullptr;
    io.DisplaySize = display_size;
    // A fixed step keeps ImGui's timing independent of how fast the test runs.
    io.DeltaTime = 1.0f / 60.0f;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    set_glfw_key_map(io);
    add_gui_font(*io.Fonts);
    io.Fonts->Build();
    ImGui::StyleColorsDark();
}

HeadlessGui::~HeadlessGui() {
    ImGui::SetCurrentContext(context_);
    set_widget_log(nullptr);
    // The atlas belongs to the context, so this has to come before the context is destroyed.
    forget_atlas_glyphs(*ImGui::GetIO().Fonts);
    ImGui::DestroyContext(context_);
}

void HeadlessGui::frame(const std::function<void(const FrameEvents&)>& body) {
    ImGui::SetCurrentContext(context_);
    current_.items.clear();
    set_widget_log(&current_);
    ImGui::NewFrame();
    body(pending_);
    ImGui::Render();
    // ImGui locks the atlas from NewFrame until the frame ends, so it can be changed only after
    // Render.
    refresh_font_atlas();  // as the runner does between frames
    set_widget_log(nullptr);
    last_ = std::move(current_);
    current_ = WidgetLog{};
    pending_.clear();
    ++frames_;
}

void HeadlessGui::move_mouse(ImVec2 pos) { ImGui::GetIO().MousePos = pos; }

void HeadlessGui::mouse_down(int button, int mods) {
    ImGui::GetIO().MouseDown[button] = true;
    pending_.buttons.push_back({button, GLFW_PRESS, mods});
}

void HeadlessGui::mouse_up(int button, int mods) {
    ImGui::GetIO().MouseDown[button] = false;
    pending_.buttons.push_back({button, GLFW_RELEASE, mods});
}

void HeadlessGui::key_down(int glfw_key, int mods) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[glfw_key] = true;
    // The modifiers are replaced, not added to: a key_up with mods 0 also lets go of the Ctrl set
    // by the key_down before it.
    set_modifiers(io, mods);
    pending_.keys.push_back({glfw_key, 0, GLFW_PRESS, mods});
}

void HeadlessGui::key_up(int glfw_key, int mods) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[glfw_key] = false;
    set_modifiers(io, mods);
    pending_.keys.push_back({glfw_key, 0, GLFW_RELEASE, mods});
}

void HeadlessGui::type_text(std::string_view utf8) {
    // A string_view need not end in a zero byte, which c_str() supplies.
    std::string text(utf8);
    ImGui::GetIO().AddInputCharactersUTF8(text.c_str());
    // The same code points, for the event log.
    for (std::size_t i = 0; i < text.size();) {
        unsigned int c = 0;
        int n = ImTextCharFromUtf8(&c, text.c_str() + i, text.c_str() + text.size());
        // Without progress the loop would never end. Normally n is the number of bytes read: "é"
        // takes two bytes and gives one code point, 0xE9.
        if (n <= 0) break;
        pending_.chars.push_back(c);
        i += static_cast<std::size_t>(n);
    }
}

void HeadlessGui::drop_files(std::vector<std::string> paths) {
    for (auto& p : paths) pending_.dropped_files.push_back(std::move(p));
}

std::optional<WidgetRecord> HeadlessGui::find(std::string_view text, std::optional<WidgetKind> kind) const {
    return find_outside({}, text, kind);
}

std::optional<WidgetRecord> HeadlessGui::find_outside(std::string_view window_part, std::string_view text,
                                                      std::optional<WidgetKind> kind) const {
    std::optional<WidgetRecord> found;
    for (const WidgetRecord& r : last_.items) {
        if (r.text != text || (kind && r.kind != *kind)) continue;
        // An empty window_part excludes no window; that is how find() searches them all.
        if (!window_part.empty() && r.window.find(window_part) != std::string::npos) continue;
        if (found) {
            ADD_FAILURE() << "more than one widget shows \"" << text << "\"";
            return std::nullopt;
        }
        found = r;
    }
    return found;
}

}  // namespace morvandel::testing
