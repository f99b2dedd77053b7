// The list of the Views pane's "Verplaats naar" over 25,000 folders each inside the one before:
// built once when the menu opens, then kept; a frame of the open menu only checks that the
// folders are unchanged (budget: well under 1 ms, where building it each frame took ~100 ms).

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/panes/move_to_menu.hpp"

namespace {

using namespace morvandel;

std::vector<Folder> folder_chain(std::size_t depth) {
    std::vector<Folder> folders;
    std::optional<Id> parent;
    for (std::size_t i = 0; i < depth; ++i) {
        folders.push_back(Folder{Id::new_random(), "Map " + std::to_string(i), parent});
        parent = folders.back().id;
    }
    return folders;
}

constexpr std::size_t kDepth = 25000;

// The menu's first frame: the list is built and sorted.
void BM_MoveToMenuOpens(benchmark::State& state) {
    const std::vector<Folder> folders = folder_chain(kDepth);
    const Id view = Id::new_random();
    MoveToMenuState menu;
    for (auto _ : state) benchmark::DoNotOptimize(move_to_menu_targets(menu, folders, 1, std::nullopt, view, true).data());
}
BENCHMARK(BM_MoveToMenuOpens)->Unit(benchmark::kMillisecond);

// A later frame of the open menu.
void BM_MoveToMenuKept(benchmark::State& state) {
    const std::vector<Folder> folders = folder_chain(kDepth);
    const Id view = Id::new_random();
    MoveToMenuState menu;
    move_to_menu_targets(menu, folders, 1, std::nullopt, view, true);
    for (auto _ : state) benchmark::DoNotOptimize(move_to_menu_targets(menu, folders, 1, std::nullopt, view, false).data());
}
BENCHMARK(BM_MoveToMenuKept)->Unit(benchmark::kMicrosecond);

}  // namespace
