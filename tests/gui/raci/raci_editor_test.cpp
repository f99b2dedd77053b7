// The RACI editor in the canvas pane, in whole application frames: drops from the Repository
// pane and the palette, cell clicks and the cell menu, header moves, select, rename and remove
// by pointer and keys, and undo of each change.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/notations/raci/raci_matrix.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

struct Raci {
    GuiHarness h;
    DocumentBuilder b;
    std::size_t v = b.view("RACI 1", Notation::Raci);

    // An element of the repository, made a row or column of the view when `placed`.
    Id add(ElementType kind, std::string name, bool placed = true) {
        const Id id = b.element(kind, std::move(name));
        if (placed) {
            EXPECT_TRUE(add_to_raci_view(b.doc.model, b.doc.diagrams[v], id, std::nullopt));
        }
        return id;
    }
    void load() {
        h.app().install_document(b.doc, std::nullopt);
        h.frames(3);
    }
    AppState& app() { return h.app(); }
    const Diagram& view() { return app().edit_document().diagrams[v]; }
    RaciAxes axes() { return raci_view_axes(app().edit_document().model, view()); }
    std::string name_of(const Id& id) { return app().edit_document().model.element(id)->name; }

    std::optional<WidgetRecord> find_in(std::string_view window_part, std::string_view text,
                                        WidgetKind kind) {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == kind && w.text == text && w.window.find(window_part) != std::string::npos) return w;
        return std::nullopt;
    }
    WidgetRecord header(std::string_view name) {
        auto w = find_in("raci-matrix-view", name, WidgetKind::Button);
        if (!w) ADD_FAILURE() << "no header " << name;
        return w.value_or(WidgetRecord{});
    }
    WidgetRecord row(std::string_view name) {  // of the Repository pane
        auto w = find_in("repository-lijst", name, WidgetKind::Selectable);
        if (!w) ADD_FAILURE() << "no repository row " << name;
        return w.value_or(WidgetRecord{});
    }
    ImVec2 cell(std::string_view performer, std::string_view activity) {
        return ImVec2(centre(header(performer)).x, centre(header(activity)).y);
    }
    RaciCell state(const Id& performer, const Id& activity) {
        return raci_cell_state(app().edit_document().model, performer, activity);
    }
    void click(ImVec2 at) {
        h.click_at(at);
        h.frames(20);  // no double click with the next
    }
    void drag(ImVec2 from, ImVec2 to) {
        h.frames(20);  // the press is no double click with an earlier one
        h.drag(from, to);
        h.frame();
    }
    void right_click(ImVec2 at) {
        h.gui.move_mouse(at);
        h.frame();
        h.gui.mouse_down(1);
        h.frame();
        h.gui.mouse_up(1);
        h.frames(2);
    }
    std::string status() { return app().canvas.status.value_or(""); }
};

TEST(RaciEditor, RowsDroppedFromTheRepositoryGoWhereThePointerIs) {
    Raci r;
    const Id p0 = r.add(ElementType::Process, "Eerste");
    const Id p1 = r.add(ElementType::Process, "Tweede");
    const Id nieuw = r.add(ElementType::Function, "Nieuw", false);
    const Id rol = r.add(ElementType::Role, "Rol", false);
    const Id a = r.add(ElementType::Process, "A", false), b = r.add(ElementType::Process, "B", false),
             c = r.add(ElementType::Process, "C", false);
    r.load();

    // Between the first and the second row.
    const WidgetRecord first = r.header("Eerste");
    r.drag(centre(r.row("Nieuw")), ImVec2(first.min.x + 20, first.max.y + 2));
    EXPECT_EQ(r.axes().rows, (std::vector<Id>{p0, nieuw, p1}));
    EXPECT_EQ(r.app().canvas.selection, SelectionKind::element(nieuw));

    // A performer dropped on the rows area goes to the end of the columns.
    r.drag(centre(r.row("Rol")), centre(r.header("Tweede")));
    EXPECT_EQ(r.axes().columns, std::vector<Id>{rol});

    // Three at once between the first and the second row, in the order the pane hands them over,
    // as the extra selection.
    r.app().canvas.select(SelectionKind::element(a));
    r.app().canvas.extra_selected = {b, c};
    r.h.frame();
    const WidgetRecord top = r.header("Eerste");
    r.drag(centre(r.row("A")), ImVec2(top.min.x + 20, top.max.y + 2));
    const std::vector<Id> dropped = r.app().canvas.extra_selected;
    EXPECT_FALSE(r.app().canvas.selection);
    ASSERT_EQ(dropped.size(), 3u);
    EXPECT_EQ(std::set<Id>(dropped.begin(), dropped.end()), (std::set<Id>{a, b, c}));
    EXPECT_EQ(r.axes().rows, (std::vector<Id>{p0, dropped[0], dropped[1], dropped[2], nieuw, p1}));
    EXPECT_EQ(r.status(), "");
}

TEST(RaciEditor, ClicksCycleTheLetterTheMenuChoosesOneAndUndoTakesEachBack) {
    Raci r;
    const Id p = r.add(ElementType::Process, "Order");
    const Id jan = r.add(ElementType::BusinessActor, "Jan");
    const Id rol = r.add(ElementType::Role, "Rol");
    r.b.relate(RelationshipKind::Assignment, rol, p);
    r.load();
    EXPECT_EQ(r.state(rol, p), RaciCell::implicit_responsible());

    const std::optional<RaciRole> cycle[] = {RaciRole::Responsible, RaciRole::Accountable,
                                             RaciRole::Consulted, RaciRole::Informed, std::nullopt};
    for (const auto& letter : cycle) {
        r.click(r.cell("Jan", "Order"));
        EXPECT_EQ(r.state(jan, p).shown(), letter);
    }

    // "Leegmaken" on the implicit R removes the Assignment.
    r.right_click(r.cell("Rol", "Order"));
    r.h.click("Leegmaken");
    EXPECT_EQ(r.state(rol, p), RaciCell::empty());
    EXPECT_TRUE(r.app().edit_document().model.relationships.empty());
    r.right_click(r.cell("Rol", "Order"));
    r.h.click("A – Accountable");
    EXPECT_EQ(r.state(rol, p), RaciCell::letter(RaciRole::Accountable));

    // Undo goes back through A, empty, the implicit R.
    r.h.frames(5);
    r.h.choose(MenuAction::Undo);
    EXPECT_EQ(r.state(rol, p), RaciCell::empty());
    r.h.choose(MenuAction::Undo);
    EXPECT_EQ(r.state(rol, p), RaciCell::implicit_responsible());
}

TEST(RaciEditor, HeadersMoveWithinTheirAxisOnly) {
    Raci r;
    const Id p1 = r.add(ElementType::Process, "P1");
    const Id p2 = r.add(ElementType::Process, "P2");
    const Id p3 = r.add(ElementType::Process, "P3");
    const Id x = r.add(ElementType::Role, "X");
    const Id y = r.add(ElementType::BusinessActor, "Y");
    r.load();

    r.drag(centre(r.header("P3")), centre(r.header("P1")));
    EXPECT_EQ(r.axes().rows, (std::vector<Id>{p3, p1, p2}));
    r.drag(centre(r.header("P3")), centre(r.header("P2")));
    EXPECT_EQ(r.axes().rows, (std::vector<Id>{p1, p2, p3}));
    r.drag(centre(r.header("X")), centre(r.header("Y")));
    EXPECT_EQ(r.axes().columns, (std::vector<Id>{y, x}));

    const Diagram before = r.view();
    r.drag(centre(r.header("Y")), centre(r.header("P1")));
    EXPECT_EQ(r.view(), before);
    EXPECT_EQ(r.status(), "Een activiteit blijft in de linkerkolom, een actor of rol in de bovenste rij");
}

TEST(RaciEditor, SelectRenameAndRemoveHeaders) {
    Raci r;
    const Id p = r.add(ElementType::Process, "Order");
    const Id q = r.add(ElementType::Process, "Levering");
    const Id jan = r.add(ElementType::BusinessActor, "Jan");
    r.load();

    // A double click renames; Enter commits the trimmed text.
    r.h.double_click_at(centre(r.header("Order")));
    r.h.frames(2);
    EXPECT_EQ(r.app().canvas.selection, SelectionKind::element(p));
    ASSERT_TRUE(r.app().raci_rename.text);
    r.h.type_text("  Bestelling ");
    r.h.frame();
    r.h.press_key(GLFW_KEY_ENTER);
    r.h.frames(2);
    EXPECT_EQ(r.name_of(p), "Bestelling");
    EXPECT_FALSE(r.app().raci_rename.text);

    // F2 on the selected header; blanks leave the name; Escape cancels.
    r.click(centre(r.header("Levering")));
    EXPECT_EQ(r.app().canvas.selection, SelectionKind::element(q));
    r.h.press_key(GLFW_KEY_F2);
    r.h.frames(2);
    ASSERT_TRUE(r.app().raci_rename.text);
    r.h.type_text("   ");
    r.h.frame();
    // Delete while the field has focus removes nothing.
    r.h.press_key(GLFW_KEY_DELETE);
    EXPECT_TRUE(r.view().node(q));
    r.h.press_key(GLFW_KEY_ENTER);
    r.h.frames(2);
    EXPECT_EQ(r.name_of(q), "Levering");
    r.h.press_key(GLFW_KEY_F2);
    r.h.frames(2);
    r.h.type_text("Weg");
    r.h.frame();
    r.h.press_key(GLFW_KEY_ESCAPE);
    r.h.frames(2);
    EXPECT_EQ(r.name_of(q), "Levering");
    EXPECT_FALSE(r.app().raci_rename.text);

    // Backspace takes the selected header out of the view; the repository keeps it.
    r.h.press_key(GLFW_KEY_BACKSPACE);
    r.h.frames(2);
    EXPECT_FALSE(r.view().node(q));
    EXPECT_TRUE(r.app().edit_document().model.element(q));
    EXPECT_FALSE(r.app().canvas.selection);

    // The header menu removes, the Edit menu asks for a header first.
    r.right_click(centre(r.header("Jan")));
    r.h.click("Uit deze view halen");
    EXPECT_FALSE(r.view().node(jan));
    r.h.choose(MenuAction::Edit, static_cast<std::uint8_t>(EditCommand::RemoveFromView));
    EXPECT_EQ(r.status(), "Selecteer eerst een kop in de matrix");
    r.app().canvas.select(SelectionKind::element(p));
    r.h.choose(MenuAction::Edit, static_cast<std::uint8_t>(EditCommand::RemoveFromView));
    EXPECT_FALSE(r.view().node(p));
}

TEST(RaciEditor, PaletteEntriesAddNamedElementsAndStartTheirRename) {
    Raci r;
    r.add(ElementType::Role, "Bestaand");
    const Id first = r.add(ElementType::Process, "Eerste");
    r.load();
    auto entry = [&](std::string_view label) {
        std::optional<WidgetRecord> found;
        for (const WidgetRecord& w : r.h.gui.last_frame().items)
            if (w.kind == WidgetKind::Selectable && w.text == label &&
                w.window.find("##palet") != std::string::npos)
                found = w;
        EXPECT_TRUE(found) << label;
        return found.value_or(WidgetRecord{});
    };

    // A click adds a column at the end.
    r.h.click_at(centre(entry("Role")));
    r.h.frames(2);
    RaciAxes axes = r.axes();
    ASSERT_EQ(axes.columns.size(), 2u);
    const Id role = axes.columns[1];
    EXPECT_EQ(r.name_of(role), "Role");
    EXPECT_EQ(r.app().canvas.selection, SelectionKind::element(role));
    EXPECT_EQ(r.app().raci_rename.element, role);
    EXPECT_TRUE(r.app().raci_rename.text);
    EXPECT_EQ(r.app().canvas.tool, CanvasTool::select());
    r.app().raci_rename.text.reset();

    // A drag onto the top edge of the rows area adds a first row.
    const WidgetRecord top = r.header("Eerste");
    r.drag(centre(entry("Function")), ImVec2(top.min.x + 20, top.min.y));
    axes = r.axes();
    ASSERT_EQ(axes.rows.size(), 2u);
    EXPECT_EQ(axes.rows[1], first);
    EXPECT_EQ(r.name_of(axes.rows[0]), "Function");
    EXPECT_EQ(r.app().raci_rename.element, axes.rows[0]);
}

}  // namespace
}  // namespace morvandel::testing
