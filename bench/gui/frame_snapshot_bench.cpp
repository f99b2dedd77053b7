// The undo check with a generated model loaded (M, L, XL): whole frames of the application in
// headless ImGui after a click that changes nothing (budget on L: 2 ms) and after the rename of
// one element, the frame with its undo snapshot (budget on L: 12 ms), beside the references of
// the same run (the document's text written; its bytes copied); the start with a model file to
// the first title against an empty start (budget on L: 200 ms beyond it); and the undo list
// under 1,000 recorded edits of an M model (byte cap kept, each drop of an old step O(1)); and
// the memory the program holds for a model beyond the document itself (budget: at most one
// copy of the snapshot text).

#include <benchmark/benchmark.h>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <imgui.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "gui/headless_context.hpp"
#include "app/app_state.hpp"
#include "core/file/model_file_writer.hpp"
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

// Whole frames of the application with a generated model. A click is a press in one frame and
// a release in the next, given to the application's event log and to ImGui; the timed frame is
// the release's, which runs the undo check (and, after an edit, takes the undo snapshot). The
// press frame and three settling frames run untimed. `place`: where the pointer is: outside
// every window (no widget sees the click), on the Repository pane, or on the canvas.
enum class Place { Nowhere, Repository, Canvas };

struct FrameRig {
    bench::HeadlessContext gui;
    AppState app = AppState::make(CreationContext{nullptr, {"morvandel"}, gui.fonts().fonts});
    NoDialogs dialogs;
    NoClipboard clipboard;
    NoWindow window;
    FrameEvents events;

    explicit FrameRig(const bench::ModelShape& shape) {
        app.install_document(bench::generate_document(shape), std::nullopt);
        for (int i = 0; i < 3; ++i) frame();
    }
    void frame() {
        ImGui::NewFrame();
        FrameContext context{events, false, dialogs, clipboard, window};
        app.update(context);
        ImGui::Render();
        events.clear();
    }
    void button(Place place, bool down) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = place == Place::Repository ? ImVec2(150, 500)
                      : place == Place::Canvas   ? ImVec2(1000, 600)
                                                 : ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = down;
        events.buttons.push_back({GLFW_MOUSE_BUTTON_LEFT, down ? GLFW_PRESS : GLFW_RELEASE, 0});
    }
};

void run_clicks(benchmark::State& state, const bench::ModelShape& shape, Place place, bool edit) {
    FrameRig rig(shape);
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rig.button(place, true);
        rig.frame();
        if (edit) rig.app.edit_document().model.elements[n % 1000].name = "Naam " + std::to_string(n);
        rig.button(place, false);
        state.ResumeTiming();
        rig.frame();
        state.PauseTiming();
        for (int i = 0; i < 3; ++i) rig.frame();
        ++n;
        state.ResumeTiming();
    }
    state.counters["undo_steps"] = static_cast<double>(rig.app.history.undo.size());
    state.counters["snapshot_MB"] = static_cast<double>(rig.app.history.current.size()) / 1e6;
}

// The references of the same run: the document's whole text written, and its bytes copied.
void BM_Reference_Serialize(benchmark::State& state, const bench::ModelShape& shape) {
    const Document doc = bench::generate_document(shape);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = serialize_document(doc);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["snapshot_MB"] = static_cast<double>(bytes) / 1e6;
}
void BM_Reference_Memcpy(benchmark::State& state, const bench::ModelShape& shape) {
    const std::string text = serialize_document(bench::generate_document(shape));
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
    state.counters["snapshot_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ClickThatChangesNothing(benchmark::State& state, const bench::ModelShape& shape, Place place) {
    run_clicks(state, shape, place, false);
}
void BM_RenameOneElement(benchmark::State& state, const bench::ModelShape& shape) {
    run_clicks(state, shape, Place::Repository, true);
}

#define MORVANDEL_FRAME_BENCHES(S, ITER)                                                                  \
    BENCHMARK_CAPTURE(BM_ClickThatChangesNothing, S##_outside, bench::kShape##S, Place::Nowhere)         \
        ->Unit(benchmark::kMillisecond)->Iterations(ITER);                                              \
    BENCHMARK_CAPTURE(BM_ClickThatChangesNothing, S##_repository, bench::kShape##S, Place::Repository)   \
        ->Unit(benchmark::kMillisecond)->Iterations(ITER);                                              \
    BENCHMARK_CAPTURE(BM_ClickThatChangesNothing, S##_canvas, bench::kShape##S, Place::Canvas)           \
        ->Unit(benchmark::kMillisecond)->Iterations(ITER);                                              \
    BENCHMARK_CAPTURE(BM_RenameOneElement, S, bench::kShape##S)->Unit(benchmark::kMillisecond)->Iterations(ITER); \
    BENCHMARK_CAPTURE(BM_Reference_Serialize, S, bench::kShape##S)->Unit(benchmark::kMillisecond)->Iterations(ITER); \
    BENCHMARK_CAPTURE(BM_Reference_Memcpy, S, bench::kShape##S)->Unit(benchmark::kMillisecond)

MORVANDEL_FRAME_BENCHES(M, 50);
MORVANDEL_FRAME_BENCHES(L, 30);
MORVANDEL_FRAME_BENCHES(XL, 8);

// The memory the program holds for the snapshot texts with the model open, after a few renames
// (each with its undo step) and frames, counted in texts: the present text (shared by the
// history, the save state and the title) and the memory kept to write the next snapshot into.
// The undo steps are differences of a few bytes each.
void BM_MemoryHeld(benchmark::State& state, const bench::ModelShape& shape) {
    for (auto _ : state) {
        FrameRig rig(shape);
        for (int n = 0; n < 5; ++n) {
            rig.button(Place::Repository, true);
            rig.frame();
            rig.app.edit_document().model.elements[static_cast<std::size_t>(n)].name = "Naam " + std::to_string(n);
            rig.button(Place::Repository, false);
            for (int i = 0; i < 4; ++i) rig.frame();
        }
        UndoHistory& h = rig.app.history;
        const double snapshot = static_cast<double>(h.current.size());
        const double present = static_cast<double>(h.current.str().capacity());
        const double spare = static_cast<double>(h.take_buffer().capacity());
        state.counters["undo_steps"] = static_cast<double>(h.undo.size());
        state.counters["snapshot_MB"] = snapshot / 1e6;
        state.counters["present_text_MB"] = present / 1e6;
        state.counters["next_snapshot_memory_MB"] = spare / 1e6;
        state.counters["text_copies"] = present / snapshot;
        state.counters["with_next_snapshot_memory"] = (present + spare) / snapshot;
    }
}
BENCHMARK_CAPTURE(BM_MemoryHeld, M, bench::kShapeM)->Iterations(1);
BENCHMARK_CAPTURE(BM_MemoryHeld, L, bench::kShapeL)->Iterations(1);

// Opening a model given on the command line, to the first frame's title, against a start with
// the new empty model; beside it the model file's bytes copied.
void BM_StartToTitle(benchmark::State& state, const bench::ModelShape* shape) {
    const bench::HeadlessContext gui;
    const auto path = std::filesystem::temp_directory_path() / "morvandel-bench-start.pelladoc";
    std::vector<std::string> args{"morvandel"};
    if (shape) {
        if (!write_model_file(path, bench::generate_document(*shape))) {
            state.SkipWithError("the model file could not be written");
            return;
        }
        args.push_back(path.string());
    }
    NoDialogs dialogs;
    NoClipboard clipboard;
    NoWindow window;
    FrameEvents events;
    for (auto _ : state) {
        AppState app = AppState::make(CreationContext{nullptr, args, gui.fonts().fonts});
        ImGui::NewFrame();
        FrameContext context{events, false, dialogs, clipboard, window};
        app.update(context);
        ImGui::Render();
        benchmark::DoNotOptimize(app.last_title);
        state.PauseTiming();
        { AppState gone = std::move(app); }
        state.ResumeTiming();
    }
    if (shape) {
        state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
        std::filesystem::remove(path);
    }
}
BENCHMARK_CAPTURE(BM_StartToTitle, empty, nullptr)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_StartToTitle, M, &bench::kShapeM)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_StartToTitle, L, &bench::kShapeL)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_StartToTitle, XL, &bench::kShapeXL)->Unit(benchmark::kMillisecond)->Iterations(3);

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
            history.record(texts[static_cast<std::size_t>(i) % texts.size()]);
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
            history.undo_bytes -= history.undo.size_of(history.undo.size() - 1);
            history.undo.pop_back();
        }
    }
}
BENCHMARK(BM_UndoPush)->Arg(0)->Arg(1);

}  // namespace
