// The layers of src/ include only downward: main -> app -> ui -> core, and app -> platform
// (platform itself sits on core). Inside core the folders stand in levels, bottom to top, and
// include only downward too; the notations' folders share a level and never include each
// other. The build already keeps ImGui out of core; this reads every #include line of src/ and
// names each one that runs the other way.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The layer a path under src/ belongs to: its first folder, or "main" for src/main.cpp.
std::optional<std::string> layer_of(const std::string& relative) {
    if (relative == "main.cpp") return "main";
    const auto slash = relative.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string first = relative.substr(0, slash);
    if (first == "app" || first == "ui" || first == "core" || first == "platform") return first;
    return std::nullopt;
}

// Which layers each layer may include (itself included).
bool include_allowed(const std::string& from, const std::string& to) {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"main", {"main", "app", "ui", "core", "platform"}},
        {"app", {"app", "ui", "core", "platform"}},
        {"ui", {"ui", "core"}},
        {"platform", {"platform", "core"}},
        {"core", {"core"}},
    };
    return allowed.at(from).contains(to);
}

// The folders of src/core/ from the bottom level to the top; "" holds the files directly in
// core/. A file may include its own folder and the folders of every lower level.
const std::vector<std::vector<std::string>>& core_levels() {
    static const std::vector<std::vector<std::string>> levels = {
        {""},
        {"text"},
        {"model"},
        {"file"},
        {"analysis"},
        {"paint"},
        {"canvas"},
        {"notations/bpmn", "notations/dmn", "notations/erd", "notations/organigram", "notations/raci"},
        {"by_notation"},
        {"edit", "exchange", "templates"},
        {"export"},
    };
    return levels;
}

// The core folder of a path below src/core/ ("paint/painter.hpp" -> "paint",
// "notations/erd/sql_ddl.cpp" -> "notations/erd", "result.hpp" -> "").
std::string core_folder_of(const std::string& below_core) {
    const auto slash = below_core.find('/');
    if (slash == std::string::npos) return "";
    const std::string first = below_core.substr(0, slash);
    if (first != "notations") return first;
    const auto second = below_core.find('/', slash + 1);
    return second == std::string::npos ? first : below_core.substr(0, second);
}

std::optional<std::size_t> core_level_of(const std::string& folder) {
    const auto& levels = core_levels();
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (const std::string& f : levels[i])
            if (f == folder) return i;
    return std::nullopt;
}

bool core_include_allowed(const std::string& from, const std::string& to) {
    if (from == to) return true;
    const auto a = core_level_of(from);
    const auto b = core_level_of(to);
    return a && b && *b < *a;
}

// The include path of an #include line ("..." or <...>), if the line is one.
std::optional<std::string> included_path(const std::string& line) {
    static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return std::nullopt;
    return m[1].str();
}

TEST(IncludeDirection, RulesAndLineReading) {
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    for (const Case& c :
         {Case{"main", "app", true}, Case{"app", "platform", true}, Case{"app", "ui", true},
          Case{"ui", "core", true}, Case{"platform", "core", true}, Case{"ui", "app", false},
          Case{"ui", "platform", false}, Case{"platform", "ui", false}, Case{"platform", "app", false},
          Case{"core", "ui", false}, Case{"core", "app", false}, Case{"core", "platform", false},
          Case{"app", "main", false}})
        EXPECT_EQ(include_allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;

    EXPECT_EQ(included_path("#include \"app/app_state.hpp\""), "app/app_state.hpp");
    EXPECT_EQ(included_path("  #  include <ui/widgets.hpp> // why"), "ui/widgets.hpp");
    EXPECT_EQ(included_path("// #include \"app/x.hpp\""), std::nullopt);
    EXPECT_EQ(layer_of("ui/panes/views_pane.cpp"), "ui");
    EXPECT_EQ(layer_of("main.cpp"), "main");
    EXPECT_EQ(layer_of("imgui.h"), std::nullopt);

    for (const Case& c :
         {Case{"model", "text", true}, Case{"text", "model", false}, Case{"canvas", "paint", true},
          Case{"paint", "canvas", false}, Case{"notations/bpmn", "canvas", true},
          Case{"canvas", "notations/erd", false}, Case{"notations/bpmn", "notations/dmn", false},
          Case{"notations/erd", "notations/erd", true}, Case{"by_notation", "notations/organigram", true},
          Case{"notations/raci", "by_notation", false}, Case{"export", "exchange", true},
          Case{"exchange", "templates", false}, Case{"edit", "export", false}, Case{"text", "", true},
          Case{"somewhere", "text", false}, Case{"model", "somewhere", false}})
        EXPECT_EQ(core_include_allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
    EXPECT_EQ(core_folder_of("paint/painter.hpp"), "paint");
    EXPECT_EQ(core_folder_of("notations/erd/sql_ddl.cpp"), "notations/erd");
    EXPECT_EQ(core_folder_of("result.hpp"), "");
}

TEST(IncludeDirection, EveryIncludeInSrcRunsDownward) {
    const fs::path src = fs::path(MORVANDEL_SOURCE_DIR) / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::size_t files = 0;
    std::size_t project_includes = 0;
    std::vector<std::string> offences;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp" && ext != ".h" && ext != ".in") continue;
        const std::string relative = fs::relative(entry.path(), src).generic_string();
        const std::optional<std::string> from = layer_of(relative);
        if (!from) {
            offences.push_back("src/" + relative + ": outside every layer");
            continue;
        }
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<std::string> path = included_path(line);
            if (!path) continue;
            const std::optional<std::string> to = layer_of(*path);
            if (!to) continue;  // a system or library header
            ++project_includes;
            if (!include_allowed(*from, *to))
                offences.push_back("src/" + relative + ":" + std::to_string(number) + ": #include \"" +
                                   *path + "\" (" + *from + " may not include " + *to + ")");
        }
    }
    // The walk must have seen the tree, or the check would pass on nothing.
    EXPECT_GT(files, 100u);
    EXPECT_GT(project_includes, 500u);
    std::string report;
    for (const std::string& o : offences) report += o + "\n";
    EXPECT_TRUE(offences.empty()) << report;
}

TEST(IncludeDirection, EveryIncludeInsideCoreRunsDownward) {
    const fs::path core = fs::path(MORVANDEL_SOURCE_DIR) / "src" / "core";
    ASSERT_TRUE(fs::is_directory(core)) << core;
    std::size_t core_includes = 0;
    std::set<std::string> folders_seen;
    std::vector<std::string> offences;
    for (const auto& entry : fs::recursive_directory_iterator(core)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".hpp" && ext != ".h") continue;
        const std::string relative = fs::relative(entry.path(), core).generic_string();
        const std::string from = core_folder_of(relative);
        folders_seen.insert(from);
        if (!core_level_of(from)) {
            offences.push_back("src/core/" + relative + ": in a folder of no level (" + from + ")");
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::optional<std::string> path = included_path(line);
            if (!path || !path->starts_with("core/")) continue;
            ++core_includes;
            const std::string to = core_folder_of(path->substr(5));
            if (!core_include_allowed(from, to))
                offences.push_back("src/core/" + relative + ":" + std::to_string(number) + ": #include \"" +
                                   *path + "\" (" + from + " may not include " + to + ")");
        }
    }
    // Every level's folders were walked, or the check would pass on a tree it never saw.
    for (const auto& level : core_levels())
        for (const std::string& folder : level) EXPECT_TRUE(folders_seen.contains(folder)) << folder;
    EXPECT_GT(core_includes, 500u);
    std::string report;
    for (const std::string& o : offences) report += o + "\n";
    EXPECT_TRUE(offences.empty()) << report;
}

}  // namespace
