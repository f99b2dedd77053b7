/*
 * Turns flows drawn between BPMN elements into model relationships and puts such relationships on
 * a view as connections. add_bpmn_flow looks for a matching relationship first and adds one only
 * when there is none, returning the id in both cases. Data associations take a separate path,
 * because their direction follows from which end is passive and drawing one can change the access
 * kind. The preview asks the relationship rules about element types alone and needs no model.
 */
#include "core/notations/bpmn/bpmn_flows.hpp"

#include <string>

#include "core/model/relationship_rules.hpp"

namespace morvandel {

namespace {

// Holds the same four kinds that relationship_of can return; the two must stay in step, or
// add_flow_connections would skip the relationship of a drawn flow.
bool is_flow_kind(RelationshipKind k) {
    return k == RelationshipKind::Access || k == RelationshipKind::Triggering || k == RelationshipKind::Flow ||
           k == RelationshipKind::Association;
}

RelationshipKind relationship_of(BpmnFlowKind kind) {
    switch (kind) {
        case BpmnFlowKind::SequenceFlow:
            return RelationshipKind::Triggering;
        case BpmnFlowKind::MessageFlow:
            return RelationshipKind::Flow;
        case BpmnFlowKind::DataAssociation:
            return RelationshipKind::Access;
        case BpmnFlowKind::Association:
            break;
    }
    return RelationshipKind::Association;
}

constexpr std::string_view kDataEnds = "Een data-associatie loopt tussen een activiteit of event en een data-object";

}  // namespace

bool is_passive_element_type(ElementType type) {
    switch (type) {
        case ElementType::BusinessObject:
        case ElementType::DataObject:
        case ElementType::Artifact:
        case ElementType::Material:
        case ElementType::Deliverable:
            return true;
        default:
            return false;
    }
}

Result<Id> add_bpmn_flow(Model& model, BpmnFlowKind kind, const Id& source, const Id& target) {
    const Element* s = model.element(source);
    const Element* t = model.element(target);
    if (!s || !t) return fail("element bestaat niet");

    if (kind != BpmnFlowKind::DataAssociation) {
        const RelationshipKind k = relationship_of(kind);
        // The payload is not compared, so a directed association is reused as well. Direction does
        // count: a flow drawn from target to source is a different relationship.
        for (const Relationship& r : model.relationships)
            if (r.source == source && r.target == target && r.kind.kind == k) return r.id;
        auto added = model.add_relationship(RelationshipType(k), source, target);
        if (!added) return fail(std::string(bpmn_flow_label(kind)) + ": " + added.error().to_string());
        return added.value();
    }

    const bool source_passive = is_passive_element_type(s->kind);
    const bool target_passive = is_passive_element_type(t->kind);
    // Equal flags mean two data ends or two active ends, and neither case tells which end accesses
    // the other.
    if (source_passive == target_passive) return fail(std::string(kDataEnds));
    // The relationship runs from the active end to the data, whichever way it was drawn.
    const Id& active = source_passive ? target : source;
    const Id& passive = source_passive ? source : target;
    const AccessKind access = source_passive ? AccessKind::Read : AccessKind::Write;
    for (Relationship& r : model.relationships) {
        if (r.source != active || r.target != passive || r.kind.kind != RelationshipKind::Access) continue;
        // An unspecified access takes the drawn direction. Drawing from a task to a data object
        // stores Write; drawing back asks for Read, which differs, so the relationship widens to
        // ReadWrite and stays there.
        if (r.kind.access == AccessKind::Access)
            r.kind.access = access;
        else if (r.kind.access != access)
            r.kind.access = AccessKind::ReadWrite;
        return r.id;
    }
    auto added = model.add_relationship(RelationshipType::make_access(access), active, passive);
    if (!added) return fail("Data-associatie: " + added.error().to_string());
    return added.value();
}

bool bpmn_flow_preview_allowed(BpmnFlowKind kind, ElementType source, ElementType target) {
    if (kind != BpmnFlowKind::DataAssociation)
        return relationship_allowed(RelationshipType(relationship_of(kind)), source, target);
    const RelationshipType access(RelationshipKind::Access);
    if (is_passive_element_type(target)) return relationship_allowed(access, source, target);
    if (is_passive_element_type(source)) return relationship_allowed(access, target, source);
    return false;
}

void add_flow_connections(const Model& model, Diagram& view, const Id& element, Routing routing) {
    for (const Relationship& r : model.relationships) {
        if (!is_flow_kind(r.kind.kind)) continue;
        if (r.source != element && r.target != element) continue;
        const Id& other = r.source == element ? r.target : r.source;
        // The connection test keeps a relationship that the view already shows from being added
        // twice, so the call can be repeated.
        if (!view.node(other) || view.connection(r.id)) continue;
        view.connections.push_back(Connection{r.id, routing, {}});
    }
}

}  // namespace morvandel
