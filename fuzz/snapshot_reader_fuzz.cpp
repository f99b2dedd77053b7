// libFuzzer target: any bytes through both readers of a model file, the one that reads the
// written forms (the whole-document text, the record lines) directly and the general one. They must agree: the same message,
// or documents with the same snapshot text and the same messages of what was left out (ids made
// afresh for views and folders without a usable id are random, so they are compared by their
// order).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/file/model_file_reader.hpp"
#include "support/reading_outcome.hpp"

using morvandel::parse_model_file;
using morvandel::parse_model_file_generally;
using morvandel::testing::reading_outcome_of;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (reading_outcome_of(parse_model_file, text) != reading_outcome_of(parse_model_file_generally, text))
        std::abort();
    return 0;
}
