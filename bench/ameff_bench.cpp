// Exchange-format import and export of a generated file of about 30 MB (20,000 elements,
// 40,000 relationships, 300 views), beside `xmllint --noout` of the same file; and the import
// of one element with very many attributes, which must grow linearly with their number.
//
// Budgets: import <= 1 s with a peak of <= 300 MB, export <= 0.5 s. The peak is measured in
// a fresh process (this program started again with --import-peak FILE), so that the memory
// of the generator does not count; --read-peak FILE gives the peak of only reading the file.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>

#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"
#include "core/exchange/xml_tree.hpp"
#include "core/model/relationship_rules.hpp"

using namespace morvandel;

namespace {

constexpr std::size_t kElements = 20000;
constexpr std::size_t kRelationships = 40000;
constexpr std::size_t kViews = 300;
constexpr std::size_t kNodesPerView = 85;
constexpr std::size_t kConnectionsPerView = 100;

// Elements with documentation and properties; relationships between near neighbours in the
// element list, so that each view, showing a run of neighbours, has many connections.
Document generate() {
    std::mt19937 rng(20240501);
    Document doc;
    doc.model.name = "Generated exchange model";
    for (std::size_t i = 0; i < kElements; ++i) {
        Element e = Element::make(static_cast<ElementType>(rng() % (kElementTypeCount - 1)),
                                  "Element " + std::to_string(i) + " of the generated model");
        e.documentation = "Documentation of element " + std::to_string(i) +
                          ": what it is for and who looks after it, with an ampersand & and <brackets>.";
        if (i % 3 == 0) e.owner = "Afdeling " + std::to_string(i % 17);
        if (i % 5 == 0) e.cost = 1000.0 + static_cast<double>(i) * 0.25;
        if (i % 4 == 0) e.criticality = static_cast<Criticality>(i % 5);
        doc.model.append_element(std::move(e));
    }
    for (std::size_t i = 0; i < kRelationships; ++i) {
        const std::size_t s = rng() % kElements;
        const std::size_t t = (s + 1 + rng() % 40) % kElements;
        const auto& src = doc.model.elements[s];
        const auto& tgt = doc.model.elements[t];
        const auto kinds = allowed_relationship_kinds(src.kind, tgt.kind);
        Relationship r = Relationship::make(kinds[rng() % kinds.size()], src.id, tgt.id);
        if (i % 7 == 0) r.name = "relatie " + std::to_string(i);
        doc.model.append_relationship(std::move(r));
    }
    const std::size_t stride = kElements / kViews;
    for (std::size_t v = 0; v < kViews; ++v) {
        Diagram d = Diagram::make("View " + std::to_string(v));
        std::unordered_set<Id, IdHash> shown;
        for (std::size_t k = 0; k < kNodesPerView; ++k) {
            const auto& e = doc.model.elements[(v * stride + k) % kElements];
            const float x = static_cast<float>(k % 11) * 180.0f, y = static_cast<float>(k / 11) * 100.0f;
            d.nodes.push_back(Node{e.id, Rect{{x, y}, {x + 140.0f, y + 60.0f}}, {}, {}, {}, {}});
            shown.insert(e.id);
        }
        std::size_t routing = 0;
        for (const auto& r : doc.model.relationships) {
            if (d.connections.size() == kConnectionsPerView) break;
            if (!shown.count(r.source) || !shown.count(r.target)) continue;
            Connection c{r.id, static_cast<Routing>(routing++ % 3), {}};
            if (c.routing == Routing::Manual) c.bendpoints = {{10.0f, 20.0f}, {30.5f, 40.5f}};
            d.connections.push_back(std::move(c));
        }
        doc.diagrams.push_back(std::move(d));
    }
    return doc;
}

struct Fixture {
    std::string text;
    std::filesystem::path file;
};

const Fixture& fixture() {
    static const Fixture f = [] {
        Fixture out;
        out.text = write_ameff(generate(), std::nullopt);
        out.file = std::filesystem::temp_directory_path() /
                   ("morvandel-ameff-bench-" + std::to_string(getpid()) + ".xml");
        std::ofstream(out.file, std::ios::binary) << out.text;
        std::atexit([] { std::filesystem::remove(fixture().file); });
        return out;
    }();
    return f;
}

void BM_AmeffImport(benchmark::State& state) {
    const auto& f = fixture();
    for (auto _ : state) {
        auto r = read_ameff(f.text);
        if (!r.ok()) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.counters["MB"] = static_cast<double>(f.text.size()) / 1e6;
}
BENCHMARK(BM_AmeffImport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the import that builds the XML tree.
void BM_AmeffImportXmlTreeOnly(benchmark::State& state) {
    const auto& f = fixture();
    for (auto _ : state) {
        auto r = build_xml_tree(f.text);
        if (!r.ok()) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AmeffImportXmlTreeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the import spent on fresh random ids: one per element and relationship.
void BM_AmeffImportNewIdsOnly(benchmark::State& state) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < kElements + kRelationships; ++i)
            benchmark::DoNotOptimize(Id::new_random());
    }
}
BENCHMARK(BM_AmeffImportNewIdsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AmeffExport(benchmark::State& state) {
    const auto& f = fixture();
    auto imported = read_ameff(f.text);
    if (!imported.ok()) {
        state.SkipWithError(imported.error().c_str());
        return;
    }
    const Document& doc = imported->document;
    std::size_t size = 0;
    for (auto _ : state) {
        std::string text = write_ameff(doc, std::nullopt);
        size = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_AmeffExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// One element with N attributes besides its own (a file of about 16 bytes an attribute): the
// import must grow linearly with N.
void BM_AmeffImportManyAttributes(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::string text =
        "<?xml version=\"1.0\"?>\n<model xmlns=\"http://www.opengroup.org/xsd/archimate/3.0/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><name>a</name><elements>"
        "<element identifier=\"e\" xsi:type=\"BusinessActor\"";
    for (std::size_t i = 0; i < n; ++i) text += " a" + std::to_string(i) + "=\"x\"";
    text += "><name>b</name></element></elements></model>\n";
    for (auto _ : state) {
        auto r = read_ameff(text);
        if (!r.ok() || r->document.model.elements.size() != 1) state.SkipWithError("not read");
        benchmark::DoNotOptimize(r);
    }
    state.SetComplexityN(static_cast<std::int64_t>(n));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_AmeffImportManyAttributes)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Arg(200000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The reference: libxml2 parsing the same file, process start included.
void BM_XmllintReference(benchmark::State& state) {
    const auto& f = fixture();
    const std::string command = "xmllint --noout '" + f.file.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("xmllint failed");
    }
}
BENCHMARK(BM_XmllintReference)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident set (VmHWM) of a fresh process started with `mode`, in MB.
double peak_of_child(const std::string& self, const char* mode, const std::string& file) {
    const std::string command = "'" + self + "' " + mode + " '" + file + "'";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    double kb = -1;
    if (std::fscanf(p, "%lf", &kb) != 1) kb = -1;
    return pclose(p) == 0 ? kb / 1024.0 : -1;
}

void BM_AmeffImportPeakMemory(benchmark::State& state) {
    const auto& f = fixture();
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    double peak_mb = 0, read_only_mb = 0;
    for (auto _ : state) {
        read_only_mb = peak_of_child(self, "--read-peak", f.file.string());
        peak_mb = peak_of_child(self, "--import-peak", f.file.string());
        if (peak_mb < 0 || read_only_mb < 0) state.SkipWithError("import process failed");
    }
    state.counters["peak_MB"] = peak_mb;
    state.counters["file_read_only_MB"] = read_only_mb;
}
BENCHMARK(BM_AmeffImportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

long peak_rss_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

std::string read_whole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && (std::string(argv[1]) == "--import-peak" || std::string(argv[1]) == "--read-peak")) {
        const std::string text = read_whole(argv[2]);
        bool ok = !text.empty();
        if (std::string(argv[1]) == "--import-peak") {
            auto r = read_ameff(text);
            ok = ok && r.ok() && r->messages.empty();
        }
        std::printf("%ld\n", peak_rss_kb());
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
