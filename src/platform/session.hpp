#pragma once
// The part of the runner that does not depend on the window: one application, its store,
// the 30-second settings writer and ImGui's own memory (window positions, sizes, collapsed
// sections), which lives in the store beside the settings. The GLFW runner and the headless
// test harness both drive a Session, so both run the same frame and exit paths.

#include <cstddef>

#include "platform/app_hooks.hpp"
#include "platform/clock.hpp"

namespace morvandel {

inline constexpr double kSaveIntervalSeconds = 30.0;
inline constexpr const char* kImGuiMemoryKey = "imgui.ini";
// ImGui looks each window record up in a list while loading its memory, so the time grows with
// the square of the records: some 4,500 records (256 KiB) load in about 30 ms, 300,000 in over
// a minute. The program itself keeps a handful. A larger memory is set aside and not loaded.
inline constexpr std::size_t kMaxWindowMemoryBytes = 256 * 1024;

class Session {
public:
    // The current ImGui context must exist; its remembered state is loaded from the store. A
    // memory beyond `kMaxWindowMemoryBytes` is set aside and not loaded; one that cannot be read
    // or set aside is left alone and not written in this run. The app is told of either.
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
