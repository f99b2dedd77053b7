#include "core/export/svg_render.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stb_image_write.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/export/png_stream.hpp"
#include "core/export/svg_bands.hpp"
#include "core/file/file_read.hpp"
#include "core/file/large_buffer.hpp"
#include "core/paint/fonts.hpp"
#include "core/processors.hpp"
#include "core/text/system_error_text.hpp"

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

// The renderer's fonts: the embedded faces, each handed to fontconfig as an anonymous
// in-memory file (fontconfig, FreeType and HarfBuzz all open fonts by path), in a
// configuration that holds nothing else. The files are made once, on the first export, and
// kept, as are the font maps made over them: cairo and pango cache faces by their path, so a
// file must outlive every font they loaded.
struct ExportFontFile {
    std::vector<std::string> paths;
    std::string error;
};

ExportFontFile make_export_font_file() {
    ExportFontFile out;
    for (const auto& font : embedded_fonts()) {
        const int fd = memfd_create("morvandel-font.ttf", MFD_CLOEXEC);
        if (fd < 0) {
            out.error = system_error_text(errno);
            return out;
        }
        std::size_t done = 0;
        while (done < font.size()) {
            const ssize_t n = write(fd, font.data() + done, font.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                out.error = system_error_text(errno);
                close(fd);
                return out;
            }
            done += static_cast<std::size_t>(n);
        }
        out.paths.push_back("/proc/self/fd/" + std::to_string(fd));
    }
    return out;
}

const ExportFontFile& export_font_file() {
    static const ExportFontFile file = make_export_font_file();
    return file;
}

struct ExportFontConfig {
    FcConfig* config = nullptr;
    std::string error;
};

// The fontconfig configuration of the embedded fonts, made once: reading a font file into it
// (every glyph's character) takes the better part of a tenth of a second for the three, and
// a picture's render process would otherwise pay it for every font map. Kept, as the files.
const ExportFontConfig& export_font_config() {
    static const ExportFontConfig made = [] {
        ExportFontConfig out;
        const ExportFontFile& file = export_font_file();
        if (!file.error.empty()) {
            out.error = file.error;
            return out;
        }
        FcConfig* config = FcConfigCreate();
        bool loaded = config != nullptr;
        for (const std::string& path : file.paths)
            loaded = loaded && FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
        if (!loaded) {
            out.error = "het ingebouwde lettertype laadt niet";
            if (config) FcConfigDestroy(config);
            return out;
        }
        out.config = config;
        return out;
    }();
    return made;
}

struct ExportFonts {
    PangoFontMap* map = nullptr;
    std::string error;
};

// A font map that knows the embedded fonts only. A font map serves one thread at a time; the
// font maps share one configuration.
ExportFonts make_export_fonts() {
    ExportFonts out;
    const ExportFontConfig& fonts = export_font_config();
    if (!fonts.config) {
        out.error = fonts.error;
        return out;
    }
    out.map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(out.map), fonts.config);  // takes a reference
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

// The red, green and blue of a row of premultiplied pixels, as they are over an opaque
// background.
void premultiplied_rgb_row(const unsigned char* row, std::uint32_t width, unsigned char* dst) {
    for (std::uint32_t x = 0; x < width; ++x) {
        std::uint32_t word;
        std::memcpy(&word, row + std::size_t{x} * 4, 4);
        *dst++ = static_cast<unsigned char>(word >> 16);
        *dst++ = static_cast<unsigned char>(word >> 8);
        *dst++ = static_cast<unsigned char>(word);
    }
}

Result<std::string> jpeg_of_rgb(const std::vector<unsigned char>& rgb, std::uint32_t w, std::uint32_t h) {
    std::string out;
    if (!stbi_write_jpg_to_func(append_jpeg, &out, static_cast<int>(w), static_cast<int>(h), 3, rgb.data(), 92) ||
        out.empty())
        return fail("JPG maken mislukt: de encoder gaf geen beeld");
    return out;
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
    if (const cairo_status_t status = cairo_surface_status(surface->surface); status != CAIRO_STATUS_SUCCESS)
        return fail(status == CAIRO_STATUS_NO_MEMORY ? kOutOfMemory : "afbeelding te groot");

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
    for (std::uint32_t y = 0; y < h; ++y) premultiplied_rgb_row(data + y * stride, w, rgb.data() + y * std::size_t{w} * 3);
    return jpeg_of_rgb(rgb, w, h);
}

namespace {

// What the band workers render: the SVG cut into parts (or whole when it cannot be cut), the
// size it is rendered at and the size of its pixel image.
struct BandSource {
    std::string_view svg;
    std::optional<SvgCut> cut;
    double svg_width = 0;
    double svg_height = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

Result<BandSource> plan_bands(std::string_view svg) {
    BandSource source;
    source.svg = svg;
    source.cut = cut_svg(svg);
    // The size is the renderer's own reading of the root: of the root alone when the picture
    // is cut, which is quick, else of the whole picture.
    std::string root;
    if (source.cut) root = std::string(source.cut->head) + std::string(source.cut->tail);
    auto parsed = parse_svg_tree(source.cut ? std::string_view(root) : svg);
    if (!parsed) return fail(parsed.error());
    source.svg_width = parsed->width;
    source.svg_height = parsed->height;
    const auto size = raster_size(parsed->width, parsed->height);
    if (!size) return fail(size.error());
    source.width = (*size)[0];
    source.height = (*size)[1];
    return source;
}

// The font maps of the band workers, one each, made on first use and kept (see
// make_export_fonts). Only the holder of band_render_mutex() touches them.
std::vector<PangoFontMap*>& worker_font_maps() {
    static std::vector<PangoFontMap*> maps;
    return maps;
}

std::mutex& band_render_mutex() {
    static std::mutex m;
    return m;
}

// Called in a worker thread with the band's premultiplied ARGB32 rows.
using BandSink = std::function<Result<void>(unsigned worker, std::size_t band, const std::uint8_t* pixels,
                                            std::size_t stride, std::uint32_t rows)>;
// Called in the calling thread, in band order, once a band and all above it are done.
using BandDone = std::function<void(std::size_t band)>;

struct BandPlan {
    std::uint32_t rows_per_band = 0;
    std::size_t bands = 0;
    unsigned threads = 0;
};

// The address space this process may still take; none when it is not limited.
std::optional<std::uint64_t> address_space_left() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    unsigned long long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm) return std::nullopt;
    const bool read = std::fscanf(statm, "%llu", &pages) == 1;
    std::fclose(statm);
    if (!read) return std::nullopt;
    const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return used >= limit.rlim_cur ? 0 : limit.rlim_cur - used;
}

// What a band worker takes of the address space besides its band's pixels: its stack, the
// memory pool the C library gives a thread (64 MB reserved, twice that while it is placed),
// the thread pango starts for its font map, and the SVG of its band read into the renderer.
// Measured: three workers beside a 75 MB program failed under 450 MB, two did not.
constexpr std::uint64_t kWorkerReserve = std::uint64_t{160} << 20;

// How the picture is cut and on how many threads. `held_bytes` is what the picture needs
// besides its workers (the JPG's whole image). Under a limit of the address space the
// workers are as many as fit, at least one; none when what is held alone does not fit, and
// the picture is refused before anything is rendered.
BandPlan plan_rows(const BandSource& source, const BandOptions& options, std::uint64_t held_bytes) {
    BandPlan plan;
    // A thread for every two processors. librsvg's SVG reader takes one lock of the whole
    // process several times for every element it reads or frees (its table of names and
    // attribute texts), so threads read their bands' SVG largely in turn, and the more of them
    // read at once, the more processor time they spend spinning and yielding for that lock;
    // beyond this count more threads made the picture slower (see BM_ViewPngThreads). Reading
    // strictly in turn behind a lock of our own was slower still on a busy machine: a reader
    // that loses its processor stops every other.
    plan.threads = options.threads > 0 ? options.threads : std::max(1u, usable_processors() / 2);
    // Some bands per thread even out their different loads; much lower bands would repeat the
    // elements they share with their neighbours too often.
    const std::uint32_t want = (source.height + plan.threads * 6 - 1) / (plan.threads * 6);
    plan.rows_per_band = options.band_rows > 0 ? options.band_rows : std::clamp<std::uint32_t>(want, 64, 512);
    plan.bands = (source.height + plan.rows_per_band - 1) / plan.rows_per_band;
    plan.threads = static_cast<unsigned>(std::min<std::size_t>(plan.threads, plan.bands));
    if (const auto left = address_space_left()) {
        // The band's pixels, and as much again for its compressed or converted rows.
        const std::uint64_t band = std::uint64_t{source.width} * 4 * plan.rows_per_band * 2;
        if (held_bytes >= *left) {
            plan.threads = 0;
            return plan;
        }
        const std::uint64_t fit = (*left - held_bytes) / (kWorkerReserve + band);
        plan.threads = static_cast<unsigned>(std::clamp<std::uint64_t>(fit, 1, plan.threads));
    }
    return plan;
}

// Renders bands of the picture, one after another, into a surface of a band's height
// translated to the band's rows, from an SVG of only the parts that touch the band. The
// pixels are those of rasterize_svg: the same transform up to a whole number of rows, the
// same shapes over each of its pixels. The parsed SVG is kept while the next band needs the
// same parts. Serves one thread, whose default font map must be a font map of its own.
//
// The surface's memory is asked for on huge pages: a band surface of a large view takes some
// ten megabytes, and touching them page by page for the first time cost more than drawing
// into them (see large_buffer.hpp).
class BandRenderer {
public:
    BandRenderer(const BandSource& source, const BandPlan& plan) : source_(source), plan_(plan) {
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, static_cast<int>(source.width));
        if (stride > 0) memory_ = allocate_buffer(static_cast<std::size_t>(stride) * plan.rows_per_band);
        if (!memory_) throw std::bad_alloc();
        surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(memory_), CAIRO_FORMAT_ARGB32,
                                                       static_cast<int>(source.width),
                                                       static_cast<int>(plan.rows_per_band), stride);
    }
    ~BandRenderer() {
        handle_.reset();
        cairo_surface_destroy(surface_);
        free_buffer(memory_);
    }
    BandRenderer(const BandRenderer&) = delete;
    BandRenderer& operator=(const BandRenderer&) = delete;

    // The band's rows, premultiplied ARGB32, at pixels() with stride() bytes between rows.
    Result<void> render(std::size_t band) {
        if (const cairo_status_t status = cairo_surface_status(surface_); status != CAIRO_STATUS_SUCCESS)
            return fail(std::string(status == CAIRO_STATUS_NO_MEMORY ? kOutOfMemory : "afbeelding te groot"));
        const std::uint32_t row0 = static_cast<std::uint32_t>(band) * plan_.rows_per_band;
        rows_ = std::min(plan_.rows_per_band, source_.height - row0);
        if (source_.cut) {
            parts_touching(*source_.cut, row0 / 2.0, (row0 + rows_) / 2.0, parts_);
            if (!handle_ || parts_ != handle_parts_) {
                handle_.reset();
                const std::string text = svg_of_parts(source_.svg, *source_.cut, parts_);
                auto parsed = parse_svg_tree(text);
                if (!parsed) return fail(parsed.error());
                handle_ = std::move(parsed->handle);
                handle_parts_.swap(parts_);
            }
        } else if (!handle_) {
            auto parsed = parse_svg_tree(source_.svg);
            if (!parsed) return fail(parsed.error());
            handle_ = std::move(parsed->handle);
        }
        unsigned char* data = cairo_image_surface_get_data(surface_);
        if (!(source_.cut && source_.cut->opaque_background)) {
            cairo_surface_flush(surface_);
            std::memset(data, 0, stride() * rows_);
            cairo_surface_mark_dirty(surface_);
        }
        cairo_t* cr = cairo_create(surface_);
        cairo_translate(cr, 0, -static_cast<double>(row0));
        cairo_scale(cr, 2, 2);
        const RsvgRectangle viewport{0, 0, source_.svg_width, source_.svg_height};
        GError* error = nullptr;
        const bool drawn = rsvg_handle_render_document(handle_.get(), cr, &viewport, &error);
        cairo_destroy(cr);
        if (!drawn) return fail("SVG lezen mislukt: " + take_message(error));
        cairo_surface_flush(surface_);
        return {};
    }
    const std::uint8_t* pixels() const { return cairo_image_surface_get_data(surface_); }
    std::size_t stride() const { return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_)); }
    std::uint32_t rows() const { return rows_; }

private:
    const BandSource& source_;
    const BandPlan& plan_;
    void* memory_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    Handle handle_;
    std::vector<std::uint32_t> parts_, handle_parts_;
    std::uint32_t rows_ = 0;
};

// Renders the picture band by band in worker threads, each with a BandRenderer of its own.
Result<void> render_bands(const BandSource& source, const BandPlan& plan, const BandSink& sink, const BandDone& done) {
    const std::lock_guard<std::mutex> lock(band_render_mutex());
    const std::size_t bands = plan.bands;  // named, not bound: the workers capture it
    const unsigned threads = plan.threads;

    std::vector<PangoFontMap*>& maps = worker_font_maps();
    while (maps.size() < threads) {
        const ExportFonts fonts = make_export_fonts();
        if (!fonts.map) return fail("SVG lezen mislukt: " + fonts.error);
        maps.push_back(fonts.map);
    }

    std::mutex m;
    std::condition_variable changed;
    std::vector<char> finished(bands, 0);
    std::optional<std::string> failure;  // the first failure; stops every worker
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};

    auto work = [&](unsigned worker, PangoFontMap* map) {
        auto fail_with = [&](std::string message) {
            const std::lock_guard<std::mutex> g(m);
            if (!failure) failure = std::move(message);
            stop = true;
            changed.notify_all();
        };
        // librsvg lays texts out through the thread's default font map.
        pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
        try {
            BandRenderer renderer(source, plan);
            while (!stop) {
                const std::size_t band = next++;
                if (band >= bands) break;
                if (auto r = renderer.render(band); !r) {
                    fail_with(r.error());
                    break;
                }
                if (auto r = sink(worker, band, renderer.pixels(), renderer.stride(), renderer.rows()); !r) {
                    fail_with(r.error());
                    break;
                }
                const std::lock_guard<std::mutex> g(m);
                finished[band] = 1;
                changed.notify_all();
            }
        } catch (const std::bad_alloc&) {
            fail_with(kOutOfMemory);
        }
        pango_cairo_font_map_set_default(nullptr);
    };

    std::vector<std::thread> workers;
    try {
        for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work, i, maps[i]);
    } catch (const std::system_error&) {
        if (workers.empty()) return fail(kOutOfMemory);  // no thread to render with
    }
    for (std::size_t band = 0; band < bands; ++band) {
        std::unique_lock<std::mutex> g(m);
        changed.wait(g, [&] { return finished[band] || failure.has_value(); });
        if (failure) break;
        g.unlock();
        try {
            done(band);
        } catch (const std::bad_alloc&) {
            g.lock();
            if (!failure) failure = kOutOfMemory;
            stop = true;
            break;
        }
    }
    for (std::thread& t : workers) t.join();
    if (failure) return fail(*failure);
    return {};
}

}  // namespace

Result<std::string> svg_to_png(std::string_view svg, const BandOptions& options) {
    auto source = plan_bands(svg);
    if (!source) return fail(source.error());
    const BandPlan plan = plan_rows(*source, options, 0);
    if (plan.threads == 0) return fail(kOutOfMemory);
    std::vector<PngBand> compressed(plan.bands);
    std::vector<std::vector<std::uint8_t>> scratch(plan.threads);
    PngWriter writer(source->width, source->height);
    const auto drawn = render_bands(
        *source, plan,
        [&](unsigned worker, std::size_t band, const std::uint8_t* pixels, std::size_t stride,
            std::uint32_t rows) -> Result<void> {
            auto deflated = deflate_png_rows(pixels, stride, source->width, rows, band + 1 == plan.bands, scratch[worker]);
            if (!deflated) return fail(deflated.error());
            compressed[band] = std::move(*deflated);
            return {};
        },
        [&](std::size_t band) {
            writer.add(compressed[band], band + 1 == plan.bands);
            compressed[band] = PngBand{};
        });
    if (!drawn) return fail(drawn.error());
    return writer.finish();
}

Result<std::string> svg_to_jpeg(std::string_view svg, const BandOptions& options) {
    auto source = plan_bands(svg);
    if (!source) return fail(source.error());
    const std::uint32_t w = source->width;
    // The image, and a quarter as much again for the encoded file.
    const std::uint64_t image_bytes = std::uint64_t{w} * source->height * 3;
    const BandPlan plan = plan_rows(*source, options, image_bytes + image_bytes / 4);
    if (plan.threads == 0) return fail(kOutOfMemory);
    std::vector<unsigned char> rgb;
    try {
        rgb.resize(std::size_t{w} * source->height * 3);
    } catch (const std::bad_alloc&) {
        return fail(kOutOfMemory);
    }
    const auto drawn = render_bands(
        *source, plan,
        [&](unsigned, std::size_t band, const std::uint8_t* pixels, std::size_t stride,
            std::uint32_t rows) -> Result<void> {
            unsigned char* dst = rgb.data() + band * plan.rows_per_band * std::size_t{w} * 3;
            for (std::uint32_t y = 0; y < rows; ++y) premultiplied_rgb_row(pixels + y * stride, w, dst + y * std::size_t{w} * 3);
            return {};
        },
        [](std::size_t) {});
    if (!drawn) return fail(drawn.error());
    return jpeg_of_rgb(rgb, w, source->height);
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
