#include "core/file/model_file_writer.hpp"

#include <algorithm>
#include <new>
#include <vector>

#include "core/file/atomic_write.hpp"
#include "core/file/element_codec.hpp"
#include "core/file/file_read.hpp"
#include "core/file/json_writer.hpp"
#include "core/file/model_file_lines.hpp"

namespace morvandel {

namespace {

// Pointers to the items in stable order of the id that `id_of` gives (the order of the
// 16 bytes, which is that of the lower-case id texts).
template <class T, class IdOf>
std::vector<const T*> sorted_by_id(const std::vector<T>& items, IdOf id_of) {
    std::vector<const T*> out;
    out.reserve(items.size());
    for (const T& item : items) out.push_back(&item);
    std::stable_sort(out.begin(), out.end(), [&](const T* a, const T* b) { return id_of(*a) < id_of(*b); });
    return out;
}

// A few percent above the size of ordinary content, so the text is built in one buffer. The
// constants are the sizes of the lines' fixed parts (keys, ids, typical numbers).
std::size_t estimated_size(const Document& doc) {
    constexpr std::size_t kIdKey = 48;  // ,"key":"<id>"
    std::size_t n = 80 + doc.model.name.size();
    for (const Folder& f : doc.folders) n += 90 + f.name.size() + (f.parent ? 34 : 0);
    for (const Element& e : doc.model.elements) n += 18 + estimated_element_json_size(e);  // "type"
    for (const Relationship& r : doc.model.relationships)
        n += 205 + r.name.size() + (r.raci ? 21 : 0) + (r.cardinality ? 60 : 0) + (r.made_by_nesting ? 24 : 0);
    for (const Diagram& d : doc.diagrams) {
        n += 100 + d.name.size() + (d.folder ? kIdKey : 0);
        for (const Node& node : d.nodes)
            n += 155 + (node.parent ? kIdKey : 0) + (node.nesting ? kIdKey : 0) + (node.bpmn ? 25 : 0) +
                 (node.dmn ? 25 : 0);
        for (const Connection& c : d.connections)
            n += 145 + (c.bendpoints.empty() ? 0 : 15 + c.bendpoints.size() * 16);
        n += d.view_refs.size() * 160;
        for (const Note& note : d.notes) n += 120 + note.text.size();
    }
    return n + n / 32;
}

}  // namespace

std::string model_file_text(const Document& doc) {
    JsonWriter w;
    w.reserve(estimated_size(doc));
    write_header_line(w);
    write_model_line(w, doc.model.name);
    for (const Folder* f : sorted_by_id(doc.folders, [](const Folder& f) -> const Id& { return f.id; }))
        write_folder_line(w, *f);
    const auto views = sorted_by_id(doc.diagrams, [](const Diagram& d) -> const Id& { return d.id; });
    for (const Diagram* d : views) write_view_line(w, *d);
    for (const Element* e :
         sorted_by_id(doc.model.elements, [](const Element& e) -> const Id& { return e.id; }))
        write_element_line(w, *e);
    for (const Relationship* r :
         sorted_by_id(doc.model.relationships, [](const Relationship& r) -> const Id& { return r.id; }))
        write_relationship_line(w, *r);
    for (const Diagram* d : views)
        for (const Node* n : sorted_by_id(d->nodes, [](const Node& n) -> const Id& { return n.element; }))
            write_node_line(w, d->id, *n);
    for (const Diagram* d : views)
        for (const Connection* c :
             sorted_by_id(d->connections, [](const Connection& c) -> const Id& { return c.relationship; }))
            write_connection_line(w, d->id, *c);
    for (const Diagram* d : views)
        for (const ViewRef* r :
             sorted_by_id(d->view_refs, [](const ViewRef& r) -> const Id& { return r.view; }))
            write_view_ref_line(w, d->id, *r);
    for (const Diagram* d : views)
        for (const Note& n : d->notes) write_note_line(w, d->id, n);
    return std::move(w).take();
}

Result<void> write_model_file(const std::filesystem::path& path, const Document& document,
                              std::optional<FileIdentity>* identity) {
    // A document whose text the memory left cannot hold fails its save, never the program.
    try {
        const std::string text = model_file_text(document);
        if (auto written = write_file_atomically(path, text, identity); !written)
            return fail("opslaan mislukt: " + written.error());
    } catch (const std::bad_alloc&) {
        return fail(std::string("opslaan mislukt: ") + kOutOfMemory);
    }
    return {};
}

}  // namespace morvandel
