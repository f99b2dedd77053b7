// libFuzzer target: any bytes as a model file through the whole program, headless. A text
// that reads is opened as the program opens a file named on the command line; then every
// view (up to a few) is opened and drawn for a frame with all panes, the model is saved over
// the file and exported (the view as SVG, BPMN 2.0 XML and SQL where the view allows it, the
// repository as an exchange file). The saved file must hold the program's document and read
// back to a document that writes the same text.
//
// Built only with the GUI (it links the app library and the headless harness of the tests).

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/export/export_format.hpp"
#include "core/file/model_file_reader.hpp"
#include "core/file/model_file_writer.hpp"
#include "support/gui_harness.hpp"

using namespace morvandel;
namespace fs = std::filesystem;

namespace {

const fs::path& scratch() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "morvandel-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

void clear_scratch() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(scratch(), ec)) fs::remove_all(entry.path(), ec);
}

constexpr std::size_t kMaxViews = 4;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("GSETTINGS_BACKEND", "memory", 0);  // GTK reads no desktop settings
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Texts every reader refuses are the reader fuzz target's business.
    if (!parse_model_file(text)) return 0;

    clear_scratch();
    const fs::path model = scratch() / "fuzz.pelladoc";
    {
        std::ofstream out(model, std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out) std::abort();
    }

    testing::GuiHarness h({.args = {"morvandel", model.string()}});
    h.frames(2);
    const std::size_t views = std::min(h.app().document().diagrams.size(), kMaxViews);
    int exports = 0;
    for (std::size_t i = 0; i < views; ++i) {
        h.app().open_view(i);
        h.frame();
        for (ExportFormat format : {ExportFormat::Svg, ExportFormat::BpmnXml, ExportFormat::Sql}) {
            h.dialogs.answers = {scratch() / ("export" + std::to_string(exports++))};
            h.choose(MenuAction::ExportView, static_cast<std::uint8_t>(format));
            h.dialogs.answers.clear();
        }
    }
    h.dialogs.answers = {scratch() / "repository.xml"};
    h.choose(MenuAction::ExportRepositoryAmeff);
    h.dialogs.answers.clear();

    h.choose(MenuAction::Save);
    std::ifstream in(model, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file holds the program's document, and reads back to a document that writes the
    // same text (the file lists views and records in an order of its own).
    if (saved != model_file_text(h.app().document())) std::abort();
    auto back = parse_model_file(saved);
    if (!back || model_file_text(*back) != saved) std::abort();
    return 0;
}
