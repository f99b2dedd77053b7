// The window "RACI-matrix" in whole application frames: opened by the menu, its filters, the
// letters it shares with RACI views, adding elements, the CSV export and closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../../app/platform/temp_dir.hpp"
#include "core/notations/raci/raci_matrix.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// Each test builds its own fixture, which installs a small document and opens the matrix through
// the menu, then works it with clicks and whole frames. Widgets are looked up by their text in the
// records of the last frame, so a test that writes straight into the application state has to let
// a frame run before it looks for the effect. Results are then read from the edited document, the
// canvas state or the exported file.
ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

struct Window {
    GuiHarness h;
    DocumentBuilder b;
    Id jan, rol, order, levering;
    Window() {
        b.view("Standaardview");
        // The slash matters to the export test: the proposed file name turns it into a hyphen,
        // "RACI Klant-domein.csv".
        b.doc.model.name = "Klant/domein";
        jan = b.element(ElementType::BusinessActor, "Jan");
        rol = b.element(ElementType::Role, "Controller");
        order = b.element(ElementType::Process, "Order");
        levering = b.element(ElementType::Function, "Levering");
        // This Assignment carries an explicit letter, so Controller and Levering start at C
        // instead of the implicit R of a bare Assignment. It is the only filled cell in the
        // document.
        b.doc.model.relationship_mut(b.relate(RelationshipKind::Assignment, rol, levering))->raci =
            RaciRole::Consulted;
        h.app().install_document(b.doc, std::nullopt);
        h.frames(2);
        h.choose(MenuAction::RaciMatrix);
    }
    AppState& app() { return h.app(); }
    // The text must match in full, the window name only in part; the first match wins.
    std::optional<WidgetRecord> in_window(std::string_view text) {
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.text == text && w.window.find("RACI-matrix") != std::string::npos) return w;
        return std::nullopt;
    }
    // A cell is found where its column header's x meets its row header's y. Both headers must be
    // in the last frame, as the lookups are dereferenced unchecked.
    ImVec2 cell(std::string_view performer, std::string_view activity) {
        return ImVec2(centre(*in_window(performer)).x, centre(*in_window(activity)).y);
    }
    // A checkbox clicked; the frame after it shows the rows and columns it chose.
    void toggle(std::string_view label) {
        h.click(label);
        h.frame();
    }
    RaciCell state(const Id& p, const Id& a) { return raci_cell_state(app().edit_document().model, p, a); }
};

TEST(RaciMatrixWindow, ShowsTheRepositoryAndEditsItsLetters) {
    Window w;
    ASSERT_TRUE(w.app().raci_window);
    for (const char* name : {"Jan", "Controller", "Order", "Levering"})
        EXPECT_TRUE(w.in_window(name)) << name;

    w.h.click_at(w.cell("Jan", "Order"));
    EXPECT_EQ(w.state(w.jan, w.order), RaciCell::letter(RaciRole::Responsible));
    // The pause keeps the next click from counting as the second half of a double click.
    w.h.frames(20);
    w.h.click_at(w.cell("Controller", "Levering"));
    // The cell started at C, so one click moves it on to I.
    EXPECT_EQ(w.state(w.rol, w.levering), RaciCell::letter(RaciRole::Informed));

    w.h.click(*w.in_window("Levering"));
    EXPECT_EQ(w.app().canvas.selection, SelectionKind::element(w.levering));

    // The menu command leaves an open window as it is.
    w.app().raci_window->filter = "ord";
    w.h.choose(MenuAction::RaciMatrix);
    EXPECT_EQ(w.app().raci_window->filter, "ord");
    // The filter ignores case: "ord" keeps "Order" and drops "Levering".
    EXPECT_FALSE(w.in_window("Levering"));
    EXPECT_TRUE(w.in_window("Order"));
}

TEST(RaciMatrixWindow, FiltersThatLeaveNothingShowTheExplanation) {
    const std::string explanation =
        "Voeg hieronder een actor, rol of proces toe, of maak ze in een view: de matrix toont alle Business "
        "Actors en Roles en alle Processes en Functions uit de repository.";
    Window w;
    EXPECT_FALSE(w.h.shows_text(explanation));
    w.toggle("Actoren");
    w.toggle("Rollen");
    // With both kinds of performer hidden no column is left, which is enough for the explanation
    // although the activities still exist.
    EXPECT_TRUE(w.app().raci_window->hide_actors && w.app().raci_window->hide_roles);
    EXPECT_TRUE(w.h.shows_text(explanation));
    w.toggle("Rollen");
    w.toggle("Alleen ingevulde rijen");
    EXPECT_TRUE(w.in_window("Levering"));
    // Order has no letter with any performer, while Levering keeps its row through Controller's C.
    EXPECT_FALSE(w.in_window("Order"));
}

TEST(RaciMatrixWindow, AddButtonsNeedANameAndTrimIt) {
    Window w;
    const std::size_t before = w.app().edit_document().model.elements.size();
    w.h.click("+ Rol");  // disabled while the name is empty
    EXPECT_EQ(w.app().edit_document().model.elements.size(), before);
    w.app().raci_window->new_name = "  Auditor  ";
    w.h.frame();
    w.h.click("+ Rol");
    ASSERT_EQ(w.app().edit_document().model.elements.size(), before + 1);
    // A new element is appended, so it is the last one in the model.
    const Element& added = w.app().edit_document().model.elements.back();
    EXPECT_EQ(added.kind, ElementType::Role);
    EXPECT_EQ(added.name, "Auditor");
    EXPECT_EQ(w.app().raci_window->new_name, "");
}

TEST(RaciMatrixWindow, ExportsTheShownMatrix) {
    struct Case {
        const char* file;  // none: cancelled
        std::string status;
        const char* text;  // the file's text; none: no file
    };
    // Hiding actors leaves the Controller column and keeping filled rows leaves Levering; its
    // single C gives the remark that both A and R are absent.
    const Case cases[] = {
        {"matrix.csv", "RACI-matrix geëxporteerd.",
         "Activiteit;Type;Controller;Opmerkingen\nLevering;Function;C;geen A, geen R\n"},
        {nullptr, "vooraf", nullptr},
        {"ontbreekt/matrix.csv", "exporteren mislukt: ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "cancelled");
        // A fresh folder for each case lets the check for an empty folder speak for that case
        // alone.
        TempDir dir;
        Window w;
        w.app().raci_window->hide_actors = true;
        w.app().raci_window->only_filled = true;
        w.h.frame();
        const std::filesystem::path target = c.file ? dir.path() / c.file : std::filesystem::path();
        w.h.dialogs.answers.push_back(c.file ? std::optional(target) : std::nullopt);
        // A status set beforehand shows that cancelling leaves it untouched.
        w.app().canvas.status = "vooraf";
        w.h.click("Exporteer CSV…");
        ASSERT_EQ(w.h.dialogs.calls.size(), 1u);
        EXPECT_EQ(w.h.dialogs.calls[0].proposed_name, "RACI Klant-domein.csv");
        ASSERT_EQ(w.h.dialogs.calls[0].types.size(), 1u);
        EXPECT_EQ(w.h.dialogs.calls[0].types[0].label, "CSV");
        EXPECT_EQ(w.h.dialogs.calls[0].types[0].extensions, std::vector<std::string>{"csv"});
        // Only the start is compared, so a failure message may go on after the prefix.
        EXPECT_EQ(w.app().canvas.status->substr(0, c.status.size()), c.status);
        if (c.text) {
            // Binary mode keeps line ends as they were written, so the comparison covers them too.
            std::ifstream f(target, std::ios::binary);
            std::stringstream text;
            text << f.rdbuf();
            EXPECT_EQ(text.str(), c.text);
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        }
        EXPECT_TRUE(w.app().raci_window);
    }
}

}  // namespace
}  // namespace morvandel::testing
