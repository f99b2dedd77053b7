/*
 * Translates between the model's kinds and the type names of the exchange format. For writing, the
 * five generic kinds get a layer prefix found from their direct neighbours in the model, and the
 * other kinds have a name of their own. For reading, a table folds the layered and older names
 * into the model's kinds, with the display names as a second source. Both directions work on exact
 * text, so a spelling changed on one side has to be accepted on the other.
 */
#include "core/exchange/ameff_types.hpp"

#include <algorithm>
#include <array>

namespace morvandel {

namespace {

// Shared by the single and the all-at-once prefix functions, so that they cannot disagree on which
// links count.
bool counts_for_layer(RelationshipKind kind) {
    return kind == RelationshipKind::Composition || kind == RelationshipKind::Aggregation ||
           kind == RelationshipKind::Assignment || kind == RelationshipKind::Realization;
}

// 0 Business, 1 Technology, 2 Application: the answer only ever rises.
int layer_rank(ElementType neighbour) {
    switch (layer(neighbour)) {
        case Layer::Application:
            return 2;
        case Layer::Technology:
            return 1;
        // Every layer other than the two above lands here, not just the business one, so such
        // neighbours leave the answer at "Business".
        default:
            return 0;
    }
}

// Indexed by the result of layer_rank; the order here must follow the ranks there.
constexpr std::array<std::string_view, 3> kPrefixes = {"Business", "Technology", "Application"};

// Turns a display name into a type name by dropping spaces: "Application Component" would become
// "ApplicationComponent". Other characters stay, and so does the case.
std::string without_blanks(std::string_view label) {
    std::string out;
    for (char c : label)
        if (c != ' ') out.push_back(c);
    return out;
}

bool is_generic(ElementType kind) {
    return kind == ElementType::Process || kind == ElementType::Function || kind == ElementType::Event ||
           kind == ElementType::Service || kind == ElementType::Collaboration;
}

}  // namespace

std::string_view ameff_layer_prefix(const Model& model, const Id& element) {
    // An element without neighbours that count keeps this 0 and is written as "Business".
    int rank = 0;
    for (const auto& r : model.relationships) {
        if (!counts_for_layer(r.kind.kind)) continue;
        if (r.source != element && r.target != element) continue;
        // The end opposite to the element. For a relationship from an element to itself this is
        // the element again.
        const Id& other = r.target == element ? r.source : r.target;
        const Element* e = model.element(other);
        // An end that is not an element of the model says nothing about the layer.
        if (!e) continue;
        rank = std::max(rank, layer_rank(e->kind));
        // 2 is the highest rank, so later relationships cannot change the answer. A technology
        // neighbour followed by an application one takes the rank from 0 to 1 to 2, hence
        // "Application".
        if (rank == 2) break;
    }
    return kPrefixes[static_cast<std::size_t>(rank)];
}

std::vector<std::string_view> ameff_layer_prefixes(const Model& model) {
    // One rank per element, at the same position as in model.elements; the result keeps that
    // order, and callers index it by element position.
    std::vector<int> rank(model.elements.size(), 0);
    for (const auto& r : model.relationships) {
        if (!counts_for_layer(r.kind.kind)) continue;
        const auto s = model.element_position(r.source);
        const auto t = model.element_position(r.target);
        if (!s || !t) continue;
        // Each relationship raises both of its ends. The rank comes from the neighbour's kind and
        // not from the rank gathered so far, so the order of the relationships does not matter and
        // a layer does not spread along a chain of generic elements.
        rank[*s] = std::max(rank[*s], layer_rank(model.elements[*t].kind));
        rank[*t] = std::max(rank[*t], layer_rank(model.elements[*s].kind));
    }
    std::vector<std::string_view> out;
    out.reserve(rank.size());
    for (int r : rank) out.push_back(kPrefixes[static_cast<std::size_t>(r)]);
    return out;
}

std::string ameff_element_type_name(const Element& element, std::string_view layer_prefix) {
    switch (element.kind) {
        case ElementType::Role:
            // A role has one written name and ignores the prefix, even next to application
            // elements.
            return "BusinessRole";
        case ElementType::Junction:
            return element.or_junction ? "OrJunction" : "AndJunction";
        case ElementType::CourseOfAction:
            // Spelled out here instead of derived from the display name. The reading table takes
            // this spelling and "CourseofAction" alike.
            return "CourseOfAction";
        default:
            break;
    }
    // A Process with the prefix "Application" becomes "ApplicationProcess".
    if (is_generic(element.kind)) return std::string(layer_prefix) + std::string(variant_name(element.kind));
    return without_blanks(display_name(element.kind));
}

std::string ameff_element_type_name(const Model& model, const Element& element) {
    // Other kinds do not use the prefix, so the scan over all relationships is skipped for them.
    // To write many elements, one call of ameff_layer_prefixes avoids a scan for each.
    if (!is_generic(element.kind)) return ameff_element_type_name(element, {});
    return ameff_element_type_name(element, ameff_layer_prefix(model, element.id));
}

std::string_view ameff_relationship_type_name(RelationshipKind kind) { return variant_name(kind); }

std::optional<std::string_view> ameff_access_type_name(AccessKind access) {
    // Plain access is expressed by leaving the attribute out; parse_ameff_relationship_type turns
    // a missing accessType back into plain Access.
    if (access == AccessKind::Access) return std::nullopt;
    return variant_name(access);
}

std::optional<std::pair<ElementType, bool>> parse_ameff_element_type(std::string_view type) {
    struct Fold {
        std::string_view text;
        ElementType kind;
    };
    // Names that a display name would not yield, or that fold into another kind. The layer is lost
    // in the folding: "ApplicationProcess" and "TechnologyProcess" both become Process, and a
    // later write works the layer out anew. "Constraint" likewise comes in as a Requirement.
    static constexpr Fold folds[] = {
        {"Role", ElementType::Role},
        {"BusinessRole", ElementType::Role},
        {"Event", ElementType::Event},
        {"BusinessEvent", ElementType::Event},
        {"ApplicationEvent", ElementType::Event},
        {"TechnologyEvent", ElementType::Event},
        {"ImplementationEvent", ElementType::Event},
        {"Process", ElementType::Process},
        {"Interaction", ElementType::Process},
        {"BusinessProcess", ElementType::Process},
        {"ApplicationProcess", ElementType::Process},
        {"TechnologyProcess", ElementType::Process},
        {"BusinessInteraction", ElementType::Process},
        {"ApplicationInteraction", ElementType::Process},
        {"TechnologyInteraction", ElementType::Process},
        {"Service", ElementType::Service},
        {"BusinessService", ElementType::Service},
        {"ApplicationService", ElementType::Service},
        {"TechnologyService", ElementType::Service},
        {"Function", ElementType::Function},
        {"BusinessFunction", ElementType::Function},
        {"ApplicationFunction", ElementType::Function},
        {"TechnologyFunction", ElementType::Function},
        {"Collaboration", ElementType::Collaboration},
        {"BusinessCollaboration", ElementType::Collaboration},
        {"ApplicationCollaboration", ElementType::Collaboration},
        {"TechnologyCollaboration", ElementType::Collaboration},
        {"Contract", ElementType::BusinessObject},
        {"Representation", ElementType::BusinessObject},
        {"Constraint", ElementType::Requirement},
        {"Junction", ElementType::Junction},
        {"OrJunction", ElementType::Junction},
        {"AndJunction", ElementType::Junction},
        {"CourseOfAction", ElementType::CourseOfAction},
        {"CourseofAction", ElementType::CourseOfAction},
    };
    // The flag is true for "OrJunction" alone; "Junction" and "AndJunction" give the same kind
    // with false.
    for (const auto& f : folds)
        if (f.text == type) return std::pair{f.kind, type == "OrJunction"};
    for (auto kind : all_values<ElementType>()) {
        // The table above already holds the accepted spellings of a junction, flag included.
        if (kind == ElementType::Junction) continue;
        // Compares with the same blank-free name that ameff_element_type_name writes for the kinds
        // without a special case.
        if (without_blanks(display_name(kind)) == type) return std::pair{kind, false};
    }
    return std::nullopt;
}

std::optional<RelationshipType> parse_ameff_relationship_type(std::string_view type,
                                                              std::optional<std::string_view> access_type,
                                                              std::optional<std::string_view> is_directed) {
    const auto kind = variant_from_name<RelationshipKind>(type);
    if (!kind) return std::nullopt;
    if (*kind == RelationshipKind::Access) {
        AccessKind access = AccessKind::Access;
        // The text is checked before the conversion because the result is dereferenced without a
        // test. An unknown accessType does not cost the relationship; it stays a plain Access.
        if (access_type && (*access_type == "Read" || *access_type == "Write" || *access_type == "ReadWrite"))
            access = *variant_from_name<AccessKind>(*access_type);
        return RelationshipType::make_access(access);
    }
    if (*kind == RelationshipKind::Association) {
        // "true" and "1" are the two spellings of true in XML Schema.
        const bool directed = is_directed && (*is_directed == "true" || *is_directed == "1");
        return RelationshipType::make_association(directed);
    }
    // The remaining kinds carry no payload, so accessType and isDirected are ignored for them.
    return RelationshipType(*kind);
}

}  // namespace morvandel
