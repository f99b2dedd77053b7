/*
 * Checks the translation between the model's types and the type names of the exchange format, in
 * both directions. For writing, a kind without a layer of its own gets a prefix taken from the
 * elements it is related to, so those tests build a small model first and ask for the name after.
 * For reading, tables pair each text with the kind it must give, or with nothing if it is unknown.
 * The batch computation of the prefixes is held against the one per element on a random model.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/exchange/ameff_types.hpp"

using namespace morvandel;

namespace {

// The id is copied before the element is moved into the model, since e must not be read
// afterwards. The name stays empty, as the type does not depend on it.
Id add(Model& m, ElementType kind) {
    Element e = Element::make(kind, "");
    const Id id = e.id;
    m.append_element(std::move(e));
    return id;
}

// The ends are not required to exist in the model; two tests use this to add a relationship that
// leads nowhere.
void relate(Model& m, RelationshipKind kind, const Id& source, const Id& target) {
    m.append_relationship(Relationship::make(RelationshipType(kind), source, target));
}

// The id must belong to an element of the model, because the pointer from the lookup is
// dereferenced without a check.
std::string type_of(const Model& m, const Id& id) { return ameff_element_type_name(m, *m.element(id)); }

}  // namespace

TEST(AmeffTypes, LayerPrefixFollowsStructuralNeighbours) {
    Model m;
    // Application wins whatever comes first.
    const Id process = add(m, ElementType::Process);
    const Id node = add(m, ElementType::Node);
    const Id component = add(m, ElementType::ApplicationComponent);
    // The node is related first, so code that took the first neighbour it met would answer
    // Technology.
    relate(m, RelationshipKind::Realization, node, process);
    relate(m, RelationshipKind::Assignment, component, process);
    EXPECT_EQ(type_of(m, process), "ApplicationProcess");

    // Technology beats Business.
    const Id service = add(m, ElementType::Service);
    const Id actor = add(m, ElementType::BusinessActor);
    // Here the process element plays no part: the neighbours of service are a node and an actor,
    // and the node decides.
    relate(m, RelationshipKind::Realization, node, service);
    relate(m, RelationshipKind::Aggregation, actor, service);
    EXPECT_EQ(type_of(m, service), "TechnologyService");

    // Serving and Association do not count.
    const Id function = add(m, ElementType::Function);
    // One relationship in each direction, both with an application component. If either counted,
    // the prefix would be Application; with none left, Business is the default.
    relate(m, RelationshipKind::Serving, component, function);
    relate(m, RelationshipKind::Association, function, component);
    EXPECT_EQ(type_of(m, function), "BusinessFunction");

    // A missing other end is passed over.
    const Id collaboration = add(m, ElementType::Collaboration);
    // The random id names no element. The search must neither stop there nor dereference the
    // failed lookup, but go on to the node.
    relate(m, RelationshipKind::Composition, collaboration, Id::new_random());
    relate(m, RelationshipKind::Composition, collaboration, node);
    EXPECT_EQ(type_of(m, collaboration), "TechnologyCollaboration");

    // No relationships at all gives the default, Business.
    EXPECT_EQ(type_of(m, add(m, ElementType::Event)), "BusinessEvent");
}

TEST(AmeffTypes, OnePassPrefixesMatchTheWalkPerElement) {
    // The fixed seed gives the same model on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    const RelationshipKind kinds[] = {RelationshipKind::Composition, RelationshipKind::Aggregation,
                                      RelationshipKind::Assignment,  RelationshipKind::Realization,
                                      RelationshipKind::Serving,     RelationshipKind::Flow};
    Model m;
    std::vector<Id> ids;
    // The cast relies on the kinds being numbered from 0 up to kElementTypeCount - 1 without gaps.
    for (int i = 0; i < 300; ++i) ids.push_back(add(m, static_cast<ElementType>(rng() % kElementTypeCount)));
    for (int i = 0; i < 600; ++i) {
        const Id& s = ids[rng() % ids.size()];
        // About one target in twenty is an id outside the model, so both computations also meet
        // missing ends. Source and target may be the same element.
        const Id t = rng() % 20 == 0 ? Id::new_random() : ids[rng() % ids.size()];
        relate(m, kinds[rng() % std::size(kinds)], s, t);
    }
    const auto prefixes = ameff_layer_prefixes(m);
    ASSERT_EQ(prefixes.size(), m.elements.size());
    int application = 0, technology = 0;
    for (std::size_t i = 0; i < m.elements.size(); ++i) {
        // The results are matched by position: entry i belongs to element i of the model.
        EXPECT_EQ(prefixes[i], ameff_layer_prefix(m, m.elements[i].id)) << i;
        application += prefixes[i] == "Application";
        technology += prefixes[i] == "Technology";
    }
    // Guards the comparison itself: if no element got these prefixes, two functions that both
    // answered Business would agree and prove nothing.
    EXPECT_GT(application, 0);
    EXPECT_GT(technology, 0);
}

TEST(AmeffTypes, WrittenElementTypes) {
    Model m;
    struct Case {
        ElementType kind;
        bool or_junction;
        const char* written;
    };
    // The model stays empty, so Role falls back to the Business prefix. The other kinds here are
    // written without a prefix from neighbours, and the flag chooses between the two junction
    // names.
    const Case cases[] = {
        {ElementType::Role, false, "BusinessRole"},
        {ElementType::Junction, false, "AndJunction"},
        {ElementType::Junction, true, "OrJunction"},
        {ElementType::CourseOfAction, false, "CourseOfAction"},
        {ElementType::ValueStream, false, "ValueStream"},
        {ElementType::BusinessActor, false, "BusinessActor"},
        {ElementType::CommunicationNetwork, false, "CommunicationNetwork"},
        {ElementType::WorkPackage, false, "WorkPackage"},
        {ElementType::Path, false, "Path"},
    };
    for (const auto& c : cases) {
        Element e = Element::make(c.kind, "");
        e.or_junction = c.or_junction;
        // The element is passed by itself and is not in the model, which serves just to look up
        // neighbours.
        EXPECT_EQ(ameff_element_type_name(m, e), c.written);
    }
}

TEST(AmeffTypes, ReadElementTypes) {
    struct Case {
        const char* text;
        // The flag in the pair tells an or-junction from an and-junction; nullopt means the text
        // is not a known type.
        std::optional<std::pair<ElementType, bool>> expected;
    };
    // A layer prefix is dropped, several types fold onto one kind, and two spellings of
    // CourseOfAction are accepted. Otherwise the match is exact: a change of case or an added
    // space makes the text unknown.
    const Case cases[] = {
        {"BusinessRole", {{ElementType::Role, false}}},
        {"ImplementationEvent", {{ElementType::Event, false}}},
        {"Interaction", {{ElementType::Process, false}}},
        {"TechnologyInteraction", {{ElementType::Process, false}}},
        {"ApplicationService", {{ElementType::Service, false}}},
        {"TechnologyCollaboration", {{ElementType::Collaboration, false}}},
        {"Contract", {{ElementType::BusinessObject, false}}},
        {"Representation", {{ElementType::BusinessObject, false}}},
        {"Constraint", {{ElementType::Requirement, false}}},
        {"OrJunction", {{ElementType::Junction, true}}},
        {"AndJunction", {{ElementType::Junction, false}}},
        {"Junction", {{ElementType::Junction, false}}},
        {"CourseOfAction", {{ElementType::CourseOfAction, false}}},
        {"CourseofAction", {{ElementType::CourseOfAction, false}}},
        {"ValueStream", {{ElementType::ValueStream, false}}},
        {"Equipment", {{ElementType::Equipment, false}}},
        {"Gap", std::nullopt},
        {"businessactor", std::nullopt},
        {"Business Actor", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_ameff_element_type(c.text), c.expected);
    }
    // Every kind but the generic ones reads back from what is written.
    Model m;
    for (auto kind : all_values<ElementType>()) {
        const auto back = parse_ameff_element_type(ameff_element_type_name(m, Element::make(kind, "")));
        // A kind whose written name cannot be read back stops the loop here, with its name in the
        // message.
        ASSERT_TRUE(back.has_value()) << variant_name(kind);
        EXPECT_EQ(back->first, kind);
    }
}

TEST(AmeffTypes, RelationshipTypes) {
    using K = RelationshipKind;
    using T = RelationshipType;
    // For both attributes nullopt means absent from the file, which is not the same as present
    // with an unknown value.
    struct Case {
        const char* type;
        std::optional<std::string_view> access;
        std::optional<std::string_view> directed;
        std::optional<RelationshipType> expected;
    };
    // Each attribute counts for its own type and is ignored elsewhere, as Specialization shows. An
    // absent or unknown access falls back to Access, and just "true" and "1" make an association
    // directed.
    const Case cases[] = {
        {"Serving", std::nullopt, std::nullopt, T(K::Serving)},
        {"Specialization", "Write", "true", T(K::Specialization)},
        {"Access", "Write", std::nullopt, T::make_access(AccessKind::Write)},
        {"Access", "ReadWrite", std::nullopt, T::make_access(AccessKind::ReadWrite)},
        {"Access", "Access", std::nullopt, T::make_access(AccessKind::Access)},
        {"Access", "write", std::nullopt, T::make_access(AccessKind::Access)},
        {"Access", std::nullopt, std::nullopt, T::make_access(AccessKind::Access)},
        {"Association", std::nullopt, "true", T::make_association(true)},
        {"Association", std::nullopt, "1", T::make_association(true)},
        {"Association", std::nullopt, "True", T::make_association(false)},
        {"Association", std::nullopt, "false", T::make_association(false)},
        {"Association", std::nullopt, std::nullopt, T::make_association(false)},
        {"Specialisation", std::nullopt, std::nullopt, std::nullopt},
        {"serving", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto got = parse_ameff_relationship_type(c.type, c.access, c.directed);
        // Both sides must agree on having a value before either is dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_TRUE(*got == *c.expected);
        }
    }
    EXPECT_EQ(ameff_access_type_name(AccessKind::Read), "Read");
    // Plain access has no name to write. That loses nothing, since a missing attribute is read as
    // Access again.
    EXPECT_EQ(ameff_access_type_name(AccessKind::Access), std::nullopt);
}
