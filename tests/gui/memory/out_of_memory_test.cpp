// Commands that run out of memory: the snapshot check, save, save as, undo, redo, copy, cut,
// paste, duplicate and import each say so in the status bar ("… mislukt: onvoldoende
// geheugen") and leave the model, the undo history, the clipboards and the changed state (the
// title) as they were; the window goes on, and once memory is back the command works.
//
// Two ways to run out: a real limit of the address space in a process of its own, a little
// above what the process holds after building a large document; and, for every point at which
// a command allocates, that one allocation failing (this program replaces `operator new`).
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/exchange/ameff_writer.hpp"
#include "support/document_builder.hpp"
#include "support/gui_harness.hpp"
#include "support/memory_limit.hpp"

// --- One allocation made to fail ---------------------------------------------------------------

namespace {

// Allocations through `operator new` left before the one that fails; negative: none fails.
std::atomic<long> g_allocations_left{-1};
std::atomic<bool> g_allocation_failed{false};

void* allocate(std::size_t size) {
    if (g_allocations_left.load(std::memory_order_relaxed) >= 0 && g_allocations_left.fetch_sub(1) == 0) {
        g_allocation_failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every non-aligned form, so that each allocation and release stays with malloc and free. The
// forms that answer none instead of throwing are asked by code that does without (a sort's
// scratch buffer): they never fail here.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace morvandel::testing {
namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        std::string templ = (fs::temp_directory_path() / "geheugen-XXXXXX").string();
        path = mkdtemp(templ.data());
    }
    ~TempDir() { fs::remove_all(path); }
};

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with every id (8-4-4-4-12 hexadecimal digits) replaced by the number of its first
// place among the ids: texts made alike with fresh ids read alike.
std::string without_ids(const std::string& text) {
    const auto is_id_at = [&](std::size_t i) {
        if (i + 36 > text.size()) return false;
        for (std::size_t k = 0; k < 36; ++k) {
            const char c = text[i + k];
            const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
            if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    };
    std::map<std::string, std::size_t> numbers;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (is_id_at(i)) {
            const auto [it, added] = numbers.try_emplace(text.substr(i, 36), numbers.size());
            out += "#" + std::to_string(it->second);
            i += 36;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// Everything a command that failed must leave as it was.
struct Trace {
    std::string document;  // the document's text
    std::vector<std::string> undo;
    std::vector<std::string> redo;
    std::string current;  // the history's present text
    std::optional<std::string> clipboard;
    std::vector<std::pair<Id, std::size_t>> paste_counts;
    std::optional<std::string> system_clipboard;
    std::optional<SelectionKind> selection;
    std::vector<Id> extra_selected;
    std::optional<std::string> file;  // the saved file's bytes
    std::vector<std::string> files;   // the names in the folder
    friend bool operator==(const Trace&, const Trace&) = default;
};

// An application over a document, with the context a menu command runs in.
struct Shell {
    GuiHarness h;
    TempDir dir;
    FrameEvents events;

    AppState& app() { return h.app(); }
    // A menu command, as the frame runs it (its snapshot check follows in the next frames).
    void run(MenuAction action, std::uint8_t parameter = 0) {
        FrameContext frame{events, false, h.dialogs, h.clipboard, h.window};
        app().snapshot_countdown = 3;
        app().run_menu_command(MenuCommand{action, parameter}, frame);
    }
    void edit(EditCommand command) { run(MenuAction::Edit, static_cast<std::uint8_t>(command)); }
    // An edit of the document that the snapshot check records in the next frame.
    void rename(std::size_t element, std::string name) {
        app().edit_document().model.elements[element].name = std::move(name);
        app().snapshot_countdown = 3;
        h.frames(2);
    }
    fs::path file() const { return dir.path / "model.pelladoc"; }
    std::string title() const { return h.window.titles.empty() ? std::string() : h.window.titles.back(); }
    std::string status() { return app().canvas.status.value_or(""); }

    Trace trace() {
        Trace t;
        t.document = app().current_snapshot_text();
        for (const SnapshotText& s : app().history.undo) t.undo.push_back(s.str());
        for (const SnapshotText& s : app().history.redo) t.redo.push_back(s.str());
        t.current = app().history.current.str();
        if (app().clipboard) {
            t.clipboard = app().clipboard->text;
            t.paste_counts = app().clipboard->paste_counts;
        }
        t.system_clipboard = h.clipboard.content;
        t.selection = app().canvas.selection;
        t.extra_selected = app().canvas.extra_selected;
        if (fs::exists(file())) t.file = file_text(file());
        for (const auto& entry : fs::directory_iterator(dir.path)) t.files.push_back(entry.path().filename());
        std::sort(t.files.begin(), t.files.end());
        return t;
    }
};

// --- Under a limit of the address space ---------------------------------------------------------

constexpr std::size_t kMiB = std::size_t{1} << 20;

// A view "Groot" of 40 processes whose documentation takes 256 KiB each, some 10 MB of text.
Document large_document() {
    DocumentBuilder b;
    const std::size_t v = b.view("Groot");
    for (int i = 0; i < 40; ++i) {
        const Id e = b.element(ElementType::Process, "Proces " + std::to_string(i),
                               std::string(256 * 1024, static_cast<char>('a' + i % 26)));
        b.place(v, e, Rect::from_min_size({static_cast<float>(i % 8) * 200, static_cast<float>(i / 8) * 100}, 140, 60));
    }
    return std::move(b.doc);
}

// A command run with `margin` bytes of address space beyond what the process holds, and what
// it must say.
struct LimitedCase {
    const char* name;
    std::size_t margin;
    std::function<void(Shell&)> prepare;  // before the limit
    std::function<void(Shell&)> command;  // under the limit
    const char* status;
};

// The large model saved as model.pelladoc, then one element renamed: a step to undo, a
// change since the save, and the memory of one text kept for the next snapshot.
void open_large_model(Shell& s) {
    s.app().install_document(large_document(), std::nullopt);
    s.h.frames(2);
    ASSERT_TRUE(s.app().save_to_path(s.file()));
    s.rename(0, "Hernoemd");
    ASSERT_EQ(s.app().history.undo.size(), 1u);
}

// Runs the case in this process (a death test's child) and writes on the error stream what
// came of it: the status, whether the model, the history, the clipboards, the selection and
// the file stayed, whether the title did, and whether the command works once memory is back.
[[noreturn]] void run_limited(const LimitedCase& c) {
    // Blocks of 64 KiB and more come from mappings of their own, each from fresh address space,
    // so that the limit says how much a command may take.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    Shell s;
    open_large_model(s);
    c.prepare(s);
    s.h.frames(2);  // as the commands' own frames would
    const Trace before = s.trace();
    const std::string title = s.title();
    limit_address_space(mapped_bytes() + c.margin);
    c.command(s);
    lift_address_space_limit();
    const std::string status = s.status();
    const bool kept = s.trace() == before;
    s.h.frame();
    const bool title_kept = s.title() == title;
    std::fprintf(stderr, "\nstatus: %s\nongemoeid: %s\ntitel: %s\n", status.c_str(), kept ? "ja" : "nee",
                 title_kept ? "ja" : "nee");
    // Once memory is back, the command works.
    c.command(s);
    std::fprintf(stderr, "daarna: %s\n", s.status() != status && !(s.trace() == before) ? "gelukt" : "niet gelukt");
    std::_Exit(0);
}

TEST(OutOfMemoryUnderALimit, EachCommandSaysSoAndLeavesEverythingAsItWas) {
    if (kAddressSanitizer) GTEST_SKIP() << kNoLimitUnderAddressSanitizer;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto nothing = [](Shell&) {};
    const LimitedCase cases[] = {
        // The model file's text takes some 10 MB more.
        {"opslaan", 4 * kMiB, nothing, [](Shell& s) { s.app().save_document(s.h.dialogs); },
         "opslaan mislukt: onvoldoende geheugen"},
        // The document read back from the text before takes some 10 MB more.
        {"ongedaan maken", 4 * kMiB, nothing, [](Shell& s) { s.run(MenuAction::Undo); },
         "ongedaan maken mislukt: onvoldoende geheugen"},
        {"opnieuw", 4 * kMiB, [](Shell& s) { s.run(MenuAction::Undo); }, [](Shell& s) { s.run(MenuAction::Redo); },
         "opnieuw mislukt: onvoldoende geheugen"},
        // Forty copies of 256 KiB each: the memory runs out after a dozen or so.
        {"plakken", 4 * kMiB,
         [](Shell& s) {
             s.edit(EditCommand::SelectAll);
             s.edit(EditCommand::Copy);
         },
         [](Shell& s) { s.edit(EditCommand::Paste); }, "plakken mislukt: onvoldoende geheugen"},
        // The copy of the selection fits; its forty copies in the view do not.
        {"dupliceren", 14 * kMiB, [](Shell& s) { s.edit(EditCommand::SelectAll); },
         [](Shell& s) { s.edit(EditCommand::Duplicate); }, "dupliceren mislukt: onvoldoende geheugen"},
        // The exchange file alone takes more than 10 MB.
        {"importeren", 4 * kMiB,
         [](Shell& s) {
             std::ofstream(s.dir.path / "model.xml") << write_ameff(s.app().document(), std::nullopt);
             s.h.dialogs.answers = {s.dir.path / "model.xml", s.dir.path / "model.xml"};
         },
         [](Shell& s) { s.app().perform_pending_action(PendingAction::ImportAmeff, s.h.dialogs); },
         "importeren mislukt: onvoldoende geheugen"},
    };
    for (const LimitedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(run_limited(c), ::testing::ExitedWithCode(0),
                    std::string("\nstatus: ") + c.status + "\nongemoeid: ja\ntitel: ja\ndaarna: gelukt\n");
    }
}

// The snapshot check of a change whose text does not fit in the memory kept for it: the
// change is not dropped. The status says so, the title shows the document as changed, and
// once memory is back the change is recorded as a step of its own.
TEST(OutOfMemoryUnderALimit, TheSnapshotCheckKeepsTheChangeUntilItCanBeRecorded) {
    if (kAddressSanitizer) GTEST_SKIP() << kNoLimitUnderAddressSanitizer;
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mallopt(M_MMAP_THRESHOLD, 64 * 1024);
            Shell s;
            open_large_model(s);
            ASSERT_TRUE(s.app().save_to_path(s.file()));
            s.h.frames(2);
            const std::string saved_title = s.title();
            const Trace before = s.trace();
            // 16 MB more text: the next snapshot outgrows the memory kept for it.
            s.app().edit_document().model.elements[1].documentation += std::string(16 * kMiB, 'z');
            s.app().snapshot_countdown = 3;
            limit_address_space(mapped_bytes() + 4 * kMiB);
            s.h.frames(2);
            lift_address_space_limit();
            Trace after = s.trace();
            after.document = before.document;  // the change itself stands in the document
            std::fprintf(stderr, "\nstatus: %s\ngeschiedenis: %s\ntitel: %s\n", s.status().c_str(),
                         after == before ? "ongemoeid" : "veranderd",
                         s.title() == saved_title ? "ongewijzigd" : s.title().c_str());
            s.h.frames(2);
            const bool recorded = s.app().history.undo.size() == before.undo.size() + 1 &&
                                  s.app().history.current == s.app().current_snapshot_text();
            std::fprintf(stderr, "daarna: %s, status '%s'\n", recorded ? "vastgelegd" : "niet vastgelegd",
                         s.status().c_str());
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        "\nstatus: wijziging vastleggen mislukt: onvoldoende geheugen\ngeschiedenis: ongemoeid\n"
        "titel: model\\.pelladoc \\(gewijzigd\\) - Morvandel\ndaarna: vastgelegd, status ''\n");
}

// --- Every allocation of a command, failing in turn ---------------------------------------------

// A command, how to prepare the shell for it, and what it says when an allocation fails.
struct SweptCase {
    const char* name;
    std::function<void(Shell&)> prepare;
    std::function<void(Shell&)> command;
    const char* status;
    std::function<void(Shell&)> before_each = [](Shell&) {};  // before every try, its allocations not counted
};

// Two views: "Eerste" with a business actor in a node, a service served by it, a note and a
// reference to the other view; "Tweede" with the actor alone. Saved as model.pelladoc, then
// the actor renamed.
void open_small_model(Shell& s) {
    DocumentBuilder b;
    const std::size_t first = b.view("Eerste");
    const std::size_t second = b.view("Tweede");
    const Id node = b.element(ElementType::Node, "Server");
    const Id actor = b.element(ElementType::BusinessActor, "Klant", "Een klant.");
    const Id service = b.element(ElementType::Service, "Loket");
    const Id serving = b.relate(RelationshipKind::Serving, service, actor);
    b.place(first, node, Rect{{0, 0}, {400, 300}});
    b.place(first, actor, Rect{{40, 60}, {180, 120}});
    b.place(first, service, Rect{{500, 60}, {640, 120}});
    b.draw(first, serving);
    b.doc.diagrams[first].notes.push_back(Note{Rect{{40, 400}, {240, 460}}, "Let op"});
    b.doc.diagrams[first].view_refs.push_back(ViewRef{b.doc.diagrams[second].id, Rect{{500, 400}, {640, 460}}});
    b.place(second, actor, Rect{{0, 0}, {140, 60}});
    s.app().install_document(std::move(b.doc), std::nullopt);
    s.h.frames(2);
    ASSERT_TRUE(s.app().save_to_path(s.file()));
    s.rename(1, "Klant A");
}

TEST(OutOfMemoryAtEveryAllocation, EachCommandFailsWholeOrWorks) {
    // The same file for every try: its model has ids of its own.
    std::string exchange_file;
    {
        Shell other;
        open_small_model(other);
        exchange_file = write_ameff(other.app().document(), std::nullopt);
    }
    const auto select_all_and_copy = [](Shell& s) {
        s.edit(EditCommand::SelectAll);
        s.edit(EditCommand::Copy);
    };
    const SweptCase cases[] = {
        {"opslaan", [](Shell&) {}, [](Shell& s) { s.app().save_document(s.h.dialogs); },
         "opslaan mislukt: onvoldoende geheugen"},
        // The first save of a model names it after its file.
        {"opslaan als",
         [](Shell& s) {
             s.app().file_path.reset();
             s.h.frames(1);
         },
         [](Shell& s) { s.app().save_document(s.h.dialogs); }, "opslaan mislukt: onvoldoende geheugen",
         [](Shell& s) { s.h.dialogs.answers = {s.dir.path / "nieuw.pelladoc"}; }},
        {"ongedaan maken", [](Shell&) {}, [](Shell& s) { s.run(MenuAction::Undo); },
         "ongedaan maken mislukt: onvoldoende geheugen"},
        {"opnieuw",
         [](Shell& s) {
             s.run(MenuAction::Undo);
             s.h.frames(2);
         },
         [](Shell& s) { s.run(MenuAction::Redo); }, "opnieuw mislukt: onvoldoende geheugen"},
        {"kopiëren", [](Shell& s) { s.edit(EditCommand::SelectAll); }, [](Shell& s) { s.edit(EditCommand::Copy); },
         "kopiëren mislukt: onvoldoende geheugen"},
        {"knippen", [](Shell& s) { s.edit(EditCommand::SelectAll); }, [](Shell& s) { s.edit(EditCommand::Cut); },
         "knippen mislukt: onvoldoende geheugen"},
        // Into the other view: the actor shown there is copied, the rest placed.
        {"plakken",
         [&](Shell& s) {
             select_all_and_copy(s);
             s.app().open_view(1);
         },
         [](Shell& s) { s.edit(EditCommand::Paste); }, "plakken mislukt: onvoldoende geheugen"},
        {"dupliceren", [](Shell& s) { s.edit(EditCommand::SelectAll); },
         [](Shell& s) { s.edit(EditCommand::Duplicate); }, "dupliceren mislukt: onvoldoende geheugen"},
        {"importeren", [&](Shell& s) { std::ofstream(s.dir.path / "model.xml") << exchange_file; },
         [](Shell& s) { s.app().perform_pending_action(PendingAction::ImportAmeff, s.h.dialogs); },
         "importeren mislukt: onvoldoende geheugen", [](Shell& s) { s.h.dialogs.answers = {s.dir.path / "model.xml"}; }},
    };
    for (const SweptCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto prepared = [&] {
            auto s = std::make_unique<Shell>();
            open_small_model(*s);
            c.prepare(*s);
            s->app().canvas.status.reset();
            return s;
        };
        // What the command makes without a failure (of the parts that carry no new ids).
        std::string made;
        {
            auto clean = prepared();
            c.before_each(*clean);
            c.command(*clean);
            made = without_ids(clean->trace().document);
        }
        std::unique_ptr<Shell> s = prepared();
        Trace before = s->trace();
        std::string title = s->title();
        bool worked = false;
        for (long n = 0; n < 100000 && !worked; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            c.before_each(*s);
            g_allocation_failed = false;
            g_allocations_left = n;
            c.command(*s);
            g_allocations_left = -1;
            if (!g_allocation_failed) {
                worked = true;
                EXPECT_FALSE(s->trace() == before) << "the command changed nothing";
                break;
            }
            if (s->status() != c.status) {
                // A failure the command could do without (a freeing list that could not
                // grow): it made what it makes without one. The next try starts afresh.
                ASSERT_EQ(without_ids(s->trace().document), made) << s->status();
                s = prepared();
                before = s->trace();
                title = s->title();
                continue;
            }
            ASSERT_TRUE(s->trace() == before);
            s->h.frame();
            ASSERT_EQ(s->title(), title);
            ASSERT_TRUE(s->trace() == before);
            s->app().canvas.status.reset();
        }
        EXPECT_TRUE(worked);
    }
}

}  // namespace
}  // namespace morvandel::testing
