#pragma once
// An ImGui context with no renderer and no window: input is injected before NewFrame, and the
// widgets drawn through the recording wrappers (ui/widgets.hpp) are kept per frame, so a test
// can find a widget by its text and click it. One per test; ImGui has one current context.

#include <imgui.h>

#include <functional>
#include <optional>
#include <string_view>

#include "platform/frame_events.hpp"
#include "ui/widgets.hpp"

namespace morvandel::testing {

class HeadlessGui {
public:
    explicit HeadlessGui(ImVec2 display_size = ImVec2(1200, 800));
    ~HeadlessGui();
    HeadlessGui(const HeadlessGui&) = delete;
    HeadlessGui& operator=(const HeadlessGui&) = delete;

    // One frame: the pending input, NewFrame, `body`, Render. The pending events become this
    // frame's event log and are cleared after it.
    void frame(const std::function<void(const FrameEvents&)>& body);
    void frame(const std::function<void()>& body) {
        frame([&](const FrameEvents&) { body(); });
    }

    // Input for the next frame. Buttons and keys stay down until released.
    void move_mouse(ImVec2 pos);
    void mouse_down(int button = 0, int mods = 0);
    void mouse_up(int button = 0, int mods = 0);
    void key_down(int glfw_key, int mods = 0);
    void key_up(int glfw_key, int mods = 0);
    void type_text(std::string_view utf8);
    void drop_files(std::vector<std::string> paths);

    // The widgets of the last finished frame.
    const WidgetLog& last_frame() const { return last_; }
    // The one widget of the last frame with this visible text (and kind); none when there is
    // no such widget, and a test failure when there are several.
    std::optional<WidgetRecord> find(std::string_view text,
                                     std::optional<WidgetKind> kind = std::nullopt) const;
    // The same, among the widgets drawn outside every window whose name holds `window_part`
    // (a pane that lists the same names, say).
    std::optional<WidgetRecord> find_outside(std::string_view window_part, std::string_view text,
                                             std::optional<WidgetKind> kind = std::nullopt) const;
    int frame_count() const { return frames_; }

private:
    ImGuiContext* context_;
    FrameEvents pending_;
    WidgetLog current_;
    WidgetLog last_;
    int frames_ = 0;
};

}  // namespace morvandel::testing
