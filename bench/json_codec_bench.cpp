// Writing and reading the records of a large model through the JSON codecs, against
// RapidJSON's own DOM parse and Writer and a memcpy of the same bytes.
//
// The records of model size L (10,000 elements, 25,000 relationships, 500 views of 80 nodes
// and 100 connections) are written into one buffer in the shape of a whole-document text.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core/file/element_codec.hpp"
#include "core/file/json_decode.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"

namespace morvandel {
namespace {

// The generated records that the write benchmarks serialise, held in plain vectors. nodes and
// connections are parallel: index v in both is the same view, so they must keep equal lengths.
// Relationships and nodes refer to elements by id, and connections refer to relationships by id.
struct Content {
    std::vector<Element> elements;
    std::vector<Relationship> relationships;
    std::vector<std::vector<Node>> nodes;
    std::vector<std::vector<Connection>> connections;
};

// Builds the lists in order of dependency, since each later list picks ids from an earlier one.
// The modulo picks need elements above zero once there are relationships or nodes, and
// relationships above zero once there are connections.
Content make_content(std::size_t elements, std::size_t relationships, std::size_t views, std::size_t nodes,
                     std::size_t connections) {
    // A fixed seed repeats the same random picks from run to run, so timings stay comparable.
    std::mt19937 rng(5);
    Content c;
    for (std::size_t i = 0; i < elements; ++i) {
        Element e = Element::make(static_cast<ElementType>(rng() % kElementTypeCount),
                                  "Element " + std::to_string(i) + " met een naam");
        // The optional fields are filled at different strides, so the records vary in shape:
        // element 12 gets documentation and a criticality but no cost, element 60 gets all three.
        // The line break in the documentation makes the writer escape a character.
        if (i % 3 == 0)
            e.documentation = "Beschrijving van element " + std::to_string(i) + ".\nTweede regel.";
        if (i % 4 == 0) e.criticality = Criticality::High;
        // Gives repeating costs, some with a fraction: i = 5 gives 6252.5, i = 10 gives 12505, and
        // i = 485 gives 0 because 485 is 5 x 97.
        if (i % 5 == 0) e.cost = 1250.5 * static_cast<double>(i % 97);
        c.elements.push_back(std::move(e));
    }
    for (std::size_t i = 0; i < relationships; ++i) {
        Relationship r = Relationship::make(i % 7 == 0 ? RelationshipType::make_access(AccessKind::Read)
                                                       : RelationshipType(RelationshipKind::Serving),
                                            c.elements[rng() % elements].id, c.elements[rng() % elements].id);
        if (i % 2 == 0) r.name = "relatie " + std::to_string(i);
        c.relationships.push_back(std::move(r));
    }
    for (std::size_t v = 0; v < views; ++v) {
        std::vector<Node> ns;
        for (std::size_t i = 0; i < nodes; ++i) {
            // Every tenth node gets a scaled x, which is rarely a whole number, so the codecs meet
            // long fractions as well as short whole coordinates. With 80 nodes that is 8 per view.
            float x = static_cast<float>(rng() % 4000) * (i % 10 == 0 ? 0.37f : 1.0f);
            float y = static_cast<float>(rng() % 3000);
            ns.push_back(Node{c.elements[rng() % elements].id, Rect{{x, y}, {x + 140, y + 60}}, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt});
        }
        std::vector<Connection> cs;
        for (std::size_t i = 0; i < connections; ++i) {
            Connection con{c.relationships[rng() % relationships].id, Routing::Straight, {}};
            // A quarter of the connections carry one bendpoint; the rest keep an empty list.
            if (i % 4 == 0) con.bendpoints.push_back(Point{static_cast<float>(rng() % 4000), 200.5f});
            cs.push_back(std::move(con));
        }
        c.nodes.push_back(std::move(ns));
        c.connections.push_back(std::move(cs));
    }
    return c;
}

// Built on the first call and then shared read-only by all callers. The benchmarks reach it before
// their timing loops, so generating the records is never timed.
const Content& content_l() {
    static const Content c = make_content(10000, 25000, 500, 80, 100);
    return c;
}

// The order of the keys matters: BM_ReadRecordsL fetches members by position, elements 0,
// relationships 1 and views 2, and within a view nodes 0 and connections 1. A key added or moved
// here has to be followed there.
void write_content(JsonWriter& w, const Content& c) {
    w.begin_object();
    w.key("elements");
    w.begin_array();
    for (const auto& e : c.elements) write_element_object_json(w, e);
    w.end_array();
    w.key("relationships");
    w.begin_array();
    for (const auto& r : c.relationships) write_relationship_json(w, r);
    w.end_array();
    w.key("views");
    w.begin_array();
    for (std::size_t v = 0; v < c.nodes.size(); ++v) {
        w.begin_object();
        w.key("nodes");
        w.begin_array();
        for (const auto& n : c.nodes[v]) write_node_json(w, n);
        w.end_array();
        w.key("connections");
        w.begin_array();
        for (const auto& con : c.connections[v]) write_connection_json(w, con);
        w.end_array();
        w.end_object();
    }
    w.end_array();
    w.end_object();
}

// Serialises the shared content anew on each call, so callers do it once, before their loop.
std::string content_text() {
    JsonWriter w;
    write_content(w, content_l());
    return std::move(w).take();
}

// Times writing from an empty writer, with the growth of its buffer included in each iteration.
void BM_WriteRecordsL(benchmark::State& state) {
    const Content& c = content_l();
    std::size_t bytes = 0;
    for (auto _ : state) {
        JsonWriter w;
        write_content(w, c);
        std::string out = std::move(w).take();
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration writes the same content, so the size of the last text times the iterations
    // gives the total for the throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["megabytes"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteRecordsL)->Unit(benchmark::kMillisecond);

// A fresh buffer given its whole size at the start, as a writer that knows the size of the
// last text it wrote can do: no copies while growing, each page touched once.
void BM_WriteRecordsReservedL(benchmark::State& state) {
    const Content& c = content_l();
    // The size comes from a complete extra write, done outside the timed loop.
    const std::size_t size = content_text().size();
    for (auto _ : state) {
        JsonWriter w;
        w.reserve(size);
        write_content(w, c);
        std::string out = std::move(w).take();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(size) * state.iterations());
}
BENCHMARK(BM_WriteRecordsReservedL)->Unit(benchmark::kMillisecond);

// The same into a buffer that already has the room: the writer's own work without the
// growth of the buffer and the first touch of its pages.
void BM_WriteRecordsWarmBufferL(benchmark::State& state) {
    const Content& c = content_l();
    std::string out;
    for (auto _ : state) {
        // The string moves into the writer and comes back through take, which carries its storage
        // from one iteration to the next. The first iteration starts with an empty string and
        // still has to grow it.
        out.clear();
        JsonWriter w(std::move(out));
        write_content(w, c);
        out = std::move(w).take();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(out.size()) * state.iterations());
}
BENCHMARK(BM_WriteRecordsWarmBufferL)->Unit(benchmark::kMillisecond);

// Times parsing plus decoding into records; BM_ParseOnlyL times the parse of the same text alone,
// so the difference between them approximates the decoding.
void BM_ReadRecordsL(benchmark::State& state) {
    const std::string text = content_text();
    // One parser serves all iterations, so its construction stays outside the timing.
    JsonParser parser;
    for (auto _ : state) {
        auto root = parser.parse(text);
        if (!root) state.SkipWithError(root.error().c_str());
        // Members are taken by position, without a lookup by key, which relies on the order in
        // write_content.
        auto elements = read_list_json<Element>(root->member(0).value, read_element_json);
        auto relationships = read_list_json<Relationship>(root->member(1).value, read_relationship);
        JsonValue views = root->member(2).value;
        std::size_t count = 0;
        for (std::size_t v = 0; v < views.size(); ++v) {
            auto nodes = read_node_list(views.item(v).member(0).value);
            auto connections = read_connection_list(views.item(v).member(1).value);
            if (!nodes || !connections) state.SkipWithError("bad view");
            // The sum uses every decoded view: 500 views of 80 nodes and 100 connections give
            // 90,000.
            count += nodes->size() + connections->size();
        }
        if (!elements || !relationships) state.SkipWithError("bad records");
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadRecordsL)->Unit(benchmark::kMillisecond);

void BM_ParseOnlyL(benchmark::State& state) {
    const std::string text = content_text();
    JsonParser parser;
    for (auto _ : state) {
        auto root = parser.parse(text);
        benchmark::DoNotOptimize(root.ok());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseOnlyL)->Unit(benchmark::kMillisecond);

// References on the same text.
void BM_ReferenceRapidJsonParseL(benchmark::State& state) {
    const std::string text = content_text();
    for (auto _ : state) {
        // A new document per iteration puts the allocation and release of the DOM in the measured
        // time.
        rapidjson::Document doc;
        // Full precision makes RapidJSON round decimals correctly, at a slower speed than its
        // default number parsing.
        doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReferenceRapidJsonParseL)->Unit(benchmark::kMillisecond);

void BM_ReferenceRapidJsonWriterL(benchmark::State& state) {
    const std::string text = content_text();
    rapidjson::Document doc;
    // Parsed once before the loop, so only the writing is timed.
    doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
    for (auto _ : state) {
        // A fresh buffer per iteration includes its growth, as in BM_WriteRecordsL.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        doc.Accept(writer);
        benchmark::DoNotOptimize(buffer.GetString());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReferenceRapidJsonWriterL)->Unit(benchmark::kMillisecond);

void BM_ReferenceMemcpyL(benchmark::State& state) {
    const std::string text = content_text();
    // Filling the target up front gives it the full length memcpy needs and touches its pages
    // before timing starts, leaving only the copy itself to be measured.
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReferenceMemcpyL)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvandel
