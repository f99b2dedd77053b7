// libFuzzer target: any bytes through the JSON reader and every record reader. A record that
// reads must write and read back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/file/decision_table_codec.hpp"
#include "core/file/element_codec.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"

using namespace morvandel;

namespace {

// Refusal by `read` passes quietly; once a record is read, a failure at any later step aborts,
// which libFuzzer reports as a crash.
template <class T, class Read, class Write>
void check_round_trip(JsonValue v, Read read, Write write) {
    auto first = read(v);
    if (!first) return;
    JsonWriter w;
    write(w, *first);
    std::string text = std::move(w).take();
    JsonParser parser;
    auto parsed = parser.parse(text);
    // The text comes from the writer here, not from the fuzzer, so a parse failure counts against
    // the writer.
    if (!parsed) std::abort();
    auto second = read(*parsed);
    // Records are compared, not texts, so input spacing cannot cause a mismatch; `!second` goes
    // first because an empty result must not be dereferenced.
    if (!second || !(*second == *first)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JsonParser parser;
    auto root = parser.parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root) return 0;
    JsonValue v = *root;
    // The same root goes to each reader in turn; one refusing it does not stop the next.
    check_round_trip<Element>(v, read_element_json, write_element_object_json);
    check_round_trip<Relationship>(v, read_relationship, write_relationship_json);
    check_round_trip<DecisionTable>(v, read_decision_table, write_decision_table_json);
    (void)read_node_list(v);
    (void)read_connection_list(v);
    (void)read_view_ref_list(v);
    (void)read_note_list(v);
    (void)read_node(v);
    (void)read_connection(v);
    return 0;
}
