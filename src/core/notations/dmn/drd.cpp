/*
 * Translates between what is drawn in a DMN view and the relationships of the ArchiMate model. A
 * drawn requirement gets a candidate kind and direction from requirement_relationship, must then
 * pass the relationship table, and ends as a reused or new relationship. Placing an element runs
 * the other way: shown_in_drd filters the relationships already in the model and those that pass
 * become connections. Nesting also prefers an existing relationship, and stores its id in the node
 * so that add_drd_connections can skip it. No state is kept between calls; everything lives in the
 * Model and Diagram passed in.
 */
#include "core/notations/dmn/drd.hpp"

#include <algorithm>
#include <array>

#include "core/canvas/nesting.hpp"
#include "core/model/relationship_rules.hpp"

namespace morvandel {

namespace {

struct NameMeaning {
    std::string_view name;
    std::string_view meaning;
};

// Names the relationship that dmn_nesting_relationship makes for a shape inside a group, so the
// text and that function must change together.
constexpr std::string_view kGroup = "Grouping; aggregation van wat erin staat";
constexpr std::string_view kAnnotation = "Notitie in de view (niet in de repository)";

// In DmnKind order.
constexpr std::array<NameMeaning, 7> kDmn = {{
    {"Decision", "Process (of Function, te kiezen in Eigenschappen); de beslistabel hoort bij het element"},
    {"Input data", "Business Object; de decision leest het (access read)"},
    {"Business knowledge model", "Function; serving naar de decisions die hem gebruiken"},
    {"Knowledge source", "Requirement (ArchiMate 4 kent geen Constraint meer); de decision realiseert hem"},
    {"Decision service", "Service; gerealiseerd door de decisions erin"},
    {"Group", kGroup},
    {"Text annotation", kAnnotation},
}};


// A business knowledge model is a Function as well, so this test cannot tell it from a decision.
// That is why a knowledge requirement may also end at a knowledge model.
bool is_decision(ElementType k) { return k == ElementType::Process || k == ElementType::Function; }
bool is_data(ElementType k) { return k == ElementType::BusinessObject || k == ElementType::DataObject; }
bool is_authority(ElementType k) { return k == ElementType::Principle || k == ElementType::Requirement; }

// The relationship of a requirement before the relationship table is consulted, or none.
std::optional<DrdRelationship> requirement_relationship(DrdRequirementKind kind, ElementType from,
                                                        ElementType to) {
    switch (kind) {
        case DrdRequirementKind::Information:
            // Between decisions the drawn direction is kept: the result of `from` flows into `to`.
            if (is_decision(from) && is_decision(to)) return DrdRelationship{RelationshipKind::Flow, false};
            // The decision accesses the data, so the direction turns round. Drawn from a Business
            // Object to a Process, the requirement is stored with the Process as source and the
            // Business Object as target.
            if (is_data(from) && is_decision(to))
                return DrdRelationship{RelationshipType::make_access(AccessKind::Read), true};
            return std::nullopt;
        case DrdRequirementKind::Knowledge:
            // A Process is accepted as the end of a knowledge requirement but not as its start.
            if ((from == ElementType::Function || from == ElementType::Service) && is_decision(to))
                return DrdRelationship{RelationshipKind::Serving, false};
            return std::nullopt;
        case DrdRequirementKind::Authority:
            if (!is_authority(from)) return std::nullopt;
            if (is_authority(to)) return DrdRelationship{RelationshipKind::Influence, false};
            // The other end is not narrowed here. Whatever is not an authority itself gets a
            // reversed Realization, and the relationship table in drd_requirement_rule decides
            // whether that element may realize the source.
            return DrdRelationship{RelationshipKind::Realization, true};
        case DrdRequirementKind::Association:
            return DrdRelationship{RelationshipType::make_association(false), false};
    }
    return std::nullopt;
}

// Explains an empty answer of requirement_relationship. Association has no text because that
// function always gives it a relationship.
std::string_view refusal_text(DrdRequirementKind kind) {
    switch (kind) {
        case DrdRequirementKind::Information:
            return "Een information requirement loopt van input data of een decision naar een decision";
        case DrdRequirementKind::Knowledge:
            return "Een knowledge requirement loopt van een kennismodel of decision service naar een "
                   "decision of "
                   "kennismodel";
        case DrdRequirementKind::Authority:
            return "Een authority requirement loopt vanuit een knowledge source (naar een decision, "
                   "kennismodel, "
                   "input data of bron)";
        case DrdRequirementKind::Association:
            break;
    }
    return "";
}

// Whether a decision requirement diagram shows this relationship between these kinds.
bool shown_in_drd(const RelationshipType& kind, ElementType source, ElementType target) {
    // `source` and `target` are the ends as stored, not as drawn. Input data for a decision is
    // therefore tested as an Access that starts at the decision.
    switch (kind.kind) {
        case RelationshipKind::Access:
            // An Access without a stated direction counts as reading; only a pure Write is left
            // out, since it brings the decision no input.
            return is_decision(source) && kind.access != AccessKind::Write && is_data(target);
        case RelationshipKind::Flow:
            return is_decision(source) && is_decision(target);
        case RelationshipKind::Serving:
            return is_decision(target);
        case RelationshipKind::Realization:
            // Matches the reversed authority requirement. The Realization of a decision service by
            // a decision fails this test, because a Service is no authority; nesting expresses
            // that one.
            return is_authority(target);
        case RelationshipKind::Influence:
            return is_authority(source) && is_authority(target);
        case RelationshipKind::Association:
            return true;
        default:
            return false;
    }
}

// The first relationship from `source` to `target` of the kind's variant (payload not compared).
Relationship* find_relationship(Model& model, const Id& source, const Id& target, RelationshipKind kind) {
    // Model order decides when several match. The pointer refers into the model's own list, so use
    // it before adding or removing relationships.
    for (Relationship& r : model.relationships)
        if (r.source == source && r.target == target && r.kind.kind == kind) return &r;
    return nullptr;
}

// Adds reading without losing writing: Write becomes ReadWrite, an unspecified Access becomes
// Read, and kinds that already read stay as they are.
AccessKind with_reading(AccessKind access) {
    switch (access) {
        case AccessKind::Access:
            return AccessKind::Read;
        case AccessKind::Write:
            return AccessKind::ReadWrite;
        default:
            return access;
    }
}

// The relationship a nesting in a DMN view expresses, from its source to its target; none
// when the nesting expresses none.
struct NestingRelationship {
    RelationshipType kind;
    // The ends follow the relationship, not the nesting: a group is the source for its child,
    // while a decision is the source for the service around it.
    Id source;
    Id target;
};
std::optional<NestingRelationship> dmn_nesting_relationship(const Model& model, const Node& child,
                                                            const Node& parent) {
    if (!child.dmn || *child.dmn == DmnKind::Annotation) return std::nullopt;
    std::optional<NestingRelationship> rel;
    if (parent.dmn == DmnKind::Group)
        rel = NestingRelationship{RelationshipKind::Aggregation, parent.element, child.element};
    else if (parent.dmn == DmnKind::DecisionService && *child.dmn == DmnKind::Decision)
        rel = NestingRelationship{RelationshipKind::Realization, child.element, parent.element};
    // Reached for example by input data inside a decision service. The caller still nests such a
    // node, but without a relationship behind it.
    if (!rel) return std::nullopt;
    // A combination the relationship table refuses is no error here: the nesting then stays purely
    // visual.
    const Element* source = model.element(rel->source);
    const Element* target = model.element(rel->target);
    if (!source || !target || !relationship_allowed(rel->kind, source->kind, target->kind))
        return std::nullopt;
    return rel;
}

}  // namespace

std::string_view display_name(DrdRequirementKind kind) {
    switch (kind) {
        case DrdRequirementKind::Information:
            return "Information requirement";
        case DrdRequirementKind::Knowledge:
            return "Knowledge requirement";
        case DrdRequirementKind::Authority:
            return "Authority requirement";
        case DrdRequirementKind::Association:
            return "Associatie";
    }
    return "";
}

// Checks in two stages with different messages: first the DMN rule on the kinds as drawn, then the
// relationship table on the ends as they would be stored.
Result<DrdRelationship> drd_requirement_rule(DrdRequirementKind kind, ElementType from, ElementType to) {
    const auto rel = requirement_relationship(kind, from, to);
    if (!rel) return fail(std::string(refusal_text(kind)));
    const ElementType source = rel->reversed ? to : from;
    const ElementType target = rel->reversed ? from : to;
    if (!relationship_allowed(rel->kind, source, target))
        return fail(std::string(display_name(kind)) + ": een " + std::string(display_name(rel->kind)) +
                    " van " + std::string(display_name(source)) + " naar " +
                    std::string(display_name(target)) + " mag niet in ArchiMate");
    return *rel;
}

// Goes through the full rule, so this answer cannot differ from what add_drd_requirement checks
// before it touches the model.
bool drd_requirement_allowed(DrdRequirementKind kind, ElementType from, ElementType to) {
    return drd_requirement_rule(kind, from, to).ok();
}

Result<Id> add_drd_requirement(Model& model, DrdRequirementKind kind, const Id& from, const Id& to) {
    const Element* from_element = model.element(from);
    const Element* to_element = model.element(to);
    if (!from_element || !to_element) return fail("element bestaat niet");
    auto rule = drd_requirement_rule(kind, from_element->kind, to_element->kind);
    if (!rule) return fail(rule.error());
    const Id& source = rule->reversed ? to : from;
    const Id& target = rule->reversed ? from : to;
    // Looked up first, so drawing the same requirement twice leaves one relationship. One that
    // runs in the opposite direction does not match.
    if (Relationship* existing = find_relationship(model, source, target, rule->kind.kind)) {
        // The match ignores the access kind, so a Write may turn up where a Read was asked for. It
        // becomes ReadWrite; left as Write, shown_in_drd would hide the requirement that was just
        // drawn.
        if (existing->kind.kind == RelationshipKind::Access)
            existing->kind.access = with_reading(existing->kind.access);
        return existing->id;
    }
    auto added = model.add_relationship(rule->kind, source, target);
    if (!added) return fail(std::string(display_name(kind)) + ": " + added.error().to_string());
    return added.value();
}

void add_drd_connections(const Model& model, Diagram& view, const Id& element, Routing routing) {
    const Element* self = model.element(element);
    if (!self) return;
    const Node* own_node = view.node(element);
    // Points into the node itself. That is fine during the loop, which appends connections and
    // leaves the nodes alone.
    const Id* own_nesting = own_node && own_node->nesting ? &*own_node->nesting : nullptr;
    for (const Relationship& rel : model.relationships) {
        if (rel.source != element && rel.target != element) continue;
        const Id& other_id = rel.source == element ? rel.target : rel.source;
        const Element* other = model.element(other_id);
        const Node* other_node = view.node(other_id);
        // Only the other end needs a node here. A missing node for the element itself just leaves
        // own_nesting null, so placing it is up to the caller.
        if (!other || !other_node) continue;
        const ElementType source_kind = rel.source == element ? self->kind : other->kind;
        const ElementType target_kind = rel.target == element ? self->kind : other->kind;
        if (!shown_in_drd(rel.kind, source_kind, target_kind)) continue;
        // Both nodes are tested because the element can be the parent or the child of the nesting,
        // and the id is stored in the child.
        if (other_node->nesting == rel.id || (own_nesting && *own_nesting == rel.id)) continue;
        if (view.connection(rel.id)) continue;
        view.connections.push_back(Connection{rel.id, routing, {}});
    }
}

std::optional<std::string> apply_dmn_nesting(Model& model, Diagram& view, const Id& element,
                                             const std::optional<Id>& new_parent,
                                             const std::vector<Id>& keep) {
    const Node* node = view.node(element);
    if (!node) return std::nullopt;
    const Node* parent = new_parent ? view.node(*new_parent) : nullptr;
    // A decision service is not nested in anything: dropped on a group, it is handled as a drop
    // outside every parent.
    const bool nesting = parent &&
                         (parent->dmn == DmnKind::Group || parent->dmn == DmnKind::DecisionService) &&
                         node->dmn != DmnKind::DecisionService;
    // Stops before anything is taken apart. Dropping a node back into its own group would
    // otherwise detach it and make the relationship anew.
    if (nesting ? node->parent == new_parent : !node->parent) return std::nullopt;

    // Out of the former parent.
    take_out_of_parent(model, view, element, keep);
    // Looked up again because take_out_of_parent works on the view. The earlier `node` and
    // `parent` are not used beyond this point.
    Node* moved = view.node_mut(element);
    if (!nesting) return std::nullopt;

    // Into the new one.
    std::optional<Id> expressed;
    if (const auto rel = dmn_nesting_relationship(model, *moved, *view.node(*new_parent))) {
        if (const Relationship* existing =
                find_relationship(model, rel->source, rel->target, rel->kind.kind)) {
            expressed = existing->id;
        } else {
            auto added = model.add_nesting_relationship(rel->kind, rel->source, rel->target);
            // By now the node has left its former parent, so after a refusal it stands without
            // one.
            if (!added) return added.error().to_string();
            expressed = added.value();
        }
        // Runs for a reused and a new relationship alike, so the view has a connection for the id
        // the node is about to hold.
        view.ensure_connection(*expressed, Routing::Straight);
    }
    // `parent` and `nesting` are set together; an empty `nesting` marks a parent that expresses no
    // relationship.
    moved = view.node_mut(element);
    moved->parent = new_parent;
    moved->nesting = expressed;
    return std::nullopt;
}

std::vector<std::string> decision_input_names(const Model& model, const Id& element) {
    std::vector<std::string> names;
    for (const Relationship& rel : model.relationships) {
        const Id* input = nullptr;
        // The input sits at opposite ends: an Access starts at the decision and points to the
        // data, while a Flow starts at the input and ends at the decision.
        if (rel.kind.kind == RelationshipKind::Access && rel.source == element &&
            rel.kind.access != AccessKind::Write)
            input = &rel.target;
        else if (rel.kind.kind == RelationshipKind::Flow && rel.target == element)
            input = &rel.source;
        if (!input) continue;
        const Element* e = model.element(*input);
        if (!e || !(is_decision(e->kind) || is_data(e->kind))) continue;
        // Compares names, not ids: a Business Object and a decision that are both called "Inkomen"
        // give one entry.
        if (std::find(names.begin(), names.end(), e->name) == names.end()) names.push_back(e->name);
    }
    return names;
}

// The kind is used as an index without a check, so a new DmnKind needs its row in kDmn at the same
// position.
std::string_view dmn_shape_name(DmnKind kind) { return kDmn[index_of(kind)].name; }
std::string_view dmn_shape_meaning(DmnKind kind) { return kDmn[index_of(kind)].meaning; }

}  // namespace morvandel
