/*
 * Input methods queue input on the headless GUI and then run frames, and frame() hands the queued
 * events, with the fakes, to the session. A press and its release get separate frames, because
 * ImGui compares the button state from one frame to the next. A close request waits for the next
 * frame; once a frame ends with the window set to close, the session finishes and a later frame is
 * a failure.
 */
#include "support/gui_harness.hpp"

#include <gtest/gtest.h>

namespace morvandel::testing {

GuiHarness::GuiHarness(HarnessOptions options) {
    store.texts = std::move(options.stored);
    store.fail_set_aside = options.set_aside_fails;
    // with_store is tested first: when it is false, other_store is ignored as well.
    Store* offered = !options.with_store ? nullptr : options.other_store ? options.other_store : &store;
    app_ = std::make_unique<AppState>(
        AppState::make(CreationContext{offered, std::move(options.args)}, options.open));
    session_ = std::make_unique<Session>(*app_, offered, clock);
}

GuiHarness::~GuiHarness() = default;

void GuiHarness::frame() {
    if (closed_) {
        ADD_FAILURE() << "a frame after the window closed";
        return;
    }
    if (close_request_) window.should_close = true;
    // Read and cleared before the update, so one request reaches one frame. should_close is read
    // again after the frame, so the update can still call off the close.
    const bool requested = close_request_;
    close_request_ = false;
    gui.frame([&](const FrameEvents& events) {
        FrameContext context{events, requested, dialogs, clipboard, window};
        session_->update(context);
    });
    if (window.should_close) {
        closed_ = true;
        session_->finish();
    }
}

void GuiHarness::save_and_close() {
    // The clock moves first, so that the next frame already finds the interval passed.
    clock.advance(kSaveIntervalSeconds);
    frame();
    request_close();
    frame();
    if (!closed_) ADD_FAILURE() << "the window did not close";
}

void GuiHarness::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void GuiHarness::click(std::string_view text) {
    auto widget = gui.find(text);
    if (!widget) {
        ADD_FAILURE() << "no widget shows \"" << text << "\"";
        return;
    }
    click(*widget);
}

void GuiHarness::click(const WidgetRecord& widget) {
    click_at(ImVec2((widget.min.x + widget.max.x) / 2, (widget.min.y + widget.max.y) / 2));
}

void GuiHarness::double_click_at(ImVec2 pos) {
    gui.move_mouse(pos);
    frame();
    // The two presses are two frames apart, 1/30 s at the GUI's fixed step, well within ImGui's
    // default double-click time of 0.3 s.
    for (int i = 0; i < 2; ++i) {
        gui.mouse_down();
        frame();
        gui.mouse_up();
        frame();
    }
}

void GuiHarness::drag(ImVec2 from, ImVec2 to, const std::function<void()>& while_held) {
    gui.move_mouse(from);
    frame();
    gui.mouse_down();
    frame();
    gui.move_mouse(ImVec2((from.x + to.x) / 2, (from.y + to.y) / 2));
    frame();
    gui.move_mouse(to);
    frame();
    if (while_held) while_held();
    gui.mouse_up();
    frame();
}

void GuiHarness::click_at(ImVec2 pos) {
    gui.move_mouse(pos);
    frame();
    gui.mouse_down();
    frame();
    gui.mouse_up();
    frame();
}

void GuiHarness::press_key(int glfw_key, int mods) {
    gui.key_down(glfw_key, mods);
    frame();
    gui.key_up(glfw_key, mods);
    frame();
}

void GuiHarness::type_text(std::string_view utf8) {
    gui.type_text(utf8);
    frame();
}

void GuiHarness::drop_files(std::vector<std::string> paths) {
    gui.drop_files(std::move(paths));
    frame();
}

void GuiHarness::request_close() { close_request_ = true; }

void GuiHarness::choose(MenuAction action, std::uint8_t parameter) {
    for (const MenuTableEntry& e : app().menu_bar->id_table) {
        if (e.action == action && e.parameter == parameter) {
            post_menu_event(app().menu_bar->sender(), e.id);
            frame();
            // The command may have closed the window in the first frame, and a second one would
            // then count as a failure.
            if (!closed()) frame();
            return;
        }
    }
    ADD_FAILURE() << "no menu item sends the command";
}

}  // namespace morvandel::testing
