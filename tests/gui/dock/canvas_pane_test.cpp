// The canvas pane: the strip of open-view tabs, the placeholder without a shown view, and the
// requests the canvas hands back.
#include <gtest/gtest.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

constexpr std::string_view kPlaceholder = "Open een view vanuit het Views-paneel";

// The widget showing `text` outside the Views pane's tree, which lists the views as well.
std::optional<WidgetRecord> outside_views_tree(const GuiHarness& h, std::string_view text) {
    return h.gui.find_outside("views-boom", text);
}

void click_tab(GuiHarness& h, std::string_view name) {
    auto tab = outside_views_tree(h, name);
    ASSERT_TRUE(tab) << name;
    h.click_at(ImVec2((tab->min.x + tab->max.x) / 2, (tab->min.y + tab->max.y) / 2));
}

// The "×" drawn right after the tab of the view named `name`.
std::optional<WidgetRecord> close_button_of(const GuiHarness& h, std::string_view name) {
    const auto& items = h.gui.last_frame().items;
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i].kind == WidgetKind::Selectable && items[i].text == name && items[i + 1].text == "×")
            return items[i + 1];
    return std::nullopt;
}

void click_close(GuiHarness& h, std::string_view name) {
    h.frame();  // the strip as it stands now
    auto b = close_button_of(h, name);
    ASSERT_TRUE(b) << name;
    h.click_at(ImVec2((b->min.x + b->max.x) / 2, (b->min.y + b->max.y) / 2));
}

// Views Standaardview, Proces (BPMN), Tweede and Derde, all open.
void add_views(AppState& app) {
    Diagram bpmn = Diagram::make("Proces");
    bpmn.notation = Notation::Bpmn;
    app.edit_document().diagrams.push_back(std::move(bpmn));
    app.edit_document().diagrams.push_back(Diagram::make("Tweede"));
    app.edit_document().diagrams.push_back(Diagram::make("Derde"));
    for (std::size_t i = 1; i < 4; ++i) app.open_view(i);
    app.open_view(0);
}

TEST(ViewTabs, ShowTheOpenViewsOfTheNotationAndSwitchOnAClick) {
    GuiHarness h;
    add_views(h.app());
    h.frames(2);
    EXPECT_TRUE(outside_views_tree(h, "Standaardview"));
    EXPECT_TRUE(outside_views_tree(h, "Tweede"));
    EXPECT_FALSE(outside_views_tree(h, "Proces"));  // another notation
    EXPECT_FALSE(h.shows_text(kPlaceholder));

    AppState& app = h.app();
    app.canvas.selection = SelectionKind::note(0);
    app.canvas.extra_selected = {Id::new_random()};
    app.canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    click_tab(h, "Tweede");
    EXPECT_EQ(app.current_view, 2u);
    EXPECT_EQ(app.canvas.selection, std::nullopt);
    EXPECT_TRUE(app.canvas.extra_selected.empty());
    EXPECT_EQ(app.canvas.tool, CanvasTool::select());

    // A click on the current tab changes neither the selection nor the tool.
    app.canvas.selection = SelectionKind::note(0);
    app.canvas.tool = CanvasTool::of(CanvasTool::Tag::Pan);
    click_tab(h, "Tweede");
    EXPECT_EQ(app.current_view, 2u);
    EXPECT_EQ(app.canvas.selection, SelectionKind::note(0));
    EXPECT_EQ(app.canvas.tool, CanvasTool::of(CanvasTool::Tag::Pan));
}

TEST(ViewTabs, ClosingTabsLeavesThePlaceholderWhenNoneOfTheNotationIsLeft) {
    GuiHarness h;
    add_views(h.app());
    AppState& app = h.app();
    app.open_view(2);  // Tweede, between Standaardview and Derde
    h.frames(2);
    click_close(h, "Tweede");
    EXPECT_EQ(app.current_view, 3u);  // the right-most remaining: Derde
    click_close(h, "Derde");
    EXPECT_EQ(app.current_view, 0u);
    EXPECT_FALSE(h.shows_text(kPlaceholder));
    click_close(h, "Standaardview");
    h.frame();
    // Only the BPMN tab is open, hidden under the ArchiMate notation.
    EXPECT_EQ(app.open_views, std::vector<Id>{app.edit_document().diagrams[1].id});
    EXPECT_TRUE(h.shows_text(kPlaceholder));
    EXPECT_FALSE(outside_views_tree(h, "Standaardview"));
}

TEST(ViewTabs, TabsOfDeletedViewsDisappear) {
    GuiHarness h;
    add_views(h.app());
    h.frames(2);
    EXPECT_TRUE(outside_views_tree(h, "Tweede"));
    h.app().edit_document().diagrams.erase(h.app().edit_document().diagrams.begin() + 2);
    h.frame();
    EXPECT_FALSE(outside_views_tree(h, "Tweede"));
    EXPECT_TRUE(outside_views_tree(h, "Derde"));
}

TEST(CanvasPane, OpensTheRequestedViewAndDropsARequestForAMissingOne) {
    GuiHarness h;
    add_views(h.app());
    AppState& app = h.app();
    h.frame();
    app.canvas.open_view_request = app.edit_document().diagrams[1].id;
    h.frame();
    EXPECT_EQ(app.current_view, 1u);
    EXPECT_EQ(app.notation, Notation::Bpmn);
    EXPECT_EQ(app.canvas.open_view_request, std::nullopt);

    app.open_view(0);
    const auto tabs = app.open_views;
    app.canvas.open_view_request = Id::new_random();
    h.frame();
    EXPECT_EQ(app.current_view, 0u);
    EXPECT_EQ(app.open_views, tabs);
    EXPECT_EQ(app.canvas.open_view_request, std::nullopt);
}

TEST(CanvasPane, HighlightsTheElementsOfAnActiveSearch) {
    GuiHarness h;
    AppState& app = h.app();
    Model& model = app.edit_document().model;
    const Id klant = model.add_element(ElementType::BusinessActor, "Klant");
    const Id medewerker = model.add_element(ElementType::Role, "Medewerker");
    const Id klantrol = model.add_element(ElementType::Role, "Klantrol");
    h.frame();
    EXPECT_EQ(app.canvas.highlight, std::nullopt);

    app.search = SearchState{};
    app.search->query = " KLANT ";
    h.frame();
    EXPECT_EQ(app.canvas.highlight, (std::vector<Id>{klant, klantrol}));
    app.search->query = " \t";  // no words and no filter: the search is not active
    h.frame();
    EXPECT_EQ(app.canvas.highlight, std::nullopt);
    app.search->filter = ElementType::Role;
    h.frame();
    EXPECT_EQ(app.canvas.highlight, (std::vector<Id>{medewerker, klantrol}));
    app.search.reset();
    h.frame();
    EXPECT_EQ(app.canvas.highlight, std::nullopt);
}

TEST(CanvasPane, DrawsTheCurrentViewAndAClickOnANodeSelectsIt) {
    GuiHarness h;
    AppState& app = h.app();
    const Id actor = app.edit_document().model.add_element(ElementType::BusinessActor, "Klant");
    Node node;
    node.element = actor;
    node.rect = Rect{{0, 0}, {140, 60}};
    app.edit_document().diagrams[0].nodes.push_back(node);
    h.frames(2);
    const Rect canvas = app.canvas.canvas_rect;
    ASSERT_LT(canvas.min.x, canvas.max.x);
    ASSERT_LT(canvas.min.y, canvas.max.y);
    // The node's centre on the screen: view (70, 30) at zoom 1 and pan (40, 40).
    h.click_at(ImVec2(canvas.min.x + 110, canvas.min.y + 70));
    EXPECT_EQ(app.canvas.selection, SelectionKind::element(actor));
}

}  // namespace
}  // namespace morvandel::testing
