#pragma once
// Reading a model file back into a document. Two forms are read: JSON lines, recognised by a
// header on the first line, and the older whole-document form (also the form of the undo
// snapshots), for any text whose first line is no header. Every read ends alike: the
// relationships are checked against the ArchiMate rules, a document without views gets the
// default view, and the document is normalised.
//
// A read either returns the whole document or one Dutch message; never part of a document.
// A value the document cannot hold but can do without is left out, and a message says so:
//   "kosten van \"{}\" overgeslagen (getal te groot)"   a cost beyond the range of 64-bit
//                                                      floats (the element's name, or its
//                                                      kind's label when it has none), as
//                                                      the cost field refuses it
//   "nesting van \"{}\" in view \"{}\" overgeslagen (relatie bestaat niet)"
//                                                      a node nested by a relationship the
//                                                      file does not hold (the element's name
//                                                      or kind's label, the view's name); the
//                                                      node stays, out of its parent

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
// `left_out`, when given, gets the messages of what was left out, in file order.
Result<Document> parse_model_file(std::string_view text, std::vector<std::string>* left_out = nullptr);
// The same read without the direct reader of the written forms: every text and line through
// the general JSON reader. `parse_model_file` gives the same result and messages for every text.
Result<Document> parse_model_file_generally(std::string_view text,
                                            std::vector<std::string>* left_out = nullptr);

// Reads the file whole and parses it; the file is closed again before parsing. A file beyond
// the read limit (1 GiB), or one whose document does not fit in the memory left, fails with
// "openen mislukt: {}" and the reason; nothing is thrown.
Result<Document> open_model_file(const std::filesystem::path& path,
                                 std::vector<std::string>* left_out = nullptr);

}  // namespace morvandel
