/*
 * Supplies the built-in templates and converts between templates and views. All built-ins but the
 * empty one are chains of builder calls, in which relationships refer to elements by the order
 * they were added. Making a view first adds the elements to the model and keeps their ids, then
 * lays out the nodes, then adds the relationships, which decide the nestings that last. Capturing
 * a view reads the nodes first, because its connections are resolved through what was gathered
 * from them.
 */
#include "core/templates/view_templates.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/text/unicode.hpp"

namespace morvandel {
namespace {

using RK = RelationshipKind;
using ET = ElementType;

// Assembles a template row by row: elements get the next position, nestings and relations
// append relationships with straight routing and no bendpoints.
class TemplateBuilder {
public:
    TemplateBuilder(std::string name, std::string description)
        : tpl_(Template::make(std::move(name), std::move(description))) {}

    // Takes two corners, not a corner and a size: 40, 40, 180, 100 is 140 wide and 60 high.
    // Inserting a call in the middle of a chain shifts the positions that later nest and relate
    // calls use.
    TemplateBuilder& element(ET kind, std::string name, float x0, float y0, float x1, float y1) {
        tpl_.elements.push_back(TemplateElement{kind, std::move(name), Rect{{x0, y0}, {x1, y1}}, std::nullopt});
        return *this;
    }
    // Records the nesting twice, as the child's parent index and as a relationship marked as
    // nesting, because create_view_from_template needs both to keep a node nested. The child must
    // already have been added: its position is used here without a range check.
    TemplateBuilder& nest(RelationshipType kind, std::uint64_t parent, std::uint64_t child) {
        tpl_.elements[child].parent = parent;
        tpl_.relationships.push_back(TemplateRelationship{kind, parent, child, true, Routing::Straight, {}});
        return *this;
    }
    TemplateBuilder& relate(RelationshipType kind, std::uint64_t source, std::uint64_t target) {
        tpl_.relationships.push_back(TemplateRelationship{kind, source, target, false, Routing::Straight, {}});
        return *this;
    }
    // Moves the template out, so the builder is spent after this call.
    Template done() { return std::move(tpl_); }

private:
    Template tpl_;
};

// Children use the same coordinates as their group, not offsets within it: position 4 runs from y
// 220 to 280, inside group 3 at 180 to 300. The groups are positions 0, 3 and 6, and the Serving
// relations 4 to 2 and 7 to 5 tie one layer to the next.
Template layered_overview() {
    return TemplateBuilder("Gelaagd overzicht",
                           "Business, applicatie en technologie onder elkaar, met hoe ze elkaar bedienen.")
        .element(ET::Grouping, "Business", 0, 0, 540, 120)
        .element(ET::Role, "Rol", 40, 40, 180, 100)
        .element(ET::Process, "Bedrijfsproces", 360, 40, 500, 100)
        .element(ET::Grouping, "Applicatie", 0, 180, 540, 300)
        .element(ET::Service, "Applicatiedienst", 360, 220, 500, 280)
        .element(ET::ApplicationComponent, "Applicatie", 40, 220, 180, 280)
        .element(ET::Grouping, "Technologie", 0, 360, 540, 480)
        .element(ET::SystemSoftware, "Database", 360, 400, 500, 460)
        .element(ET::Node, "Server", 40, 400, 180, 460)
        .nest(RK::Aggregation, 0, 1)
        .nest(RK::Aggregation, 0, 2)
        .nest(RK::Aggregation, 3, 4)
        .nest(RK::Aggregation, 3, 5)
        .nest(RK::Aggregation, 6, 7)
        .nest(RK::Aggregation, 6, 8)
        .relate(RK::Assignment, 1, 2)
        .relate(RK::Serving, 4, 2)
        .relate(RK::Realization, 5, 4)
        .relate(RK::Serving, 7, 5)
        .relate(RK::Assignment, 8, 7)
        .done();
}

// Positions 0 to 3 form the triggering chain from left to right with gaps of 60. Position 4 is
// assigned to both steps, and only the second step writes the object at 5.
Template business_process() {
    return TemplateBuilder("Bedrijfsproces",
                           "Een proces van begin tot eind, met wie het uitvoert en wat het oplevert.")
        .element(ET::Event, "Start", 0, 120, 140, 180)
        .element(ET::Process, "Stap 1", 200, 120, 340, 180)
        .element(ET::Process, "Stap 2", 400, 120, 540, 180)
        .element(ET::Event, "Einde", 600, 120, 740, 180)
        .element(ET::Role, "Uitvoerder", 300, 0, 440, 60)
        .element(ET::BusinessObject, "Bedrijfsobject", 400, 240, 540, 300)
        .relate(RK::Triggering, 0, 1)
        .relate(RK::Triggering, 1, 2)
        .relate(RK::Triggering, 2, 3)
        .relate(RK::Assignment, 4, 1)
        .relate(RK::Assignment, 4, 2)
        .relate(RelationshipType::make_access(AccessKind::Write), 2, 5)
        .done();
}

// The interface at position 2 is nested in the platform at 1, whose rect is larger to make room
// for it. Both flows end or start at the platform, not at the interface.
Template application_integration() {
    return TemplateBuilder("Applicatie-integratie", "Applicaties die gegevens uitwisselen via een interface.")
        .element(ET::ApplicationComponent, "Bronsysteem", 0, 40, 140, 100)
        .element(ET::ApplicationComponent, "Integratieplatform", 240, 0, 440, 140)
        .element(ET::ApplicationInterface, "API", 270, 60, 410, 120)
        .element(ET::ApplicationComponent, "Doelsysteem", 540, 40, 680, 100)
        .element(ET::DataObject, "Gegevens", 270, 220, 410, 280)
        .nest(RK::Composition, 1, 2)
        .relate(RK::Flow, 0, 1)
        .relate(RK::Flow, 1, 3)
        .relate(RelationshipType::make_access(AccessKind::Read), 1, 4)
        .done();
}

// The realizations run against the reading order, since the source is the element that realizes: 5
// and 6 realize the outcome at 4, which realizes the goal at 3.
Template motivation() {
    return TemplateBuilder("Motivatie", "Van belanghebbende en drijfveer naar doel, resultaat en eis.")
        .element(ET::Stakeholder, "Belanghebbende", 0, 0, 140, 60)
        .element(ET::Driver, "Drijfveer", 200, 0, 340, 60)
        .element(ET::Assessment, "Beoordeling", 400, 0, 540, 60)
        .element(ET::Goal, "Doel", 400, 120, 540, 180)
        .element(ET::Outcome, "Resultaat", 400, 240, 540, 300)
        .element(ET::Principle, "Principe", 200, 240, 340, 300)
        .element(ET::Requirement, "Eis", 400, 360, 540, 420)
        .relate(RelationshipType::make_association(false), 0, 1)
        .relate(RelationshipType::make_association(false), 1, 2)
        .relate(RK::Influence, 2, 3)
        .relate(RK::Realization, 4, 3)
        .relate(RK::Realization, 5, 4)
        .relate(RK::Realization, 6, 4)
        .done();
}

// The three parts lie at y 60 to 120 within the 140 high rect of position 0, which leaves the
// space above them free. The outer relations attach to position 0, not to the parts.
Template capabilities() {
    return TemplateBuilder("Capabilities",
                           "Een capability-kaart: hoofdcapability met deelcapabilities en de middelen ervoor.")
        .element(ET::Capability, "Kerncapability", 0, 0, 560, 140)
        .element(ET::Capability, "Deelcapability 1", 20, 60, 160, 120)
        .element(ET::Capability, "Deelcapability 2", 200, 60, 340, 120)
        .element(ET::Capability, "Deelcapability 3", 380, 60, 520, 120)
        .element(ET::Resource, "Middel", 0, 220, 140, 280)
        .element(ET::ValueStream, "Waardestroom", 420, 220, 560, 280)
        .nest(RK::Composition, 0, 1)
        .nest(RK::Composition, 0, 2)
        .nest(RK::Composition, 0, 3)
        .relate(RK::Assignment, 4, 0)
        .relate(RK::Serving, 0, 5)
        .done();
}

// The path to the second plateau goes through the deliverable: 2 realizes 3, and 3 realizes 1.
Template migration() {
    return TemplateBuilder("Migratie", "Van huidige naar gewenste situatie via een project.")
        .element(ET::Plateau, "Huidige situatie", 0, 0, 140, 60)
        .element(ET::Plateau, "Gewenste situatie", 400, 0, 540, 60)
        .element(ET::WorkPackage, "Project", 0, 160, 140, 220)
        .element(ET::Deliverable, "Oplevering", 400, 160, 540, 220)
        .relate(RK::Triggering, 0, 1)
        .relate(RK::Realization, 2, 3)
        .relate(RK::Realization, 3, 1)
        .done();
}

// The first position in the list that holds each id.
using FirstPositions = std::unordered_map<Id, std::uint64_t>;

std::optional<std::uint64_t> position_of(const FirstPositions& positions, const Id& id) {
    const auto it = positions.find(id);
    if (it == positions.end()) return std::nullopt;
    return it->second;
}

// The template's parent indices, with those out of range dropped and each one that would
// close a cycle with the parents accepted before it (a stored template may hold one).
std::vector<std::optional<std::size_t>> checked_parents(const Template& tpl) {
    const std::size_t n = tpl.elements.size();
    std::vector<std::optional<std::size_t>> parents(n);
    // Example: element 0 names 1 as its parent and 1 names 0. For 0 the walk goes from 1 to
    // nothing, so the parent is accepted. For 1 it goes from 0 to 1, its own start, so that parent
    // is dropped and 1 stays at the top. An element that names itself is caught at the first step.
    for (std::size_t i = 0; i < n; ++i) {
        const auto& parent = tpl.elements[i].parent;
        // The range is tested on the 64-bit index, before the cast to size_t could shorten it.
        if (!parent || *parent >= n) continue;
        // The parents accepted so far form a forest, so this walk ends within n steps.
        std::optional<std::size_t> walk = static_cast<std::size_t>(*parent);
        bool cycle = false;
        for (std::size_t steps = 0; walk && steps <= n; ++steps) {
            if (*walk == i) {
                cycle = true;
                break;
            }
            walk = parents[*walk];
        }
        if (!cycle) parents[i] = static_cast<std::size_t>(*parent);
    }
    return parents;
}

// The smaller of two ratios; one that is not a number gives way to the other.
float smaller_ratio(float a, float b) {
    // The tests come first because std::min compares false against NaN and would then return its
    // first argument, NaN or not.
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}

}  // namespace

// Example: an area of 200 by 124 and bounds of 352 by 100, both from the origin. The inset leaves
// 176 by 100, the ratios are 0.5 and 1, so the scale is 0.5 and the offset is 100 - 176 * 0.5 = 12
// across and 62 - 50 * 0.5 = 37 down.
ViewTransform template_preview_transform(const Rect& area, const Rect& bounds) {
    constexpr float kInset = 12.0f;
    const float inner_w = area.width() - 2 * kInset;
    const float inner_h = area.height() - 2 * kInset;
    // Bounds without width or height divide by zero: a positive inner size gives infinity, which
    // loses to 1, and zero over zero gives NaN, which smaller_ratio passes over.
    const float scale = smaller_ratio(smaller_ratio(inner_w / bounds.width(), inner_h / bounds.height()), 1.0f);
    const Point centre{(area.min.x + area.max.x) / 2, (area.min.y + area.max.y) / 2};
    const Point bounds_centre{(bounds.min.x + bounds.max.x) / 2, (bounds.min.y + bounds.max.y) / 2};
    return ViewTransform{scale, {centre.x - bounds_centre.x * scale, centre.y - bounds_centre.y * scale}};
}

// The number of templates pushed must equal kBuiltinTemplateCount, because callers tell built-in
// positions from the user's by it; reserve does not enforce this.
std::vector<Template> builtin_templates() {
    std::vector<Template> out;
    out.reserve(kBuiltinTemplateCount);
    out.push_back(Template::make("Lege view", "Een view zonder elementen."));
    out.push_back(layered_overview());
    out.push_back(business_process());
    out.push_back(application_integration());
    out.push_back(motivation());
    out.push_back(capabilities());
    out.push_back(migration());
    return out;
}

// The user's template at position k lands at kBuiltinTemplateCount + k, so the first one is at 7.
std::vector<Template> all_templates(const std::vector<Template>& user_templates) {
    std::vector<Template> out = builtin_templates();
    out.insert(out.end(), user_templates.begin(), user_templates.end());
    return out;
}

void remove_templates_named(std::vector<Template>& user_templates, std::string_view name) {
    std::erase_if(user_templates, [name](const Template& t) { return t.name == name; });
}

std::size_t create_view_from_template(const Template& tpl, Document& document, const std::string& name) {
    // Taken before the view is appended, so it is the position the view gets at the end.
    const std::size_t index = document.diagrams.size();
    Diagram view = Diagram::make(name);

    std::vector<Id> ids;
    ids.reserve(tpl.elements.size());
    // ids[i] belongs to template element i; the nodes and relationships below rely on that match.
    for (const TemplateElement& e : tpl.elements) ids.push_back(document.model.add_element(e.kind, e.name));

    const std::vector<std::optional<std::size_t>> parents = checked_parents(tpl);
    view.nodes.reserve(tpl.elements.size());
    for (std::size_t i = 0; i < tpl.elements.size(); ++i) {
        Node node;
        node.element = ids[i];
        node.rect = tpl.elements[i].rect;
        // Provisional: the parent lasts only if a relationship below fills in the node's nesting.
        if (parents[i]) node.parent = ids[*parents[i]];
        view.nodes.push_back(std::move(node));
    }

    for (const TemplateRelationship& r : tpl.relationships) {
        if (r.source >= ids.size() || r.target >= ids.size()) continue;
        const Id& source = ids[r.source];
        const Id& target = ids[r.target];
        auto made = document.model.add_relationship(r.kind, source, target);
        // A refused relationship costs only its connection and a nesting that depended on it; both
        // elements and their nodes stay.
        if (!made) continue;
        const Id rel = made.value();
        // A nesting relationship gets a connection too. template_from_view reads relationships
        // from the connections alone, so without one the nesting would be lost when the view is
        // captured again.
        view.connections.push_back(Connection{rel, r.routing, r.bendpoints});
        if (!r.nesting) continue;
        Node* node = view.node_mut(target);
        // The relationship must come from the node's own parent; one marked as nesting from
        // another source leaves the node as it is.
        if (node && node->parent == source) node->nesting = rel;
    }
    // Has to wait until all relationships are handled, since a later one may still supply the
    // nesting. A node that loses its parent keeps its rect.
    for (Node& node : view.nodes)
        if (!node.nesting) node.parent.reset();

    document.diagrams.push_back(std::move(view));
    return index;
}

Template template_from_view(const Document& document, const Diagram& view, std::string_view name,
                            std::string_view description) {
    const Model& model = document.model;
    Template tpl = Template::make(std::string(trim_white_space(name)), std::string(trim_white_space(description)));

    FirstPositions ids;
    ids.reserve(view.nodes.size());
    // emplace leaves an existing key alone, so when nodes 0 and 3 show the same element, its id
    // keeps position 0.
    for (std::size_t i = 0; i < view.nodes.size(); ++i) ids.emplace(view.nodes[i].element, i);

    // Relationships by which some node is nested, collected here so that the connection loop can
    // mark them.
    std::unordered_set<Id> nestings;
    for (const Node& node : view.nodes) {
        if (node.nesting) nestings.insert(*node.nesting);
        const Element* e = model.element(node.element);
        if (!e) continue;
        TemplateElement te{e->kind, e->name, node.rect, std::nullopt};
        // A parent that no node in this view shows gives none, which puts the element at the top.
        if (node.parent) te.parent = position_of(ids, *node.parent);
        tpl.elements.push_back(std::move(te));
    }

    for (const Connection& c : view.connections) {
        const Relationship* r = model.relationship(c.relationship);
        if (!r) continue;
        const auto source = position_of(ids, r->source);
        const auto target = position_of(ids, r->target);
        if (!source || !target) continue;
        // The kind comes from the model, the routing and bendpoints from this view's connection.
        tpl.relationships.push_back(TemplateRelationship{r->kind, *source, *target,
                                                         nestings.contains(c.relationship), c.routing,
                                                         c.bendpoints});
    }
    return tpl;
}

}  // namespace morvandel
