#include "platform/session.hpp"

#include <imgui.h>

#include <algorithm>

namespace morvandel {

Session::Session(App& app, Store* store, Clock& clock)
    : app_(app), store_(store), clock_(clock), last_save_(clock.now_seconds()) {
    ImGui::GetIO().IniFilename = nullptr;  // the store keeps it, written atomically
    if (store_) {
        if (auto ini = store_->get(kImGuiMemoryKey))
            ImGui::LoadIniSettingsFromMemory(ini->data(), ini->size());
    }
}

void Session::update(FrameContext& frame) {
    app_.update(frame);
    if (clock_.now_seconds() - last_save_ >= kSaveIntervalSeconds) save();
}

void Session::finish() { save(); }

double Session::seconds_until_save() {
    return std::max(0.0, kSaveIntervalSeconds - (clock_.now_seconds() - last_save_));
}

void Session::save() {
    last_save_ = clock_.now_seconds();
    if (!store_) return;
    app_.save(*store_);
    // Failures of the store are not reported: the next save tries again.
    std::size_t size = 0;
    const char* ini = ImGui::SaveIniSettingsToMemory(&size);
    (void)store_->set(kImGuiMemoryKey, std::string_view(ini, size));
    ImGui::GetIO().WantSaveIniSettings = false;
}

}  // namespace morvandel
