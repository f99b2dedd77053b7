// The undo history under a run of real edits, clicks that change nothing, undos, redos and a
// save, through whole frames of the application: every text in the history, the "(gewijzigd)"
// title and the saved file must stay exactly what they were when this run was first recorded.
// The recording is a digest and a length per text, so any change in when a step is taken, what
// it holds or what the file holds shows here.
//
// The texts hold ids, which are random; this program gives the id maker a fixed stream of
// bytes instead (see `getrandom` below), so the same run gives the same texts every time.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"

// The kernel's random bytes replaced by a fixed sequence (splitmix64), for every caller in
// this test program only.
extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    static std::uint64_t state = 0x6d6f7276616e64ULL;
    auto* out = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < length; ++i) {
        state += 0x9e3779b97f4a7c15ULL;
        std::uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        out[i] = static_cast<unsigned char>(z ^ (z >> 31));
    }
    return static_cast<ssize_t>(length);
}

namespace morvandel::testing {
namespace {

ImVec2 centre(const WidgetRecord& w) { return ImVec2((w.min.x + w.max.x) / 2, (w.min.y + w.max.y) / 2); }

// FNV-1a, 64 bits, and the length: "digest/length".
std::string digest(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    char out[40];
    std::snprintf(out, sizeof out, "%016llx/%zu", static_cast<unsigned long long>(h), text.size());
    return out;
}

struct Session {
    GuiHarness h;
    DocumentBuilder b;
    std::size_t main = b.view("Hoofdview");
    std::size_t second = b.view("Tweede");
    Id klant = b.element(ElementType::BusinessActor, "Klant");
    Id dienst = b.element(ElementType::Service, "Klantdienst");
    Id doel = b.element(ElementType::Goal, "Los doel");
    Id serving = b.relate(RelationshipKind::Serving, dienst, klant);
    std::ostringstream log;

    Session() {
        b.place(main, klant, Rect{{40, 40}, {180, 100}});
        b.place(main, dienst, Rect{{300, 40}, {440, 100}});
        b.draw(main, serving);
        h.app().install_document(b.doc, std::nullopt);
        h.frames(2);
    }
    AppState& app() { return h.app(); }

    ImVec2 at(Point p) {
        const CanvasState& c = app().canvas;
        return ImVec2(p.x * c.zoom + c.pan.x + c.canvas_rect.min.x, p.y * c.zoom + c.pan.y + c.canvas_rect.min.y);
    }
    WidgetRecord widget(std::string_view text, std::string_view window_part, WidgetKind kind) {
        for (const WidgetRecord& r : h.gui.last_frame().items)
            if (r.kind == kind && r.text == text && r.window.find(window_part) != std::string::npos) return r;
        ADD_FAILURE() << text;
        return WidgetRecord{};
    }
    // The first text field after a label in the Eigenschappen pane.
    WidgetRecord field_after(std::string_view label) {
        bool seen = false;
        for (const WidgetRecord& w : h.gui.last_frame().items) {
            if (w.window.find("eigenschappen-inhoud") == std::string::npos) continue;
            if (w.kind == WidgetKind::Text && w.text == label) seen = true;
            if (seen && w.kind == WidgetKind::InputText) return w;
        }
        ADD_FAILURE() << label;
        return WidgetRecord{};
    }
    // Clicks further apart than a double click.
    void pause() { h.frames(30); }
    void click_nothing() {
        h.click_at(at({700, 500}));  // the empty canvas, nothing selected
        pause();
    }
    void undo() {
        h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL);
        h.frames(4);
    }
    void redo() {
        h.press_key(GLFW_KEY_Z, GLFW_MOD_CONTROL | GLFW_MOD_SHIFT);
        h.frames(4);
    }
    void undo_from_menu() {
        h.choose(MenuAction::Undo);
        h.frames(4);
    }

    // One line: the undo texts oldest first, the redo texts, the current text, the title.
    void record(std::string_view step) {
        h.frames(4);
        const UndoHistory& history = app().history;
        log << step << ": undo";
        for (const auto& t : history.undo) log << ' ' << digest(t);
        log << " | redo";
        for (const auto& t : history.redo) log << ' ' << digest(t);
        log << " | current " << digest(history.current);
        log << " | " << (h.window.titles.empty() ? "-" : h.window.titles.back()) << '\n';
    }
};

// The run as recorded (MORVANDEL_PRINT_HISTORY=1 prints it anew).
const char* const kRecorded = R"(start: undo | redo | current ce57c3fab40d41ee/1383 | Naamloos - Morvandel
click on the empty canvas: undo | redo | current ce57c3fab40d41ee/1383 | Naamloos - Morvandel
rename in Eigenschappen: undo ce57c3fab40d41ee/1383 | redo | current f5607f5d68e55ff7/1385 | Naamloos (gewijzigd) - Morvandel
place from the palette: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 | redo | current 6496b87fee1acb60/1682 | Naamloos (gewijzigd) - Morvandel
move a node: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 | redo | current e7c8f40cf2bc8710/1683 | Naamloos (gewijzigd) - Morvandel
add a relationship: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 | redo | current 0a1e1c41fc667d61/1970 | Naamloos (gewijzigd) - Morvandel
select a node: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 | redo | current 0a1e1c41fc667d61/1970 | Naamloos (gewijzigd) - Morvandel
delete from the view: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 | redo | current 8474e4ab41729c7c/1732 | Naamloos (gewijzigd) - Morvandel
new folder: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 8474e4ab41729c7c/1732 75d4bc183edcd928/1811 | redo | current cd89d26d81a2b977/1808 | Naamloos (gewijzigd) - Morvandel
undo 1: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 8474e4ab41729c7c/1732 | redo cd89d26d81a2b977/1808 | current 75d4bc183edcd928/1811 | Naamloos (gewijzigd) - Morvandel
undo 2: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 | redo cd89d26d81a2b977/1808 75d4bc183edcd928/1811 | current 8474e4ab41729c7c/1732 | Naamloos (gewijzigd) - Morvandel
undo 3: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 | redo cd89d26d81a2b977/1808 75d4bc183edcd928/1811 8474e4ab41729c7c/1732 | current 0a1e1c41fc667d61/1970 | Naamloos (gewijzigd) - Morvandel
redo 1: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 | redo cd89d26d81a2b977/1808 75d4bc183edcd928/1811 | current 8474e4ab41729c7c/1732 | Naamloos (gewijzigd) - Morvandel
click after redo: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 | redo cd89d26d81a2b977/1808 75d4bc183edcd928/1811 | current 8474e4ab41729c7c/1732 | Naamloos (gewijzigd) - Morvandel
save as: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 8474e4ab41729c7c/1732 | redo | current 00b8305e38a04778/1739 | Bewaard.pelladoc - Morvandel
file bebdea2f45832c00/1780
delete after the save: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 8474e4ab41729c7c/1732 00b8305e38a04778/1739 | redo | current e0692631cf69ab48/1504 | Bewaard.pelladoc (gewijzigd) - Morvandel
undo back to the saved text: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 8474e4ab41729c7c/1732 | redo e0692631cf69ab48/1504 | current 00b8305e38a04778/1739 | Bewaard.pelladoc - Morvandel
undo past the save: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 | redo e0692631cf69ab48/1504 00b8305e38a04778/1739 | current 8474e4ab41729c7c/1732 | Bewaard.pelladoc (gewijzigd) - Morvandel
redo to the saved text: undo ce57c3fab40d41ee/1383 f5607f5d68e55ff7/1385 6496b87fee1acb60/1682 e7c8f40cf2bc8710/1683 0a1e1c41fc667d61/1970 8474e4ab41729c7c/1732 | redo e0692631cf69ab48/1504 | current 00b8305e38a04778/1739 | Bewaard.pelladoc - Morvandel
)";

TEST(UndoHistory, EditsClicksUndosAndASaveGiveTheRecordedTextsAndTitles) {
    Session r;
    const auto dir = std::filesystem::temp_directory_path() / ("morvandel-undo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    r.record("start");

    r.click_nothing();
    r.record("click on the empty canvas");

    // A rename in the Eigenschappen pane, two keystrokes, then focus leaves the field.
    r.h.click_at(r.at({110, 70}));
    r.pause();
    r.h.click_at(centre(r.field_after("Naam")));
    r.h.type_text("je");
    r.h.frame();
    r.click_nothing();
    r.record("rename in Eigenschappen");

    // Placing from the palette, the default name confirmed by a click outside.
    r.h.click_at(centre(r.widget("Business Actor", "##palet", WidgetKind::Selectable)));
    r.h.click_at(r.at({75, 300}));
    r.pause();
    r.click_nothing();
    r.record("place from the palette");

    // Moving a node.
    r.h.drag(r.at({370, 70}), r.at({470, 170}));
    r.pause();
    r.record("move a node");

    // A relationship through the chooser.
    r.h.click_at(centre(r.widget("Auto-relatie (kies na het trekken)", "##palet", WidgetKind::Selectable)));
    r.h.drag(r.at({110, 70}), r.at({110, 330}));
    r.h.frame();
    auto association = r.h.gui.find("Association", WidgetKind::Button);
    ASSERT_TRUE(association);
    r.h.click_at(centre(*association));
    r.h.press_key(GLFW_KEY_ESCAPE);  // back to the Select tool
    r.pause();
    r.record("add a relationship");

    // Clicking a node selects it: no change.
    r.h.click_at(r.at({470, 170}));
    r.pause();
    r.record("select a node");

    // Deleting it from the view.
    r.h.press_key(GLFW_KEY_DELETE);
    r.pause();
    r.record("delete from the view");

    // A new folder in the Views pane.
    r.h.click("+ Map");
    r.h.frames(2);
    r.h.type_text("Archief");
    r.h.press_key(GLFW_KEY_ENTER);
    r.pause();
    r.record("new folder");

    r.undo();
    r.record("undo 1");
    r.undo();
    r.record("undo 2");
    r.undo_from_menu();
    r.record("undo 3");
    r.redo();
    r.record("redo 1");
    r.click_nothing();
    r.record("click after redo");

    // Save: the file's text and the title without "(gewijzigd)".
    const auto path = dir / "Bewaard.pelladoc";
    r.h.dialogs.answers.push_back(path);
    r.h.choose(MenuAction::SaveAs);
    r.record("save as");
    {
        std::ifstream in(path, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        r.log << "file " << digest(saved) << '\n';
    }

    // A new edit after the undos drops the redo steps.
    r.h.click_at(r.at({110, 70}));
    r.pause();
    r.h.press_key(GLFW_KEY_DELETE);
    r.pause();
    r.record("delete after the save");
    r.undo();
    r.record("undo back to the saved text");
    r.undo();
    r.record("undo past the save");
    r.redo();
    r.record("redo to the saved text");

    std::filesystem::remove_all(dir);

    const std::string expected = kRecorded;
    if (std::getenv("MORVANDEL_PRINT_HISTORY")) std::fputs(r.log.str().c_str(), stdout);
    EXPECT_EQ(r.log.str(), expected);
}

}  // namespace
}  // namespace morvandel::testing
