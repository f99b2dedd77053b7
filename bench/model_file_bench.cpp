// The whole-document snapshot and the model file over generated models of the sizes M, L
// and XL: serialising (into a fresh string, and into the reused string of the last
// snapshot), restoring a snapshot (parse, decode, check, normalise), saving and opening.
// Each is reported beside three references on the same text, measured in the same run right
// after it: RapidJSON's DOM parse (`x_rapidjson_parse`), RapidJSON's Writer writing the same
// text from its DOM (`x_rapidjson_write`) and `memcpy` of the same bytes into a warm buffer
// (`x_memcpy`); each counter is the benchmark's least time over the reference's least time.
// The model file is a text of JSON lines: its references parse and write line by line.
//
// Budgets on L: serialise <= 15 ms, restore <= 1.3 x the DOM parse of the snapshot, open
// <= 100 ms, save <= 150 ms; from L to XL every figure grows with the size of the text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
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

// The DOM of a text; for JSON lines an array of the lines' values.
rapidjson::Document dom_of(std::string_view text, bool lines) {
    rapidjson::Document doc;
    if (!lines) {
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        return doc;
    }
    doc.SetArray();
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        rapidjson::Document line(&doc.GetAllocator());
        line.Parse<rapidjson::kParseFullPrecisionFlag>(text.data() + pos, end - pos);
        doc.PushBack(rapidjson::Value(line, doc.GetAllocator()), doc.GetAllocator());
        pos = end + 1;
    }
    return doc;
}

// RapidJSON's Writer writing the text again from its DOM, into a fresh buffer.
void dom_write(const rapidjson::Document& dom, bool lines) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    if (!lines) {
        dom.Accept(writer);
    } else {
        for (const auto& line : dom.GetArray()) {
            writer.Reset(buffer);
            line.Accept(writer);
            buffer.Put('\n');
        }
    }
    benchmark::DoNotOptimize(buffer.GetString());
}

struct Sample {
    Document doc;
    std::string snapshot;
    std::string file_text;
    rapidjson::Document snapshot_dom;
    rapidjson::Document file_dom;
    std::string warm;  // a buffer as large as the larger text, touched once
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
        s->snapshot_dom = dom_of(s->snapshot, false);
        s->file_dom = dom_of(s->file_text, true);
        s->warm.assign(std::max(s->snapshot.size(), s->file_text.size()), ' ');
        s->folder = fs::temp_directory_path() / ("morvandel-bench-" + Id::new_random().to_string());
        fs::create_directories(s->folder);
        s->file = s->folder / "model.pelladoc";
        if (!write_model_file(s->file, s->doc).ok()) std::abort();
    }
    return *s;
}

// Runs `body` once per iteration and reports the size and the ratio of its fastest run to
// the fastest of a few runs of each reference on the same text, measured right after it (the
// least times are the ones least disturbed by other work on the machine). `lines`: the text
// is the model file's JSON lines, not the snapshot.
template <class Body>
void measure(benchmark::State& state, const Sample& s, bool lines, Body body) {
    const std::string& text = lines ? s.file_text : s.snapshot;
    const rapidjson::Document& dom = lines ? s.file_dom : s.snapshot_dom;
    double least = 1e300;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        body();
        least = std::min(least, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    const double parse = least_seconds([&] { lines ? dom_parse_lines(text) : dom_parse(text); });
    const double write = least_seconds([&] { dom_write(dom, lines); });
    char* warm = const_cast<char*>(s.warm.data());
    const double copy = least_seconds([&] {
        std::memcpy(warm, text.data(), text.size());
        benchmark::DoNotOptimize(warm);
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
    state.counters["megabytes"] = static_cast<double>(text.size()) / 1e6;
    state.counters["least_ms"] = least * 1e3;
    state.counters["rapidjson_parse_ms"] = parse * 1e3;
    state.counters["rapidjson_write_ms"] = write * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["x_rapidjson_parse"] = least / parse;
    state.counters["x_rapidjson_write"] = least / write;
    state.counters["x_memcpy"] = least / copy;
}

void BM_SerializeDocument(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(state, s, false, [&] {
        std::string text = serialize_document(s.doc);
        benchmark::DoNotOptimize(text.data());
    });
}

// The way a caller that keeps its last snapshot serialises again.
void BM_SerializeDocumentReused(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    std::string buffer = s.snapshot;
    measure(state, s, false, [&] {
        serialize_document(s.doc, buffer);
        benchmark::DoNotOptimize(buffer.data());
    });
}

void BM_RestoreSnapshot(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(state, s, false, [&] {
        auto doc = parse_model_file(s.snapshot);
        if (!doc) std::abort();
        benchmark::DoNotOptimize(doc->diagrams.data());
    });
}

void BM_WriteModelFile(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(state, s, true, [&] {
        if (!write_model_file(s.file, s.doc).ok()) std::abort();
    });
}

void BM_OpenModelFile(benchmark::State& state, std::size_t size) {
    const Sample& s = sample(size);
    measure(state, s, true, [&] {
        auto doc = open_model_file(s.file);
        if (!doc) std::abort();
        benchmark::DoNotOptimize(doc->diagrams.data());
    });
}

// Every benchmark on M, L and XL, with enough runs of each for a least time.
const bool registered = [] {
    const std::pair<const char*, void (*)(benchmark::State&, std::size_t)> benchmarks[] = {
        {"serialize_document", BM_SerializeDocument},
        {"serialize_document_reused", BM_SerializeDocumentReused},
        {"restore_snapshot", BM_RestoreSnapshot},
        {"write_model_file", BM_WriteModelFile},
        {"open_model_file", BM_OpenModelFile},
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
