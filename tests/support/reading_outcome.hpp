#pragma once
// What reading a model-file text came to, as one comparable text: the document's snapshot text
// or the message. Ids made afresh while reading (for views and folders without a usable id) are
// random, so they are named by their order instead. Two readers of one text agree when their
// outcomes are equal.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/file/id_text.hpp"
#include "core/file/snapshot.hpp"

namespace morvandel::testing {

inline std::string reading_outcome(const Result<Document>& r, std::string_view text) {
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

}  // namespace morvandel::testing
