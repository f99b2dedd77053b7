/*
 * Draws modal dialogs as ordinary windows, each over a full-viewport window that dims what lies
 * behind it. A frame runs `begin_frame`, then a `begin` and `end` pair for each dialog, then
 * `end_frame`, which stacks the windows recorded in `shown_` and moves the focus into the last
 * one. The layer that last began a frame is kept in a file-wide pointer, through which
 * `keys_held_by_modal` answers.
 */
#include "ui/modal_layer.hpp"

#include <imgui_internal.h>

namespace morvandel::ui {
namespace {

// The layer that began the latest frame, with the ImGui context it began it in.
const ModalLayer* g_layer = nullptr;
const ImGuiContext* g_layer_context = nullptr;

}  // namespace

ModalLayer::~ModalLayer() {
    // A later layer may have registered itself since, so only this layer's own pointer is cleared;
    // left in place it would dangle.
    if (g_layer == this) g_layer = nullptr;
}

void ModalLayer::begin_frame(bool open) {
    shown_.clear();
    open_at_start_ = open;
    g_layer = this;
    g_layer_context = ImGui::GetCurrentContext();
}

bool keys_held_by_modal() {
    return g_layer && g_layer_context == ImGui::GetCurrentContext() && g_layer->holds_keys();
}

// `end` must follow even when this returns false, as ImGui pairs every Begin with an End.
bool ModalLayer::begin(std::string_view id, const ModalOptions& options) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    Shown shown;
    shown.id = std::string(id);

    const std::string blocker = "##dimmen-" + shown.id;
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_ModalWindowDimBg));
    ImGui::Begin(blocker.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
    shown.blocker = ImGui::GetCurrentWindow()->ID;
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);

    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoResize;
    // Both sides must be positive: 400 by 0 still sizes the dialog to its content.
    if (options.size.x > 0 && options.size.y > 0)
        ImGui::SetNextWindowSize(options.size);
    else
        flags |= ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    const bool open = ImGui::Begin(shown.id.c_str(), nullptr, flags);
    shown.dialog = ImGui::GetCurrentWindow()->ID;
    shown_.push_back(std::move(shown));
    return open;
}

void ModalLayer::end() { ImGui::End(); }

void ModalLayer::end_frame() {
    // Set before the early return, so a frame without dialogs clears it.
    last_topmost_ = shown_.empty() ? std::string() : shown_.back().id;
    if (shown_.empty()) return;
    ImGuiContext& g = *ImGui::GetCurrentContext();

    // Collected first because raising a window reorders `g.Windows`. Each raise goes above the
    // previous one: two dialogs end up as blocker 1, dialog 1, its popups, blocker 2, dialog 2,
    // its popups, then tooltips.
    std::vector<ImGuiWindow*> order;
    for (const Shown& s : shown_) {
        ImGuiWindow* blocker = ImGui::FindWindowByID(s.blocker);
        ImGuiWindow* dialog = ImGui::FindWindowByID(s.dialog);
        if (blocker) order.push_back(blocker);
        if (!dialog) continue;
        order.push_back(dialog);
        for (ImGuiWindow* w : g.Windows)
            if (w->Active && w != dialog && (w->Flags & ImGuiWindowFlags_Popup) &&
                !(w->Flags & ImGuiWindowFlags_ChildWindow) && ImGui::IsWindowChildOf(w, dialog, true))
                order.push_back(w);
    }
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && (w->Flags & ImGuiWindowFlags_Tooltip)) order.push_back(w);
    for (ImGuiWindow* w : order) ImGui::BringWindowToDisplayFront(w);

    ImGuiWindow* top = ImGui::FindWindowByID(shown_.back().dialog);
    // Focus inside the dialog's own popups or children counts as its own and is left there.
    if (top && !(g.NavWindow && ImGui::IsWindowChildOf(g.NavWindow, top, true))) ImGui::FocusWindow(top);
}

}  // namespace morvandel::ui
