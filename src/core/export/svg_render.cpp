#include "core/export/svg_render.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stb_image_write.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/paint/fonts.hpp"

namespace morvandel {

struct PixelImage::Surface {
    cairo_surface_t* surface = nullptr;
    ~Surface() {
        if (surface) cairo_surface_destroy(surface);
    }
};

PixelImage::PixelImage(std::unique_ptr<Surface> surface) : surface_(std::move(surface)) {}
PixelImage::PixelImage(PixelImage&&) noexcept = default;
PixelImage& PixelImage::operator=(PixelImage&&) noexcept = default;
PixelImage::~PixelImage() = default;

std::uint32_t PixelImage::width() const {
    return static_cast<std::uint32_t>(cairo_image_surface_get_width(surface_->surface));
}
std::uint32_t PixelImage::height() const {
    return static_cast<std::uint32_t>(cairo_image_surface_get_height(surface_->surface));
}

std::array<std::uint8_t, 4> PixelImage::rgba(std::uint32_t x, std::uint32_t y) const {
    cairo_surface_t* s = surface_->surface;
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(s));
    std::uint32_t word = 0;
    std::memcpy(&word, data + y * stride + std::size_t{x} * 4, 4);  // alpha in the high byte
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 24)};
}

namespace {

// The renderer's one font: the embedded Ubuntu Light, handed to fontconfig as an anonymous
// in-memory file (fontconfig, FreeType and HarfBuzz all open fonts by path), in a
// configuration that holds nothing else. Made once, on the first export, and kept: cairo
// and pango cache faces by their path, so the file must outlive every font they loaded.
struct ExportFonts {
    PangoFontMap* map = nullptr;
    std::string error;
};

ExportFonts make_export_fonts() {
    ExportFonts out;
    const auto font = ubuntu_light_font();
    const int fd = memfd_create("morvandel-ubuntu-light.ttf", MFD_CLOEXEC);
    if (fd < 0) {
        out.error = std::strerror(errno);
        return out;
    }
    std::size_t done = 0;
    while (done < font.size()) {
        const ssize_t n = write(fd, font.data() + done, font.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            out.error = std::strerror(errno);
            close(fd);
            return out;
        }
        done += static_cast<std::size_t>(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    FcConfig* config = FcConfigCreate();
    if (!config || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()))) {
        out.error = "het ingebouwde lettertype laadt niet";
        if (config) FcConfigDestroy(config);
        close(fd);
        return out;
    }
    out.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(out.map), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    return out;
}

const ExportFonts& export_fonts() {
    static const ExportFonts fonts = make_export_fonts();
    return fonts;
}

// While alive, librsvg (which lays texts out through the thread's default font map) sees
// only the export font map; the previous default comes back afterwards.
class FontMapScope {
public:
    explicit FontMapScope(PangoFontMap* map) {
        previous_ = pango_cairo_font_map_get_default();
        g_object_ref(previous_);
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    }
    ~FontMapScope() {
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(previous_));
        g_object_unref(previous_);
    }
    FontMapScope(const FontMapScope&) = delete;
    FontMapScope& operator=(const FontMapScope&) = delete;

private:
    PangoFontMap* previous_;
};

struct HandleDeleter {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

struct ParsedSvg {
    Handle handle;
    double width = 0;
    double height = 0;
};

std::string take_message(GError* error) {
    std::string text = error && error->message ? error->message : "onbekende fout";
    if (error) g_error_free(error);
    return text;
}

Result<ParsedSvg> parse_svg_tree(std::string_view svg) {
    const ExportFonts& fonts = export_fonts();
    if (!fonts.map) return fail("SVG lezen mislukt: " + fonts.error);
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error));
    if (!handle) return fail("SVG lezen mislukt: " + take_message(error));
    rsvg_handle_set_dpi(handle.get(), 72);
    ParsedSvg parsed;
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
        // No absolute size: the view box gives it.
        gboolean has_width = false, has_height = false, has_box = false;
        RsvgLength lw{}, lh{};
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &has_width, &lw, &has_height, &lh, &has_box, &box);
        if (!has_box) return fail(std::string("SVG lezen mislukt: de afbeelding heeft geen grootte"));
        w = box.width;
        h = box.height;
    }
    parsed.handle = std::move(handle);
    parsed.width = w;
    parsed.height = h;
    return parsed;
}

std::uint64_t whole_pixels(double v) {
    const double r = std::round(v);  // halves away from zero
    if (!(r >= 1)) return 1;
    if (r >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint64_t>(r);
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void append_jpeg(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

Result<std::array<std::uint32_t, 2>> raster_size(double svg_width, double svg_height) {
    const std::uint64_t w = whole_pixels(static_cast<double>(whole_pixels(svg_width)) * 2);
    const std::uint64_t h = whole_pixels(static_cast<double>(whole_pixels(svg_height)) * 2);
    if (w > kMaxImageSide || h > kMaxImageSide || w * h * 4 > kMaxImageBytes) return fail("afbeelding te groot");
    return std::array<std::uint32_t, 2>{static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
}

Result<std::array<double, 2>> svg_size(std::string_view svg) {
    auto parsed = parse_svg_tree(svg);
    if (!parsed) return fail(parsed.error());
    return std::array<double, 2>{parsed->width, parsed->height};
}

Result<PixelImage> rasterize_svg(std::string_view svg) {
    auto parsed = parse_svg_tree(svg);
    if (!parsed) return fail(parsed.error());
    const auto size = raster_size(parsed->width, parsed->height);
    if (!size) return fail(size.error());
    const auto [w, h] = *size;

    auto surface = std::make_unique<PixelImage::Surface>();
    surface->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    if (cairo_surface_status(surface->surface) != CAIRO_STATUS_SUCCESS) return fail("afbeelding te groot");

    cairo_t* cr = cairo_create(surface->surface);
    cairo_scale(cr, 2, 2);
    const RsvgRectangle viewport{0, 0, parsed->width, parsed->height};
    GError* error = nullptr;
    bool drawn = false;
    {
        const FontMapScope fonts(export_fonts().map);
        drawn = rsvg_handle_render_document(parsed->handle.get(), cr, &viewport, &error);
    }
    cairo_destroy(cr);
    if (!drawn) return fail("SVG lezen mislukt: " + take_message(error));
    cairo_surface_flush(surface->surface);
    return PixelImage(std::move(surface));
}

Result<std::string> encode_png(const PixelImage& image) {
    std::string out;
    const cairo_status_t status =
        cairo_surface_write_to_png_stream(image.surface().surface, append_to_string, &out);
    if (status != CAIRO_STATUS_SUCCESS) return fail(std::string("PNG maken mislukt: ") + cairo_status_to_string(status));
    return out;
}

Result<std::string> encode_jpeg(const PixelImage& image) {
    cairo_surface_t* s = image.surface().surface;
    cairo_surface_flush(s);
    const std::uint32_t w = image.width();
    const std::uint32_t h = image.height();
    const unsigned char* data = cairo_image_surface_get_data(s);
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(s));
    std::vector<unsigned char> rgb(std::size_t{w} * h * 3);
    unsigned char* dst = rgb.data();
    for (std::uint32_t y = 0; y < h; ++y) {
        const unsigned char* row = data + y * stride;
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t word;
            std::memcpy(&word, row + std::size_t{x} * 4, 4);
            *dst++ = static_cast<unsigned char>(word >> 16);
            *dst++ = static_cast<unsigned char>(word >> 8);
            *dst++ = static_cast<unsigned char>(word);
        }
    }
    std::string out;
    if (!stbi_write_jpg_to_func(append_jpeg, &out, static_cast<int>(w), static_cast<int>(h), 3, rgb.data(), 92) ||
        out.empty())
        return fail("JPG maken mislukt: de encoder gaf geen beeld");
    return out;
}

Result<std::string> convert_svg_to_pdf(std::string_view svg) {
    auto parsed = parse_svg_tree(svg);
    if (!parsed) return fail(parsed.error());
    std::string out;
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(append_to_string, &out, parsed->width, parsed->height);
    cairo_surface_set_fallback_resolution(surface, 72 * 1.5, 72 * 1.5);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, parsed->width, parsed->height};
    GError* error = nullptr;
    bool drawn = false;
    {
        const FontMapScope fonts(export_fonts().map);
        drawn = rsvg_handle_render_document(parsed->handle.get(), cr, &viewport, &error);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (!drawn) return fail("PDF maken mislukt: " + take_message(error));
    if (status != CAIRO_STATUS_SUCCESS) return fail(std::string("PDF maken mislukt: ") + cairo_status_to_string(status));
    return out;
}

}  // namespace morvandel
