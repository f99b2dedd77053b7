// The window "Beslistabel: {}" in whole application frames: opened from the Eigenschappen pane,
// columns and rules added and removed, cells typed, the hit policy and aggregation chosen, a
// test run, closing and reopening, undo of each edit, and two elements' windows kept apart.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

bool in_window(const WidgetRecord& w) { return w.window.find("beslistabel-venster") != std::string::npos; }
bool in_grid(const WidgetRecord& w) { return in_window(w) && w.window.find("/tabel") != std::string::npos; }

// A DMN view with the decision Korting reading the input data Klant, and the decision Toeslag.
struct Sample {
    Document doc;
    Id korting, klant, toeslag;
};

Sample sample() {
    DocumentBuilder b;
    const std::size_t v = b.view("Beslissingen", Notation::Dmn);
    Sample s;
    s.korting = b.element(ElementType::Process, "Korting");
    s.klant = b.element(ElementType::BusinessObject, "Klant");
    s.toeslag = b.element(ElementType::Process, "Toeslag");
    b.draw(v, b.relate(RelationshipType::make_access(AccessKind::Read), s.korting, s.klant));
    b.place(v, s.korting, Rect{{20, 20}, {160, 80}});
    b.place(v, s.klant, Rect{{20, 200}, {150, 246}});
    b.place(v, s.toeslag, Rect{{300, 20}, {440, 80}});
    auto& nodes = b.doc.diagrams[v].nodes;
    nodes[0].dmn = DmnKind::Decision;
    nodes[1].dmn = DmnKind::InputData;
    nodes[2].dmn = DmnKind::Decision;
    s.doc = std::move(b.doc);
    return s;
}

// The application with only the Eigenschappen pane in its dock; the window floats above it.
struct App {
    GuiHarness h;
    Sample s;
    explicit App(Sample sample) : s(std::move(sample)) {
        h.app().install_document(s.doc, std::nullopt);
        h.app().open_view(0);
        h.app().dock.surfaces.at(0).root = DockNode::leaf(Pane::Properties);
        h.frames(2);
    }
    AppState& app() { return h.app(); }
    const DecisionTable& table(const Id& id) { return *app().edit_document().model.element(id)->decision_table; }

    // Selects the decision and presses its table button in the Eigenschappen pane, with an open
    // window moved to the right so that it leaves the button free.
    void open(const Id& decision) {
        if (ImGuiWindow* w = table_window()) ImGui::SetWindowPos(w, ImVec2(400, 60));
        app().canvas.select(SelectionKind::element(decision));
        h.frames(2);
        auto button = h.gui.find("Beslistabel maken…");
        if (!button) button = h.gui.find("Beslistabel bewerken…");
        ASSERT_TRUE(button);
        h.click(*button);
        h.frames(2);
    }
    std::vector<WidgetRecord> widgets(WidgetKind kind, bool (*where)(const WidgetRecord&)) const {
        std::vector<WidgetRecord> out;
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == kind && where(w)) out.push_back(w);
        std::stable_sort(out.begin(), out.end(), [](const WidgetRecord& a, const WidgetRecord& b) {
            return a.min.y != b.min.y ? a.min.y < b.min.y : a.min.x < b.min.x;
        });
        return out;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == WidgetKind::Text && in_window(w)) out.push_back(w.text);
        return out;
    }
    bool shows(std::string_view text) const {
        const auto t = texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // The field of rule r's c-th cell (inputs, then outputs, then the annotation).
    WidgetRecord cell(const Id& decision, std::size_t r, std::size_t c) {
        const DecisionTable& t = table(decision);
        const std::size_t clauses = t.inputs.size() + t.outputs.size();
        const auto fields = widgets(WidgetKind::InputText, in_grid);
        const std::size_t at = 2 * clauses + r * (clauses + 1) + c;
        EXPECT_LT(at, fields.size());
        return at < fields.size() ? fields[at] : WidgetRecord{};
    }
    WidgetRecord test_field(std::size_t i) {
        const auto fields = widgets(WidgetKind::InputText, [](const WidgetRecord& w) {
            return in_window(w) && !in_grid(w);
        });
        EXPECT_LT(i, fields.size());
        return i < fields.size() ? fields[i] : WidgetRecord{};
    }
    // Replaces the field's text, ends the edit with Enter and lets the undo snapshot settle.
    void type_into(const WidgetRecord& field, std::string_view text) {
        h.click(field);
        h.gui.key_down(GLFW_KEY_A, GLFW_MOD_CONTROL);
        h.frame();
        h.gui.key_up(GLFW_KEY_A, 0);  // Ctrl comes up too: text typed with Ctrl held is ignored
        h.frame();
        h.type_text(text);
        h.press_key(GLFW_KEY_ENTER);
        h.frames(4);
    }
    void press(std::string_view text) {
        auto button = h.gui.find(text);
        ASSERT_TRUE(button) << text;
        h.click(*button);
        h.frames(4);
    }
    void choose(std::string_view face, std::string_view entry) {
        press(face);
        press(entry);
    }
    static ImGuiWindow* table_window() {
        for (ImGuiWindow* candidate : GImGui->Windows)
            if (std::string_view(candidate->Name).ends_with("###beslistabel-venster")) return candidate;
        return nullptr;
    }
    void close_window() {
        ImGuiWindow* w = table_window();
        ASSERT_TRUE(w);
        const ImGuiStyle& style = ImGui::GetStyle();
        h.click_at(ImVec2(w->Pos.x + w->Size.x - ImGui::GetFontSize() / 2,
                          w->Pos.y + style.FramePadding.y + ImGui::GetFontSize() / 2));
        h.frames(2);
    }
};

TEST(DecisionTableWindow, MadeFromEigenschappenWithTheInputsOfTheDiagram) {
    App a(sample());
    a.open(a.s.korting);
    ASSERT_TRUE(a.app().decision_table_window);
    EXPECT_EQ(a.app().decision_table_window->element, a.s.korting);
    const DecisionTable& t = a.table(a.s.korting);
    ASSERT_EQ(t.inputs.size(), 1u);
    EXPECT_EQ(t.inputs[0].label, "Klant");
    EXPECT_EQ(t.outputs[0].label, "Korting");
    EXPECT_TRUE(a.h.gui.find("Beslistabel bewerken…"));
    EXPECT_TRUE(a.h.gui.find("Hit policy: U"));
    EXPECT_TRUE(a.shows("Regel 1 past."));
    // Every input name is a column already.
    auto from_drd = a.h.gui.find("Invoer uit DRD");
    ASSERT_TRUE(from_drd);
    a.h.click(*from_drd);
    a.h.frames(2);
    EXPECT_EQ(a.table(a.s.korting).inputs.size(), 1u);
}

TEST(DecisionTableWindow, ColumnsAndRulesComeAndGoAndEachEditIsOneUndoStep) {
    App a(sample());
    a.open(a.s.korting);
    a.h.frames(4);
    const std::size_t steps = a.app().history.undo.size();

    a.press("+ Invoer");
    a.press("+ Uitvoer");
    a.press("+ Regel");
    const DecisionTable& t = a.table(a.s.korting);
    EXPECT_EQ(t.inputs.size(), 2u);
    EXPECT_EQ(t.outputs.size(), 2u);
    ASSERT_EQ(t.rules.size(), 2u);
    EXPECT_EQ(t.rules[1].inputs, (std::vector<std::string>{"-", "-"}));
    EXPECT_EQ(a.app().history.undo.size(), steps + 3);

    // The "×" buttons: two input columns, two output columns (shown from two on), two rules.
    auto removes = a.widgets(WidgetKind::Button, in_window);
    std::erase_if(removes, [](const WidgetRecord& w) { return w.text != "×"; });
    ASSERT_EQ(removes.size(), 6u);
    a.h.click(removes[3]);  // the second output column
    a.h.frames(4);
    EXPECT_EQ(a.table(a.s.korting).outputs.size(), 1u);
    EXPECT_EQ(a.table(a.s.korting).rules[0].outputs.size(), 1u);
    removes = a.widgets(WidgetKind::Button, in_window);
    std::erase_if(removes, [](const WidgetRecord& w) { return w.text != "×"; });
    ASSERT_EQ(removes.size(), 4u);  // the last output column cannot go
    a.h.click(removes[0]);          // the first input column
    a.h.frames(4);
    EXPECT_EQ(a.table(a.s.korting).inputs.size(), 1u);
    EXPECT_EQ(a.table(a.s.korting).rules[0].inputs.size(), 1u);

    // Undo takes back one edit at a time.
    a.h.choose(MenuAction::Undo);
    EXPECT_EQ(a.table(a.s.korting).inputs.size(), 2u);
    EXPECT_EQ(a.table(a.s.korting).outputs.size(), 1u);
    a.h.choose(MenuAction::Undo);
    EXPECT_EQ(a.table(a.s.korting).outputs.size(), 2u);
    a.h.choose(MenuAction::Undo);
    EXPECT_EQ(a.table(a.s.korting).rules.size(), 1u);
    EXPECT_TRUE(a.app().decision_table_window);  // the window stays on the restored table
}

TEST(DecisionTableWindow, TypedCellsRefusedCellsRulesMovedAndOneStepPerField) {
    App a(sample());
    a.open(a.s.korting);
    a.press("+ Regel");
    a.type_into(a.cell(a.s.korting, 0, 0), "<18");
    a.type_into(a.cell(a.s.korting, 0, 1), "10%");
    const std::size_t steps = a.app().history.undo.size();
    a.type_into(a.cell(a.s.korting, 1, 0), "[1");
    const DecisionTable& t = a.table(a.s.korting);
    EXPECT_EQ(t.rules[0].inputs[0], "<18");
    EXPECT_EQ(t.rules[0].outputs[0], "10%");
    // The refused text stays as typed, and the table says why.
    EXPECT_EQ(t.rules[1].inputs[0], "[1");
    EXPECT_TRUE(a.shows("Regel 2, Klant: \"[1\" is geen geldig bereik, zoals [1..10]"));
    EXPECT_EQ(a.app().history.undo.size(), steps + 1);

    // "op" of the first rule and "neer" of the last do nothing; the others swap.
    auto ups = a.widgets(WidgetKind::Button, in_grid);
    std::erase_if(ups, [](const WidgetRecord& w) { return w.text != "op"; });
    ASSERT_EQ(ups.size(), 2u);
    a.h.click(ups[0]);
    a.h.frames(2);
    EXPECT_EQ(a.table(a.s.korting).rules[0].inputs[0], "<18");
    a.h.click(ups[1]);
    a.h.frames(4);
    EXPECT_EQ(a.table(a.s.korting).rules[0].inputs[0], "[1");
    EXPECT_EQ(a.table(a.s.korting).rules[1].outputs[0], "10%");

    a.h.choose(MenuAction::Undo);
    EXPECT_EQ(a.table(a.s.korting).rules[0].inputs[0], "<18");
    a.h.choose(MenuAction::Undo);
    EXPECT_EQ(a.table(a.s.korting).rules[1].inputs[0], "-");
}

TEST(DecisionTableWindow, HitPolicyAggregationAndATestRun) {
    App a(sample());
    a.open(a.s.korting);
    a.press("+ Regel");
    a.type_into(a.cell(a.s.korting, 0, 0), "<18");
    a.type_into(a.cell(a.s.korting, 0, 1), "10");
    a.type_into(a.cell(a.s.korting, 1, 1), "5");

    a.type_into(a.test_field(0), "12");
    EXPECT_EQ(a.app().decision_table_window->test_values, (DecisionTableTestValues{"12"}));
    EXPECT_TRUE(a.shows("Unique, maar er passen 2 regels: 1, 2"));

    a.choose("Hit policy: U", "First: de eerste passende regel");
    EXPECT_EQ(a.table(a.s.korting).hit_policy, HitPolicy::First);
    EXPECT_TRUE(a.shows("Regel 1, 2 past."));
    EXPECT_TRUE(a.shows("Korting: 10"));
    EXPECT_FALSE(a.h.gui.find("lijst"));

    a.choose("Hit policy: F", "Collect: alle passende regels");
    a.choose("lijst", "+ (som)");
    EXPECT_EQ(a.table(a.s.korting).aggregation, CollectAggregation::Sum);
    EXPECT_TRUE(a.shows("Korting: 15"));

    a.type_into(a.test_field(0), "40");
    EXPECT_TRUE(a.shows("Regel 2 past."));
    EXPECT_TRUE(a.shows("Korting: 5"));

    // Leaving Collect hides the aggregation and keeps it.
    a.choose("Hit policy: C", "Any: passende regels geven dezelfde uitkomst");
    EXPECT_FALSE(a.h.gui.find("+ (som)"));
    a.choose("Hit policy: A", "Collect: alle passende regels");
    EXPECT_TRUE(a.h.gui.find("+ (som)"));
}

TEST(DecisionTableWindow, ClosingDropsTheTestValuesAndRemovingTheTableClosesTheWindow) {
    App a(sample());
    a.open(a.s.korting);
    a.type_into(a.test_field(0), "12");
    a.close_window();
    EXPECT_FALSE(a.app().decision_table_window);
    EXPECT_FALSE(a.shows("Uitproberen"));

    a.open(a.s.korting);
    ASSERT_TRUE(a.app().decision_table_window);
    EXPECT_EQ(a.app().decision_table_window->test_values, (DecisionTableTestValues{""}));

    a.press("Tabel verwijderen");
    EXPECT_FALSE(a.app().decision_table_window);
    EXPECT_FALSE(a.app().edit_document().model.element(a.s.korting)->decision_table);
    EXPECT_TRUE(a.h.gui.find("Beslistabel maken…"));

    // Undoing the table's creation closes a window opened on it.
    a.open(a.s.korting);
    a.h.frames(4);
    a.h.choose(MenuAction::Undo);
    a.h.frame();
    EXPECT_FALSE(a.app().decision_table_window);
}

TEST(DecisionTableWindow, TwoElementsKeepTheirOwnWidgetsAndTestValues) {
    App a(sample());
    a.open(a.s.korting);
    a.type_into(a.test_field(0), "12");
    const auto first = a.h.gui.find("Hit policy: U");
    ASSERT_TRUE(first);

    a.open(a.s.toeslag);
    ASSERT_TRUE(a.app().decision_table_window);
    EXPECT_EQ(a.app().decision_table_window->element, a.s.toeslag);
    EXPECT_EQ(a.app().decision_table_window->test_values, (DecisionTableTestValues{""}));
    const auto second = a.h.gui.find("Hit policy: U");
    ASSERT_TRUE(second);
    EXPECT_NE(first->id, second->id);
    const auto fields = a.widgets(WidgetKind::InputText, in_window);
    EXPECT_FALSE(fields.empty());
}

TEST(DecisionTableWindow, ShowingARuleOutOfStepWritesNothingUntilTheUserEdits) {
    Sample s = sample();
    DecisionTable t;
    t.inputs = {Clause{"Klant", {}, {}}};
    t.outputs = {Clause{"Korting", {}, {}}};
    t.rules = {Rule{{"1", "["}, {}, ""}};  // a surplus cell that does not parse, no output text
    s.doc.model.element_mut(s.korting)->decision_table = t;
    App a(std::move(s));
    a.app().decision_table_window = DecisionTableWindowState{a.s.korting, {}};
    a.h.frames(6);
    EXPECT_EQ(a.table(a.s.korting), t);
    EXPECT_EQ(a.app().history.current, a.app().saved_snapshot);
    EXPECT_EQ(a.app().last_title.find("(gewijzigd)"), std::string::npos);
    // The padded form is what the checks see: the hidden surplus cell is not reported.
    for (const std::string& text : a.texts()) EXPECT_EQ(text.find("Regel 1, ?"), std::string::npos) << text;

    a.type_into(a.cell(a.s.korting, 0, 2), "let op");
    const Rule& rule = a.table(a.s.korting).rules[0];
    EXPECT_EQ(rule.inputs, std::vector<std::string>{"1"});
    EXPECT_EQ(rule.outputs, std::vector<std::string>{""});
    EXPECT_EQ(rule.annotation, "let op");
}

}  // namespace
}  // namespace morvandel::testing
