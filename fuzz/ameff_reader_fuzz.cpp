// libFuzzer target: any bytes through the exchange-format reader. A document that reads must
// export to a text that reads back with the same elements and relationships.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/exchange/ameff_reader.hpp"
#include "core/exchange/ameff_writer.hpp"

using namespace morvandel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto first = read_ameff(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!first) return 0;
    const Document& doc = first->document;
    const std::string text = write_ameff(doc, std::nullopt);
    auto second = read_ameff(text);
    if (!second) std::abort();
    const Model& a = doc.model;
    const Model& b = second->document.model;
    if (a.elements.size() != b.elements.size() || a.relationships.size() != b.relationships.size())
        std::abort();
    for (std::size_t i = 0; i < a.elements.size(); ++i)
        if (a.elements[i].kind != b.elements[i].kind) std::abort();
    if (second->document.diagrams.size() != doc.diagrams.size()) std::abort();
    for (std::size_t v = 0; v < doc.diagrams.size(); ++v)
        if (!read_ameff(write_ameff(doc, v))) std::abort();
    return 0;
}
