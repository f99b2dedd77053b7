#pragma once
// The part of the runner that does not depend on the window: one application, its store,
// the 30-second settings writer and ImGui's own memory (window positions, sizes, collapsed
// sections), which lives in the store beside the settings. The GLFW runner and the headless
// test harness both drive a Session, so both run the same frame and exit paths.

#include "platform/app_hooks.hpp"
#include "platform/clock.hpp"

namespace morvandel {

inline constexpr double kSaveIntervalSeconds = 30.0;
inline constexpr const char* kImGuiMemoryKey = "imgui.ini";

class Session {
public:
    // The current ImGui context must exist; its remembered state is loaded from the store. A
    // memory that cannot be read is left alone and not written in this run; the app is told.
    Session(App& app, Store* store, Clock& clock);

    // Runs the application's frame inside an ImGui frame the caller has begun, then saves when
    // the interval has passed since the last save (or the start).
    void update(FrameContext& frame);
    // The save at exit; call it once, before the ImGui context goes.
    void finish();
    // Seconds until the next save is due (0 when it is due now).
    double seconds_until_save();

private:
    void save();

    App& app_;
    Store* store_;
    Clock& clock_;
    double last_save_;
    bool write_memory_ = true;  // false: what stands in the store was not kept, so it stays
};

}  // namespace morvandel
