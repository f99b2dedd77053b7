// The Eigenschappen pane in whole application frames: what each selection shows, text fields
// that edit at every keystroke, the criticality, owner and cost fields, the impact analysis,
// deleting, the views that show an element, and the sections of relationships, view
// references, notes and the repository.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Matches part of the window name, because ImGui builds a child window's name from its parent's: a
// field in a nested child of the pane still counts as being in the pane.
bool in_pane(const WidgetRecord& w) { return w.window.find("eigenschappen-inhoud") != std::string::npos; }
// ImGui gives combo and popup windows names that start with "##". A pane window whose own name
// happens to start that way is kept out by the second test.
bool in_popup(const WidgetRecord& w) { return w.window.starts_with("##") && !in_pane(w); }

// Klant (Business Actor) is assigned to Rol (Business Role); Hoofdview shows Klant and Rol, holds
// a reference to Tweede and a note; Tweede is empty.
struct Sample {
    Document doc;
    // Ids are copied along with the document, so these still find the same element or relationship
    // in the copy that an App installs.
    Id klant, rol, assignment;
};

// Hoofdview is diagrams[0] and Tweede diagrams[1]; many tests index them directly, so the order of
// the two view() calls matters. The reference stores the id of Tweede, not its position.
Sample sample() {
    DocumentBuilder b;
    const std::size_t main = b.view("Hoofdview");
    const std::size_t second = b.view("Tweede");
    Sample s;
    s.klant = b.element(ElementType::BusinessActor, "Klant");
    s.rol = b.element(ElementType::Role, "Rol");
    s.assignment = b.relate(RelationshipKind::Assignment, s.klant, s.rol);
    b.place(main, s.klant, Rect{{20, 20}, {140, 80}});
    b.place(main, s.rol, Rect{{300, 200}, {420, 260}});
    b.doc.diagrams[main].view_refs.push_back(ViewRef{b.doc.diagrams[second].id, Rect{{20, 300}, {160, 360}}});
    b.doc.diagrams[main].notes.push_back(Note{Rect{{200, 20}, {300, 80}}, "Let op"});
    s.doc = std::move(b.doc);
    return s;
}

// The application with only the Eigenschappen pane in its dock, so the whole pane is in sight.
struct App {
    GuiHarness h;
    // Takes the document by value, so a test can pass a copy of a shared sample and still compare
    // against the original. The frames at the end fill the widget log: every lookup below reads
    // last_frame() and would find nothing in a pane that has not been drawn yet.
    explicit App(Document doc) {
        h.app().install_document(std::move(doc), std::nullopt);
        h.app().dock.surfaces.at(0).root = DockNode::leaf(Pane::Properties);
        h.frames(2);
    }
    AppState& app() { return h.app(); }
    // Writes the selection straight into the canvas state, without a click on the canvas. Leaving
    // out `extra` clears an earlier multiple selection, and the frames redraw the pane so that
    // lookups see the new section.
    void select(std::optional<SelectionKind> selection, std::vector<Id> extra = {}) {
        app().canvas.selection = selection;
        app().canvas.extra_selected = std::move(extra);
        h.frames(2);
    }
    // Only one widget kind is collected per call, so buttons need a call of their own: texts()
    // being empty says nothing about them.
    std::vector<std::string> texts(WidgetKind kind = WidgetKind::Text) const {
        std::vector<std::string> out;
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == kind && in_pane(w)) out.push_back(w.text);
        return out;
    }
    // Compares the whole text of a widget of any kind. "Naam" is therefore not found in "Naam van
    // de view", which the checks for absent texts rely on.
    bool shows(std::string_view text) const {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (in_pane(w) && w.text == text) return true;
        return false;
    }
    // The first match in drawing order wins. `where` is a plain function pointer, so only
    // captureless lambdas fit; tests pass one to narrow the search to combo boxes or popups. The
    // record is returned as a copy, because the next frame replaces the log.
    std::optional<WidgetRecord> find(std::string_view text,
                                     bool (*where)(const WidgetRecord&) = in_pane) const {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (where(w) && w.text == text) return w;
        return std::nullopt;
    }
    // The first text field after the label in the pane.
    std::optional<WidgetRecord> field_after(std::string_view label) const {
        // Only a Text widget counts as the label, so a button or field with the same text does not
        // start the search. Once set, the flag stays set: if the label has no field directly below
        // it, the next field further down is returned.
        bool seen = false;
        for (const WidgetRecord& w : h.gui.last_frame().items) {
            if (!in_pane(w)) continue;
            if (w.kind == WidgetKind::Text && w.text == label) seen = true;
            if (seen && w.kind == WidgetKind::InputText) return w;
        }
        return std::nullopt;
    }
    // A click, then one more frame: a popup it opened has its place, a change shows.
    void click(const std::optional<WidgetRecord>& w) {
        // A failed ASSERT returns from this helper only. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_TRUE(w);
        h.click_at(ImVec2((w->min.x + w->max.x) / 2, (w->min.y + w->max.y) / 2));
        h.frame();
    }
    void click(std::string_view text, bool (*where)(const WidgetRecord&) = in_pane) {
        // Looks in the last drawn frame, so a widget that appears because of a model change needs
        // a frame before it can be clicked. Choices in an opened popup need `in_popup`, as the
        // default filter leaves them out.
        auto w = find(text, where);
        ASSERT_TRUE(w) << text;
        click(w);
    }
    // Clicks into the field after the label and types the text (the cursor lands at its end).
    void type_into(std::string_view label, std::string_view text) {
        // Typing adds to what the field already holds: "je" typed after "Klant" gives "Klantje".
        click(field_after(label));
        h.type_text(text);
        h.frame();
    }
};

TEST(PropertiesPane, EachSelectionShowsItsSection) {
    const Sample s = sample();
    struct Case {
        const char* what;
        std::optional<SelectionKind> selection;
        std::vector<Id> extra;
        std::vector<std::string> shown;
        std::vector<std::string> not_shown;
    };
    // Texts are compared whole, so "Repository" can be absent for an element while "Verwijderen
    // uit repository" is shown. In the first case the relationship is the main selection, yet the
    // extra elements decide: the summary of the two elements replaces the relationship's section.
    const Case cases[] = {
        {"several elements, with a relationship",
         SelectionKind::relationship(s.assignment),
         {s.klant, s.rol},
         {"2 elementen geselecteerd",
          "Sleep om ze samen te verplaatsen of vanuit de repository samen in een view te zetten; Delete "
          "haalt "
          "ze uit deze view."},
         {"Assignment van Klant naar Rol", "Naam"}},
        {"one element",
         SelectionKind::element(s.klant),
         {},
         {"Business Actor (Business)", "Naam", "Documentatie", "Kriticiteit", "Eigenaar", "Kosten", "€",
          "per jaar", "Impactanalyse…", "In views: Hoofdview", "Verwijderen uit repository"},
         {"Repository"}},
        {"one relationship",
         SelectionKind::relationship(s.assignment),
         {},
         {"Assignment van Klant naar Rol", "Naam", "Verwijderen uit repository"},
         {"Lijnstijl", "Kardinaliteit", "Gericht"}},
        {"one view reference",
         SelectionKind::view_ref(0),
         {},
         {"Verwijzing naar een view", "Naam van de view", "View openen",
          "Dubbelklik op het canvas opent de view; Delete haalt de verwijzing uit deze view."},
         {}},
        {"one note", SelectionKind::note(0), {}, {"Notitie (alleen in deze view)", "Verwijderen"}, {}},
        {"nothing", std::nullopt, {}, {"Repository", "View", "View verwijderen"}, {"Naam"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new application for each case, so no selection, focus or edit buffer carries over from
        // the previous one.
        App a(s.doc);
        a.select(c.selection, c.extra);
        for (const std::string& t : c.shown) EXPECT_TRUE(a.shows(t)) << t;
        for (const std::string& t : c.not_shown) EXPECT_FALSE(a.shows(t)) << t;
    }
}

// A selection can outlive what it points to. The pane must then draw nothing at all, rather than
// fall back to the repository section that belongs to having no selection.
TEST(PropertiesPane, StaleSelectionsLeaveThePaneEmpty) {
    const Sample s = sample();
    // The random ids occur nowhere in the model. Hoofdview has one reference and one note, so
    // index 1 is the first position past the end of both lists.
    const std::optional<SelectionKind> stale[] = {
        SelectionKind::element(Id::new_random()),
        SelectionKind::relationship(Id::new_random()),
        SelectionKind::view_ref(1),
        SelectionKind::note(1),
    };
    for (const auto& selection : stale) {
        App a(s.doc);
        a.select(selection);
        EXPECT_TRUE(a.texts().empty()) << static_cast<int>(selection->tag);
        EXPECT_TRUE(a.texts(WidgetKind::Button).empty()) << static_cast<int>(selection->tag);
    }
    // A reference to a view that no longer exists.
    Sample gone = sample();
    // Here the index is valid and the reference exists, but the id it holds matches no diagram: a
    // second way to be stale, which a check of the index alone would not catch.
    gone.doc.diagrams[0].view_refs[0].view = Id::new_random();
    App a(gone.doc);
    a.select(SelectionKind::view_ref(0));
    EXPECT_TRUE(a.texts().empty());
}

TEST(PropertiesPane, TextFieldsEditTheModelAtEveryKeystroke) {
    const Sample s = sample();
    struct Case {
        const char* label;
        std::optional<SelectionKind> selection;
        // Reads the edited value back from the application's document. The sample's ids work there
        // because the installed document is a copy of the sample's.
        std::function<std::string(const Document&)> edited;
        const char* expected;
    };
    // Each expected value is the old text with "je" added, so an empty field gives just "je". The
    // view reference case reads diagrams[1]: the field renames the view referred to, not the view
    // that holds the reference.
    const Case cases[] = {
        {"Naam", SelectionKind::element(s.klant),
         [&](const Document& d) { return d.model.element(s.klant)->name; }, "Klantje"},
        {"Documentatie", SelectionKind::element(s.klant),
         [&](const Document& d) { return d.model.element(s.klant)->documentation; }, "je"},
        {"Naam", SelectionKind::relationship(s.assignment),
         [&](const Document& d) { return d.model.relationship(s.assignment)->name; }, "je"},
        {"Naam van de view", SelectionKind::view_ref(0), [](const Document& d) { return d.diagrams[1].name; },
         "Tweedeje"},
        {"Notitie (alleen in deze view)", SelectionKind::note(0),
         [](const Document& d) { return d.diagrams[0].notes[0].text; }, "Let opje"},
        {"Repository", std::nullopt, [](const Document& d) { return d.model.name; }, "je"},
        {"View", std::nullopt, [](const Document& d) { return d.diagrams[0].name; }, "Hoofdviewje"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Document doc = s.doc;
        // With the name emptied, the Repository case can expect exactly "je", whatever name the
        // builder gave the model.
        doc.model.name.clear();
        App a(std::move(doc));
        a.select(c.selection);
        a.type_into(c.label, "je");
        // The field still has the focus: the model changed with the keystrokes.
        EXPECT_TRUE(ImGui::GetIO().WantTextInput);
        EXPECT_EQ(c.edited(a.app().edit_document()), c.expected);
    }
}

TEST(ElementProperties, CostIsParsedAtEveryKeystrokeAndRewrittenWhenTheFieldIsLeft) {
    Sample s = sample();
    // Set before the application copies the document; the last step of the test switches to this
    // element to see its cost.
    s.doc.model.element_mut(s.rol)->cost = 1000000;
    App a(s.doc);
    a.select(SelectionKind::element(s.klant));
    EXPECT_EQ(a.app().cost_edit.text, "");  // no cost: an empty field with the hint

    struct Case {
        const char* typed;
        std::optional<double> stored;
        const char* after_leaving;
    };
    // A double ends near 1.8e308, so 400 digits do not fit. The string must outlive the cases,
    // which hold only a pointer into it.
    const std::string huge(400, '9');
    // The comma is the decimal sign and a dot separates thousands: "1.234,50" is stored as 1234.5
    // and rewritten as "1234,5", without separator or trailing zero. In "12,5x" the number in
    // front counts and the x is dropped once the field is left.
    const Case cases[] = {
        {"12,5x", 12.5, "12,5"},
        {"1.234,50", 1234.5, "1234,5"},
        {"abc", std::nullopt, ""},
        {huge.c_str(), std::nullopt, ""},  // too large to keep: no cost rather than infinity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the model's cost and the buffer's active flag, then draws a frame so that the
        // buffer is filled again from the empty cost. Otherwise "12,5" from the first case would
        // still stand in front of the second case's text.
        a.app().edit_document().model.element_mut(s.klant)->cost.reset();
        a.app().cost_edit.active = false;
        a.h.frame();
        a.type_into("Kosten", c.typed);
        EXPECT_EQ(a.app().edit_document().model.element(s.klant)->cost, c.stored);
        EXPECT_EQ(a.app().cost_edit.text, c.typed);  // not reformatted while typing
        a.click("Kriticiteit");                      // the field loses the focus
        a.h.frame();
        EXPECT_EQ(a.app().cost_edit.text, c.after_leaving);
        // Leaving the field rewrites its text only; the cost stored while typing stays as it was.
        EXPECT_EQ(a.app().edit_document().model.element(s.klant)->cost, c.stored);
    }

    // Another element shows its own cost, without exponent or thousands separator.
    a.select(SelectionKind::element(s.rol));
    EXPECT_EQ(a.app().cost_edit.text, "1000000");
    EXPECT_EQ(a.app().cost_edit.element, s.rol);
}

TEST(ElementProperties, CriticalityChoices) {
    const Sample s = sample();
    App a(s.doc);
    a.select(SelectionKind::element(s.klant));
    // The steps build on each other in one application. "geen" stores an explicit None, while
    // "onbekend" stores no value at all, so the last step also shows that a choice can be taken
    // back.
    const std::pair<const char*, std::optional<Criticality>> steps[] = {
        {"hoog", Criticality::High}, {"geen", Criticality::None}, {"onbekend", std::nullopt}};
    for (const auto& [choice, stored] : steps) {
        SCOPED_TRACE(choice);
        // The closed combo box shows the stored choice, so its text has to be worked out again
        // from the model in every round.
        const std::string face(display_name(a.app().edit_document().model.element(s.klant)->criticality));
        a.click(
            a.find(face, [](const WidgetRecord& w) { return in_pane(w) && w.kind == WidgetKind::Combo; }));
        a.click(choice, in_popup);
        a.h.frame();
        EXPECT_EQ(a.app().edit_document().model.element(s.klant)->criticality, stored);
        EXPECT_TRUE(
            a.find(choice, [](const WidgetRecord& w) { return in_pane(w) && w.kind == WidgetKind::Combo; }));
    }
}

TEST(ElementProperties, OwnerSuggestions) {
    Sample s = sample();
    // Adds an actor that is placed in no view: suggestions come from the whole model. The calls
    // must precede the making of the App, which copies the document.
    auto owner = [&](const char* name, const char* who) {
        Element e = Element::make(ElementType::BusinessActor, name);
        e.owner = who;
        s.doc.model.append_element(e);
    };
    owner("A", "Jan");
    owner("B", " Jan ");
    owner("C", "jan");
    owner("D", "Janssen");
    App a(s.doc);
    a.select(SelectionKind::element(s.klant));

    auto offered = [&] {
        std::vector<std::string> out;
        for (const WidgetRecord& w : a.h.gui.last_frame().items)
            if (in_popup(w) && w.kind == WidgetKind::Button) out.push_back(w.text);
        return out;
    };
    a.click("▾");
    // Four owners give three suggestions. " Jan " is trimmed and coincides with "Jan", whereas
    // "jan" differs in case and stays separate.
    EXPECT_EQ(offered(), (std::vector<std::string>{"Jan", "jan", "Janssen"}));
    a.click("Janssen", in_popup);
    a.h.frame();
    EXPECT_EQ(a.app().edit_document().model.element(s.klant)->owner, "Janssen");

    // The owner itself is no longer offered, but owners differing in case still are.
    a.app().edit_document().model.element_mut(s.klant)->owner = " Jan";
    a.h.frame();
    a.click("▾");
    EXPECT_EQ(offered(), (std::vector<std::string>{"jan", "Janssen"}));
    a.click("jan", in_popup);
    a.h.frame();
    EXPECT_EQ(a.app().edit_document().model.element(s.klant)->owner, "jan");  // the whole text replaced

    // Nothing to offer: no menu button.
    a.app().edit_document().model.element_mut(s.klant)->owner = "Janssen";
    a.h.frame();
    EXPECT_FALSE(a.shows("▾"));
}

TEST(ElementProperties, ImpactAnalysisButtonAndInheritedCriticality) {
    Sample s = sample();
    s.doc.model.element_mut(s.rol)->criticality = Criticality::Extreme;
    App a(s.doc);
    a.select(SelectionKind::element(s.klant));
    // Klant is assigned to Rol, which is extreme: inherited with the default settings.
    EXPECT_TRUE(a.shows("⚠ geërfd: extreem"));

    a.click("Impactanalyse…");
    ASSERT_TRUE(a.app().impact);
    // The window opens on the selected element with default settings and every criticality
    // included.
    EXPECT_EQ(*a.app().impact, (ImpactDialogState{ImpactSettings{}, s.klant, kAllCriticalities}));

    // The window's own settings play no part in the pane's inherited criticality.
    for (auto& category : a.app().impact->settings.categories) category.enabled = false;
    a.app().impact->settings.max_depth = 1;
    a.h.frame();
    EXPECT_TRUE(a.shows("⚠ geërfd: extreem"));
}

TEST(ElementProperties, ViewsThatShowTheElement) {
    Sample s = sample();
    // Has no node in any diagram, which gives the text for an element without views.
    const Id alone = s.doc.model.add_element(ElementType::BusinessActor, "Los");
    // The same element now has a node in both views, so both names must be listed.
    s.doc.diagrams[1].nodes.push_back(Node{s.klant, Rect{{0, 0}, {100, 50}}, {}, {}, {}, {}});
    App a(s.doc);
    a.select(SelectionKind::element(s.klant));
    EXPECT_TRUE(a.shows("In views: Hoofdview, Tweede"));
    a.select(SelectionKind::element(alone));
    EXPECT_TRUE(a.shows("In geen enkele view"));
}

// Deleting an element takes its relationships and its nodes along, but leaves the element at the
// other end and that element's node alone. The selection must be cleared too, since its id no
// longer exists.
TEST(ElementProperties, DeleteFromRepository) {
    const Sample s = sample();
    App a(s.doc);
    a.select(SelectionKind::element(s.klant));
    a.click("Verwijderen uit repository");
    const Document& d = a.app().edit_document();
    EXPECT_FALSE(d.model.element(s.klant));
    EXPECT_FALSE(d.model.relationship(s.assignment));
    EXPECT_FALSE(d.diagrams[0].node(s.klant));
    EXPECT_TRUE(d.diagrams[0].node(s.rol));
    EXPECT_FALSE(a.app().canvas.selection);
    EXPECT_TRUE(a.shows("Repository"));  // nothing selected: the repository section
}

TEST(ElementProperties, NestingRelationshipInTheCurrentView) {
    DocumentBuilder b;
    const std::size_t v = b.view("Hoofdview");
    const Id parent = b.element(ElementType::BusinessActor, "Afdeling");
    const Id child = b.element(ElementType::BusinessActor, "Team");
    const Id nesting = b.relate(RelationshipKind::Composition, parent, child);
    b.place(v, parent, Rect{{0, 0}, {400, 300}});
    b.place(v, child, Rect{{20, 40}, {140, 100}}, parent);
    // The child was placed second, so it is nodes[1]. Its node names both the parent and the
    // relationship that the nesting stands for.
    b.doc.diagrams[v].nodes[1].nesting = nesting;
    // Copied before the move below empties the builder's document; the second half needs the same
    // nesting and changes only the notation.
    Document erd = b.doc;
    {
        App a(std::move(b.doc));
        a.select(SelectionKind::element(child));
        EXPECT_TRUE(a.shows("Genest in Afdeling"));
        // The combo box shows the kind of the nesting relationship. Another choice changes that
        // relationship in place under the same id, and an empty status means the change was not
        // refused.
        a.click(a.find("Composition",
                       [](const WidgetRecord& w) { return in_pane(w) && w.kind == WidgetKind::Combo; }));
        a.click("Aggregation", in_popup);
        a.h.frame();
        EXPECT_EQ(a.app().edit_document().model.relationship(nesting)->kind,
                  RelationshipType(RelationshipKind::Aggregation));
        EXPECT_FALSE(a.app().canvas.status);
    }
    // Never in an Erd view.
    erd.diagrams[0].notation = Notation::Erd;
    App e(std::move(erd));
    e.select(SelectionKind::element(child));
    EXPECT_FALSE(e.shows("Genest in Afdeling"));
}

TEST(RelationshipProperties, AccessKindAndDirection) {
    DocumentBuilder b;
    b.view("Hoofdview");
    const Id actor = b.element(ElementType::BusinessActor, "Klant");
    const Id object = b.element(ElementType::BusinessObject, "Order");
    const Id process = b.element(ElementType::Process, "Bestellen");
    const Id access = b.relate(RelationshipType::make_access(AccessKind::Access), process, object);
    // Starts undirected, so that one click on "Gericht" must turn it on.
    const Id association = b.relate(RelationshipType::make_association(false), actor, object);
    App a(std::move(b.doc));
    a.select(SelectionKind::relationship(access));
    EXPECT_TRUE(a.shows("Access van Bestellen naar Order"));
    a.click("Read/write");
    EXPECT_EQ(a.app().edit_document().model.relationship(access)->kind.access, AccessKind::ReadWrite);

    a.select(SelectionKind::relationship(association));
    // The access choices belong to Access relationships only. The comparison is exact, so this
    // looks for the choice "Read" itself, not for "Read/write".
    EXPECT_FALSE(a.shows("Read"));
    a.click("Gericht");
    EXPECT_TRUE(a.app().edit_document().model.relationship(association)->kind.directed);
}

TEST(RelationshipProperties, CardinalityOnlyBetweenTablesInAnErdView) {
    DocumentBuilder b;
    const std::size_t v = b.view("Schema", Notation::Erd);
    const Id klant = b.element(ElementType::Artifact, "Klant");
    const Id order = b.element(ElementType::Artifact, "Order");
    const Id db = b.element(ElementType::DataObject, "Verkoop");
    const Id tables = b.relate(RelationshipKind::Association, klant, order);
    const Id realised = b.relate(RelationshipKind::Realization, klant, db);
    // Only Klant is placed. The cardinality section still appears for the relationship with Order,
    // so it does not depend on both ends being drawn in the view.
    b.place(v, klant, Rect{{0, 0}, {120, 60}});
    Document archimate = b.doc;
    archimate.diagrams[0].notation = Notation::ArchiMate;

    {
        App a(std::move(b.doc));
        a.select(SelectionKind::relationship(realised));
        EXPECT_FALSE(a.shows("Kardinaliteit"));
        a.select(SelectionKind::relationship(tables));
        a.click("Kardinaliteit toevoegen");
        // A new cardinality starts as one to many, with the source end first: one Klant, zero or
        // more Order, summarised as "Klant 1 : 0..* Order".
        EXPECT_EQ(a.app().edit_document().model.relationship(tables)->cardinality,
                  (Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany}));
        EXPECT_TRUE(a.shows("Klant 1 : 0..* Order"));
        EXPECT_TRUE(a.shows("Klant per Order"));
        EXPECT_TRUE(a.shows("Order per Klant"));

        // A quick button and a choice write both ends back; the summary follows in the same frame.
        a.click("N : M");
        EXPECT_EQ(a.app().edit_document().model.relationship(tables)->cardinality,
                  (Cardinality{Multiplicity::ZeroOrMany, Multiplicity::ZeroOrMany}));
        // The first chooser, the source end's.
        a.click(a.find("0..* (nul of meer)",
                       [](const WidgetRecord& w) { return in_pane(w) && w.kind == WidgetKind::Combo; }));
        a.click("1 (precies één)", in_popup);
        a.h.frame();
        EXPECT_EQ(a.app().edit_document().model.relationship(tables)->cardinality,
                  (Cardinality{Multiplicity::ExactlyOne, Multiplicity::ZeroOrMany}));
        EXPECT_TRUE(a.shows("Klant 1 : 0..* Order"));
    }
    // The same relationship between the same tables, now with an ArchiMate view: the notation
    // alone hides the section.
    App other(std::move(archimate));
    other.select(SelectionKind::relationship(tables));
    EXPECT_FALSE(other.shows("Kardinaliteit"));
}

TEST(RelationshipProperties, LineStyleToManualTakesTheSnappedInnerCorners) {
    struct Case {
        const char* what;
        Routing from;
        std::vector<Point> bends;
        Rect target;
        std::vector<Point> expected;
    };
    // Source centre (70, 50); an orthogonal route to a target at another height turns twice at
    // the middle x (235 → snapped 240).
    const Rect offset{{350, 195}, {470, 255}};
    // The target's centre is at y 225. Snapping to steps of 20 turns the source's 50 into 60 and
    // 225 into 220, hence the corners at y 60 and 220. In the second case both centres are at y
    // 50, so the route has no turn. The bend point (1, 2) is kept as it is, not snapped.
    const Case cases[] = {
        {"Metro to Handmatig", Routing::Orthogonal, {}, offset, {{240, 60}, {240, 220}}},
        {"a straight-looking route has no corners", Routing::Orthogonal, {}, Rect{{350, 20}, {470, 80}}, {}},
        {"existing bend points stay", Routing::Orthogonal, {{1, 2}}, offset, {{1, 2}}},
        {"Standaard to Handmatig adds none", Routing::Straight, {}, offset, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentBuilder b;
        const std::size_t v = b.view("Hoofdview");
        const Id s = b.element(ElementType::BusinessActor, "A");
        const Id t = b.element(ElementType::Role, "B");
        const Id r = b.relate(RelationshipKind::Assignment, s, t);
        b.place(v, s, Rect{{10, 20}, {130, 80}});
        b.place(v, t, c.target);
        b.doc.diagrams[v].connections.push_back(Connection{r, c.from, c.bends});
        App a(std::move(b.doc));
        // Switched off while the expected corners are still snapped ones, so the result shows that
        // the setting plays no part.
        a.app().canvas.snap_to_grid = false;  // not consulted
        a.select(SelectionKind::relationship(r));
        a.click("Handmatig");
        const Connection* conn = a.app().edit_document().diagrams[0].connection(r);
        ASSERT_TRUE(conn);
        EXPECT_EQ(conn->routing, Routing::Manual);
        EXPECT_EQ(conn->bendpoints, c.expected);
        if (!c.expected.empty()) {
            a.click("Knikpunten wissen");
            // Looked up again after the click: an edit may replace or move the connection, and the
            // earlier pointer must not be relied on.
            conn = a.app().edit_document().diagrams[0].connection(r);
            EXPECT_TRUE(conn->bendpoints.empty());
            // Clearing the bend points does not bring back the earlier routing; the line stays
            // manual, without corners.
            EXPECT_EQ(conn->routing, Routing::Manual);
        }
    }
}

TEST(RelationshipProperties, DeleteFromRepositoryDropsItsConnections) {
    Sample s = sample();
    // The line drawn in the view is separate from the relationship in the model, so deleting the
    // relationship has to remove both. The elements at its ends stay.
    s.doc.diagrams[0].connections.push_back(Connection{s.assignment, Routing::Straight, {}});
    App a(s.doc);
    a.select(SelectionKind::relationship(s.assignment));
    a.click("Verwijderen uit repository");
    EXPECT_FALSE(a.app().edit_document().model.relationship(s.assignment));
    EXPECT_TRUE(a.app().edit_document().diagrams[0].connections.empty());
    EXPECT_TRUE(a.app().edit_document().model.element(s.klant));
    EXPECT_FALSE(a.app().canvas.selection);
}

TEST(ViewReferenceProperties, OpenViewMakesItCurrentWithOneTab) {
    const Sample s = sample();
    App a(s.doc);
    const Id second = a.app().edit_document().diagrams[1].id;
    // Some tool other than Select, so that the first round shows that opening a view resets it.
    a.app().canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    for (int round = 0; round < 2; ++round) {  // the second time the view is open already
        // The reference lives in Hoofdview and Tweede has none, so view_ref(0) exists only after
        // going back to the first view.
        a.app().current_view = 0;
        a.select(SelectionKind::view_ref(0));
        a.click("View openen");
        EXPECT_EQ(a.app().current_view, 1u);
        EXPECT_EQ(std::count(a.app().open_views.begin(), a.app().open_views.end(), second), 1);
        EXPECT_FALSE(a.app().canvas.selection);
        EXPECT_EQ(a.app().canvas.tool, CanvasTool::select());
    }
}

// Notes are selected by position. After the first is removed, "twee" moves to position 0, and a
// selection left in place would silently point to it; that is why it must be cleared.
TEST(NoteProperties, RemovingTheFirstOfThreeNotes) {
    Sample s = sample();
    s.doc.diagrams[0].notes.push_back(Note{Rect{}, "twee"});
    s.doc.diagrams[0].notes.push_back(Note{Rect{}, "drie"});
    App a(s.doc);
    a.select(SelectionKind::note(0));
    a.click("Verwijderen");
    const auto& notes = a.app().edit_document().diagrams[0].notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].text, "twee");
    EXPECT_FALSE(a.app().canvas.selection);
}

TEST(RepositoryProperties, DeleteViewOnlyWhileThereAreTwo) {
    const Sample s = sample();
    App a(s.doc);
    a.select(std::nullopt);
    // With nothing selected the button acts on the current view, Hoofdview, and leaves Tweede as
    // the only diagram.
    a.click("View verwijderen");
    ASSERT_EQ(a.app().edit_document().diagrams.size(), 1u);
    EXPECT_EQ(a.app().edit_document().diagrams[0].name, "Tweede");
    // Tweede was in no tab: the canvas shows none, and the pane offers no view to delete.
    EXPECT_FALSE(a.shows("View verwijderen"));
    // With Hoofdview gone, Tweede has moved to index 0. Opening it makes it the current view, and
    // the pane shows the button again.
    a.app().open_view(0);
    a.h.frames(2);
    // The disabled button is still drawn and logged, so click() finds it and really presses it;
    // the count below shows that the press had no effect on the last view.
    a.click("View verwijderen");  // disabled now
    EXPECT_EQ(a.app().edit_document().diagrams.size(), 1u);
}

}  // namespace
}  // namespace morvandel::testing
