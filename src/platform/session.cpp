#include "platform/session.hpp"

#include <imgui.h>

#include <algorithm>

namespace morvandel {

Session::Session(App& app, Store* store, Clock& clock)
    : app_(app), store_(store), clock_(clock), last_save_(clock.now_seconds()) {
    ImGui::GetIO().IniFilename = nullptr;  // the store keeps it, written atomically
    if (!store_) return;
    auto ini = store_->get(kImGuiMemoryKey);
    if (!ini) {
        // Unseen, so it cannot be set aside either: it stays as it is.
        write_memory_ = false;
        app_.store_trouble({StoreTrouble::Kind::WindowMemoryNotKept, store_->location(), ini.error()});
        return;
    }
    if (!*ini) return;
    if ((*ini)->size() <= kMaxWindowMemoryBytes) {
        ImGui::LoadIniSettingsFromMemory((*ini)->data(), (*ini)->size());
        return;
    }
    // Loaded, it would hold up this start and, written back, every later one.
    if (auto aside = store_->set_aside(kImGuiMemoryKey); !aside) {
        write_memory_ = false;
        app_.store_trouble({StoreTrouble::Kind::WindowMemoryNotKept, store_->location(), aside.error()});
    } else {
        app_.store_trouble({StoreTrouble::Kind::WindowMemorySetAside, store_->location(), {}});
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
    ImGui::GetIO().WantSaveIniSettings = false;
    if (!write_memory_) return;
    std::size_t size = 0;
    const char* ini = ImGui::SaveIniSettingsToMemory(&size);
    // The next save tries again.
    if (auto written = store_->set(kImGuiMemoryKey, std::string_view(ini, size)); !written)
        app_.store_trouble({StoreTrouble::Kind::NotWritten, store_->location(), written.error()});
}

}  // namespace morvandel
