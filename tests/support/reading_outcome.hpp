#pragma once
// What reading a model-file text came to, as one comparable text: the document's snapshot text
// with the messages of what was left out, or the message. Ids made afresh while reading (for
// views and folders without a usable id) are random, so they are named by their order instead.
// Two readers of one text agree when their outcomes are equal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/snapshot.hpp"

namespace morvandel::testing {

inline std::string reading_outcome(const Result<Document>& r, const std::vector<std::string>& left_out,
                                   std::string_view text) {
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
    for (const std::string& message : left_out) out += "\nleft out: " + message;
    return "document " + out;
}

// The outcome of reading the text with `read` (parse_model_file or parse_model_file_generally).
template <class Reader>
std::string reading_outcome_of(Reader read, std::string_view text) {
    std::vector<std::string> left_out;
    const Result<Document> r = read(text, &left_out);
    return reading_outcome(r, left_out, text);
}

}  // namespace morvandel::testing
