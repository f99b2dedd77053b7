// The whole-document snapshot and the model file over generated models of the sizes M, L
// and XL: serialising, restoring a snapshot (parse, decode, check, normalise), saving and
// opening. Each is reported beside RapidJSON's own DOM parse of the same text, measured in
// the same run: the counter `x_rapidjson` is the benchmark's time over that reference.
//
// Budgets on L: serialise <= 15 ms, restore <= 80 ms, open and save <= 150 ms each.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "core/file/snapshot.hpp"
#include "core/model/id.hpp"
#include "support/generated_model.hpp"

namespace morvandel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::array<bench::ModelShape, 3> kShapes = {bench::kShapeM, bench::kShapeL, bench::kShapeXL};
constexpr std::array<const char*, 3> kShapeNames = {"M", "L", "XL"};

// The least time of a few runs of `f`, in seconds.
template <class F>
double least_seconds(F f, int runs = 5) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

void dom_parse(std::string_view text) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    benchmark::DoNotOptimize(doc.IsObject());
}

// RapidJSON's DOM parse of every line of a JSON-lines text, into one reused document.
void dom_parse_lines(std::string_view text) {
    rapidjson::Document doc;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data() + pos, end - pos);
        benchmark::DoNotOptimize(doc.IsObject());
        pos = end + 1;
    }
}

struct Sample {
    Document doc;
    std::string snapshot;
    std::string file_text;
    fs::path folder;
    fs::path file;

    ~Sample() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

const Sample& sample(std::size_t size) {
    static std::array<std::unique_ptr<Sample>, 3> samples;
    auto& s = samples[size];
    if (!s) {
        s = std::make_unique<Sample>();
        s->doc = bench::generate_document(kShapes[size]);
        s->snapshot = serialize_document(s->doc);
        s->file_text = model_file_text(s->doc);
        s->folder = fs::temp_directory_path() / ("morvandel-bench-" + Id::new_random().to_string());
        fs::create_directories(s->folder);
        s->file = s->folder / "model.pelladoc";
        if (!write_model_file(s->file, s->doc).ok()) std::abort();
    }
    return *s;
}

// Runs `body` once per iteration and reports the size and the ratio of its fastest run to
// the fastest of a few runs of the reference, measured right after it (the least times
// are the ones least disturbed by other work on the machine).
template <class Body, class Reference>
void measure(benchmark::State& state, std::size_t bytes, Body body, Reference reference) {
    double least = 1e300;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        body();
        least = std::min(least, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
    state.counters["least_ms"] = least * 1e3;
    state.counters["x_rapidjson"] = least / least_seconds(reference);
}

void BM_SerializeDocument(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(
        state, s.snapshot.size(),
        [&] {
            std::string text = serialize_document(s.doc);
            benchmark::DoNotOptimize(text.data());
        },
        [&] { dom_parse(s.snapshot); });
}

void BM_RestoreSnapshot(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(
        state, s.snapshot.size(),
        [&] {
            auto doc = parse_model_file(s.snapshot);
            if (!doc) std::abort();
            benchmark::DoNotOptimize(doc->diagrams.data());
        },
        [&] { dom_parse(s.snapshot); });
}

void BM_WriteModelFile(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(
        state, s.file_text.size(),
        [&] {
            if (!write_model_file(s.file, s.doc).ok()) std::abort();
        },
        [&] { dom_parse_lines(s.file_text); });
}

void BM_OpenModelFile(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(
        state, s.file_text.size(),
        [&] {
            auto doc = open_model_file(s.file);
            if (!doc) std::abort();
            benchmark::DoNotOptimize(doc->diagrams.data());
        },
        [&] { dom_parse_lines(s.file_text); });
}

// The references on the same texts.
void BM_ReferenceRapidJsonParseSnapshot(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(
        state, s.snapshot.size(), [&] { dom_parse(s.snapshot); }, [&] { dom_parse(s.snapshot); });
}

void BM_ReferenceRapidJsonParseFileLines(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(
        state, s.file_text.size(), [&] { dom_parse_lines(s.file_text); },
        [&] { dom_parse_lines(s.file_text); });
}

void BM_ReferenceRapidJsonWriteSnapshot(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    rapidjson::Document dom;
    dom.Parse<rapidjson::kParseFullPrecisionFlag>(s.snapshot.data(), s.snapshot.size());
    measure(
        state, s.snapshot.size(),
        [&] {
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            dom.Accept(writer);
            benchmark::DoNotOptimize(buffer.GetString());
        },
        [&] { dom_parse(s.snapshot); });
}

// Every benchmark on M, L and XL, with enough runs of each for a least time.
const bool registered = [] {
    const std::pair<const char*, void (*)(benchmark::State&, std::size_t)> benchmarks[] = {
        {"serialize_document", BM_SerializeDocument},
        {"restore_snapshot", BM_RestoreSnapshot},
        {"write_model_file", BM_WriteModelFile},
        {"open_model_file", BM_OpenModelFile},
        {"reference/rapidjson_parse_snapshot", BM_ReferenceRapidJsonParseSnapshot},
        {"reference/rapidjson_parse_file_lines", BM_ReferenceRapidJsonParseFileLines},
        {"reference/rapidjson_write_snapshot", BM_ReferenceRapidJsonWriteSnapshot},
    };
    constexpr std::array<int, 3> kRuns = {40, 12, 4};
    for (const auto& [name, fn] : benchmarks)
        for (std::size_t size = 0; size < kShapes.size(); ++size)
            benchmark::RegisterBenchmark((std::string(name) + "/" + kShapeNames[size]).c_str(), fn, size)
                ->Iterations(kRuns[size])
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    return true;
}();

}  // namespace
}  // namespace morvandel
