#pragma once
// Small helpers shared by the JSON tests: read a record from a text, write a record to text.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/result.hpp"

namespace morvandel::testing {

// Reads `text` (which must be valid JSON) with `read`, returning its result.
template <class Read>
auto read_text(std::string_view text, Read read) -> decltype(read(JsonValue{})) {
    JsonParser parser;
    auto value = parser.parse(text);
    if (!value) {
        ADD_FAILURE() << "not JSON: " << text << " (" << value.error() << ")";
        return Error{"not JSON"};
    }
    return read(*value);
}

// The compact JSON text `write` makes of `record`.
template <class T, class Write>
std::string write_text(const T& record, Write write) {
    JsonWriter w;
    write(w, record);
    return std::move(w).take();
}

// Reads a record and writes it back: the written text, or the reader's fault text.
template <class Read, class Write>
std::string reread(std::string_view text, Read read, Write write) {
    auto r = read_text(text, read);
    if (!r) return "fault: " + r.error();
    return write_text(*r, write);
}

}  // namespace morvandel::testing
