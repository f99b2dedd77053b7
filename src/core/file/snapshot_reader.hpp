#pragma once
// A direct reader of the whole-document text in exactly the form `serialize_document` writes
// it, and of the record lines of a model file as the model-file writer writes them: keys in
// the written order, no white space, ids in their 36-character text, enumeration values as the
// writer spells them, numbers as the writer writes them. It builds the records straight from
// the text, with no intermediate tree, which makes restoring an undo snapshot cheap.
//
// It decides nothing the general reader would decide differently: a text that departs from the
// written form in any way (another key order, a missing, repeated or unknown key, another kind
// of value, an escape of a lone surrogate, invalid UTF-8, a number it does not convert exactly
// as the general reader converts it, anything after the value) gives none, and the general
// reader reads that text, with its own results and messages.

#include <optional>
#include <string_view>

#include "core/file/model_file_lines.hpp"
#include "core/model/document.hpp"

namespace morvandel {

// The document as read from the text, before the checks every read ends with (relationship
// rules, default view, normalisation); none when the text is not in the written form.
std::optional<Document> read_written_document(std::string_view text);

// One record line of a model file (without its line break) in exactly the form the model-file
// writer writes it, under the same rule: none when the line departs from that form.
std::optional<Line> read_written_line(std::string_view line);

}  // namespace morvandel
