#pragma once
// The whole-document form: one document as a single JSON object with the format name and
// version in front. It is the form of older model files, which are still read, and the
// snapshot text that undo and the unsaved-changes test keep and compare as plain strings.
//
// A snapshot depends on the stored content alone (list orders included, id indexes not), is
// one line of compact JSON, and reads back (through `parse_model_file`) to a document equal
// to the one it was taken from whenever that document is valid and normalised.

#include <cstdint>
#include <string>
#include <vector>

#include "core/file/json_decode.hpp"
#include "core/file/json_value.hpp"
#include "core/file/json_writer.hpp"
#include "core/model/document.hpp"
#include "core/result.hpp"

namespace morvandel {

// The top level of the whole-document form.
struct ModelFile {
    std::string format;
    std::uint32_t version = 0;
    Document document;
};

// The whole-document text of the document: compact JSON, keys in their fixed order, lists in
// their stored order, geometry exactly as held.
std::string serialize_document(const Document& document);
// The same text into `out`, in place of what it held, reusing its memory: serialising again
// into the string of the last snapshot needs no fresh memory. Memory of many megabytes that
// is more than twice the text's size is given up.
void serialize_document(const Document& document, std::string& out);

// Record writers; each appends one object.
void write_model_json(JsonWriter& w, const Model& model);
void write_diagram_json(JsonWriter& w, const Diagram& diagram);
void write_folder_object_json(JsonWriter& w, const Folder& folder);
// The folder object of a model-file line: "type":"folder" first, then the same keys.
void write_folder_json(JsonWriter& w, const Folder& folder);

// Record readers: an object (keys in any order, unknown keys skipped) or the array of the
// values in key order.
Result<Model> read_model(JsonValue v);
// Missing keys: "id" the nil id, "name" "Standaardview", "view_refs" and "notes" none,
// "folder" the top level, "notation" ArchiMate.
Result<Diagram> read_diagram(JsonValue v);
Result<Folder> read_folder(JsonValue v);
const RecordRules<Folder>& folder_record_rules();

Result<std::vector<Element>> read_element_list(JsonValue v);
Result<std::vector<Relationship>> read_relationship_list(JsonValue v);
Result<std::vector<Diagram>> read_diagram_list(JsonValue v);
Result<std::vector<Folder>> read_folder_list(JsonValue v);

// The top level: an object only. "format" and "version" are read where they stand, then the
// document from "model", "diagrams" and "folders" (which may be missing); other keys are
// ignored, a key given twice fails. Neither the format nor the version is checked here.
Result<ModelFile> read_model_file_json(JsonValue v);

}  // namespace morvandel
