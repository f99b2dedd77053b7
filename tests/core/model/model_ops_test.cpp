/*
 * Checks the Model operations that add, change, remove and find elements and relationships, and
 * the reading of role and criticality texts. Adding a relationship or changing its kind first
 * looks up the source and the target, then asks the rule table whether their element kinds allow
 * it; changing an element's kind puts the relationships attached to it to the same rules. A
 * refusal comes back as an error in the result and must leave the model as it was. Removal asks no
 * rules and clears what pointed at the removed element. Tests that need a broken model write to
 * the lists directly, because add_relationship would refuse such an entry.
 */
#include <gtest/gtest.h>

#include "core/model/model.hpp"
#include "core/model/relationship_rules.hpp"

using namespace morvandel;

namespace {
// These kinds need nothing besides the kind itself. Access also carries an AccessKind and
// association a flag, so the tests build those with their own make functions.
const RelationshipType kServing{RelationshipKind::Serving};
const RelationshipType kAssignment{RelationshipKind::Assignment};
const RelationshipType kComposition{RelationshipKind::Composition};
}  // namespace

TEST(ModelOps, AddElementEntersIndexAtOnce) {
    Model m = Model::make("m");
    const Id a = m.add_element(ElementType::Process, "");
    const Id b = m.add_element(ElementType::Role, "  Rol ");
    EXPECT_NE(a, b);
    // The cached position is read before any lookup, because a lookup could fill the map and hide
    // a missing entry.
    EXPECT_EQ(m.element_index().cached(b), 1u);
    EXPECT_EQ(m.element(b)->name, "  Rol ");  // taken as given
    EXPECT_EQ(m.element(a)->kind, ElementType::Process);
}

TEST(ModelOps, AddRelationshipChecksEndsThenTable) {
    Model m = Model::make("m");
    const Id object = m.add_element(ElementType::BusinessObject, "o");
    const Id process = m.add_element(ElementType::Process, "p");
    const Id actor = m.add_element(ElementType::BusinessActor, "a");
    const Id role = m.add_element(ElementType::Role, "r");
    const Id nowhere = Id::new_random(), nowhere2 = Id::new_random();

    struct Case {
        RelationshipType kind;
        Id source, target;
        std::string message;  // empty: added
    };
    // The row with two unknown ends expects the source in its message, and the next row, with a
    // valid source, expects the target. Both use an id without an element, so there is no element
    // kind to put to the table and the ends have to be checked first.
    const Case cases[] = {
        {kServing, object, process, "Serving van Business Object naar Process is niet toegestaan"},
        {RelationshipType::make_access(AccessKind::Write), actor, role,
         "Access van Business Actor naar Role is niet toegestaan"},
        {kServing, nowhere, nowhere2, "element " + nowhere.to_string() + " bestaat niet"},
        {kServing, object, nowhere2, "element " + nowhere2.to_string() + " bestaat niet"},
        {RelationshipType::make_association(true), object, process, ""},
        {RelationshipType::make_association(false), process, process, ""},
        {kAssignment, actor, role, ""},
        {kAssignment, actor, role, ""},  // duplicates are allowed
    };
    std::vector<Id> added;
    for (const auto& c : cases) {
        // The size is taken before each call so that a refused relationship can be shown to have
        // left nothing behind in the list.
        const std::size_t before = m.relationships.size();
        auto r = m.add_relationship(c.kind, c.source, c.target);
        if (c.message.empty()) {
            ASSERT_TRUE(r.ok()) << r.error().to_string();
            const Relationship* rel = m.relationship(r.value());
            ASSERT_NE(rel, nullptr);
            EXPECT_EQ(rel->kind, c.kind);
            EXPECT_EQ(rel->source, c.source);
            EXPECT_EQ(rel->target, c.target);
            added.push_back(r.value());
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().to_string(), c.message);
            EXPECT_EQ(m.relationships.size(), before);
        }
    }
    // The first two accepted rows are the associations, so added[2] and added[3] are the two equal
    // assignments. Each gets its own id, and removing one by id can leave the other.
    EXPECT_NE(added[2], added[3]);
    // The error is compared as a value here, which also covers the two element kinds and the
    // relationship type it carries, not just its text.
    const auto refused = m.add_relationship(kServing, object, process);
    EXPECT_EQ(refused.error(),
              RelationshipError::not_allowed(ElementType::BusinessObject, ElementType::Process, kServing));
    EXPECT_EQ(m.relationship_ends(added[2]), (std::pair{actor, role}));
    EXPECT_EQ(m.relationship_ends(nowhere), std::nullopt);
}

TEST(ModelOps, ChangeRelationshipKindKeepsEverythingElseAndRefusesWithoutChange) {
    Model m = Model::make("m");
    const Id actor = m.add_element(ElementType::BusinessActor, "a");
    const Id role = m.add_element(ElementType::Role, "r");
    const Id rel = m.add_relationship(kAssignment, actor, role).value();
    // A name and a role are set so that a change of kind that rebuilt the relationship from its
    // kind and ends would be noticed: both would be lost.
    m.relationship_mut(rel)->name = "speelt";
    m.relationship_mut(rel)->raci = RaciRole::Informed;
    const Relationship before = *m.relationship(rel);

    const Id unknown = Id::new_random();
    auto missing = m.change_relationship_kind(unknown, kServing);
    ASSERT_FALSE(missing.ok());
    // An unknown relationship id is reported through the same error as an unknown element, with
    // the relationship's id in it. A caller cannot tell the two apart by the variant.
    EXPECT_EQ(missing.error(), RelationshipError::unknown_element(unknown));

    auto refused = m.change_relationship_kind(rel, RelationshipType::make_access(AccessKind::Read));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().to_string(), "Access van Business Actor naar Role is niet toegestaan");
    EXPECT_EQ(*m.relationship(rel), before);

    ASSERT_TRUE(m.change_relationship_kind(rel, RelationshipType::make_association(true)).ok());
    Relationship expected = before;
    expected.kind = RelationshipType::make_association(true);
    EXPECT_EQ(*m.relationship(rel), expected);

    // An end that went missing is named, the source first.
    m.elements.erase(m.elements.begin());
    // Assignment from this actor to this role was accepted earlier, so the refusal comes from the
    // erased actor alone. The ends are looked up again at every change, not just when the
    // relationship is added.
    auto dangling = m.change_relationship_kind(rel, kAssignment);
    ASSERT_FALSE(dangling.ok());
    EXPECT_EQ(dangling.error(), RelationshipError::unknown_element(actor));
}

TEST(ModelOps, CheckRelationshipsAnswersFirstFailureInListOrder) {
    Model m = Model::make("m");
    const Id object = m.add_element(ElementType::BusinessObject, "o");
    const Id process = m.add_element(ElementType::Process, "p");
    ASSERT_TRUE(m.add_relationship(RelationshipType::make_association(false), object, process).ok());
    EXPECT_TRUE(m.check_relationships().ok());

    const Id ghost = Id::new_random();
    // Both entries are wrong in different ways. The answer follows their order in the list, not
    // the sort of error: the forbidden one at index 1 comes first, and the missing target is
    // reported once that one is erased.
    m.relationships.push_back(Relationship::make(kServing, object, process));  // not allowed
    m.relationships.push_back(Relationship::make(kServing, process, ghost));   // missing target
    auto first = m.check_relationships();
    ASSERT_FALSE(first.ok());
    EXPECT_EQ(first.error().variant, RelationshipError::Variant::NotAllowed);
    m.relationships.erase(m.relationships.begin() + 1);
    EXPECT_EQ(m.check_relationships().error(), RelationshipError::unknown_element(ghost));
}

TEST(ModelOps, ChangeElementKindNamesFirstBreakingRelationship) {
    Model m = Model::make("m");
    const Id actor = m.add_element(ElementType::BusinessActor, "a");
    const Id role = m.add_element(ElementType::Role, "r");
    const Id lonely = m.add_element(ElementType::Process, "p");
    ASSERT_TRUE(m.add_relationship(kAssignment, actor, role).ok());
    ASSERT_TRUE(m.add_relationship(RelationshipType::make_association(false), actor, actor).ok());

    // The actor has an assignment to the role and an association with itself. The assignment
    // breaks under the new kind, and the message names it by its relationship kind.
    auto refused = m.change_element_kind(actor, ElementType::BusinessObject);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Kan geen Business Object worden: de Assignment-relatie mag dan niet meer");
    EXPECT_EQ(m.element(actor)->kind, ElementType::BusinessActor);

    // This is a precondition on the rule table. If the table stops allowing the pair, the test
    // fails here and not in the change of kind below, where the cause would be harder to see.
    ASSERT_TRUE(relationship_allowed(kAssignment, ElementType::Collaboration, ElementType::Role));
    EXPECT_TRUE(m.change_element_kind(actor, ElementType::Collaboration).ok());
    EXPECT_EQ(m.element(actor)->kind, ElementType::Collaboration);

    EXPECT_TRUE(m.change_element_kind(lonely, ElementType::Goal).ok());
    EXPECT_EQ(m.element(lonely)->kind, ElementType::Goal);

    // A relationship whose other end is gone never blocks.
    m.elements.erase(m.elements.begin() + 1);  // the role
    // This is the same change that was refused above. With the role gone the assignment no longer
    // counts, and the association of the actor with itself allows the new kind.
    EXPECT_TRUE(m.change_element_kind(actor, ElementType::BusinessObject).ok());

    // An unknown element changes nothing.
    const Model before = m;
    // An unknown id counts as success here, unlike in change_relationship_kind, so a caller that
    // must know whether the element exists has to look it up first.
    EXPECT_TRUE(m.change_element_kind(Id::new_random(), ElementType::Goal).ok());
    EXPECT_EQ(m, before);
}

TEST(ModelOps, RemoveElementTakesRelationshipsAndColumnReferences) {
    Model m = Model::make("m");
    const Id table = m.add_element(ElementType::DataObject, "klant");
    const Id other = m.add_element(ElementType::DataObject, "order");
    const Id third = m.add_element(ElementType::DataObject, "regel");
    // One column refers to the table that will be removed and the other to a table that stays.
    // Removal must empty the first reference, keep the column itself and leave the second
    // reference alone.
    m.element_mut(other)->columns = {Column{"klant_id", "INTEGER", false, true, false, table},
                                     Column{"regel_id", "INTEGER", false, false, false, third}};
    // The relationships to be removed have the table as target, as source and as both. Those that
    // stay lie between and after them, so the checks below also show that the survivors keep their
    // order.
    const Id in = m.add_relationship(kComposition, other, table).value();
    const Id out = m.add_relationship(kComposition, table, third).value();
    const Id keep1 = m.add_relationship(kComposition, other, third).value();
    const Id self = m.add_relationship(RelationshipType::make_association(false), table, table).value();
    const Id keep2 = m.add_relationship(kComposition, third, other).value();

    m.remove_element(table);
    EXPECT_EQ(m.element(table), nullptr);
    ASSERT_EQ(m.elements.size(), 2u);
    EXPECT_EQ(m.element(other)->columns[0].references, std::nullopt);
    EXPECT_EQ(m.element(other)->columns[1].references, third);
    ASSERT_EQ(m.relationships.size(), 2u);
    EXPECT_EQ(m.relationships[0].id, keep1);
    EXPECT_EQ(m.relationships[1].id, keep2);
    // After the removal the first position, where the first of these used to be, holds keep1. A
    // lookup that trusted an old position would return that relationship instead of null.
    for (Id gone : {in, out, self}) EXPECT_EQ(m.relationship(gone), nullptr);

    // An id that no element has still takes the relationships that name it.
    const Id ghost = Id::new_random();
    m.relationships.push_back(Relationship::make(kComposition, other, ghost));
    m.remove_element(ghost);
    EXPECT_EQ(m.relationships.size(), 2u);

    // The list is now keep1, keep2, keep1. Removing by id takes out every entry with that id, not
    // just the first, so one relationship is left.
    m.relationships.push_back(m.relationships[0]);  // a repeated id
    m.remove_relationship(keep1);
    ASSERT_EQ(m.relationships.size(), 1u);
    EXPECT_EQ(m.relationships[0].id, keep2);
}

TEST(ModelOps, FindNestingRelationshipMatchesVariantOnly) {
    Model m = Model::make("m");
    const Id app = m.add_element(ElementType::ApplicationComponent, "app");
    const Id data = m.add_element(ElementType::DataObject, "data");
    const Id comp = m.add_element(ElementType::ApplicationComponent, "part");
    // Read access is added before write access. Asking for write below therefore answers the read
    // one: the access kind is ignored and the first match in the list wins.
    const Id read = m.add_relationship(RelationshipType::make_access(AccessKind::Read), app, data).value();
    m.add_relationship(RelationshipType::make_access(AccessKind::Write), app, data).value();
    const Id composition = m.add_relationship(kComposition, app, comp).value();
    ASSERT_TRUE(m.add_relationship(kServing, comp, app).ok());
    ASSERT_TRUE(m.add_relationship(RelationshipType::make_association(false), app, data).ok());

    EXPECT_EQ(m.find_nesting_relationship(app, data, RelationshipType::make_access(AccessKind::Write)), read);
    EXPECT_EQ(m.find_nesting_relationship(app, comp, kComposition), composition);
    EXPECT_EQ(m.find_nesting_relationship(comp, app, kComposition), std::nullopt);  // direction counts
    // A serving relationship from comp to app does exist, as does the association asked for next.
    // Both answer none because of their kind, not because nothing was found between the elements.
    EXPECT_EQ(m.find_nesting_relationship(comp, app, kServing), std::nullopt);      // never a nesting kind
    EXPECT_EQ(m.find_nesting_relationship(app, data, RelationshipType::make_association(false)),
              std::nullopt);
}

// Releasing a nesting removes a relationship a nesting made only when it joins the child and
// the parent named, either way.
TEST(ModelOps, ReleasingANestingRemovesOnlyARelationshipBetweenTheChildAndItsParent) {
    Model m = Model::make("m");
    const Id group = m.add_element(ElementType::Grouping, "groep");
    const Id a = m.add_element(ElementType::Process, "a");
    const Id b = m.add_element(ElementType::Process, "b");
    struct Case {
        Id child, parent;
        bool removed;
    };
    // The relationship made in the loop always joins group and a. The first two rows name that
    // pair in both orders; each of the others has b in place of one of them, so the relationship
    // must stay.
    const Case cases[] = {{a, group, true}, {group, a, true}, {b, group, false}, {a, b, false}, {b, a, false}};
    for (const Case& c : cases) {
        const Id made = m.add_nesting_relationship(RelationshipKind::Aggregation, group, a).value();
        EXPECT_EQ(m.release_nesting_relationship(made, c.child, c.parent, {}), c.removed);
        EXPECT_EQ(m.relationship(made) == nullptr, c.removed);
        // A refused release leaves the relationship in place. It is removed here so that each case
        // starts with a model without relationships.
        if (m.relationship(made)) m.remove_relationship(made);
    }
}

TEST(ModelOps, RaciRoleAndCriticalityFromText) {
    const std::pair<const char*, std::optional<RaciRole>> roles[] = {
        {" r ", RaciRole::Responsible},
        {"A", RaciRole::Accountable},
        {"\u00a0c\t", RaciRole::Consulted},
        {"i", RaciRole::Informed},
        {"ACCOUNTABLE", RaciRole::Accountable},
        {"Informed", RaciRole::Informed},
        {" consulted\n", RaciRole::Consulted},
        {"responsible", RaciRole::Responsible},
        {"RA", std::nullopt},
        {"resp", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
        {"informed!", std::nullopt},
    };
    for (const auto& [text, role] : roles) EXPECT_EQ(raci_role_from_text(text), role) << text;

    // The text "geen" is a level of its own, Criticality::None, and differs from the empty answer
    // for a text that is not recognised. Code that treats the two alike would turn a typing error
    // into a stated level.
    const std::pair<const char*, std::optional<Criticality>> levels[] = {
        {" Hoog ", Criticality::High},
        {"geen", Criticality::None},
        {"BEPERKT", Criticality::Limited},
        {"gemiddeld", Criticality::Medium},
        {"\u3000Extreem", Criticality::Extreme},
        {"hoger", std::nullopt},
        {"onbekend", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, level] : levels) EXPECT_EQ(criticality_from_dutch(text), level) << text;
}
