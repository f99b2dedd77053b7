#include "core/file/model_file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "core/file/file_read.hpp"
#include "core/file/id_text.hpp"
#include "core/file/json_value.hpp"
#include "core/file/model_file_format.hpp"
#include "core/file/model_file_lines.hpp"
#include "core/file/snapshot.hpp"
#include "core/file/snapshot_reader.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// The end of the line that starts at `pos` (the position of its line feed, or the size),
// and the line itself without its line break.
std::string_view line_at(std::string_view text, std::size_t pos, std::size_t& end) {
    const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
    end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (lf && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Empty, or nothing but Unicode white space.
bool is_blank(std::string_view line) {
    for (std::size_t pos = 0; pos < line.size();)
        if (!is_white_space(next_code_point(line, pos))) return false;
    return true;
}

// Follows the start of the text through the JSON reader and gives up as soon as it cannot be
// a header: a key other than "format" and "version", a nested value, a third array item. So
// a snapshot, whose one line holds the whole document, is turned away after a few bytes
// instead of being parsed whole. What passes is then read by the header rules proper.
class HeaderScout : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, HeaderScout> {
public:
    bool Default() { return depth_ != 1 || !in_array_ || ++items_ <= 2; }
    bool StartObject() { return depth_++ == 0; }
    bool StartArray() {
        in_array_ = true;
        return depth_++ == 0;
    }
    bool Key(const char* s, rapidjson::SizeType n, bool) {
        const std::string_view key(s, n);
        return key == "format" || key == "version";
    }
    bool EndObject(rapidjson::SizeType) {
        --depth_;
        return true;
    }
    bool EndArray(rapidjson::SizeType) {
        --depth_;
        return true;
    }

private:
    int depth_ = 0;
    bool in_array_ = false;
    std::size_t items_ = 0;
};

bool may_be_header(std::string_view text) {
    rapidjson::MemoryStream in(text.data(), text.size());
    rapidjson::Reader reader;
    HeaderScout scout;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag |
                               rapidjson::kParseNumbersAsStringsFlag;
    return !reader.Parse<flags>(in, scout).IsError();
}

// The header of the text, when its first line is one. The scout runs over the text from its
// start: where it gives up within the first line, the line alone fails the same way, and
// where it gives up later, the line alone is no complete value.
std::optional<Header> read_header_line(JsonParser& parser, std::string_view text, std::size_t& first_end) {
    if (!may_be_header(text)) return std::nullopt;
    const std::string_view line = line_at(text, 0, first_end);
    auto value = parser.parse(line);
    if (!value) return std::nullopt;
    auto header = read_header(*value);
    if (!header) return std::nullopt;
    return std::move(header).value();
}

Result<void> check_format(const std::string& format, std::uint32_t version) {
    if (format != FORMAT_NAME) return fail("onbekend formaat \"" + format + "\"");
    if (version > FORMAT_VERSION)
        return fail("dit bestand is gemaakt met een nieuwere versie (formaatversie " +
                    std::to_string(version) + ")");
    return {};
}

Error line_fault(std::size_t number, const std::string& fault) {
    return fail("ongeldige regel " + std::to_string(number) + ": " + fault);
}

// How many lines of each kind the text seems to hold, from the "type" the writer puts first
// on every line: a hint for reserving the lists, so that they are not copied as they grow.
// Lines written otherwise are not counted; reading does not rely on the count.
std::array<std::size_t, kLineTags.size()> count_line_kinds(std::string_view text, std::size_t pos) {
    static constexpr std::string_view kStart = R"({"type":")";
    std::array<std::size_t, kLineTags.size()> counts{};
    while (pos < text.size()) {
        const void* lf = std::memchr(text.data() + pos, '\n', text.size() - pos);
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
        const std::string_view line = text.substr(pos, end - pos);
        if (line.substr(0, kStart.size()) == kStart) {
            const std::string_view rest = line.substr(kStart.size());
            for (std::size_t k = 0; k < kLineTags.size(); ++k)
                if (rest.size() > kLineTags[k].size() && rest[kLineTags[k].size()] == '"' &&
                    rest.substr(0, kLineTags[k].size()) == kLineTags[k]) {
                    ++counts[k];
                    break;
                }
        }
        pos = end + 1;
    }
    return counts;
}

// The record lines after the header, into a document. `direct`: lines in the written form are
// read without the JSON parser.
Result<Document> read_lines(JsonParser& parser, std::string_view text, std::size_t pos, bool direct) {
    std::string name;
    std::vector<Folder> folders;
    std::vector<Diagram> views;
    std::vector<Element> elements;
    std::vector<Relationship> relationships;
    // View content waits until every view is known: a content line may come before its view.
    std::vector<NodeLine> nodes;
    std::vector<ConnectionLine> connections;
    std::vector<ViewRefLine> view_refs;
    std::vector<NoteLine> notes;
    {
        const auto counts = count_line_kinds(text, pos);
        auto count = [&](LineKind kind) { return counts[static_cast<std::size_t>(kind)]; };
        folders.reserve(count(LineKind::Folder));
        views.reserve(count(LineKind::View));
        elements.reserve(count(LineKind::Element));
        relationships.reserve(count(LineKind::Relationship));
        nodes.reserve(count(LineKind::Node));
        connections.reserve(count(LineKind::Connection));
        view_refs.reserve(count(LineKind::ViewRef));
        notes.reserve(count(LineKind::Note));
    }

    std::size_t number = 1;
    while (pos < text.size()) {
        std::size_t end;
        const std::string_view line = line_at(text, pos, end);
        pos = end + 1;
        ++number;
        if (is_blank(line)) continue;
        std::optional<Line> read;
        if (direct) read = read_written_line(line);
        if (!read) {
            auto value = parser.parse(line);
            if (!value) return line_fault(number, value.error());
            auto decoded = read_line(*value);
            if (!decoded) return line_fault(number, decoded.error());
            read.emplace(std::move(decoded).value());
        }
        Line& l = *read;
        switch (static_cast<LineKind>(l.index())) {
            case LineKind::Model:
                name = std::move(std::get<ModelLine>(l).name);
                break;
            case LineKind::Folder:
                folders.push_back(std::move(std::get<Folder>(l)));
                break;
            case LineKind::View: {
                ViewLine& v = std::get<ViewLine>(l);
                Diagram d;
                d.id = v.id;
                d.name = std::move(v.name);
                d.folder = v.folder;
                d.notation = v.notation;
                views.push_back(std::move(d));
                break;
            }
            case LineKind::Element:
                elements.push_back(std::move(std::get<Element>(l)));
                break;
            case LineKind::Relationship:
                relationships.push_back(std::move(std::get<Relationship>(l)));
                break;
            case LineKind::Node:
                nodes.push_back(std::move(std::get<NodeLine>(l)));
                break;
            case LineKind::Connection:
                connections.push_back(std::move(std::get<ConnectionLine>(l)));
                break;
            case LineKind::ViewRef:
                view_refs.push_back(std::move(std::get<ViewRefLine>(l)));
                break;
            case LineKind::Note:
                notes.push_back(std::move(std::get<NoteLine>(l)));
                break;
        }
    }

    // Where views share an id, the last of them takes the content. Each kind of content goes
    // to its own list, so placing the kinds one after the other keeps the file order of
    // every list.
    std::unordered_map<Id, std::size_t, IdHash> view_at;
    view_at.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) view_at[views[i].id] = i;
    auto view_of = [&](const Id& id) -> Diagram* {
        auto it = view_at.find(id);
        return it == view_at.end() ? nullptr : &views[it->second];
    };
    for (NodeLine& n : nodes)
        if (Diagram* d = view_of(n.view))
            d->nodes.push_back(Node{n.element, n.rect.to_rect(), n.parent, n.nesting, n.bpmn, n.dmn});
    for (ConnectionLine& c : connections) {
        Diagram* d = view_of(c.view);
        if (!d) continue;
        Connection con{c.relationship, c.routing, {}};
        con.bendpoints.reserve(c.bendpoints.size());
        for (const auto& [x, y] : c.bendpoints)
            con.bendpoints.push_back(Point{static_cast<float>(x), static_cast<float>(y)});
        d->connections.push_back(std::move(con));
    }
    for (ViewRefLine& r : view_refs)
        if (Diagram* d = view_of(r.view)) d->view_refs.push_back(ViewRef{r.target, r.rect.to_rect()});
    for (NoteLine& n : notes)
        if (Diagram* d = view_of(n.view)) d->notes.push_back(Note{n.rect.to_rect(), std::move(n.text)});

    return Document{Model::from_parts(std::move(name), std::move(elements), std::move(relationships)),
                    std::move(views), std::move(folders)};
}

// Version 1 stored views without an id, or with the id of an earlier view: each such view
// gets an id derived from its position.
void repair_version_1_view_ids(std::vector<Diagram>& views) {
    std::unordered_set<Id, IdHash> seen;
    for (std::size_t i = 0; i < views.size(); ++i) {
        Diagram& d = views[i];
        if (d.id.is_nil() || seen.count(d.id))
            d.id = derive_id_from_number(kIdPrefixViewWithoutNumber, i);
        else
            seen.insert(d.id);
    }
}

Result<Document> read_whole_document(JsonParser& parser, std::string_view text) {
    auto value = parser.parse(text);
    if (!value) return fail("ongeldig bestand: " + value.error());
    auto file = read_model_file_json(*value);
    if (!file) return fail("ongeldig bestand: " + file.error());
    if (auto ok = check_format(file->format, file->version); !ok) return Error{ok.error()};
    if (file->version == 1) repair_version_1_view_ids(file->document.diagrams);
    return std::move(file->document);
}

std::string element_label(const Element& e) { return e.name.empty() ? std::string(display_name(e.kind)) : e.name; }

// The checks every read ends with. A cost beyond the range of doubles (the JSON reader reads
// such a number as an infinity) is left out with a message; the direct reader never reads one.
// A node nested by a relationship the model lacks, or by one that does not join its element
// and its parent's, is taken out of its parent (by `normalize`), with a message; so is a
// nesting without a parent.
Result<Document> finish_read(Result<Document> read, std::vector<std::string>* left_out) {
    if (!read) return read;
    Document& doc = *read;
    if (auto checked = doc.model.check_relationships(); !checked)
        return fail("ongeldig model: " + checked.error().to_string());
    for (Element& e : doc.model.elements) {
        if (!e.cost || std::isfinite(*e.cost)) continue;
        e.cost.reset();
        if (left_out) left_out->push_back("kosten van \"" + element_label(e) + "\" overgeslagen (getal te groot)");
    }
    if (left_out)
        for (const Diagram& d : doc.diagrams)
            for (const Node& n : d.nodes) {
                const Element* e = n.nesting ? doc.model.element(n.element) : nullptr;
                if (!e) continue;
                const std::string left =
                    "nesting van \"" + element_label(*e) + "\" in view \"" + d.name + "\" overgeslagen (";
                if (!doc.model.relationship(*n.nesting))
                    left_out->push_back(left + "relatie bestaat niet)");
                else if (!n.parent)
                    left_out->push_back(left + "geen omvattend element)");
                else if (const Element* p = doc.model.element(*n.parent);
                         p && !doc.model.joins(*n.nesting, n.element, *n.parent))
                    left_out->push_back(left + "relatie loopt niet tussen \"" + element_label(*e) +
                                        "\" en \"" + element_label(*p) + "\")");
            }
    if (doc.diagrams.empty()) doc.diagrams = Document::new_default().diagrams;
    doc.normalize();
    return read;
}

// `direct`: texts and lines in the written form are read without the JSON parser.
Result<Document> read_model_text(std::string_view text, bool direct, std::vector<std::string>* left_out) {
    if (direct)
        if (std::optional<Document> written = read_written_document(text))
            return finish_read(std::move(*written), left_out);
    // A number beyond the range of doubles is read as an infinity, so that a record can leave
    // out what it cannot hold instead of the whole file failing.
    JsonParser parser(JsonParseOptions{.beyond_range_as_infinity = true});
    std::size_t first_end = 0;
    const std::optional<Header> header = read_header_line(parser, text, first_end);
    if (header)
        if (auto ok = check_format(header->format, header->version); !ok) return Error{ok.error()};
    return finish_read(header ? read_lines(parser, text, first_end + 1, direct) : read_whole_document(parser, text),
                       left_out);
}

}  // namespace

Result<Document> parse_model_file(std::string_view text, std::vector<std::string>* left_out) {
    return read_model_text(text, true, left_out);
}

Result<Document> parse_model_file_generally(std::string_view text, std::vector<std::string>* left_out) {
    return read_model_text(text, false, left_out);
}

Result<Document> open_model_file(const std::filesystem::path& path, std::vector<std::string>* left_out) {
    auto failure = [&](const std::string& why) {
        return fail("openen mislukt: " + why + " (" + path.string() + ")");
    };
    auto read = read_regular_file(path);
    if (!read) return failure(read.error());
    std::string text = std::move(*read);
    if (std::size_t bad = first_invalid_utf8(text); bad < text.size())
        return failure("invalid UTF-8 at byte " + std::to_string(bad));
    // A file within the read limit can still describe more than the memory left holds: that
    // ends the open, never the program.
    try {
        return parse_model_file(text, left_out);
    } catch (const std::bad_alloc&) {
        if (left_out) left_out->clear();
        return failure(kOutOfMemory);
    }
}

}  // namespace morvandel
