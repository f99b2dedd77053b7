// The text fields of the whole application keep every character: letters beyond U+FFFF
// (emoji, U+1D11E, U+20BB7), combining marks and right-to-left letters come through focus,
// typing before and after them, moving the cursor over them, cut and paste and the field's own
// undo and redo whole, and a click in and out of a field changes nothing in the document.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/file/snapshot.hpp"
#include "core/notations/raci/raci_matrix.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

namespace morvandel::testing {
namespace {

// The whole application over one document, with the canvas on the left and Eigenschappen on the
// right, each the full height of the window.
struct App {
    GuiHarness h;
    Id element;  // the element whose text the field shows, where there is one

    AppState& app() { return h.app(); }
    const Document& doc() { return app().document(); }
    void install(Document doc) {
        app().install_document(std::move(doc), std::nullopt);
        app().dock.surfaces.at(0).root = DockNode::split(SplitDirection::Horizontal, 0.5f,
                                                         DockNode::leaf(Pane::Canvas), DockNode::leaf(Pane::Properties));
        h.frames(3);
    }
    void select(const Id& id) {
        app().canvas.select(SelectionKind::element(id));
        h.frames(2);
    }
    // The text fields of the last frame in windows whose name holds `window_part` (or, with
    // `inside` false, does not), top to bottom and left to right.
    std::vector<WidgetRecord> fields_in(std::string_view window_part, bool inside = true) const {
        std::vector<WidgetRecord> out;
        for (const WidgetRecord& w : h.gui.last_frame().items)
            if (w.kind == WidgetKind::InputText && (w.window.find(window_part) != std::string::npos) == inside)
                out.push_back(w);
        std::stable_sort(out.begin(), out.end(), [](const WidgetRecord& a, const WidgetRecord& b) {
            return a.min.y != b.min.y ? a.min.y < b.min.y : a.min.x < b.min.x;
        });
        return out;
    }
    // The first text field after the label in the Eigenschappen pane.
    WidgetRecord field_after(std::string_view label) const {
        bool seen = false;
        for (const WidgetRecord& w : h.gui.last_frame().items) {
            if (w.window.find("eigenschappen-inhoud") == std::string::npos) continue;
            if (w.kind == WidgetKind::Text && w.text == label) seen = true;
            if (seen && w.kind == WidgetKind::InputText) return w;
        }
        ADD_FAILURE() << "no field after " << label;
        return {};
    }
    void click(const WidgetRecord& w) {
        h.click(w);
        h.frame();
    }
    // A key with Ctrl; Ctrl comes up with the key, so that text typed next is taken.
    void ctrl(int key) {
        h.gui.key_down(key, GLFW_MOD_CONTROL);
        h.frame();
        h.gui.key_up(key, 0);
        h.frame();
    }
    void key(int key, int times = 1) {
        for (int i = 0; i < times; ++i) h.press_key(key);
    }
    void type(std::string_view text) {
        h.type_text(text);
        h.frame();
    }
    // A click on the canvas where no shape lies.
    void click_empty_canvas() {
        const Rect c = app().canvas.canvas_rect;
        h.click_at(ImVec2(c.max.x - 30, c.max.y - 30));
        h.frames(4);
    }
};

// A field of the program: the document that puts `text` in it, how the user gets into it and
// out again, the text it edits while it has the focus and the text kept after leaving it.
struct Field {
    const char* name;
    std::function<void(App&, const std::string& text)> prepare;
    std::function<void(App&)> enter;
    std::function<std::string(App&)> live;
    std::function<std::string(App&)> kept;
};

// An ArchiMate view showing one element, named `name`, documented `documentation`.
Document one_element(App& r, std::string name, std::string documentation = "") {
    DocumentBuilder b;
    const std::size_t v = b.view("Hoofdview");
    r.element = b.element(ElementType::BusinessActor, std::move(name), std::move(documentation));
    b.place(v, r.element, Rect{{40, 40}, {180, 100}});
    return std::move(b.doc);
}

std::string name_of(App& r) { return r.doc().model.element(r.element)->name; }

const std::vector<Field>& fields() {
    static const std::vector<Field> all = {
        {"Eigenschappen: naam van het element",
         [](App& r, const std::string& text) {
             r.install(one_element(r, text));
             r.select(r.element);
         },
         [](App& r) { r.click(r.field_after("Naam")); }, name_of, name_of},
        {"Eigenschappen: documentatie",
         [](App& r, const std::string& text) {
             r.install(one_element(r, "Klant", text));
             r.select(r.element);
         },
         [](App& r) { r.click(r.field_after("Documentatie")); },
         [](App& r) { return r.doc().model.element(r.element)->documentation; },
         [](App& r) { return r.doc().model.element(r.element)->documentation; }},
        {"Eigenschappen: naam van de view",
         [](App& r, const std::string& text) {
             Document doc = one_element(r, "Klant");
             doc.diagrams[0].name = text;
             r.install(std::move(doc));
         },
         [](App& r) { r.click(r.field_after("View")); }, [](App& r) { return r.doc().diagrams[0].name; },
         [](App& r) { return r.doc().diagrams[0].name; }},
        {"Eigenschappen: naam van het model",
         [](App& r, const std::string& text) {
             Document doc = one_element(r, "Klant");
             doc.model.name = text;
             r.install(std::move(doc));
         },
         [](App& r) { r.click(r.field_after("Repository")); }, [](App& r) { return r.doc().model.name; },
         [](App& r) { return r.doc().model.name; }},
        {"hernoemen op het canvas (F2)",
         [](App& r, const std::string& text) {
             r.install(one_element(r, text));
             r.select(r.element);
         },
         [](App& r) {
             r.h.press_key(GLFW_KEY_F2);
             r.h.frames(3);
         },
         [](App& r) { return r.app().canvas.rename ? r.app().canvas.rename->text : "(geen veld)"; }, name_of},
        {"zoeken",
         [](App& r, const std::string& text) {
             r.install(one_element(r, "Klant"));
             r.app().search.emplace();
             r.app().search->query = text;
             r.h.frames(2);
         },
         // The bar above the canvas: the fields outside Eigenschappen.
         [](App& r) { r.click(r.fields_in("eigenschappen-inhoud", false).at(0)); },
         [](App& r) { return r.app().search->query; }, [](App& r) { return r.app().search->query; }},
        {"vervangen door",
         [](App& r, const std::string& text) {
             r.install(one_element(r, "Klant"));
             r.app().search.emplace();
             r.app().search->replacement = text;
             r.h.frames(2);
         },
         [](App& r) { r.click(r.fields_in("eigenschappen-inhoud", false).at(1)); },
         [](App& r) { return *r.app().search->replacement; }, [](App& r) { return *r.app().search->replacement; }},
        {"ERD: kolomnaam",
         [](App& r, const std::string& text) {
             DocumentBuilder b;
             const std::size_t v = b.view("Schema", Notation::Erd);
             r.element = b.element(ElementType::Artifact, "klant");
             b.doc.model.element_mut(r.element)->columns = {Column{text, "INTEGER", true, true, false, {}}};
             b.place(v, r.element, Rect{{20, 40}, {220, 91}});
             r.install(std::move(b.doc));
             r.app().open_view(0);
             r.select(r.element);
         },
         [](App& r) {
             const auto fields = r.fields_in("eigenschappen-inhoud");
             const auto name = std::find_if(fields.begin(), fields.end(),
                                            [](const WidgetRecord& w) { return w.text == "naam"; });
             ASSERT_NE(name, fields.end());
             r.click(*name);
         },
         [](App& r) { return r.doc().model.element(r.element)->columns.at(0).name; },
         [](App& r) { return r.doc().model.element(r.element)->columns.at(0).name; }},
        {"beslistabel: uitvoercel",
         [](App& r, const std::string& text) {
             DocumentBuilder b;
             const std::size_t v = b.view("Beslissingen", Notation::Dmn);
             r.element = b.element(ElementType::Process, "Korting");
             b.place(v, r.element, Rect{{20, 20}, {160, 80}});
             b.doc.diagrams[v].nodes.back().dmn = DmnKind::Decision;
             DecisionTable t;
             t.inputs = {Clause{"Leeftijd", {}, {}}};
             t.outputs = {Clause{"Korting", {}, {}}};
             t.rules = {Rule{{"-"}, {text}, ""}};
             b.doc.model.element_mut(r.element)->decision_table = t;
             r.install(std::move(b.doc));
             r.app().open_view(0);
             r.app().decision_table_window = DecisionTableWindowState{r.element, {}};
             r.h.frames(3);
         },
         // In the grid: two fields per column in the header, then the rule's input cell and
         // its output cell.
         [](App& r) { r.click(r.fields_in("beslistabel-venster/tabel").at(5)); },
         [](App& r) { return r.doc().model.element(r.element)->decision_table->rules.at(0).outputs.at(0); },
         [](App& r) { return r.doc().model.element(r.element)->decision_table->rules.at(0).outputs.at(0); }},
        {"RACI: naam van een kop (F2)",
         [](App& r, const std::string& text) {
             DocumentBuilder b;
             const std::size_t v = b.view("RACI 1", Notation::Raci);
             r.element = b.element(ElementType::Process, text);
             EXPECT_TRUE(add_to_raci_view(b.doc.model, b.doc.diagrams[v], r.element, std::nullopt));
             r.install(std::move(b.doc));
             r.app().open_view(0);
             r.select(r.element);
         },
         [](App& r) {
             r.h.press_key(GLFW_KEY_F2);
             r.h.frames(2);
         },
         [](App& r) { return r.app().raci_rename.text ? *r.app().raci_rename.text : "(geen veld)"; }, name_of},
    };
    return all;
}

// Texts with characters beyond U+FFFF, combining marks, and right-to-left letters; with the
// cursor moved `steps` characters from the start, Delete takes one character out, leaving
// `after_delete`.
struct Sample {
    const char* what;
    std::string text;
    int steps;
    std::string after_delete;
};

const Sample kSamples[] = {
    {"beyond U+FFFF", "Team 😀 𝄞 𠮷 klaar", 7, "Team 😀  𠮷 klaar"},
    {"combining marks", "Cafe\u0301 Zoe\u0308 n\u0303", 5, "Cafe\u0301Zoe\u0308 n\u0303"},
    {"right to left", "שלום עולם مرحبا", 2, "שלם עולם مرحبا"},
};

struct Action {
    const char* what;
    // Acts in the entered field; checks what the field holds on the way. The text the field
    // should keep after it is left.
    std::function<std::string(App&, const Field&, const Sample&)> act;
};

const Action kActions[] = {
    {"nothing", [](App&, const Field&, const Sample& s) { return s.text; }},
    {"typing before and after",
     [](App& r, const Field&, const Sample& s) {
         r.key(GLFW_KEY_HOME);
         r.type("<");
         r.key(GLFW_KEY_END);
         r.type(">");
         return "<" + s.text + ">";
     }},
    {"moving over characters and deleting one",
     [](App& r, const Field&, const Sample& s) {
         r.key(GLFW_KEY_HOME);
         r.key(GLFW_KEY_RIGHT, s.steps);
         r.key(GLFW_KEY_DELETE);
         return s.after_delete;
     }},
    {"select all, cut, paste twice",
     [](App& r, const Field& f, const Sample& s) {
         r.ctrl(GLFW_KEY_A);
         r.ctrl(GLFW_KEY_X);
         EXPECT_EQ(f.live(r), "");
         EXPECT_STREQ(ImGui::GetClipboardText(), s.text.c_str());
         r.ctrl(GLFW_KEY_V);
         r.ctrl(GLFW_KEY_V);
         return s.text + s.text;
     }},
    {"undo and redo",
     [](App& r, const Field& f, const Sample& s) {
         r.key(GLFW_KEY_END);
         r.type("x");
         EXPECT_EQ(f.live(r), s.text + "x");
         r.ctrl(GLFW_KEY_Z);
         EXPECT_EQ(f.live(r), s.text);
         r.ctrl(GLFW_KEY_Y);
         return s.text + "x";
     }},
};

TEST(TextFields, KeepEveryCharacterThroughFocusEditingClipboardAndUndo) {
    for (const Field& f : fields()) {
        for (const Sample& s : kSamples) {
            for (const Action& a : kActions) {
                SCOPED_TRACE(std::string(f.name) + " / " + s.what + " / " + a.what);
                App r;
                f.prepare(r, s.text);
                const std::string before = serialize_document(r.doc());
                const std::size_t steps = r.app().history.undo.size();
                f.enter(r);
                ASSERT_TRUE(ImGui::GetIO().WantTextInput) << "the field has no focus";
                EXPECT_EQ(f.live(r), s.text);
                const std::string expected = a.act(r, f, s);
                EXPECT_EQ(f.live(r), expected);
                r.click_empty_canvas();
                EXPECT_FALSE(ImGui::GetIO().WantTextInput);
                EXPECT_EQ(f.kept(r), expected);
                if (expected == s.text) {
                    // Nothing was typed: the document is the same to the byte and not changed.
                    EXPECT_EQ(serialize_document(r.doc()), before);
                    EXPECT_EQ(r.app().history.undo.size(), steps);
                    EXPECT_EQ(r.app().history.current, r.app().saved_snapshot);
                    EXPECT_EQ(r.app().last_title.find("(gewijzigd)"), std::string::npos) << r.app().last_title;
                }
            }
        }
    }
}

// A long text with characters beyond U+FFFF pasted into the documentation comes through whole,
// and a click in and out of the field afterwards changes nothing.
TEST(TextFields, ALongPastedTextKeepsEveryCharacter) {
    std::string pasted;
    while (pasted.size() < 200 * 1024) pasted += "Regel 😀 met 𝄞, 𠮷 en e\u0301 — שלום\n";
    App r;
    r.install(one_element(r, "Klant"));
    r.select(r.element);
    r.click(r.field_after("Documentatie"));
    ImGui::SetClipboardText(pasted.c_str());
    r.ctrl(GLFW_KEY_V);
    r.click_empty_canvas();
    EXPECT_TRUE(r.doc().model.element(r.element)->documentation == pasted);

    r.select(r.element);
    r.h.frames(6);
    const std::string before = serialize_document(r.doc());
    r.click(r.field_after("Documentatie"));
    r.click_empty_canvas();
    EXPECT_TRUE(serialize_document(r.doc()) == before);
}

}  // namespace
}  // namespace morvandel::testing
