#include "core/edit/clipboard.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/by_notation/placing.hpp"
#include "core/canvas/move_ops.hpp"
#include "core/canvas/placing.hpp"
#include "core/notations/bpmn/bpmn_flows.hpp"
#include "core/notations/dmn/drd.hpp"

namespace morvandel {
namespace {

using IdSet = std::unordered_set<Id, IdHash>;
using IdMap = std::unordered_map<Id, Id, IdHash>;

bool contains(const IdSet& set, const Id& id) { return set.find(id) != set.end(); }

const Id* mapped(const IdMap& map, const Id& id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

Rect moved(Rect r, float dx, float dy) {
    return Rect{{r.min.x + dx, r.min.y + dy}, {r.max.x + dx, r.max.y + dy}};
}

// In a view of another notation than BPMN and DMN: a connection, with `routing`, for every
// relationship of the repository that touches a reused element and whose other end is shown,
// element by element in the reused order, relationships in the repository's order.
void add_reused_connections(const Model& model, Diagram& view, const std::vector<Id>& reused,
                            Routing routing) {
    std::unordered_map<Id, std::vector<std::size_t>, IdHash> touching;
    for (const Id& id : reused) touching.try_emplace(id);
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        const Relationship& r = model.relationships[i];
        if (auto it = touching.find(r.source); it != touching.end()) it->second.push_back(i);
        if (r.target != r.source)
            if (auto it = touching.find(r.target); it != touching.end()) it->second.push_back(i);
    }
    // Which elements are shown and which relationships have a line, asked of sets: the view's
    // indexes search the whole list for every id they do not hold.
    IdSet shown, drawn;
    shown.reserve(view.nodes.size());
    for (const Node& n : view.nodes) shown.insert(n.element);
    drawn.reserve(view.connections.size());
    for (const Connection& c : view.connections) drawn.insert(c.relationship);
    for (const Id& id : reused) {
        for (std::size_t i : touching[id]) {
            const Relationship& r = model.relationships[i];
            const Id& other = r.source == id ? r.target : r.source;
            if (!contains(shown, other) || !drawn.insert(r.id).second) continue;
            view.connections.push_back(Connection{r.id, routing, {}});
        }
    }
}

// How a notation takes pasted nodes.
struct NotationPaste {
    // The copied node's own shape, when it has one of the notation (`w` × `h` is its size);
    // without this function a copy takes the shape the notation gives its element.
    std::optional<NotationShape> (*own_shape)(const Node& copy, float w, float h);
    // The other lines of the reused elements, with `routing` where the notation leaves it open.
    void (*reused_lines)(const Model& model, Diagram& view, const std::vector<Id>& reused, Routing routing);
};

// The one place that chooses the paste by notation.
const NotationPaste& paste_of(Notation notation) {
    static constexpr NotationPaste archimate{nullptr, add_reused_connections};
    static constexpr NotationPaste bpmn{
        [](const Node& copy, float w, float h) -> std::optional<NotationShape> {
            if (!copy.bpmn) return std::nullopt;
            return NotationShape{w, h, copy.bpmn, std::nullopt};
        },
        [](const Model& model, Diagram& view, const std::vector<Id>& reused, Routing) {
            for (const Id& id : reused) add_flow_connections(model, view, id, Routing::Orthogonal);
        }};
    static constexpr NotationPaste dmn{
        [](const Node& copy, float w, float h) -> std::optional<NotationShape> {
            if (!copy.dmn) return std::nullopt;
            return NotationShape{w, h, std::nullopt, copy.dmn};
        },
        [](const Model& model, Diagram& view, const std::vector<Id>& reused, Routing) {
            for (const Id& id : reused) add_drd_connections(model, view, id, Routing::Straight);
        }};
    switch (notation) {
        case Notation::Bpmn:
            return bpmn;
        case Notation::Dmn:
            return dmn;
        case Notation::ArchiMate:
        case Notation::Raci:
        case Notation::Erd:
        case Notation::Organigram:
            break;
    }
    return archimate;
}

// The shape and size of a copied node in the view's notation; none when it has no form there.
std::optional<NotationShape> pasted_shape(Notation notation, const Node& copy, const Element& element) {
    const float w = copy.rect.max.x - copy.rect.min.x;
    const float h = copy.rect.max.y - copy.rect.min.y;
    if (const auto own_shape = paste_of(notation).own_shape) {
        if (auto shape = own_shape(copy, w, h)) return shape;
        return notation_shape(notation, element);
    }
    if (!notation_shape(notation, element)) return std::nullopt;
    if (copy.bpmn || copy.dmn) return NotationShape{};  // 140 × 60
    return NotationShape{w, h, std::nullopt, std::nullopt};
}


}  // namespace

std::optional<ClipboardContent> copy_selection(const Model& model, const Diagram& view,
                                               const std::vector<Id>& elements,
                                               const std::vector<std::size_t>& notes,
                                               const std::vector<std::size_t>& view_refs) {
    IdSet collected;
    for (const Id& id : collect_unique_subtree_ids(elements, view))
        if (view.node(id)) collected.insert(id);

    ClipboardContent out;
    for (const Id& id : view.draw_order()) {
        if (!contains(collected, id)) continue;
        Node copy = *view.node(id);
        if (!copy.parent || !contains(collected, *copy.parent)) {
            copy.parent.reset();
            copy.nesting.reset();
        }
        out.nodes.push_back(std::move(copy));
    }
    for (const Node& n : out.nodes)
        if (const Element* e = model.element(n.element)) out.elements.push_back(*e);

    std::vector<Id> relationship_ids;
    IdSet taken;
    for (const Connection& c : view.connections) {
        auto ends = model.relationship_ends(c.relationship);
        if (!ends || !contains(collected, ends->first) || !contains(collected, ends->second)) continue;
        out.connections.push_back(c);
        if (taken.insert(c.relationship).second) relationship_ids.push_back(c.relationship);
    }
    for (const Node& n : out.nodes)
        if (n.nesting && taken.insert(*n.nesting).second) relationship_ids.push_back(*n.nesting);
    for (const Id& id : relationship_ids)
        if (const Relationship* r = model.relationship(id)) out.relationships.push_back(*r);

    for (std::size_t i : notes)
        if (i < view.notes.size()) out.notes.push_back(view.notes[i]);
    for (std::size_t i : view_refs)
        if (i < view.view_refs.size()) out.view_refs.push_back(view.view_refs[i]);

    if (out.nodes.empty() && out.notes.empty() && out.view_refs.empty()) return std::nullopt;

    bool first = true;
    const auto line = [&](const std::string& text) {
        if (!first) out.text += '\n';
        out.text += text;
        first = false;
    };
    for (const Element& e : out.elements) line(e.name);
    for (const Note& n : out.notes) line(n.text);
    return out;
}

Point paste_offset(ClipboardContent& content, const Model& model, const Diagram& view) {
    bool unchanged = false;
    if (!content.nodes.empty()) {
        // The rect of each element's first node, asked of a table: the view's index searches the
        // whole list for every element the view does not show.
        std::unordered_map<Id, const Rect*, IdHash> shown;
        shown.reserve(view.nodes.size());
        for (const Node& n : view.nodes) shown.try_emplace(n.element, &n.rect);
        for (const Node& copy : content.nodes) {
            if (!model.element(copy.element)) continue;
            auto it = shown.find(copy.element);
            if (it != shown.end() && *it->second == copy.rect) {
                unchanged = true;
                break;
            }
        }
    }
    for (const Note& copy : content.notes)
        unchanged = unchanged || std::any_of(view.notes.begin(), view.notes.end(),
                                             [&](const Note& n) { return n.rect == copy.rect; });
    for (const ViewRef& copy : content.view_refs)
        unchanged = unchanged || std::any_of(view.view_refs.begin(), view.view_refs.end(),
                                             [&](const ViewRef& r) { return r.rect == copy.rect; });

    auto it = std::find_if(content.paste_counts.begin(), content.paste_counts.end(),
                           [&](const auto& entry) { return entry.first == view.id; });
    if (it == content.paste_counts.end()) {
        content.paste_counts.emplace_back(view.id, 0);
        it = content.paste_counts.end() - 1;
    }
    std::size_t n = it->second;
    if (n == 0 && unchanged) n = 1;
    it->second = n + 1;
    const float d = 40.0f * static_cast<float>(n);
    return Point{d, d};
}

PasteResult paste_clipboard(Model& model, Diagram& view, const ClipboardContent& content, bool duplicate,
                            Routing routing, float dx, float dy) {
    PasteResult result;
    std::unordered_map<Id, const Element*, IdHash> copied;
    for (const Element& e : content.elements) copied.emplace(e.id, &e);

    // Where each element's node stands, the first of its nodes, kept up to date as nodes and
    // lines are added: the view's own indexes would search the whole list for every id they
    // have not yet met.
    std::unordered_map<Id, std::size_t, IdHash> node_at, connection_at;
    node_at.reserve(view.nodes.size() + content.nodes.size());
    for (std::size_t i = 0; i < view.nodes.size(); ++i) node_at.try_emplace(view.nodes[i].element, i);

    // Nodes: the same element where it can be shown, else a copy.
    IdMap element_map;
    std::vector<Id> reused;
    for (const Node& copy : content.nodes) {
        auto found = copied.find(copy.element);
        if (found == copied.end()) continue;
        const Element& element = *found->second;
        const std::optional<NotationShape> shape = pasted_shape(view.notation, copy, element);
        if (!shape) {
            ++result.skipped;
            continue;
        }
        Id placed = element.id;
        if (!duplicate && model.element(element.id) && !node_at.count(element.id)) {
            reused.push_back(placed);
        } else {
            placed = model.add_element(element.kind, element.name + " (kopie)");
            Element& made = *model.element_mut(placed);
            Element fields = element;
            fields.id = placed;
            fields.name = made.name;
            made = std::move(fields);
        }
        element_map[element.id] = placed;

        const Point centre{(copy.rect.min.x + copy.rect.max.x) / 2 + dx, (copy.rect.min.y + copy.rect.max.y) / 2 + dy};
        Node node;
        node.element = placed;
        node.rect = Rect{{centre.x - shape->w / 2, centre.y - shape->h / 2},
                         {centre.x + shape->w / 2, centre.y + shape->h / 2}};
        node.bpmn = shape->bpmn;
        node.dmn = shape->dmn;
        node_at.try_emplace(placed, view.nodes.size());
        view.nodes.push_back(std::move(node));
        result.elements.push_back(placed);
    }

    // Relationships between placed elements: reused where both ends are, else made anew.
    IdMap relationship_map;
    if (!element_map.empty()) {
        for (const Relationship& copy : content.relationships) {
            const Id* source = mapped(element_map, copy.source);
            const Id* target = mapped(element_map, copy.target);
            if (!source || !target) continue;
            if (*source == copy.source && *target == copy.target && model.relationship(copy.id)) {
                relationship_map[copy.id] = copy.id;
                continue;
            }
            auto made = model.add_relationship(copy.kind, *source, *target);
            if (!made) continue;
            model.relationship_mut(made.value())->name = copy.name;
            relationship_map[copy.id] = made.value();
        }
    }

    // Connections with their routing and bendpoints.
    if (!relationship_map.empty()) {
        connection_at.reserve(view.connections.size() + content.connections.size());
        for (std::size_t i = 0; i < view.connections.size(); ++i)
            connection_at.try_emplace(view.connections[i].relationship, i);
        for (const Connection& copy : content.connections) {
            const Id* placed = mapped(relationship_map, copy.relationship);
            if (!placed) continue;
            const auto [at, added] = connection_at.try_emplace(*placed, view.connections.size());
            if (added) view.connections.push_back(Connection{*placed, copy.routing, {}});
            Connection& c = view.connections[at->second];
            c.routing = copy.routing;
            c.bendpoints = copy.bendpoints;
            for (Point& p : c.bendpoints) p = Point{p.x + dx, p.y + dy};
        }
    }

    // Nestings whose three parts were all placed, by a relationship between the two.
    for (const Node& copy : content.nodes) {
        if (!copy.parent || !copy.nesting) continue;
        const Id* element = mapped(element_map, copy.element);
        const Id* parent = mapped(element_map, *copy.parent);
        const Id* nesting = mapped(relationship_map, *copy.nesting);
        if (!element || !parent || !nesting || !model.joins(*nesting, *element, *parent)) continue;
        if (auto at = node_at.find(*element); at != node_at.end()) {
            view.nodes[at->second].parent = *parent;
            view.nodes[at->second].nesting = *nesting;
        }
    }
    view.grow_ancestors(result.elements);
    view.reindex();

    // The other lines of the reused elements.
    if (!reused.empty()) {
        paste_of(view.notation).reused_lines(model, view, reused, routing);
        view.reindex();
    }

    for (const Note& copy : content.notes) {
        view.notes.push_back(Note{moved(copy.rect, dx, dy), copy.text});
        result.notes.push_back(view.notes.size() - 1);
    }
    for (const ViewRef& copy : content.view_refs) {
        if (copy.view == view.id) continue;
        view.view_refs.push_back(ViewRef{copy.view, moved(copy.rect, dx, dy)});
        result.view_refs.push_back(view.view_refs.size() - 1);
    }
    return result;
}

std::optional<std::string> paste_status(const PasteResult& result) {
    if (result.skipped == 1) return std::string("1 element heeft geen vorm in deze view en is overgeslagen");
    if (result.skipped > 1)
        return std::to_string(result.skipped) + " elementen hebben geen vorm in deze view en zijn overgeslagen";
    if (result.elements.empty() && result.notes.empty() && result.view_refs.empty())
        return std::string("Niets om hier te plakken");
    return std::nullopt;
}

}  // namespace morvandel
