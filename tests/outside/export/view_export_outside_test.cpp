// The view exports judged by other programs: xmllint and rsvg-convert read every SVG,
// pdfinfo, pdffonts and pdftotext the PDF, headless Chromium the HTML page, and the PNG and
// JPG decoders the pictures. One view of every notation; the pictures are also kept in the
// screenshot folder for people to look at.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/export/svg_render.hpp"
#include "core/export/svg_writer.hpp"
#include "core/export/view_export.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "support/export_samples.hpp"
#include "support/shell_command.hpp"

using namespace morvandel;
using namespace morvandel::test_support;
namespace fs = std::filesystem;

namespace {

std::string q(const fs::path& p) { return "'" + p.string() + "'"; }

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

const StbFontMetrics& metrics() {
    static const StbFontMetrics m;
    return m;
}

struct Exported {
    fs::path dir;
    Document doc = samples::export_document();
    Exported() {
        std::string templ = (fs::temp_directory_path() / "view-export-outside-XXXXXX").string();
        dir = mkdtemp(templ.data());
    }
    ~Exported() { fs::remove_all(dir); }
    // The file of view `v` in the format, written under the temporary folder.
    fs::path file(std::size_t v, ExportFormat f) {
        const auto bytes = export_view(doc, v, f, metrics());
        EXPECT_TRUE(bytes) << bytes.error();
        const fs::path p = dir / ("view" + std::to_string(v) + "." + std::string(export_format_extension(f)));
        write_file(p, bytes ? *bytes : std::string());
        return p;
    }
};

struct Size {
    double w = 0, h = 0;
};

Size svg_size_of(const fs::path& svg) {
    std::ifstream in(svg);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::smatch m;
    Size s;
    if (std::regex_search(text, m, std::regex("^<svg [^>]*width=\"([0-9]+)\" height=\"([0-9]+)\""))) {
        s.w = std::stod(m[1]);
        s.h = std::stod(m[2]);
    }
    return s;
}

}  // namespace

TEST(ViewExportOutside, SvgIsWellFormedAndRendersElsewhere) {
    Exported e;
    for (std::size_t v = 0; v < 5; ++v) {  // the views of every notation with pictures
        SCOPED_TRACE(e.doc.diagrams[v].name);
        const fs::path svg = e.file(v, ExportFormat::Svg);
        const Command lint = run("xmllint --noout " + q(svg) + " 2>&1");
        EXPECT_EQ(lint.status, 0) << lint.out;
        const fs::path png = e.dir / ("rsvg" + std::to_string(v) + ".png");
        const Command rsvg = run("rsvg-convert -o " + q(png) + " " + q(svg) + " 2>&1");
        EXPECT_EQ(rsvg.status, 0) << rsvg.out;
        EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0, 1000u);
    }
}

TEST(ViewExportOutside, PicturesAreTwiceTheSvgSizeWithWhiteCorners) {
    Exported e;
    const fs::path shots = MORVANDEL_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const char* names[] = {"archimate", "bpmn", "erd", "organigram", "dmn"};
    for (std::size_t v = 0; v < 5; ++v) {  // the views of every notation with pictures
        SCOPED_TRACE(e.doc.diagrams[v].name);
        const Size svg = svg_size_of(e.file(v, ExportFormat::Svg));
        ASSERT_GT(svg.w, 0);
        for (ExportFormat f : {ExportFormat::Png, ExportFormat::Jpg}) {
            const fs::path file = e.file(v, f);
            int w = 0, h = 0, channels = 0;
            std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(file.c_str(), &w, &h, &channels, 3),
                                                               stbi_image_free);
            ASSERT_TRUE(px) << file;
            EXPECT_EQ(w, 2 * svg.w);
            EXPECT_EQ(h, 2 * svg.h);
            for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
                const unsigned char* p = px.get() + (static_cast<std::size_t>(y) * w + x) * 3;
                for (int c = 0; c < 3; ++c) EXPECT_GE(p[c], 250) << x << "," << y;
            }
            fs::copy_file(file, shots / ("export-" + std::string(names[v]) + "." + file.extension().string().substr(1)),
                              fs::copy_options::overwrite_existing);
        }
    }
}

// The PNG, rendered and compressed in bands, is a sound file to pngcheck and to a decoder of
// its own (tests/outside/export/png_pixels.py, zlib only), and holds exactly the pixels of the
// picture rendered whole on one surface and written by cairo's encoder.
TEST(ViewExportOutside, BandedPngIsSoundAndHoldsTheWholePicture) {
    Exported e;
    const std::string script = std::string(MORVANDEL_SOURCE_DIR) + "/tests/outside/export/png_pixels.py";
    for (std::size_t v = 0; v < 5; ++v) {  // the views of every notation with pictures
        SCOPED_TRACE(e.doc.diagrams[v].name);
        const fs::path png = e.file(v, ExportFormat::Png);
        const Command check = run("pngcheck -q " + q(png) + " 2>&1");
        EXPECT_EQ(check.status, 0) << check.out;

        const auto svg = render_view_svg(e.doc, v, metrics());
        ASSERT_TRUE(svg);
        const auto image = rasterize_svg(*svg);
        ASSERT_TRUE(image) << image.error();
        const auto reference = encode_png(*image);
        ASSERT_TRUE(reference);
        int w = 0, h = 0, channels = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> px(
            stbi_load_from_memory(reinterpret_cast<const unsigned char*>(reference->data()),
                                  static_cast<int>(reference->size()), &w, &h, &channels, 4),
            stbi_image_free);
        ASSERT_TRUE(px);
        const fs::path pixels = e.dir / ("view" + std::to_string(v) + ".rgba");
        write_file(pixels, std::string(reinterpret_cast<const char*>(px.get()), std::size_t(w) * h * 4));
        const Command same = run(q(MORVANDEL_PYTHON3) + " " + q(script) + " " + q(png) + " " + q(pixels) + " 2>&1");
        EXPECT_EQ(same.status, 0) << same.out;
        EXPECT_EQ(same.out, "gelijk\n");
    }
}

TEST(ViewExportOutside, PdfIsOnePageWithTheEmbeddedFontAsText) {
    Exported e;
    for (std::size_t v = 0; v < 5; ++v) {  // the views of every notation with pictures
        SCOPED_TRACE(e.doc.diagrams[v].name);
        const Size svg = svg_size_of(e.file(v, ExportFormat::Svg));
        const fs::path pdf = e.file(v, ExportFormat::Pdf);

        const Command info = run("pdfinfo " + q(pdf) + " 2>&1");
        ASSERT_EQ(info.status, 0) << info.out;
        EXPECT_TRUE(std::regex_search(info.out, std::regex("\nPages: +1\n"))) << info.out;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(info.out, m, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts")));
        EXPECT_DOUBLE_EQ(std::stod(m[1]), svg.w);
        EXPECT_DOUBLE_EQ(std::stod(m[2]), svg.h);

        // One font: an embedded subset of Ubuntu Light.
        const Command fonts = run("pdffonts " + q(pdf) + " 2>&1");
        ASSERT_EQ(fonts.status, 0) << fonts.out;
        std::vector<std::string> rows;
        std::istringstream lines(fonts.out);
        for (std::string line; std::getline(lines, line);) rows.push_back(line);
        ASSERT_EQ(rows.size(), 3u) << fonts.out;
        EXPECT_TRUE(std::regex_search(rows[2], std::regex("^[A-Z]{6}\\+Ubuntu-Light .* yes yes ")))
            << fonts.out;

        const Command text = run("pdftotext " + q(pdf) + " - 2>&1");
        ASSERT_EQ(text.status, 0) << text.out;
        for (const Node& node : e.doc.diagrams[v].nodes) {
            const Element* el = e.doc.model.element(node.element);
            // Every single-word name comes back; longer names may be wrapped over rows.
            if (el && !el->name.empty() && el->name.find(' ') == std::string::npos && el->name.size() < 12) {
                EXPECT_NE(text.out.find(el->name), std::string::npos) << el->name << "\n" << text.out;
            }
        }
    }
}

TEST(ViewExportOutside, PdfCarriesEveryScriptInTheFaceThatHoldsIt) {
    Exported e;
    // Names of the first view in Greek, Cyrillic, Hebrew and Chinese, one word each.
    const std::string names[] = {"Ωμέγα", "Дмитрий", "שלום", "中文"};
    std::size_t named = 0;
    for (const Node& node : e.doc.diagrams[0].nodes) {
        if (named == std::size(names)) break;
        e.doc.model.element_mut(node.element)->name = names[named++];
    }
    ASSERT_EQ(named, std::size(names));
    const fs::path pdf = e.file(0, ExportFormat::Pdf);

    // Ubuntu Light, DejaVu Sans and Droid Sans Fallback, each an embedded subset.
    const Command fonts = run("pdffonts " + q(pdf) + " 2>&1");
    ASSERT_EQ(fonts.status, 0) << fonts.out;
    for (const char* face : {"Ubuntu-Light", "DejaVuSans", "DroidSansFallback"})
        EXPECT_TRUE(std::regex_search(fonts.out, std::regex(std::string("[A-Z]{6}\\+") + face + "[^\n]* yes yes ")))
            << face << "\n" << fonts.out;

    const Command text = run("pdftotext " + q(pdf) + " - 2>&1");
    ASSERT_EQ(text.status, 0) << text.out;
    for (const std::string& name : {names[0], names[1], names[3]})
        EXPECT_NE(text.out.find(name), std::string::npos) << name << "\n" << text.out;
    // Hebrew comes back in either order: its letters, at least, are there.
    for (const char* letter : {"ש", "ל", "ו", "ם"}) EXPECT_NE(text.out.find(letter), std::string::npos) << text.out;
}

TEST(ViewExportOutside, ChromiumShowsThePageWithItsPicture) {
    const std::string chromium = MORVANDEL_CHROMIUM;
    ASSERT_FALSE(chromium.empty()) << "chromium is missing: run scripts/setup.sh";
    Exported e;
    e.doc.model.elements[0].name = "Klant <b>vet</b>";
    const fs::path html = e.file(0, ExportFormat::Html);
    const std::string flags =
        " --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync --user-data-dir=" +
        q(e.dir / "profile");
    const Command dom =
        run(q(chromium) + flags + " --dump-dom " + q("file://" + html.string()) + " 2>" + q(e.dir / "chromium.log"));
    ASSERT_EQ(dom.status, 0);
    ASSERT_NE(dom.out.find("<h1>"), std::string::npos) << dom.out;
    // The browser parsed the picture as SVG with its texts, and the tables as text.
    EXPECT_NE(dom.out.find("<svg style=\"max-width:100%;height:auto\" xmlns=\"http://www.w3.org/2000/svg\""),
              std::string::npos);
    EXPECT_NE(dom.out.find("<h1>Klantreis</h1>"), std::string::npos);
    EXPECT_NE(dom.out.find("<td>Klant &lt;b&gt;vet&lt;/b&gt;</td><td>Grouping</td>"), std::string::npos);
    EXPECT_NE(dom.out.find("<td>Aanvraag behandelen</td><td>Process</td>"), std::string::npos);
    EXPECT_NE(dom.out.find("<td>Aanvrager</td><td>Assignment</td><td>Aanvraag behandelen</td>"),
              std::string::npos);
    EXPECT_EQ(dom.out.find("<b>"), std::string::npos);

    // And shows it: a screenshot of the page for people to look at.
    const fs::path shot = fs::path(MORVANDEL_SCREENSHOT_DIR) / "export-html.png";
    const Command pic = run(q(chromium) + flags + " --window-size=1400,1000 --screenshot=" + q(shot) + " " +
                            q("file://" + html.string()) + " >/dev/null 2>&1");
    EXPECT_EQ(pic.status, 0);
}
