// Our BPMN 2.0 XML judged by others: every written file must validate against the BPMN 2.0
// schema that bpmn-moddle ships (xmllint, without network) and read in bpmn-moddle without a
// single warning. The files are the writer's test fixtures plus a view drawn through the
// placing and flow operations.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/canvas/canvas_state.hpp"
#include "core/notations/bpmn/bpmn_flows.hpp"
#include "core/notations/bpmn/bpmn_layout.hpp"
#include "core/notations/bpmn/bpmn_shapes.hpp"
#include "core/notations/bpmn/bpmn_xml.hpp"
#include "support/bpmn_fixtures.hpp"

using namespace morvandel;
namespace fs = std::filesystem;

namespace {

const fs::path kOutsideDir = fs::path(MORVANDEL_SOURCE_DIR) / "tests" / "outside";
// This path exists only once the node packages are installed, so the test checks it before running
// xmllint.
const fs::path kSchema = kOutsideDir / "node_modules" / "bpmn-moddle" / "resources" / "bpmn" / "xsd" / "BPMN20.xsd";

// Runs a command; its exit status and everything it printed.
std::pair<int, std::string> run(const std::string& command) {
    std::string out;
    // In a line such as "cd … && node …" the added redirect belongs to the last command, so node's
    // error output lands in the returned text too.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "could not start: " + command};
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // The pipe is read to its end first, so the child cannot block on a full pipe while pclose
    // waits for it.
    const int status = pclose(pipe);
    // WEXITSTATUS means something only after a normal exit. A command killed by a signal gives -1
    // and so cannot pass for 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// A view drawn as a user draws it: pools, lanes, events, tasks, a gateway, data and flows.
Document drawn_document() {
    Document doc = Document::new_default();
    doc.diagrams[0].notation = Notation::Bpmn;
    doc.diagrams[0].name = "Getekend";
    Model& model = doc.model;
    // model and view are references into doc, so no diagram may be added while they are in use.
    Diagram& view = doc.diagrams[0];
    CanvasState state;
    // Returns the id of what is selected after placing, or an empty Id when nothing is. The rename
    // state is cleared each time so that none carries over to the next placement.
    auto place = [&](BpmnKind kind, Point at) {
        place_bpmn_element(state, model, view, kind, {}, at);
        state.rename.reset();
        return state.selection ? state.selection->id : Id{};
    };
    const Id pool = place(BpmnKind::Pool, {330, 120});
    place(BpmnKind::Lane, {340, 60});
    place(BpmnKind::Lane, {340, 200});
    // The lanes are laid out in their pool before the elements are placed at fixed points.
    relayout_bpmn_pools(view, std::nullopt);
    const Id start = place(BpmnKind::StartEvent, {80, 60});
    const Id task = place(BpmnKind::UserTask, {200, 60});
    const Id gateway = place(BpmnKind::ExclusiveGateway, {340, 60});
    const Id other = place(BpmnKind::Task, {460, 170});
    const Id end = place(BpmnKind::EndEvent, {580, 170});
    const Id data = place(BpmnKind::DataObject, {200, 170});
    const Id second = place(BpmnKind::Pool, {330, 300});
    relayout_bpmn_pools(view, std::nullopt);
    // The layout just before this may move the second pool, so the height is read from its current
    // rectangle instead of being written as a number.
    const Id partner = place(BpmnKind::ServiceTask, {300, view.node(second)->rect.center().y});
    place(BpmnKind::Annotation, {700, 40});
    relayout_bpmn_pools(view, std::nullopt);
    // A refused flow is reported with its error and gets no line in the view; the remaining flows
    // are still tried.
    auto connect = [&](BpmnFlowKind kind, const Id& a, const Id& b) {
        auto made = add_bpmn_flow(model, kind, a, b);
        EXPECT_TRUE(made) << (made ? "" : made.error());
        if (made) view.ensure_connection(*made, Routing::Orthogonal);
    };
    connect(BpmnFlowKind::SequenceFlow, start, task);
    connect(BpmnFlowKind::SequenceFlow, task, gateway);
    connect(BpmnFlowKind::SequenceFlow, gateway, other);
    connect(BpmnFlowKind::SequenceFlow, other, end);
    connect(BpmnFlowKind::DataAssociation, data, task);
    connect(BpmnFlowKind::DataAssociation, other, data);
    // This flow runs from a task in the first pool to the one in the second, as BPMN message flows
    // connect different pools.
    connect(BpmnFlowKind::MessageFlow, task, partner);
    connect(BpmnFlowKind::Association, pool, second);
    return doc;
}

TEST(BpmnXmlOutside, EveryWrittenFileValidatesAndReadsWithoutWarnings) {
    ASSERT_TRUE(fs::exists(kSchema)) << "run scripts/setup.sh: " << kSchema;
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::path(::testing::TempDir()) / ("bpmn-outside-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    std::vector<fs::path> files;
    // An ASSERT inside the lambda leaves only the lambda, so the test goes on with the files
    // written so far. The number v is the view's index in the document, so skipped views leave
    // gaps in the names.
    auto write_all = [&](const Document& doc, const std::string& stem) {
        for (std::size_t v = 0; v < doc.diagrams.size(); ++v) {
            if (doc.diagrams[v].notation != Notation::Bpmn) continue;
            auto xml = write_bpmn_xml(doc, v);
            ASSERT_TRUE(xml) << xml.error();
            const fs::path file = dir / (stem + "-" + std::to_string(v) + ".bpmn");
            std::ofstream(file, std::ios::binary) << *xml;
            files.push_back(file);
        }
    };
    write_all(morvandel::testing::bpmn_fixture_document().first, "fixture");
    write_all(drawn_document(), "getekend");
    // Catches a run in which too few views were written, which the tools below could otherwise
    // accept.
    ASSERT_GE(files.size(), 5u);

    std::string list;
    // Each path brings its own leading space, so the list can be put straight behind a command.
    for (const fs::path& f : files) list += " " + quoted(f);
    const auto [lint_status, lint_out] = run("xmllint --noout --nonet --schema " + quoted(kSchema) + list);
    EXPECT_EQ(lint_status, 0) << lint_out;

    // The command changes folder first, so the paths in the list have to be absolute.
    const auto [read_status, read_out] =
        run("cd " + quoted(kOutsideDir) + " && node " + quoted(kOutsideDir / "bpmn" / "read_bpmn.mjs") + list);
    EXPECT_EQ(read_status, 0) << read_out;
    // The word itself is searched for, so the script must not print it on a good run, not even as
    // a count of zero.
    EXPECT_EQ(read_out.find("warning"), std::string::npos) << read_out;
    fs::remove_all(dir);
}

}  // namespace
