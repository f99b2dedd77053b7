// Noting a text whose characters were all noted before, as every frame notes the texts it
// draws and the fields it shows: plain ASCII, Greek (two bytes a letter) and Chinese (three),
// as a short name (32 bytes) and as the most a field notes (64 KiB). Budget: a 64 KiB field of
// ASCII well under 10 µs, so that a frame full of texts pays next to nothing for them.

#include <benchmark/benchmark.h>

#include <string>

#include "ui/atlas_glyphs.hpp"

namespace {

using namespace morvandel;

void BM_NoteNotedText(benchmark::State& state) {
    const char* const samples[] = {"Klantdienst en betaling ", "Ωμέγα Αλφα ", "中文名称 "};
    const std::string sample = samples[state.range(0)];
    const auto bytes = static_cast<std::size_t>(state.range(1));
    std::string text;
    while (text.size() + sample.size() <= bytes) text += sample;
    AtlasGlyphs glyphs;
    glyphs.note(text);
    for (auto _ : state) {
        glyphs.note(text);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_NoteNotedText)->ArgsProduct({{0, 1, 2}, {32, 65536}});

}  // namespace
