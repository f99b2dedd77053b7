// The notation bar: which view a notation button shows.
#include <gtest/gtest.h>

#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

std::size_t add_view(AppState& app, const char* name, Notation notation) {
    Diagram v = Diagram::make(name);
    v.notation = notation;
    app.edit_document().diagrams.push_back(std::move(v));
    return app.edit_document().diagrams.size() - 1;
}

TEST(NotationBar, ShowsTheLastOpenTabThenTheFirstViewThenANewOne) {
    GuiHarness h;
    AppState& app = h.app();
    const std::size_t a = add_view(app, "A", Notation::Bpmn);
    const std::size_t b = add_view(app, "B", Notation::Bpmn);
    const std::size_t erd = add_view(app, "Gegevens", Notation::Erd);
    app.open_view(a);
    app.open_view(b);
    app.open_view(0);
    h.frames(2);  // the bars stand below the menu bar from the second frame on

    h.click("BPMN 2.0");
    EXPECT_EQ(app.current_view, b);
    EXPECT_EQ(app.notation, Notation::Bpmn);

    h.click("ERD");  // only closed views of the notation: the first in document order
    EXPECT_EQ(app.current_view, erd);
    EXPECT_EQ(app.open_views.back(), app.edit_document().diagrams[erd].id);

    h.click("DMN");  // none at all: a new one, opened as the last tab
    ASSERT_EQ(app.edit_document().diagrams.size(), 5u);
    EXPECT_EQ(app.current_view, 4u);
    EXPECT_EQ(app.edit_document().diagrams[4].name, "Beslismodel 1");
    EXPECT_EQ(app.edit_document().diagrams[4].notation, Notation::Dmn);
    EXPECT_EQ(app.open_views.back(), app.edit_document().diagrams[4].id);

    app.canvas.select(SelectionKind::note(0));
    h.click("DMN");  // the chosen notation again: nothing changes
    EXPECT_EQ(app.canvas.selection, SelectionKind::note(0));
    EXPECT_EQ(app.edit_document().diagrams.size(), 5u);
}

TEST(StatusBar, AStatusHidesTheHintAndARaciViewShowsItsHint) {
    GuiHarness h;
    h.frames(2);
    h.click("RACI");
    const std::string hint_start = "Sleep processen naar de linkerkolom";
    bool hint = false;
    for (const WidgetRecord& w : h.gui.last_frame().items) hint = hint || w.text.rfind(hint_start, 0) == 0;
    EXPECT_TRUE(hint);

    h.app().canvas.status = "Open eerst een view";
    h.frame();
    EXPECT_TRUE(h.shows_text("Open eerst een view"));
    for (const WidgetRecord& w : h.gui.last_frame().items) EXPECT_NE(w.text.rfind(hint_start, 0), 0u);
}

}  // namespace
}  // namespace morvandel::testing
