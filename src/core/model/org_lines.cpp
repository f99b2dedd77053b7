/*
 * Decides whether a relationship is a line of the organisation chart. The form that takes an id
 * looks up the record and passes it to the other, which tests direction, kind and both end types.
 */
#include "core/model/org_lines.hpp"

namespace morvandel {

bool is_org_line(const Model& model, const Relationship& r) {
    const Element* source = model.element(r.source);
    const Element* target = model.element(r.target);
    if (!source || !target || source->kind != ElementType::BusinessActor) return false;
    return (target->kind == ElementType::Role && r.kind.kind == RelationshipKind::Assignment) ||
           (target->kind == ElementType::BusinessActor && r.kind.kind == RelationshipKind::Composition);
}

bool is_org_line(const Model& model, const Id& relationship) {
    const Relationship* r = model.relationship(relationship);
    return r && is_org_line(model, *r);
}

}  // namespace morvandel
