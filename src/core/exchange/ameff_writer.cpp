#include "core/exchange/ameff_writer.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "core/exchange/ameff_types.hpp"
#include "core/paint/routing.hpp"
#include "core/text/convert.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<model xmlns=\"http://www.opengroup.org/xsd/archimate/3.0/\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xsi:schemaLocation=\"http://www.opengroup.org/xsd/archimate/3.0/ "
    "http://www.opengroup.org/xsd/archimate/3.1/archimate3_Diagram.xsd\" "
    "identifier=\"id-model\">\n";

void append_id(std::string& out, const Id& id) {
    char text[Id::kTextLength];
    id.write_text(text);
    out.append(text, sizeof text);
}

void append_ameff_id(std::string& out, const Id& id) {
    out += "id-";
    append_id(out, id);
}

template <class Int>
void append_int(std::string& out, Int v) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void append_node_id(std::string& out, std::size_t view_position, const Id& element) {
    out += "id-n";
    append_int(out, view_position);
    out.push_back('-');
    append_id(out, element);
}

// Indentation grows with nesting up to a cap, so a deeply nested file stays linear in size.
constexpr std::size_t kMaxIndent = 64;
void indent(std::string& out, std::size_t blanks) { out.append(std::min(blanks, kMaxIndent), ' '); }

// The shortest text that reads back as the same double, without exponent,
// without a point for whole numbers.
std::string format_cost(double v) {
    char buf[400];  // the largest double has 309 digits in fixed notation
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, end);
}

// Rounded half away from zero, raised to 0 when negative.
std::int64_t written_coordinate(float v) {
    return std::max<std::int64_t>(0, round_saturating<std::int64_t>(v));
}

// The extent as it ends up after the shift, rounded, at least 1.
std::int64_t written_extent(float shifted_min, float extent) {
    const float size = (shifted_min + extent) - shifted_min;
    return std::max<std::int64_t>(1, round_saturating<std::int64_t>(size));
}

void append_property(std::string& out, std::string_view definition, std::string_view value) {
    indent(out, 8);
    out += "<property propertyDefinitionRef=\"";
    out += definition;
    out += "\"><value xml:lang=\"nl\">";
    append_escaped_xml(out, value);
    out += "</value></property>\n";
}

struct Scope {
    std::vector<std::size_t> elements;       // positions in the model, in model order
    std::vector<std::size_t> relationships;  // likewise
    std::vector<std::size_t> views;          // positions in the document
};

Scope find_scope(const Document& doc, std::optional<std::size_t> view) {
    const Model& model = doc.model;
    Scope scope;
    std::vector<char> element_in(model.elements.size(), 0);
    if (!view) {
        for (std::size_t i = 0; i < model.elements.size(); ++i) element_in[i] = 1;
        for (std::size_t i = 0; i < doc.diagrams.size(); ++i) scope.views.push_back(i);
    } else if (*view < doc.diagrams.size()) {
        scope.views.push_back(*view);
        for (const auto& n : doc.diagrams[*view].nodes)
            if (auto p = model.element_position(n.element)) element_in[*p] = 1;
    }
    for (std::size_t i = 0; i < model.elements.size(); ++i)
        if (element_in[i]) scope.elements.push_back(i);

    std::vector<char> relationship_in(model.relationships.size(), !view ? 1 : 0);
    if (view && *view < doc.diagrams.size()) {
        const Diagram& d = doc.diagrams[*view];
        for (const auto& c : d.connections)
            if (auto p = model.relationship_position(c.relationship)) relationship_in[*p] = 1;
        for (const auto& n : d.nodes)
            if (n.nesting)
                if (auto p = model.relationship_position(*n.nesting)) relationship_in[*p] = 1;
    }
    // A relationship refers to its ends by identifier: one whose end is not
    // written would make the file invalid.
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        if (!relationship_in[i]) continue;
        const auto& r = model.relationships[i];
        const auto s = model.element_position(r.source);
        const auto t = model.element_position(r.target);
        if (s && t && element_in[*s] && element_in[*t]) scope.relationships.push_back(i);
    }
    return scope;
}

// Identifiers must be unique in the file, but a model file may repeat an id (two elements,
// a relationship and an element) or show one relationship twice in a view: the first holder
// gets the plain identifier and each later one the identifier with "-2", "-3", … appended, the
// first such text not yet used. Relationship ends and nodes name an element by its plain
// identifier, so the first element of that id (elements come first); a connection names its
// relationship by the identifier the relationship was given. The other identifiers are unique
// as they are: "id-model", the property definitions, "id-view-" with the view's position, and
// "id-n" with the view's position and an element id, written once per element and view.
// A connection's identifier ("id-c", the view's position, "-" and the relationship's id) has a
// hyphen where every other kind has a letter or digit, or the other way round, so it can only
// meet another connection's of the same view: each view keeps its own small set of them.
class IdentifierSet {
public:
    std::string take(const Id& id) {
        std::string text;
        append_ameff_id(text, id);
        return take(std::move(text));
    }
    std::string take(std::string text) {
        if (used_.insert(text).second) return text;
        for (std::size_t n = 2;; ++n) {
            std::string other = text + "-" + std::to_string(n);
            if (used_.insert(other).second) return other;
        }
    }

private:
    std::unordered_set<std::string> used_;
};

void write_element(std::string& out, const Element& e, std::string_view layer_prefix, std::string_view identifier) {
    indent(out, 4);
    out += "<element identifier=\"";
    out += identifier;
    out += "\" xsi:type=\"";
    out += ameff_element_type_name(e, layer_prefix);
    out += "\">\n";
    indent(out, 6);
    out += "<name>";
    append_escaped_xml(out, e.name.empty() ? display_name(e.kind) : std::string_view(e.name));
    out += "</name>\n";
    if (!e.documentation.empty()) {
        indent(out, 6);
        out += "<documentation>";
        append_escaped_xml(out, e.documentation);
        out += "</documentation>\n";
    }
    const auto props = list_ameff_properties(e);
    if (!props.empty()) {
        indent(out, 6);
        out += "<properties>\n";
        for (const auto& [definition, value] : props) append_property(out, definition, value);
        indent(out, 6);
        out += "</properties>\n";
    }
    indent(out, 4);
    out += "</element>\n";
}

void write_relationship(std::string& out, const Relationship& r, std::string_view identifier) {
    indent(out, 4);
    out += "<relationship identifier=\"";
    out += identifier;
    out += "\" source=\"";
    append_ameff_id(out, r.source);
    out += "\" target=\"";
    append_ameff_id(out, r.target);
    out += "\" xsi:type=\"";
    out += ameff_relationship_type_name(r.kind.kind);
    out += '"';
    if (r.kind.kind == RelationshipKind::Access) {
        if (auto access = ameff_access_type_name(r.kind.access)) {
            out += " accessType=\"";
            out += *access;
            out += '"';
        }
    } else if (r.kind.kind == RelationshipKind::Association && r.kind.directed) {
        out += " isDirected=\"true\"";
    }
    if (r.name.empty() && !r.raci) {
        out += " />\n";
        return;
    }
    out += ">\n";
    if (!r.name.empty()) {
        indent(out, 6);
        out += "<name>";
        append_escaped_xml(out, r.name);
        out += "</name>\n";
    }
    if (r.raci) {
        indent(out, 6);
        out += "<properties>\n";
        const char raci = letter(*r.raci);
        append_property(out, "propid-raci", std::string_view(&raci, 1));
        indent(out, 6);
        out += "</properties>\n";
    }
    indent(out, 4);
    out += "</relationship>\n";
}

// The folders and views under `top` (none: the top level), depth first, without
// recursion.
void write_organization_items(std::string& out, const Document& doc) {
    std::unordered_map<Id, std::vector<std::size_t>, IdHash> folders_under;  // parent -> folder positions
    std::vector<std::size_t> top_folders;
    for (std::size_t i = 0; i < doc.folders.size(); ++i) {
        if (doc.folders[i].parent)
            folders_under[*doc.folders[i].parent].push_back(i);
        else
            top_folders.push_back(i);
    }
    std::unordered_map<Id, std::vector<std::size_t>, IdHash> views_under;
    std::vector<std::size_t> top_views;
    for (std::size_t i = 0; i < doc.diagrams.size(); ++i) {
        if (doc.diagrams[i].folder)
            views_under[*doc.diagrams[i].folder].push_back(i);
        else
            top_views.push_back(i);
    }
    static const std::vector<std::size_t> none;
    auto lookup = [](const auto& map, const Id& id) -> const std::vector<std::size_t>& {
        auto it = map.find(id);
        return it == map.end() ? none : it->second;
    };

    // A frame lists the folders and views of one level; `next` walks the folders
    // first.
    struct Frame {
        const std::vector<std::size_t>* folders;
        const std::vector<std::size_t>* views;
        std::size_t next = 0;
        std::size_t depth;
    };
    std::vector<char> entered(doc.folders.size(),
                              0);  // a folder cycle is entered once only
    std::vector<Frame> stack{{&top_folders, &top_views, 0, 3}};
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next < f.folders->size()) {
            const std::size_t fi = (*f.folders)[f.next++];
            if (entered[fi]) continue;
            entered[fi] = 1;
            const std::size_t depth = f.depth;
            indent(out, 2 * depth);
            out += "<item>\n";
            indent(out, 2 * depth + 2);
            out += "<label xml:lang=\"nl\">";
            append_escaped_xml(out, doc.folders[fi].name);
            out += "</label>\n";
            const Id& id = doc.folders[fi].id;
            stack.push_back({&lookup(folders_under, id), &lookup(views_under, id), 0, depth + 1});
            continue;
        }
        for (std::size_t vi : *f.views) {
            indent(out, 2 * f.depth);
            out += "<item identifierRef=\"id-view-";
            append_int(out, vi);
            out += "\"/>\n";
        }
        const std::size_t depth = f.depth;
        stack.pop_back();
        if (!stack.empty()) {
            indent(out, 2 * (depth - 1));
            out += "</item>\n";
        }
    }
}

void append_node_line(std::string& out, std::size_t view_position, const Node& n, Point offset) {
    const float x = n.rect.min.x + offset.x;
    const float y = n.rect.min.y + offset.y;
    out += "<node identifier=\"";
    append_node_id(out, view_position, n.element);
    out += "\" elementRef=\"";
    append_ameff_id(out, n.element);
    out += "\" xsi:type=\"Element\" x=\"";
    append_int(out, written_coordinate(x));
    out += "\" y=\"";
    append_int(out, written_coordinate(y));
    out += "\" w=\"";
    append_int(out, written_extent(x, n.rect.max.x - n.rect.min.x));
    out += "\" h=\"";
    append_int(out, written_extent(y, n.rect.max.y - n.rect.min.y));
    out += '"';
}

// Nodes without a parent at depth 4, each followed by the nodes nested in it. A
// node whose parent has no node in the view is written nowhere; each element is
// written once. Nodes whose parents form a cycle (a file may hold one) are written
// at the top level where the cycle is first met, as the canvas draws them. Returns
// the element ids written.
std::unordered_set<Id, IdHash> write_nodes(std::string& out, const Diagram& d, std::size_t view_position,
                                           Point offset) {
    std::unordered_map<Id, std::vector<std::size_t>, IdHash> children;  // parent element -> node positions
    std::unordered_map<Id, std::size_t, IdHash> node_at;
    std::vector<std::size_t> roots;
    for (std::size_t i = 0; i < d.nodes.size(); ++i) {
        node_at.emplace(d.nodes[i].element, i);
        if (d.nodes[i].parent)
            children[*d.nodes[i].parent].push_back(i);
        else
            roots.push_back(i);
    }
    std::unordered_set<Id, IdHash> written;
    struct Frame {
        const std::vector<std::size_t>* list;
        std::size_t next;
        std::size_t depth;
    };
    auto write_from = [&](const std::vector<std::size_t>& top) {
        std::vector<Frame> stack{{&top, 0, 4}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.list->size()) {
                const std::size_t depth = f.depth;
                stack.pop_back();
                if (!stack.empty()) {
                    indent(out, 2 * (depth - 1));
                    out += "</node>\n";
                }
                continue;
            }
            const Node& n = d.nodes[(*f.list)[f.next++]];
            if (!written.insert(n.element).second) continue;
            const std::size_t depth = f.depth;
            indent(out, 2 * depth);
            append_node_line(out, view_position, n, offset);
            auto it = children.find(n.element);
            if (it == children.end()) {
                out += " />\n";
                continue;
            }
            out += ">\n";
            stack.push_back({&it->second, 0, depth + 1});
        }
    };
    write_from(roots);

    // What is left hangs in or below a parent cycle, or below a parent with no node here.
    // From the first such node in list order the walk up meets the cycle; the node where it
    // closes becomes a top-level node. A walk that ends at a missing parent marks its nodes,
    // so no node is walked over twice.
    constexpr std::size_t kOrphan = static_cast<std::size_t>(-1);
    std::vector<std::size_t> walked(d.nodes.size(), 0);
    std::vector<std::size_t> path;
    for (std::size_t i = 0; i < d.nodes.size(); ++i) {
        if (walked[i] != 0 || written.count(d.nodes[i].element)) continue;
        path.clear();
        std::size_t at = i;
        bool cycle = false;
        while (true) {
            walked[at] = i + 1;
            path.push_back(at);
            const Node& n = d.nodes[at];
            auto up = n.parent ? node_at.find(*n.parent) : node_at.end();
            if (up == node_at.end() || walked[up->second] == kOrphan) break;
            if (walked[up->second] == i + 1) {
                cycle = true;
                break;
            }
            at = up->second;
        }
        if (cycle)
            write_from(std::vector<std::size_t>{at});
        else
            for (std::size_t p : path) walked[p] = kOrphan;
    }
    return written;
}

void append_bendpoint(std::string& out, Point p, Point offset) {
    indent(out, 10);
    out += "<bendpoint x=\"";
    append_int(out, written_coordinate(p.x + offset.x));
    out += "\" y=\"";
    append_int(out, written_coordinate(p.y + offset.y));
    out += "\" />\n";
}

// The relationships written, by their position in the model: each under its plain identifier,
// or under the one it was given instead when its id was taken before.
struct WrittenRelationships {
    std::vector<char> written;
    std::unordered_map<std::size_t, std::string> renamed;

    void append_identifier(std::string& out, std::size_t position, const Id& id) const {
        if (const auto it = renamed.find(position); it != renamed.end())
            out += it->second;
        else
            append_ameff_id(out, id);
    }
};

void write_view(std::string& out, const Document& doc, std::size_t view_position,
                const WrittenRelationships& relationships) {
    const Model& model = doc.model;
    const Diagram& d = doc.diagrams[view_position];
    indent(out, 6);
    out += "<view identifier=\"id-view-";
    append_int(out, view_position);
    out += "\" xsi:type=\"Diagram\">\n";
    indent(out, 8);
    out += "<name>";
    append_escaped_xml(out, d.name);
    out += "</name>\n";

    const Point min = find_view_content_min(d);
    const Point offset{20.0f - min.x, 20.0f - min.y};
    const auto written_nodes = write_nodes(out, d, view_position, offset);

    std::unordered_set<Id, IdHash> nestings;
    for (const auto& n : d.nodes)
        if (n.nesting) nestings.insert(*n.nesting);

    IdentifierSet identifiers;
    for (const auto& c : d.connections) {
        if (nestings.count(c.relationship)) continue;
        const auto rp = model.relationship_position(c.relationship);
        if (!rp || !relationships.written[*rp]) continue;
        const Relationship& r = model.relationships[*rp];
        if (!written_nodes.count(r.source) || !written_nodes.count(r.target)) continue;
        const Node* source = d.node(r.source);
        const Node* target = d.node(r.target);
        if (!source || !target) continue;

        std::string identifier = "id-c";
        append_int(identifier, view_position);
        identifier.push_back('-');
        append_id(identifier, r.id);
        indent(out, 8);
        out += "<connection identifier=\"";
        out += identifiers.take(std::move(identifier));
        out += "\" relationshipRef=\"";
        relationships.append_identifier(out, *rp, r.id);
        out += "\" xsi:type=\"Relationship\" source=\"";
        append_node_id(out, view_position, r.source);
        out += "\" target=\"";
        append_node_id(out, view_position, r.target);
        out += '"';

        std::vector<Point> route;
        const std::vector<Point>* bends = nullptr;
        std::size_t first = 0, count = 0;
        if (c.routing == Routing::Manual) {
            bends = &c.bendpoints;
            count = c.bendpoints.size();
        } else if (c.routing == Routing::Orthogonal) {
            route = route_connection(Routing::Orthogonal, {}, source->rect, target->rect);
            bends = &route;
            if (route.size() > 2) {
                first = 1;
                count = route.size() - 2;
            }
        }
        if (count == 0) {
            out += " />\n";
            continue;
        }
        out += ">\n";
        for (std::size_t i = first; i < first + count; ++i) append_bendpoint(out, (*bends)[i], offset);
        indent(out, 8);
        out += "</connection>\n";
    }
    indent(out, 6);
    out += "</view>\n";
}

}  // namespace

std::string format_ameff_id(const Id& id) {
    std::string out;
    append_ameff_id(out, id);
    return out;
}

std::string format_ameff_node_id(std::size_t view_position, const Id& element) {
    std::string out;
    append_node_id(out, view_position, element);
    return out;
}

std::vector<std::pair<std::string_view, std::string>> list_ameff_properties(const Element& e) {
    std::vector<std::pair<std::string_view, std::string>> out;
    if (e.criticality) out.emplace_back("propid-kriticiteit", std::string(display_name(*e.criticality)));
    const std::string_view owner = trim_white_space(e.owner);
    if (!owner.empty()) out.emplace_back("propid-eigenaar", std::string(owner));
    // A cost that is not finite has no decimal form; no reader would take it back.
    if (e.cost && std::isfinite(*e.cost)) out.emplace_back("propid-kosten", format_cost(*e.cost));
    return out;
}

Point find_view_content_min(const Diagram& view) {
    Point min{0.0f, 0.0f};
    auto take = [&min](Point p) {
        if (p.x < min.x) min.x = p.x;
        if (p.y < min.y) min.y = p.y;
    };
    for (const auto& n : view.nodes) take(n.rect.min);
    for (const auto& c : view.connections)
        for (const auto& p : c.bendpoints) take(p);
    return min;
}

std::string write_ameff(const Document& doc, std::optional<std::size_t> view) {
    const Model& model = doc.model;
    const Scope scope = find_scope(doc, view);
    std::string out;
    out.reserve(256 + scope.elements.size() * 160 + scope.relationships.size() * 200);
    out += kHeader;
    indent(out, 2);
    out += "<name>";
    append_escaped_xml(out, model.name);
    out += "</name>\n";

    bool used[kAmeffPropertyDefinitions.size()] = {};
    IdentifierSet identifiers;
    if (!scope.elements.empty()) {
        const auto prefixes = ameff_layer_prefixes(model);
        indent(out, 2);
        out += "<elements>\n";
        for (std::size_t i : scope.elements) {
            const Element& e = model.elements[i];
            write_element(out, e, prefixes[i], identifiers.take(e.id));
            used[0] = used[0] || e.criticality.has_value();
            used[1] = used[1] || !trim_white_space(e.owner).empty();
            used[2] = used[2] || (e.cost && std::isfinite(*e.cost));
        }
        indent(out, 2);
        out += "</elements>\n";
    }
    WrittenRelationships relationships{std::vector<char>(model.relationships.size(), 0), {}};
    if (!scope.relationships.empty()) {
        indent(out, 2);
        out += "<relationships>\n";
        std::string plain;
        for (std::size_t i : scope.relationships) {
            std::string identifier = identifiers.take(model.relationships[i].id);
            write_relationship(out, model.relationships[i], identifier);
            relationships.written[i] = 1;
            plain.clear();
            append_ameff_id(plain, model.relationships[i].id);
            if (identifier != plain) relationships.renamed.emplace(i, std::move(identifier));
            used[3] = used[3] || model.relationships[i].raci.has_value();
        }
        indent(out, 2);
        out += "</relationships>\n";
    }
    if (!view && !doc.folders.empty()) {
        indent(out, 2);
        out += "<organizations>\n";
        indent(out, 4);
        out += "<item>\n";
        indent(out, 6);
        out += "<label xml:lang=\"nl\">Views</label>\n";
        write_organization_items(out, doc);
        indent(out, 4);
        out += "</item>\n";
        indent(out, 2);
        out += "</organizations>\n";
    }
    if (used[0] || used[1] || used[2] || used[3]) {
        indent(out, 2);
        out += "<propertyDefinitions>\n";
        for (std::size_t i = 0; i < kAmeffPropertyDefinitions.size(); ++i) {
            if (!used[i]) continue;
            const auto& def = kAmeffPropertyDefinitions[i];
            indent(out, 4);
            out += "<propertyDefinition identifier=\"";
            out += def.identifier;
            out += "\" type=\"";
            out += def.type;
            out += "\"><name xml:lang=\"nl\">";
            out += def.name;
            out += "</name></propertyDefinition>\n";
        }
        indent(out, 2);
        out += "</propertyDefinitions>\n";
    }
    // The schema wants at least one view inside "diagrams": without views the
    // section is left out.
    if (!scope.views.empty()) {
        indent(out, 2);
        out += "<views>\n";
        indent(out, 4);
        out += "<diagrams>\n";
        for (std::size_t vi : scope.views) write_view(out, doc, vi, relationships);
        indent(out, 4);
        out += "</diagrams>\n";
        indent(out, 2);
        out += "</views>\n";
    }
    out += "</model>\n";
    return out;
}

}  // namespace morvandel
