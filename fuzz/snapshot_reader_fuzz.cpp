// libFuzzer target: any bytes through both readers of a model file, the one that reads the
// written forms (the whole-document text, the record lines) directly and the general one. They must agree: the same message,
// or documents with the same snapshot text (ids made afresh for views and folders without a
// usable id are random, so they are compared by their order).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/snapshot.hpp"

using namespace morvandel;

namespace {

std::string outcome(const Result<Document>& r, std::string_view text) {
    if (!r) return "fault " + r.error();
    std::string out = serialize_document(*r);
    std::vector<Id> ids;
    for (const Diagram& d : r->diagrams) ids.push_back(d.id);
    for (const Folder& f : r->folders) ids.push_back(f.id);
    std::size_t fresh = 0;
    for (const Id& id : ids) {
        std::string written;
        append_id_text(written, id);
        if (text.find(written) != std::string_view::npos) continue;
        const std::string name = "fresh id " + std::to_string(fresh++);
        for (std::size_t at = out.find(written); at != std::string::npos; at = out.find(written, at))
            out.replace(at, written.size(), name);
    }
    return "document " + out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (outcome(parse_model_file(text), text) != outcome(parse_model_file_generally(text), text)) std::abort();
    return 0;
}
