// The undo check with a large model loaded: whole frames of the application in headless ImGui
// after a click that changes nothing and after an edit of one name (budget: 16 ms per frame on
// average), and the undo list under 1,000 recorded edits of an M model (byte cap kept, each
// drop of an old step O(1)).

#include <benchmark/benchmark.h>
#include <imgui.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "gui/headless_context.hpp"
#include "app/app_state.hpp"
#include "core/file/snapshot.hpp"
#include "support/generated_model.hpp"

namespace {

using namespace morvandel;

class NoDialogs final : public FileDialogs {
public:
    std::optional<std::filesystem::path> open_file(const std::vector<FileType>&) override { return {}; }
    std::optional<std::filesystem::path> save_file(const std::string&, const std::vector<FileType>&,
                                                   const std::optional<std::filesystem::path>&) override {
        return {};
    }
    std::optional<std::filesystem::path> pick_folder(const std::string&,
                                                     const std::optional<std::filesystem::path>&) override {
        return {};
    }
    bool confirm_overwrite(const std::filesystem::path&) override { return false; }
};
class NoClipboard final : public Clipboard {
public:
    void set_text(std::string_view) override {}
    std::optional<std::string> get_text() override { return {}; }
};
class NoWindow final : public WindowCommands {
public:
    void close() override {}
    void cancel_close() override {}
    void set_title(std::string_view) override {}
    void request_frame() override {}
    void minimize() override {}
    void toggle_full_screen() override {}
};

// One frame in four carries a click (press and release in the same frame: the event log
// holds both, ImGui sees no button held); `edit` renames one element in that frame.
void run_frames(benchmark::State& state, bool edit) {
    const bench::HeadlessContext gui;
    AppState app = AppState::make(CreationContext{nullptr, {"morvandel"}, gui.fonts().fonts});
    app.install_document(bench::generate_document(bench::kShapeL), std::nullopt);
    NoDialogs dialogs;
    NoClipboard clipboard;
    NoWindow window;
    FrameEvents events;
    std::size_t frame = 0;
    std::size_t steps = 0;
    for (auto _ : state) {
        events.clear();
        if (frame % 4 == 0) {
            events.buttons.push_back({GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0});
            events.buttons.push_back({GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0});
            if (edit) app.edit_document().model.elements[frame % 1000].name = "Naam " + std::to_string(frame);
        }
        ImGui::NewFrame();
        FrameContext context{events, false, dialogs, clipboard, window};
        app.update(context);
        ImGui::Render();
        ++frame;
        steps = app.history.undo.size();
    }
    state.counters["undo_steps"] = static_cast<double>(steps);
    state.counters["snapshot_MB"] = static_cast<double>(app.history.current.size()) / 1e6;
}

void BM_FrameAfterClickThatChangesNothing_L(benchmark::State& state) { run_frames(state, false); }
void BM_FrameAfterEditOfOneName_L(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_FrameAfterClickThatChangesNothing_L)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FrameAfterEditOfOneName_L)->Unit(benchmark::kMillisecond)->Iterations(200);

// 1,000 recorded edits of an M model: the undo list stays within its byte cap and its count.
void BM_UndoHistoryThousandEdits_M(benchmark::State& state) {
    Document doc = bench::generate_document(bench::kShapeM);
    std::vector<std::string> texts;
    for (int i = 0; i < 8; ++i) {
        doc.model.elements[static_cast<std::size_t>(i)].name = "Naam " + std::to_string(i);
        texts.push_back(serialize_document(doc));
    }
    std::uint64_t max_bytes = 0;
    std::size_t max_steps = 0;
    for (auto _ : state) {
        UndoHistory history;
        for (int i = 0; i < 1000; ++i) {
            history.push(texts[static_cast<std::size_t>(i) % texts.size()]);
            max_bytes = std::max(max_bytes, history.undo_bytes);
            max_steps = std::max(max_steps, history.undo.size());
        }
        benchmark::DoNotOptimize(history);
    }
    state.counters["max_undo_MB"] = static_cast<double>(max_bytes) / 1e6;
    state.counters["cap_MB"] = static_cast<double>(kUndoMaxBytes) / 1e6;
    state.counters["max_steps"] = static_cast<double>(max_steps);
    state.counters["snapshot_MB"] = static_cast<double>(texts.front().size()) / 1e6;
}
BENCHMARK(BM_UndoHistoryThousandEdits_M)->Unit(benchmark::kMillisecond)->Iterations(3);

// Dropping the oldest step: one push onto a full list, against one onto a list with room.
void BM_UndoPush(benchmark::State& state) {
    const bool full = state.range(0) != 0;
    UndoHistory history;
    const std::size_t fill = full ? kUndoMaxSteps : kUndoMaxSteps / 2;
    for (std::size_t i = 0; i < fill; ++i) history.push(std::string(1000, 'x'));
    for (auto _ : state) {
        history.push(std::string(1000, 'y'));
        if (!full) {
            history.undo_bytes -= history.undo.back().size();
            history.undo.pop_back();
        }
    }
}
BENCHMARK(BM_UndoPush)->Arg(0)->Arg(1);

}  // namespace
