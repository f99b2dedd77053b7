// libFuzzer target: any bytes through the model-file reader. A text that reads must give a
// document whose snapshot reads back to the same document and the same snapshot.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/file/model_file_reader.hpp"
#include "core/file/snapshot.hpp"

using namespace morvandel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto doc = parse_model_file(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    const std::string snapshot = serialize_document(*doc);
    auto back = parse_model_file(snapshot);
    if (!back || !(*back == *doc)) std::abort();
    if (serialize_document(*back) != snapshot) std::abort();
    return 0;
}
