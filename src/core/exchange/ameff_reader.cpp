/*
 * Parses the exchange text into an XML tree and turns that into a new document in fixed passes:
 * property definitions, elements, relationships, views, and last the organization tree as folders.
 * One Reader carries the state between the passes: later ones resolve file identifiers through
 * maps that earlier ones filled, so the order cannot be changed freely. Unusable parts are
 * skipped, some with a message, and reading goes on with the rest. Nested nodes and folders are
 * walked with explicit stacks instead of recursion. Running out of memory ends in a failed result.
 */
#include "core/model/relationship_rules.hpp"
#include "core/exchange/ameff_reader.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/exchange/ameff_types.hpp"
#include "core/exchange/xml_tree.hpp"
#include "core/text/decimal.hpp"
#include "core/text/unicode.hpp"

namespace morvandel {

namespace {

// Maps keyed by file identifiers, looked up by string_view without a copy.
struct TextHash {
    using is_transparent = void;
    // Stored std::string keys convert to string_view here, so a key and a view of the same text
    // hash alike; lookup without a copy depends on that.
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;
using IdMap = TextMap<Id>;
using ViewMap = TextMap<std::size_t>;

// A missing attribute and an identifier that was not read both give nullopt, so callers need one
// test for the two cases.
std::optional<Id> lookup(const IdMap& map, std::optional<std::string_view> key) {
    if (!key) return std::nullopt;
    auto it = map.find(*key);
    if (it == map.end()) return std::nullopt;
    return it->second;
}

struct PairHash {
    // The second hash is mixed with shifts of the first, so the order of the pair counts: (parent,
    // child) and (child, parent) are different keys and should rarely share a hash.
    std::size_t operator()(const std::pair<Id, Id>& p) const noexcept {
        const std::size_t a = IdHash{}(p.first);
        return a ^ (IdHash{}(p.second) + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    }
};

// The relationships that may express a nesting, by (source, target), in model order.
using NestingIndex = std::unordered_map<std::pair<Id, Id>, std::vector<Id>, PairHash>;

// Built once per import, so that each nested node costs one hash lookup instead of a scan of the
// relationships. An entry comes into being together with its first id, so no list in the index is
// empty; repair_nesting relies on this when it takes the front.
NestingIndex index_nesting_candidates(const Model& model) {
    NestingIndex index;
    for (const auto& r : model.relationships)
        if (is_nesting_kind(r.kind.kind)) index[{r.source, r.target}].push_back(r.id);
    return index;
}

// The text, or its first 40 characters and "…" when it is longer.
std::string shortened(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::size_t pos = 0;
    // Steps by whole code points, so the cut cannot fall inside a multi-byte character. With 45
    // ASCII letters the loop stops at pos 40 and "…" is added; with exactly 40, pos equals the
    // size and the text comes back whole.
    for (std::size_t shown = 0; pos < text.size() && shown < kShown; ++shown) next_code_point(text, pos);
    if (pos == text.size()) return std::string(text);
    return std::string(text.substr(0, pos)) + "\u2026";
}

struct Reader {
    AmeffImport result;
    TextMap<std::string> definition_names;  // identifier -> lower-cased name
    // File identifier to new id, for elements and relationships together. A hit therefore does not
    // tell which of the two it is; read_views checks that separately.
    IdMap ids;
    // View identifier to its position in the document's diagrams. Positions stay right because
    // diagrams are only appended while this map is in use.
    ViewMap views;

    // The result points into definition_names, so it holds as long as that map is not changed. A
    // property without a reference, or with one that was not defined, gives an empty name, which
    // matches none of the names the callers compare with.
    std::string_view definition_name(const XmlElement& property) const {
        const auto ref = property.attribute("propertyDefinitionRef");
        if (!ref) return {};
        auto it = definition_names.find(*ref);
        return it == definition_names.end() ? std::string_view() : std::string_view(it->second);
    }

    void read_definitions(const XmlElement& root) {
        const XmlElement* defs = root.child("propertyDefinitions");
        if (!defs) return;
        for (const auto& d : defs->children) {
            if (d.name != "propertyDefinition") continue;
            const auto id = d.attribute("identifier");
            if (!id) continue;
            // Lower-casing lets "Kosten" in a file match the "kosten" that read_elements looks
            // for. When an identifier is defined twice, the last name counts.
            definition_names[std::string(*id)] = to_lower(d.child_text("name"));
        }
    }

    // A cost is the number its text denotes. A text that is no number, or a number beyond the
    // finite range, leaves the element without cost and says so; an empty text is no cost.
    void read_cost(Element& e, const std::string& value) {
        const std::optional<double> cost = parse_decimal(value);
        // Cleared first, so that the last cost property decides: "12" followed by "abc" leaves the
        // element without cost, and so does "12" followed by an empty text, though without a
        // message.
        e.cost.reset();
        if (cost && std::isfinite(*cost)) {
            e.cost = cost;
        } else if (!value.empty()) {
            result.messages.push_back("kosten \"" + shortened(value) + "\" van \"" + e.name + "\" overgeslagen (" +
                                      (cost ? "getal te groot" : "geen getal") + ")");
        }
    }

    void read_elements(const XmlElement& root) {
        const XmlElement* list = root.child("elements");
        if (!list) return;
        Model& model = result.document.model;
        model.elements.reserve(list->children.size());
        ids.reserve(list->children.size());
        for (const auto& x : list->children) {
            if (x.name != "element") continue;
            const auto identifier = x.attribute("identifier");
            const auto type = x.attribute("type");
            if (!identifier || !type) continue;
            const auto kind = parse_ameff_element_type(*type);
            // A skipped element gets no entry in ids. Relationships that refer to it are then
            // reported as missing an end, and its nodes in views are passed over.
            if (!kind) {
                result.messages.push_back(std::string(*type) + " \"" + x.child_text("name") +
                                          "\" overgeslagen (bestaat niet in ArchiMate 4)");
                continue;
            }
            const Id id = model.add_element(kind->first, x.child_text("name"));
            // This reference points into the model's own storage, so no element may be added while
            // it is in use; the next add_element comes in the next round.
            Element& e = *model.element_mut(id);
            e.documentation = x.child_text("documentation");
            e.or_junction = kind->second;
            if (const XmlElement* props = x.child("properties")) {
                for (const auto& p : props->children) {
                    if (p.name != "property") continue;
                    const std::string_view definition = definition_name(p);
                    if (definition == "kosten")
                        read_cost(e, p.child_text("value"));
                    else if (definition == "eigenaar")
                        e.owner = p.child_text("value");
                    else if (definition == "kriticiteit")
                        e.criticality = criticality_from_dutch(p.child_text("value"));
                }
            }
            // When two elements share an identifier, both stay in the model and later references
            // lead to the last one.
            ids.insert_or_assign(std::string(*identifier), id);
        }
    }

    void read_relationships(const XmlElement& root) {
        const XmlElement* list = root.child("relationships");
        if (!list) return;
        Model& model = result.document.model;
        model.relationships.reserve(list->children.size());
        // Room for both kinds, since relationships join the elements already in this map.
        ids.reserve(ids.size() + list->children.size());
        for (const auto& x : list->children) {
            if (x.name != "relationship") continue;
            const auto type = x.attribute("type");
            if (!type) continue;
            const auto kind =
                parse_ameff_relationship_type(*type, x.attribute("accessType"), x.attribute("isDirected"));
            if (!kind) continue;
            // An end may also name a relationship, as these are in ids too, but just one that
            // stands earlier in the list. Whether such an end is allowed is left to
            // add_relationship.
            const auto source = lookup(ids, x.attribute("source"));
            const auto target = lookup(ids, x.attribute("target"));
            if (!source || !target) {
                result.messages.push_back(std::string(display_name(*kind)) +
                                          " overgeslagen: bron of doel ontbreekt");
                continue;
            }
            // The model applies its own rules here. A refusal becomes a message with the model's
            // reason, and the identifier stays unknown, so connections that refer to it are
            // dropped later.
            auto added = model.add_relationship(*kind, *source, *target);
            if (!added) {
                result.messages.push_back("relatie overgeslagen: " + added.error().to_string());
                continue;
            }
            const Id id = added.value();
            Relationship& r = *model.relationship_mut(id);
            r.name = x.child_text("name");
            if (const XmlElement* props = x.child("properties")) {
                for (const auto& p : props->children) {
                    // The first "raci" property counts and ends the search, unlike the element
                    // properties, where a later one overwrites an earlier one.
                    if (p.name != "property" || definition_name(p) != "raci") continue;
                    r.raci = raci_role_from_text(p.child_text("value"));
                    break;
                }
            }
            // A relationship without an identifier is kept in the model, but no connection in a
            // view can refer to it.
            if (const auto identifier = x.attribute("identifier"))
                ids.insert_or_assign(std::string(*identifier), id);
        }
    }

    // One "node" and the nodes inside it, without recursion. `present` holds the elements
    // that have a node in the view already.
    void read_nodes(const XmlElement& top, Diagram& view, std::unordered_set<Id, IdHash>& present) {
        struct Frame {
            const XmlElement* node;
            std::optional<Id> parent;
        };
        std::vector<Frame> stack{{&top, std::nullopt}};
        while (!stack.empty()) {
            // Taken as a copy, because pop_back destroys the entry on the stack while its fields
            // are still needed below.
            const Frame f = stack.back();
            stack.pop_back();
            // A node that yields no element of its own, such as a plain group or a second node of
            // the same element, passes its own parent on. With element A around a group around
            // element B, B gets A as its parent.
            std::optional<Id> inner_parent = f.parent;
            const auto element = lookup(ids, f.node->attribute("elementRef"));
            if (element && present.insert(*element).second) {
                const float x = parse_f32_attribute(*f.node, "x");
                const float y = parse_f32_attribute(*f.node, "y");
                // Width and height are raised to at least 10. A node at x 20, y 30 with w 5 and h
                // 40 becomes the rectangle from (20, 30) to (30, 70).
                const float w = std::max(parse_f32_attribute(*f.node, "w"), 10.0f);
                const float h = std::max(parse_f32_attribute(*f.node, "h"), 10.0f);
                Node n;
                n.element = *element;
                n.rect = Rect{{x, y}, {x + w, y + h}};
                n.parent = f.parent;
                view.nodes.push_back(std::move(n));
                inner_parent = *element;
            }
            // Pushed in reverse, so that they are read in document order.
            const auto& kids = f.node->children;
            for (auto it = kids.rbegin(); it != kids.rend(); ++it)
                if (it->name == "node") stack.push_back({&*it, inner_parent});
        }
    }

    // Gives each nested node the relationship that its nesting stands for, and makes sure the view
    // has a connection for it. Relationships that the file shows in this view go before others. If
    // A contains B and both r1 and r2 run from A to B, a file connection for r2 makes r2 the
    // choice and adds nothing; without one, r1 is taken as first in model order and gets a
    // straight connection.
    void repair_nesting(Diagram& view, const NestingIndex& candidates,
                        std::unordered_set<Id, IdHash>& connected) {
        const std::unordered_set<Id, IdHash> listed = connected;  // as read from the file
        for (auto& n : view.nodes) {
            if (!n.parent) continue;
            auto it = candidates.find({*n.parent, n.element});
            if (it == candidates.end()) {
                // No relationship runs from the parent to this element, so the nesting is dropped.
                // The node keeps its place in the view; a relationship in the opposite direction
                // does not help, since the key is ordered.
                n.parent.reset();
                continue;
            }
            const std::vector<Id>& list = it->second;
            const Id* chosen = &list.front();
            for (const auto& id : list) {
                if (listed.count(id)) {
                    chosen = &id;
                    break;
                }
            }
            n.nesting = *chosen;
            // The insert succeeds just when the view has no connection for this relationship yet,
            // which prevents a second one.
            if (connected.insert(*chosen).second)
                view.connections.push_back(Connection{*chosen, Routing::Straight, {}});
        }
    }

    void read_views(const XmlElement& root) {
        const XmlElement* views_el = root.child("views");
        const XmlElement* diagrams = views_el ? views_el->child("diagrams") : nullptr;
        if (!diagrams) return;
        const Model& model = result.document.model;
        // Needs the complete list of relationships, so read_relationships must have run.
        const NestingIndex candidates = index_nesting_candidates(model);
        for (const auto& x : diagrams->children) {
            if (x.name != "view") continue;
            if (const auto identifier = x.attribute("identifier"))
                views.insert_or_assign(std::string(*identifier), result.document.diagrams.size());
            Diagram view = Diagram::make(x.child_text("name"));
            // Shared by all top-level nodes of this view, so an element gets one node per view
            // however often the file draws it. The first in document order wins.
            std::unordered_set<Id, IdHash> present;
            for (const auto& c : x.children)
                if (c.name == "node") read_nodes(c, view, present);

            std::unordered_map<Id, std::size_t, IdHash> connection_at;
            for (const auto& c : x.children) {
                if (c.name != "connection") continue;
                const auto relationship = lookup(ids, c.attribute("relationshipRef"));
                // The identifier may belong to an element, as ids holds both kinds; asking the
                // model for the relationship filters those out.
                if (!relationship || !model.relationship(*relationship)) continue;
                std::vector<Point> bends;
                for (const auto& b : c.children)
                    if (b.name == "bendpoint")
                        bends.push_back({parse_f32_attribute(b, "x"), parse_f32_attribute(b, "y")});
                // A second connection of the same relationship keeps the first one's routing
                // and takes the new bend points.
                auto [it, fresh] = connection_at.try_emplace(*relationship, view.connections.size());
                // The position was taken before this push, so it->second is the index of the
                // connection whether it is new or was added earlier.
                if (fresh)
                    view.connections.push_back(
                        Connection{*relationship, bends.empty() ? Routing::Straight : Routing::Manual, {}});
                view.connections[it->second].bendpoints = std::move(bends);
            }
            std::unordered_set<Id, IdHash> connected;
            for (const auto& [id, at] : connection_at) connected.insert(id);
            // Comes after the nodes and connections, since it needs the parents of the former and
            // the relationships listed by the latter.
            repair_nesting(view, candidates, connected);
            result.document.diagrams.push_back(std::move(view));
        }
    }

    // Whether each "item" leads to a read view, directly or through the items inside it;
    // worked out bottom-up without recursion.
    std::unordered_map<const XmlElement*, bool> items_leading_to_views(
        const XmlElement& organizations) const {
        std::unordered_map<const XmlElement*, bool> leads;
        // Every element is visited twice. The first visit puts it back marked as expanded, with
        // its items on top; by the second visit those items have their answers.
        std::vector<std::pair<const XmlElement*, bool>> stack{{&organizations, false}};
        while (!stack.empty()) {
            auto [e, expanded] = stack.back();
            stack.pop_back();
            if (!expanded) {
                stack.push_back({e, true});
                for (const auto& c : e->children)
                    if (c.name == "item") stack.push_back({&c, false});
                continue;
            }
            // The "organizations" root is no item and gets no entry.
            if (e->name != "item") continue;
            bool yes = false;
            if (const auto ref = e->attribute("identifierRef")) yes = views.find(*ref) != views.end();
            for (const auto& c : e->children) yes = yes || (c.name == "item" && leads[&c]);
            leads[e] = yes;
        }
        return leads;
    }

    // First works out which items lead to a view, then walks the tree and makes folders for those
    // alone. Branches that list just elements or relationships leave no empty folders behind.
    void read_organizations(const XmlElement& root) {
        const XmlElement* organizations = root.child("organizations");
        if (!organizations) return;
        const auto leads = items_leading_to_views(*organizations);
        auto leads_to_view = [&leads](const XmlElement& e) {
            auto it = leads.find(&e);
            return it != leads.end() && it->second;
        };
        Document& doc = result.document;
        struct Frame {
            const XmlElement* container;
            std::optional<Id> folder;
            std::size_t next;
        };
        std::vector<Frame> stack;
        // The items directly under "organizations" are containers only.
        for (const auto& top : organizations->children)
            if (top.name == "item") stack.push_back({&top, std::nullopt, 0});
        // The stack is worked from the back, so reversing puts the first container on top and
        // keeps document order.
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.container->children.size()) {
                stack.pop_back();
                continue;
            }
            // Moves on before any descent, so that the walk resumes at the next sibling once the
            // inner items are done.
            const XmlElement& item = f.container->children[f.next++];
            if (item.name != "item") continue;
            // Copied out of the frame, because the push_back at the end of this round may move the
            // stack and leave f dangling.
            const std::optional<Id> folder = f.folder;
            if (const auto ref = item.attribute("identifierRef")) {
                auto it = views.find(*ref);
                if (it != views.end()) {
                    // The item stands for the view itself and makes no folder. A view that is
                    // listed twice ends up in the folder of the last mention.
                    doc.diagrams[it->second].folder = folder;
                    continue;
                }
            }
            bool any = false;
            for (const auto& c : item.children) any = any || leads_to_view(c);
            if (!any) continue;
            // The folder exists before its contents are walked, so inner folders and views have a
            // parent id to refer to.
            const Id added = doc.add_folder(item.child_text("label"), folder);
            stack.push_back({&item, added, 0});
        }
    }
};

Result<AmeffImport> read_ameff_text(std::string_view text) {
    Reader reader;
    {
        // The tree lives in this inner block, so its memory is released before normalize runs.
        auto tree = build_xml_tree(text);
        if (!tree) return fail(tree.error());
        const XmlElement& root = tree.value();
        if (root.name != "model") return fail("dit is geen ArchiMate Exchange Format-bestand");

        Document& doc = reader.result.document;
        doc.model = Model::make(root.child_text("name"));
        reader.read_definitions(root);
        reader.read_elements(root);
        reader.read_relationships(root);
        reader.read_views(root);
        // A file without views gets the diagrams of a new default document. The views map is empty
        // then, so the next pass makes no folders.
        if (doc.diagrams.empty()) doc.diagrams = Document::new_default().diagrams;
        reader.read_organizations(root);
    }
    reader.result.document.normalize();
    // Moved explicitly: a member of a local object is not moved by a plain return, and the whole
    // document would be copied.
    return std::move(reader.result);
}

}  // namespace

Result<AmeffImport> read_ameff(std::string_view text) {
    // A file within the read limit can still hold more than the memory left: that ends the
    // import, never the program.
    try {
        // When an allocation fails, unwinding destroys the tree and the half-filled Reader before
        // the handler runs, which frees memory for building the message.
        return read_ameff_text(text);
    } catch (const std::bad_alloc&) {
        return fail("openen mislukt: onvoldoende geheugen");
    }
}

}  // namespace morvandel
