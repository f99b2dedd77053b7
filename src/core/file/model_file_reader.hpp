#pragma once
// Reading a model file back into a document. Two forms are read: JSON lines, recognised by a
// header on the first line, and the older whole-document form (also the form of the undo
// snapshots), for any text whose first line is no header. Every read ends alike: the
// relationships are checked against the ArchiMate rules, a document without views gets the
// default view, and the document is normalised.
//
// A read either returns the whole document or one Dutch message; never part of a document.

#include <filesystem>
#include <string_view>

#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

// The messages, each the whole result:
//   "openen mislukt: {}"                    the file cannot be read as UTF-8 text
//   "onbekend formaat \"{}\""               the format text is not the one this system writes
//   "dit bestand is gemaakt met een nieuwere versie (formaatversie {})"
//   "ongeldige regel {}: {}"                a line of the JSON-lines form; the header is line 1
//   "ongeldig bestand: {}"                  the text is no whole-document form either
//   "ongeldig model: {}"                    a relationship the rules do not allow
Result<Document> parse_model_file(std::string_view text);
// The same read without the direct reader of the written forms: every text and line through
// the general JSON reader. `parse_model_file` gives the same result for every text.
Result<Document> parse_model_file_generally(std::string_view text);

// Reads the file whole and parses it; the file is closed again before parsing.
Result<Document> open_model_file(const std::filesystem::path& path);

}  // namespace morvandel
