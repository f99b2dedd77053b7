// The BPMN section of the Eigenschappen pane in headless frames: the shape choice among the
// shapes of the same element type, the junction kind of gateways, the ArchiMate line, and the
// linked rows of service tasks and activities.
#include <gtest/gtest.h>

#include <string>

#include "support/headless_gui.hpp"
#include "ui/bpmn/bpmn_properties.hpp"

namespace morvandel::testing {
namespace {

using Texts = std::vector<std::string>;

// Draws show_bpmn_section by itself in a headless ImGui window and checks both the widgets
// recorded in the last frame and the changes a choice makes in the document. Section holds the
// document, canvas state and edit buffers, so they live on from frame to frame. node() adds an
// element with its shape and makes it the shown one, frame() draws the section, and click() plays
// the mouse. find() and all() see only what the last frame recorded, so a test draws a frame
// before it looks.
struct Section {
    HeadlessGui gui;
    Document doc = Document::new_default();
    CanvasState canvas;
    CostEditBuffer cost;
    std::map<std::string, std::string, std::less<>> texts;
    CanvasFonts fonts;
    Id shown;

    // The default document must already have a view, since the helpers here all work on the view
    // at index 0.
    explicit Section(Notation notation = Notation::Bpmn) { doc.diagrams[0].notation = notation; }

    // The node in the view carries the same id as the element in the model. The latest call
    // decides which element the section shows; a kind of nullopt gives a node without a BPMN
    // shape.
    Id node(ElementType type, std::optional<BpmnKind> kind, std::string name = "") {
        const Id id = doc.model.add_element(type, std::move(name));
        doc.diagrams[0].nodes.push_back(Node{id, Rect{{0, 0}, {120, 70}}, {}, {}, kind, {}});
        shown = id;
        return id;
    }
    void frame() {
        gui.frame([&] {
            // The fixed place and size keep rectangles recorded in one frame usable for the mouse
            // in the next.
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 700));
            ImGui::Begin("eigenschappen");
            PropertiesPaneContext context{doc, canvas, 0, cost, texts, fonts};
            show_bpmn_section(context, shown);
            ImGui::End();
        });
    }
    // Moving, pressing and releasing each get their own frame, because ImGui reacts to input once
    // per frame. The last frame draws what the release brought about, such as an opened list or a
    // new label, so that it is recorded.
    void click(WidgetRecord w) {
        gui.move_mouse(ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2));
        frame();
        gui.mouse_down();
        frame();
        gui.mouse_up();
        frame();
        frame();
    }
    // Compares the whole text and returns a copy of the first match, so the result stays usable
    // after later frames.
    std::optional<WidgetRecord> find(WidgetKind kind, std::string_view text) {
        for (const WidgetRecord& w : gui.last_frame().items)
            if (w.kind == kind && w.text == text) return w;
        return std::nullopt;
    }
    Texts all(WidgetKind kind) {
        Texts out;
        for (const WidgetRecord& w : gui.last_frame().items)
            if (w.kind == kind) out.push_back(w.text);
        return out;
    }
    // Opens the "BPMN" combo box; the lines it offers.
    Texts open_choice() {
        // The combo is looked up by the label it should be showing now. If the section shows
        // another text, nothing is found and the returned list is empty, which fails the caller's
        // comparison.
        const auto combo = find(WidgetKind::Combo, std::string(bpmn_face()));
        if (!combo) return {};
        click(*combo);
        return all(WidgetKind::Selectable);
    }
    // Takes the label from the document, not from the screen. The shown element must have a node
    // in the first view, as the result of the lookup is dereferenced.
    std::string bpmn_face() {
        const auto kind = doc.diagrams[0].node(shown)->bpmn;
        return kind ? std::string(variant_label(*kind)) : std::string();
    }
    static std::string_view variant_label(BpmnKind k);
    void choose(std::string_view line) {
        open_choice();
        const auto w = find(WidgetKind::Selectable, line);
        // A failed ASSERT leaves only this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(w) << "no line " << line;
        click(*w);
    }
};

std::string_view Section::variant_label(BpmnKind k) {
    // The labels are looked up by index_of, so their order has to follow that of BpmnKind. A kind
    // added or moved there needs the same change here.
    static const std::array<std::string_view, 20> labels = {
        "Pool", "Lane", "Task", "User task", "Manual task", "Service task", "Script task", "Sub-process",
        "Call activity", "Start event", "Intermediate event", "End event", "Exclusive gateway (XOR)",
        "Parallel gateway (AND)", "Inclusive gateway (OR)", "Data object", "Data store", "Message", "Group",
        "Text annotation"};
    return labels[index_of(k)];
}

TEST(BpmnSection, ATaskSwitchesAmongTheActivitiesAndAServiceTaskGainsItsApplicationRow) {
    Section s;
    const Id task = s.node(ElementType::Process, BpmnKind::Task, "Verwerk");
    s.frame();
    s.frame();
    EXPECT_EQ(s.all(WidgetKind::Combo).front(), "Task");
    EXPECT_TRUE(s.find(WidgetKind::Text, "ArchiMate: Process; toegewezen aan de Role of Actor eromheen"));
    EXPECT_FALSE(s.find(WidgetKind::Text, "Uitgevoerd door applicatie"));
    EXPECT_EQ(s.open_choice(), (Texts{"Task", "User task", "Manual task", "Service task", "Script task",
                                      "Sub-process", "Call activity"}));

    // Kept to show that a choice among activities leaves or_junction as it was; the gateway
    // choices in the next test do change it.
    const bool junction_before = s.doc.model.element(task)->or_junction;
    s.click(*s.find(WidgetKind::Selectable, "Service task"));
    EXPECT_EQ(s.doc.diagrams[0].node(task)->bpmn, BpmnKind::ServiceTask);
    EXPECT_EQ(s.doc.model.element(task)->or_junction, junction_before);
    EXPECT_TRUE(s.find(WidgetKind::Text, "ArchiMate: Process; toe te wijzen aan een Application Component"));
    // The application row stands above the service row.
    const Texts texts = s.all(WidgetKind::Text);
    // Both iterators point into the same list of texts, so comparing them compares the order of
    // recording.
    const auto app = std::find(texts.begin(), texts.end(), "Uitgevoerd door applicatie");
    const auto service = std::find(texts.begin(), texts.end(), "Realiseert service");
    ASSERT_NE(app, texts.end());
    ASSERT_NE(service, texts.end());
    EXPECT_LT(app, service);
    // No service is linked yet; the product row appears once there is one, as
    // LinkedServiceLeadsToItsProductRow shows.
    EXPECT_FALSE(s.find(WidgetKind::Text, "Service hoort bij product"));
}

TEST(BpmnSection, GatewaysSetTheJunctionKindAndDataSwitchesOnlyWithMessages) {
    Section s;
    const Id gateway = s.node(ElementType::Junction, BpmnKind::ParallelGateway);
    s.frame();
    EXPECT_EQ(s.open_choice(), (Texts{"Exclusive gateway (XOR)", "Parallel gateway (AND)", "Inclusive gateway (OR)"}));
    // Going to inclusive and then back to parallel shows the flag being set and being cleared.
    s.click(*s.find(WidgetKind::Selectable, "Inclusive gateway (OR)"));
    EXPECT_TRUE(s.doc.model.element(gateway)->or_junction);
    s.choose("Parallel gateway (AND)");
    EXPECT_FALSE(s.doc.model.element(gateway)->or_junction);

    // This second node becomes the shown element, so the next frame draws the section for it
    // instead of the gateway.
    s.node(ElementType::BusinessObject, BpmnKind::DataObject);
    s.frame();
    EXPECT_EQ(s.open_choice(), (Texts{"Data object", "Message"}));
}

TEST(BpmnSection, LinkedServiceLeadsToItsProductRow) {
    Section s;
    const Id task = s.node(ElementType::Process, BpmnKind::UserTask);
    const Id service = s.doc.model.add_element(ElementType::Service, "Aanvragen");
    s.frame();
    s.frame();
    ASSERT_TRUE(s.find(WidgetKind::Text, "Realiseert service"));
    // The service row's combo is the second one; pick the service there.
    const Texts combos = s.all(WidgetKind::Combo);
    // Comparing the complete list also proves that "(geen)" occurs once, so the loop below can
    // only pick the service row.
    ASSERT_EQ(combos, (Texts{"User task", "(geen)"}));
    std::optional<WidgetRecord> row;
    for (const WidgetRecord& w : s.gui.last_frame().items)
        if (w.kind == WidgetKind::Combo && w.text == "(geen)") row = w;
    s.click(*row);
    s.click(*s.find(WidgetKind::Selectable, "Aanvragen"));
    bool realized = false;
    // The direction matters: the task is the source and the service the target.
    for (const Relationship& r : s.doc.model.relationships)
        realized = realized || (r.kind.kind == RelationshipKind::Realization && r.source == task && r.target == service);
    EXPECT_TRUE(realized);
    EXPECT_TRUE(s.find(WidgetKind::Text, "Service hoort bij product"));
}

TEST(BpmnSection, NoSectionWithoutABpmnShapeOrOutsideBpmnViews) {
    {
        Section plain;
        plain.node(ElementType::Process, std::nullopt);
        plain.frame();
        EXPECT_TRUE(plain.all(WidgetKind::Combo).empty());
    }
    // Here the node does have a BPMN shape, so it is the notation of the view that keeps the
    // section away.
    Section archimate(Notation::ArchiMate);
    archimate.node(ElementType::Process, BpmnKind::Task);
    archimate.frame();
    EXPECT_TRUE(archimate.all(WidgetKind::Combo).empty());
    EXPECT_TRUE(archimate.all(WidgetKind::Text).empty());
}

}  // namespace
}  // namespace morvandel::testing
