/*
 * Writes a whole document as one JSON object and reads such an object back. Writing reserves
 * memory by an estimate, then goes down from the top level through model, diagrams and folders,
 * handing the items of a list to the writer for their record. Reading follows the same nesting
 * with rule tables, except at the top level, where the keys are sorted out by hand in two passes.
 * The key order produced here is matched literally by `WrittenFormReader`, so the two have to
 * change together.
 */
#include "core/file/snapshot.hpp"

#include <array>
#include <optional>

#include "core/file/element_codec.hpp"
#include "core/file/id_text.hpp"
#include "core/file/large_buffer.hpp"
#include "core/file/model_file_format.hpp"
#include "core/file/relationship_codec.hpp"
#include "core/file/view_codec.hpp"

namespace morvandel {

namespace {

// Writes "key":[item,item,...] with one writer per item.
template <class T, class Write>
void write_list_field(JsonWriter& w, std::string_view key, const std::vector<T>& items, Write write) {
    // An empty list still writes its key, with [] as the value. Lists such as "nodes" and
    // "connections" are required when read, so leaving out the key would make the text unreadable.
    w.key(key);
    w.begin_array();
    for (const T& item : items) write(w, item);
    w.end_array();
}

// An estimate of the text's size, a few percent above it for ordinary content, so that the
// text is written into one buffer of the right size: growing a buffer of many megabytes
// from empty costs more than writing the text. The constants are the sizes of the records'
// fixed parts (keys, ids, typical numbers); escapes are not counted.
std::size_t estimated_size(const Document& doc) {
    // A quoted id takes 38 characters and null takes 4, so a set id adds 34 to a fixed part that
    // already counts the null.
    constexpr std::size_t kId = 34;  // an id where there could be null
    std::size_t n = 160 + doc.model.name.size();
    for (const Element& e : doc.model.elements) n += estimated_element_json_size(e);
    for (const Relationship& r : doc.model.relationships)
        n += 185 + r.name.size() + (r.raci ? 21 : 0) + (r.cardinality ? 60 : 0) + (r.made_by_nesting ? 24 : 0);
    for (const Diagram& d : doc.diagrams) {
        n += 200 + d.name.size();
        for (const Node& node : d.nodes)
            n += 145 + (node.parent ? kId : 0) + (node.nesting ? kId : 0) + (node.bpmn ? 25 : 0) +
                 (node.dmn ? 25 : 0);
        for (const Connection& c : d.connections) n += 94 + c.bendpoints.size() * 24;
        n += d.view_refs.size() * 120;
        for (const Note& note : d.notes) n += 80 + note.text.size();
    }
    for (const Folder& f : doc.folders) n += 80 + f.name.size() + (f.parent ? kId : 0);
    // Adds one part in 32, about 3 percent: 32000 becomes 33000. The estimate steers the
    // reservation alone and has no part in the text itself.
    return n + n / 32;
}

// Shared by the folder object of the snapshot and the folder line of a model file, so that the two
// differ in nothing but the leading "type". The parent is written through the optional-id writer,
// and `folder_fields` in the written-form reader insists on its key.
void write_folder_fields(JsonWriter& w, const Folder& folder) {
    write_id_field(w, "id", folder.id);
    write_string_field(w, "name", folder.name);
    write_optional_id_field(w, "parent", folder.parent);
}

// ---- reading

struct ModelParts {
    // The parts are gathered here first because a Model is made in one step, by
    // `Model::from_parts`, once all three have been read.
    std::string name;
    std::vector<Element> elements;
    std::vector<Relationship> relationships;
};

const std::array<FieldRule<ModelParts>, 3> kModelFields = {{
    {"name", true, [](JsonValue v, ModelParts& m) { return store(m.name, read_string_json(v)); }},
    {"elements", true, [](JsonValue v, ModelParts& m) { return store(m.elements, read_element_list(v)); }},
    {"relationships", true,
     [](JsonValue v, ModelParts& m) { return store(m.relationships, read_relationship_list(v)); }},
}};
const RecordRules<ModelParts> kModelRules{"struct Model", "struct Model", 3, kModelFields};

// The order is that of `write_diagram_json`, which matters when a diagram comes as an array of
// values. A key marked false may be missing, and its field then keeps what `read_diagram` started
// with.
const std::array<FieldRule<Diagram>, 8> kDiagramFields = {{
    {"id", false, [](JsonValue v, Diagram& d) { return store(d.id, read_lenient_id(v, kIdPrefixView)); }},
    {"name", false, [](JsonValue v, Diagram& d) { return store(d.name, read_string_json(v)); }},
    {"nodes", true, [](JsonValue v, Diagram& d) { return store(d.nodes, read_node_list(v)); }},
    {"connections", true,
     [](JsonValue v, Diagram& d) { return store(d.connections, read_connection_list(v)); }},
    {"view_refs", false, [](JsonValue v, Diagram& d) { return store(d.view_refs, read_view_ref_list(v)); }},
    {"folder", false,
     [](JsonValue v, Diagram& d) { return store(d.folder, read_optional_lenient_id(v, kIdPrefixMap)); }},
    {"notation", false, [](JsonValue v, Diagram& d) { return store(d.notation, read_notation(v)); }},
    {"notes", false, [](JsonValue v, Diagram& d) { return store(d.notes, read_note_list(v)); }},
}};
const RecordRules<Diagram> kDiagramRules{"struct Diagram", "struct Diagram", 4, kDiagramFields};

const std::array<FieldRule<Folder>, 3> kFolderFields = {{
    {"id", true, [](JsonValue v, Folder& f) { return store(f.id, read_lenient_id(v, kIdPrefixMap)); }},
    {"name", true, [](JsonValue v, Folder& f) { return store(f.name, read_string_json(v)); }},
    {"parent", false,
     [](JsonValue v, Folder& f) { return store(f.parent, read_optional_lenient_id(v, kIdPrefixMap)); }},
}};
const RecordRules<Folder> kFolderRules{"struct Folder", "struct Folder", 2, kFolderFields};

// Marks a key as met; a second meeting is a fault.
Result<void> meet(bool& seen, std::string_view key) {
    if (seen) return duplicate_field(key);
    seen = true;
    return {};
}

}  // namespace

namespace {

// Both forms of `serialize_document` end up here, so their texts are equal byte for byte and can
// be compared with each other. Format and version come first, and the written-form reader refuses
// on them before it reads any content.
void write_document(JsonWriter& w, const Document& doc) {
    w.reserve(estimated_size(doc));
    w.begin_object();
    write_string_field(w, "format", FORMAT_NAME);
    w.key("version");
    w.uint_value(FORMAT_VERSION);
    w.key("model");
    write_model_json(w, doc.model);
    write_list_field(w, "diagrams", doc.diagrams, write_diagram_json);
    write_list_field(w, "folders", doc.folders, write_folder_object_json);
    w.end_object();
}

}  // namespace

std::string serialize_document(const Document& doc) {
    JsonWriter w;
    write_document(w, doc);
    return std::move(w).take();
}

// The old string is moved into the writer and the new text is moved back at the end. If memory
// runs out in between, `out` can no longer be relied on to hold the old text.
void serialize_document(const Document& doc, std::string& out) {
    JsonWriter w(std::move(out), JsonWriter::Reuse{});
    write_document(w, doc);
    // The text must be back in `out` before the test below, which compares its final size with the
    // memory held. Above the threshold, a capacity of 100 MB with a text of 40 MB is given up, as
    // 50 is more than 40; with a text of 60 MB it is kept.
    out = std::move(w).take();
    // A far smaller text (another, smaller model) does not keep the memory of a large one.
    if (out.capacity() >= kLargeBufferBytes && out.capacity() / 2 > out.size()) out.shrink_to_fit();
}

// Lists go out in stored order, not sorted by id as `model_file_text` does, so reordering elements
// changes the snapshot while the model file text stays the same.
void write_model_json(JsonWriter& w, const Model& model) {
    w.begin_object();
    write_string_field(w, "name", model.name);
    write_list_field(w, "elements", model.elements, write_element_object_json);
    write_list_field(w, "relationships", model.relationships, write_relationship_json);
    w.end_object();
}

void write_diagram_json(JsonWriter& w, const Diagram& d) {
    w.begin_object();
    write_id_field(w, "id", d.id);
    write_string_field(w, "name", d.name);
    write_list_field(w, "nodes", d.nodes, write_node_json);
    write_list_field(w, "connections", d.connections, write_connection_json);
    write_list_field(w, "view_refs", d.view_refs, write_view_ref_json);
    write_optional_id_field(w, "folder", d.folder);
    w.key("notation");
    write_notation_json(w, d.notation);
    // An empty list of notes leaves out the key, unlike the other lists of a diagram; both readers
    // take a missing key as no notes.
    if (!d.notes.empty()) write_list_field(w, "notes", d.notes, write_note_json);
    w.end_object();
}

void write_folder_object_json(JsonWriter& w, const Folder& folder) {
    w.begin_object();
    write_folder_fields(w, folder);
    w.end_object();
}

// The type has to be the first member, since `WrittenFormReader::line` picks the record by the
// literal start of the line.
void write_folder_json(JsonWriter& w, const Folder& folder) {
    w.begin_object();
    write_string_field(w, "type", "folder");
    write_folder_fields(w, folder);
    w.end_object();
}

Result<Model> read_model(JsonValue v) {
    ModelParts parts;
    if (auto r = decode_record(v, kModelRules, parts); !r) return Error{r.error()};
    return Model::from_parts(std::move(parts.name), std::move(parts.elements),
                             std::move(parts.relationships));
}

Result<Diagram> read_diagram(JsonValue v) {
    Diagram d;
    // Set before decoding, so it stays when the key is missing; a name that is present replaces
    // it, even an empty one.
    d.name = "Standaardview";
    if (auto r = decode_record(v, kDiagramRules, d); !r) return Error{r.error()};
    return d;
}

Result<Folder> read_folder(JsonValue v) { return read_record(v, kFolderRules); }
const RecordRules<Folder>& folder_record_rules() { return kFolderRules; }

Result<std::vector<Element>> read_element_list(JsonValue v) {
    return read_list_json<Element>(v, read_element_json);
}
Result<std::vector<Relationship>> read_relationship_list(JsonValue v) {
    return read_list_json<Relationship>(v, read_relationship);
}
Result<std::vector<Diagram>> read_diagram_list(JsonValue v) {
    return read_list_json<Diagram>(v, read_diagram);
}
Result<std::vector<Folder>> read_folder_list(JsonValue v) { return read_list_json<Folder>(v, read_folder); }

// Works in two passes: the first reads format and version and sets the other keys aside, the
// second decodes the document. A text without a version therefore fails with that message even
// when its model is faulty too, and no large list is decoded for nothing.
Result<ModelFile> read_model_file_json(JsonValue v) {
    if (!v.is_object()) return invalid_type(v, "struct ModelFile");
    ModelFile out;
    bool has_format = false, has_version = false;
    std::vector<JsonValue::Member> rest;
    const std::size_t count = v.size();
    for (std::size_t i = 0; i < count; ++i) {
        JsonValue::Member m = v.member(i);
        if (m.key == "format") {
            if (auto r = meet(has_format, m.key); !r) return Error{r.error()};
            if (auto r = store(out.format, read_string_json(m.value)); !r) return Error{r.error()};
        } else if (m.key == "version") {
            if (auto r = meet(has_version, m.key); !r) return Error{r.error()};
            if (auto r = store(out.version, read_u32_json(m.value)); !r) return Error{r.error()};
        } else {
            rest.push_back(m);
        }
    }
    if (!has_format) return missing_field("format");
    if (!has_version) return missing_field("version");

    // The document, from the keys set aside.
    bool has_model = false, has_diagrams = false, has_folders = false;
    // Empty until the "model" key is met; the check on `has_model` below must stay ahead of the
    // dereference at the end.
    std::optional<Model> model;
    for (const JsonValue::Member& m : rest) {
        // Starts as a success, so a key that matches none of the branches passes the test after
        // them and is ignored.
        Result<void> r;
        if (m.key == "model") {
            r = meet(has_model, m.key);
            // Runs only when the key is new, so a second "model" fails before it can replace the
            // first.
            if (r) r = store(model, read_model(m.value));
        } else if (m.key == "diagrams") {
            r = meet(has_diagrams, m.key);
            if (r) r = store(out.document.diagrams, read_diagram_list(m.value));
        } else if (m.key == "folders") {
            r = meet(has_folders, m.key);
            if (r) r = store(out.document.folders, read_folder_list(m.value));
        }
        if (!r) return Error{r.error()};
    }
    // There is no such check for "folders": without that key the document keeps its empty list.
    if (!has_model) return missing_field("model");
    if (!has_diagrams) return missing_field("diagrams");
    out.document.model = std::move(*model);
    return out;
}

}  // namespace morvandel
