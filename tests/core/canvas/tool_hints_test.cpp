// The status bar's hint for every tool, with and without bulk placing.
#include <gtest/gtest.h>

#include "core/by_notation/tool_hints.hpp"

namespace morvandel::testing {
namespace {

// Builds a state that differs from the default only in tool and bulk, the two inputs this test
// varies.
CanvasState with(CanvasTool tool, bool bulk = false) {
    CanvasState s;
    s.tool = tool;
    s.bulk = bulk;
    return s;
}

TEST(ToolHints, EveryToolHasItsText) {
    using T = CanvasTool::Tag;
    // CanvasTool::of is given only the tag; what the tool places or connects is set in a separate
    // field afterwards. The hint takes its noun from that field, such as "Business Actor" here.
    CanvasTool actor = CanvasTool::of(T::PlaceElement);
    actor.element_type = ElementType::BusinessActor;
    CanvasTool flow = CanvasTool::of(T::Connect);
    flow.relationship = RelationshipKind::Flow;
    CanvasTool task = CanvasTool::of(T::PlaceBpmn);
    task.bpmn = BpmnKind::ServiceTask;
    CanvasTool table = CanvasTool::of(T::PlaceErd);
    // With the flag set, the ERD hint speaks of a table ("tabel") and of the database around it.
    table.flag = true;
    // No further field is set, so this covers the organigram tool's default, whose hint is about a
    // department ("afdeling").
    CanvasTool department = CanvasTool::of(T::PlaceOrganigram);
    CanvasTool knowledge = CanvasTool::of(T::PlaceDmn);
    knowledge.dmn = DmnKind::KnowledgeModel;
    CanvasTool authority = CanvasTool::of(T::ConnectDmn);
    authority.drd = DrdRequirementKind::Authority;
    struct Case {
        CanvasState state;
        // The view points at string literals, which live as long as the program, so storing it in
        // the array leaves nothing dangling.
        std::string_view hint;
    };
    // Adjacent literals join into one text, so the blank at the end of a piece is part of the
    // hint: "om " followed by "de naam". The rows for PlaceExisting, Flow and Authority set bulk
    // and still expect their ordinary text, since bulk mode has its own wording only for tools
    // that make a new node. Each of those placing tools therefore has two rows, one without bulk
    // and one with it.
    const Case cases[] = {
        {with(CanvasTool::select()),
         "Sleep over het canvas om te selecteren, een element in een ander om te nesten, dubbelklik (of F2) "
         "om "
         "de naam te wijzigen. Dubbelklik op een view-verwijzing opent de view. Hoeken: formaat. Scroll: "
         "pannen, knijp of ctrl+scroll: zoomen."},
        {with(CanvasTool::of(T::Pan)), "Sleep om het canvas te verschuiven. Esc: terug naar Selecteren."},
        {with(actor),
         "Klik op het canvas (of in een element) om een Business Actor te plaatsen. Esc annuleert; "
         "dubbelklik "
         "in het palet voor bulkmodus."},
        {with(actor, true),
         "Bulkmodus: elke klik maakt een nieuwe Business Actor; typ de naam en klik voor de volgende. Esc "
         "stopt."},
        {with(CanvasTool::of(T::PlaceExisting), true),
         "Klik op het canvas om het element in deze view te plaatsen. Esc annuleert."},
        {with(flow, true), "Sleep van bron naar doel voor een Flow-relatie. Esc annuleert."},
        {with(CanvasTool::of(T::ConnectChoose)),
         "Sleep van bron naar doel en kies dan een van de toegestane relaties. Esc annuleert."},
        {with(task),
         "Klik op het canvas (of in een pool of lane) om een Service task te plaatsen. In ArchiMate: "
         "Process; "
         "toe te wijzen aan een Application Component."},
        {with(task, true), "Bulkmodus: elke klik maakt een nieuwe Service task. Esc stopt."},
        {with(table),
         "Klik op het canvas (een tabel in een database) om een tabel te plaatsen. In ArchiMate: Artifact; "
         "realiseert de database (Data Object) eromheen."},
        {with(table, true), "Bulkmodus: elke klik maakt een nieuwe tabel. Esc stopt."},
        {with(department),
         "Klik op het canvas, of op een afdeling om er een afdeling onder te hangen. In ArchiMate: Business "
         "Actor; composition vanuit de afdeling erboven."},
        {with(department, true), "Bulkmodus: elke klik maakt een nieuwe afdeling. Esc stopt."},
        {with(CanvasTool::of(T::ConnectOrganigram)),
         "Sleep van een afdeling of functie naar de afdeling erboven. In ArchiMate: composition (afdeling) "
         "of "
         "assignment (functie). Esc annuleert."},
        {with(knowledge),
         "Klik op het canvas om een Business knowledge model te plaatsen. In ArchiMate: Function; serving "
         "naar "
         "de decisions die hem gebruiken."},
        {with(knowledge, true), "Bulkmodus: elke klik maakt een nieuwe Business knowledge model. Esc stopt."},
        {with(authority, true),
         "Sleep van bron naar doel voor een Authority requirement. In ArchiMate: Realization: de decision of "
         "het kennismodel realiseert de requirement; tussen bronnen: influence."},
    };
    // The whole text is compared, so any change of wording in the hints needs the same change in
    // this table. EXPECT_EQ does not stop the loop, and a mismatch prints both texts, which is
    // enough to identify the row.
    for (const Case& c : cases) EXPECT_EQ(tool_hint_text(c.state), c.hint);
}

}  // namespace
}  // namespace morvandel::testing
