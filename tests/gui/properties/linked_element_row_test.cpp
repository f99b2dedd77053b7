// The linked element row on its own in a headless frame: the current link in the combo box,
// replacing and removing it, "Toevoegen" and its shared new-name text, and a refused link.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_gui.hpp"
#include "ui/panes/properties_pane.hpp"

namespace morvandel::testing {
namespace {

// One window holding rows of the same kind; the last frame's results per row.
struct Rows {
    HeadlessGui gui;
    Document doc;
    CanvasState canvas;
    CostEditBuffer cost;
    std::map<std::string, std::string, std::less<>> texts;
    CanvasFonts fonts;
    std::vector<std::optional<Id>> results;

    struct Row {
        Id element;
        ElementType kind;
        RelationshipKind relationship;
        bool element_is_source;
        std::string label;
    };
    std::vector<Row> rows;

    void frame() {
        gui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 600));
            ImGui::Begin("rijen");
            PropertiesPaneContext context{doc, canvas, 0, cost, texts, fonts};
            results.clear();
            for (const Row& r : rows)
                results.push_back(show_linked_element_row(context, r.element, r.kind, r.relationship,
                                                          r.element_is_source, r.label));
            ImGui::End();
        });
    }
    void frames_until_settled() {
        frame();
        frame();
    }
    void click(WidgetRecord w) {  // a copy: each frame replaces the log
        gui.move_mouse(ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2));
        frame();
        gui.mouse_down();
        frame();
        gui.mouse_up();
        frame();
        frame();  // a popup it opened has its place, a change shows
    }
    // The n-th widget of the kind in the last frame.
    WidgetRecord nth(WidgetKind kind, std::size_t n = 0) {
        for (const WidgetRecord& w : gui.last_frame().items)
            if (w.kind == kind && n-- == 0) return w;
        ADD_FAILURE() << "missing widget";
        return {};
    }
    // Opens the n-th row's combo box and picks the line showing `text`.
    void choose(std::size_t row, std::string_view text) {
        click(nth(WidgetKind::Combo, row));
        for (const WidgetRecord& w : gui.last_frame().items)
            if (w.kind == WidgetKind::Selectable && w.text == text) {
                click(w);
                return;
            }
        ADD_FAILURE() << "no line " << text;
    }
    std::vector<std::string> faces() {
        std::vector<std::string> out;
        for (const WidgetRecord& w : gui.last_frame().items)
            if (w.kind == WidgetKind::Combo) out.push_back(w.text);
        return out;
    }
    // Relationships of the variant ending at `target`, as (source name) in model order.
    std::vector<std::string> sources_of(const Id& target, RelationshipKind kind) {
        std::vector<std::string> out;
        for (const Relationship& r : doc.model.relationships)
            if (r.kind.kind == kind && r.target == target) out.push_back(doc.model.element(r.source)->name);
        return out;
    }
};

using Texts = std::vector<std::string>;

TEST(LinkedElementRow, ShowsTheFirstLinkAndReplacesOnlyThatOne) {
    Rows t;
    Model& m = t.doc.model;
    const Id task = m.add_element(ElementType::Process, "Taak");
    const Id app_b = m.add_element(ElementType::ApplicationComponent, "Boekhouding");
    const Id app_a = m.add_element(ElementType::ApplicationComponent, "archief");
    m.add_element(ElementType::ApplicationComponent, "Crm");
    (void)m.add_relationship(RelationshipKind::Assignment, app_b, task).value();
    (void)m.add_relationship(RelationshipKind::Assignment, app_a, task).value();
    t.rows.push_back({task, ElementType::ApplicationComponent, RelationshipKind::Assignment, false,
                      "Uitgevoerd door applicatie"});
    t.frame();
    EXPECT_EQ(t.faces(), Texts{"Boekhouding"});
    ASSERT_EQ(t.results.size(), 1u);
    EXPECT_EQ(t.results[0], app_b);

    // The lines: "(geen)", then the candidates by name in lower case.
    t.click(t.nth(WidgetKind::Combo));
    Texts lines;
    for (const WidgetRecord& w : t.gui.last_frame().items)
        if (w.kind == WidgetKind::Selectable) lines.push_back(w.text);
    EXPECT_EQ(lines, (Texts{"(geen)", "archief", "Boekhouding", "Crm"}));
    std::optional<WidgetRecord> crm;
    for (const WidgetRecord& w : t.gui.last_frame().items)
        if (w.text == "Crm") crm = w;
    ASSERT_TRUE(crm);
    t.click(*crm);
    EXPECT_EQ(t.sources_of(task, RelationshipKind::Assignment), (Texts{"archief", "Crm"}));
    EXPECT_EQ(t.faces(), Texts{"archief"});  // now the first link in model order

    t.choose(0, "(geen)");
    EXPECT_EQ(t.sources_of(task, RelationshipKind::Assignment), (Texts{"Crm"}));
    EXPECT_FALSE(t.canvas.status);
}

TEST(LinkedElementRow, ALinkToAnotherKindIsNotRecognised) {
    Rows t;
    Model& m = t.doc.model;
    const Id task = m.add_element(ElementType::Process, "Taak");
    const Id node = m.add_element(ElementType::Node, "Server");
    m.add_element(ElementType::ApplicationComponent, "Portaal");
    (void)m.add_relationship(RelationshipKind::Assignment, node, task).value();
    t.rows.push_back({task, ElementType::ApplicationComponent, RelationshipKind::Assignment, false,
                      "Uitgevoerd door applicatie"});
    t.frame();
    EXPECT_EQ(t.faces(), Texts{"(geen)"});
    EXPECT_FALSE(t.results[0]);
    t.choose(0, "Portaal");
    EXPECT_EQ(t.sources_of(task, RelationshipKind::Assignment), (Texts{"Server", "Portaal"}));
}

TEST(LinkedElementRow, AddCreatesTheTrimmedElementAndLinksItInTheSameFrame) {
    Rows t;
    Model& m = t.doc.model;
    const Id task = m.add_element(ElementType::Process, "Taak");
    const Id other = m.add_element(ElementType::Process, "Andere taak");
    const Rows::Row task_row{task, ElementType::Service, RelationshipKind::Realization, true,
                             "Realiseert service"};
    Rows::Row other_row = task_row;
    other_row.element = other;
    t.rows = {task_row};
    t.frame();

    // Only blanks: the button stays disabled.
    t.click(t.nth(WidgetKind::InputText));
    t.gui.type_text("   ");
    t.frame();
    t.click(t.nth(WidgetKind::Button));
    EXPECT_EQ(m.elements.size(), 2u);

    // The text belongs to the row's label and element: another element has its own, and it is
    // still there when the row comes back.
    t.rows = {other_row};
    t.frames_until_settled();
    EXPECT_EQ(t.texts.size(), 2u);
    t.rows = {task_row};
    t.frames_until_settled();
    t.click(t.nth(WidgetKind::InputText));
    t.gui.type_text("Kassa  ");
    t.frame();
    EXPECT_EQ(t.texts.at("nieuw-gekoppeld\x1fRealiseert service\x1f" + task.to_string()), "   Kassa  ");
    t.click(t.nth(WidgetKind::Button));
    ASSERT_EQ(m.elements.size(), 3u);
    const Element& kassa = m.elements.back();
    EXPECT_EQ(kassa.name, "Kassa");
    EXPECT_EQ(kassa.kind, ElementType::Service);
    ASSERT_EQ(m.relationships.size(), 1u);
    EXPECT_EQ(m.relationships[0].source, task);
    EXPECT_EQ(m.relationships[0].target, kassa.id);
    EXPECT_EQ(t.faces(), Texts{"Kassa"});
    EXPECT_EQ(t.results[0], kassa.id);
    EXPECT_EQ(t.texts.at("nieuw-gekoppeld\x1fRealiseert service\x1f" + task.to_string()), "");
}

TEST(LinkedElementRow, ARefusedLinkReportsAndKeepsTheNewElement) {
    Rows t;
    Model& m = t.doc.model;
    // A Business Object cannot be assigned to a Process.
    const Id task = m.add_element(ElementType::Process, "Taak");
    m.add_element(ElementType::BusinessObject, "Order");
    t.rows.push_back({task, ElementType::BusinessObject, RelationshipKind::Assignment, false, "Toegewezen"});
    t.frame();
    t.choose(0, "Order");
    EXPECT_EQ(t.canvas.status, "Assignment van Business Object naar Process is niet toegestaan");
    EXPECT_TRUE(m.relationships.empty());
    EXPECT_FALSE(t.results[0]);
}

TEST(LinkedElementRow, ARefusedLinkKeepsTheOldOne) {
    Rows t;
    Model& m = t.doc.model;
    const Id task = m.add_element(ElementType::Process, "Taak");
    const Id order = m.add_element(ElementType::BusinessObject, "Order");
    m.add_element(ElementType::BusinessObject, "Factuur");
    // A link the rules refuse, as an older model may hold it.
    m.append_relationship(
        Relationship{Id::new_random(), RelationshipKind::Assignment, order, task, "", {}, {}});
    t.rows.push_back({task, ElementType::BusinessObject, RelationshipKind::Assignment, false, "Toegewezen"});
    t.frame();
    EXPECT_EQ(t.faces(), Texts{"Order"});
    t.choose(0, "Factuur");
    EXPECT_EQ(t.canvas.status, "Assignment van Business Object naar Process is niet toegestaan");
    EXPECT_EQ(t.sources_of(task, RelationshipKind::Assignment), Texts{"Order"});
    EXPECT_EQ(t.faces(), Texts{"Order"});
}

}  // namespace
}  // namespace morvandel::testing
