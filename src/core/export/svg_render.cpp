#include "core/export/svg_render.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <librsvg/rsvg.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <stb_image_write.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "core/export/png_stream.hpp"
#include "core/export/svg_bands.hpp"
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
// configuration that holds nothing else. The file is made once, on the first export, and
// kept, as are the font maps made over it: cairo and pango cache faces by their path, so the
// file must outlive every font they loaded.
struct ExportFontFile {
    std::string path;
    std::string error;
};

ExportFontFile make_export_font_file() {
    ExportFontFile out;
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
    out.path = "/proc/self/fd/" + std::to_string(fd);
    return out;
}

const ExportFontFile& export_font_file() {
    static const ExportFontFile file = make_export_font_file();
    return file;
}

struct ExportFonts {
    PangoFontMap* map = nullptr;
    std::string error;
};

// A font map that knows the export font only. A font map serves one thread at a time.
ExportFonts make_export_fonts() {
    ExportFonts out;
    const ExportFontFile& file = export_font_file();
    if (file.path.empty()) {
        out.error = file.error;
        return out;
    }
    FcConfig* config = FcConfigCreate();
    if (!config || !FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.path.c_str()))) {
        out.error = "het ingebouwde lettertype laadt niet";
        if (config) FcConfigDestroy(config);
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

BandPlan plan_rows(const BandSource& source, const BandOptions& options) {
    BandPlan plan;
    // A thread for every two processors: the workers share locks inside the font and drawing
    // libraries and the processors' own execution units, and beyond that more threads made the
    // picture slower (see BM_ViewPngThreads).
    plan.threads = options.threads > 0 ? options.threads : std::max(1u, std::thread::hardware_concurrency() / 2);
    // Some bands per thread even out their different loads; much lower bands would repeat the
    // elements they share with their neighbours too often.
    const std::uint32_t want = (source.height + plan.threads * 6 - 1) / (plan.threads * 6);
    plan.rows_per_band = options.band_rows > 0 ? options.band_rows : std::clamp<std::uint32_t>(want, 64, 512);
    plan.bands = (source.height + plan.rows_per_band - 1) / plan.rows_per_band;
    plan.threads = static_cast<unsigned>(std::min<std::size_t>(plan.threads, plan.bands));
    return plan;
}

// Renders bands of the picture, one after another, into a surface of a band's height
// translated to the band's rows, from an SVG of only the parts that touch the band. The
// pixels are those of rasterize_svg: the same transform up to a whole number of rows, the
// same shapes over each of its pixels. The parsed SVG is kept while the next band needs the
// same parts. Serves one thread, whose default font map must be a font map of its own.
//
// With `reading`, SVG texts are read and their parsed trees freed only while holding it: the
// reader's lock of the whole process (see the band processes below) makes threads that read
// at once spin and yield for it, and the time they burn so is taken from the threads that
// draw and compress.
class BandRenderer {
public:
    BandRenderer(const BandSource& source, const BandPlan& plan, std::mutex* reading = nullptr)
        : source_(source), plan_(plan), reading_(reading) {
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(source.width),
                                              static_cast<int>(plan.rows_per_band));
    }
    ~BandRenderer() {
        cairo_surface_destroy(surface_);
        const auto lock = reading_lock();
        handle_.reset();
    }
    BandRenderer(const BandRenderer&) = delete;
    BandRenderer& operator=(const BandRenderer&) = delete;

    // The band's rows, premultiplied ARGB32, at pixels() with stride() bytes between rows.
    Result<void> render(std::size_t band) {
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return fail(std::string("afbeelding te groot"));
        const std::uint32_t row0 = static_cast<std::uint32_t>(band) * plan_.rows_per_band;
        rows_ = std::min(plan_.rows_per_band, source_.height - row0);
        if (source_.cut) {
            parts_touching(*source_.cut, row0 / 2.0, (row0 + rows_) / 2.0, parts_);
            if (!handle_ || parts_ != handle_parts_) {
                const std::string text = svg_of_parts(source_.svg, *source_.cut, parts_);
                const auto lock = reading_lock();
                handle_.reset();
                auto parsed = parse_svg_tree(text);
                if (!parsed) return fail(parsed.error());
                handle_ = std::move(parsed->handle);
                handle_parts_.swap(parts_);
            }
        } else if (!handle_) {
            const auto lock = reading_lock();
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
    std::unique_lock<std::mutex> reading_lock() {
        return reading_ ? std::unique_lock<std::mutex>(*reading_) : std::unique_lock<std::mutex>();
    }
    const BandSource& source_;
    const BandPlan& plan_;
    std::mutex* reading_;
    cairo_surface_t* surface_ = nullptr;
    Handle handle_;
    std::vector<std::uint32_t> parts_, handle_parts_;
    std::uint32_t rows_ = 0;
};

// Renders the picture band by band in worker threads, each with a BandRenderer of its own.
Result<void> render_bands(const BandSource& source, const BandPlan& plan, const BandSink& sink, const BandDone& done) {
    const std::lock_guard<std::mutex> lock(band_render_mutex());
    const auto [rows_per_band, bands, threads] = plan;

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
    std::mutex reading;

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
            BandRenderer renderer(source, plan, &reading);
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
            fail_with("afbeelding te groot");
        }
        pango_cairo_font_map_set_default(nullptr);
    };

    std::vector<std::thread> workers;
    try {
        for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work, i, maps[i]);
    } catch (const std::system_error&) {
        if (workers.empty()) return fail("afbeelding te groot");  // no thread to render with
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
            if (!failure) failure = "afbeelding te groot";
            stop = true;
            break;
        }
    }
    for (std::thread& t : workers) t.join();
    if (failure) return fail(*failure);
    return {};
}

// The band processes of the PNG road. librsvg's SVG reader takes a lock of the whole process
// several times for every element it reads (for names and attribute texts it keeps in one
// table), so threads in one process read their bands' SVG one at a time however many there
// are; processes have a table each. A child process is a copy of this one made by fork: it
// renders and compresses bands, takes the next band number from a counter in memory shared
// with the parent, and sends each band through a pipe of its own; the parent joins the bands
// in order as they come.

// What a band process sends for a band, before the band's deflated data; or, with the band
// number kFailureRecord, before the text of the failure that stopped it.
struct BandRecord {
    std::uint64_t band = 0;
    std::uint64_t length = 0;  // byte count of the band's PNG rows
    std::uint64_t size = 0;    // bytes that follow the record
    std::uint32_t adler = 1;
    std::uint32_t unused = 0;
};
constexpr std::uint64_t kFailureRecord = ~std::uint64_t{0};

// A parent that hears nothing from any band process for this long takes them to be stuck.
constexpr int kSilenceMs = 60'000;

struct SharedControl {
    std::atomic<std::uint64_t> next{0};  // the next band to render
    std::atomic<bool> stop{false};
};
static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the counter is shared between processes");

bool write_all(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// 1 when all `size` bytes were read, 0 at the end of the pipe before any byte, -1 otherwise.
int read_all(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) return done == 0 ? 0 : -1;
        done += static_cast<std::size_t>(n);
    }
    return 1;
}

// The body of a band process; never returns.
[[noreturn]] void run_band_process(const BandSource& source, const BandPlan& plan, SharedControl& control, int out,
                                   PangoFontMap* map) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // no band process outlives its parent
    pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
    auto send_failure = [&](const std::string& message) {
        const BandRecord head{kFailureRecord, 0, message.size(), 0, 0};
        if (write_all(out, &head, sizeof head)) write_all(out, message.data(), message.size());
    };
    int status = 0;
    try {
        BandRenderer renderer(source, plan);
        std::vector<std::uint8_t> scratch;
        while (!control.stop) {
            const std::uint64_t band = control.next++;
            if (band >= plan.bands) break;
            if (auto r = renderer.render(band); !r) {
                send_failure(r.error());
                status = 1;
                break;
            }
            auto deflated = deflate_png_rows(renderer.pixels(), renderer.stride(), source.width, renderer.rows(),
                                             band + 1 == plan.bands, scratch);
            if (!deflated) {
                send_failure(deflated.error());
                status = 1;
                break;
            }
            const BandRecord head{band, deflated->length, deflated->deflated.size(), deflated->adler, 0};
            if (!write_all(out, &head, sizeof head) ||
                !write_all(out, deflated->deflated.data(), deflated->deflated.size())) {
                status = 1;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        send_failure("afbeelding te groot");
        status = 1;
    }
    _exit(status);  // no exit handlers: they belong to the parent
}

using BandAdd = std::function<void(std::size_t band, const PngBand& compressed)>;

// Renders and compresses the bands in plan.threads band processes and hands them to `add` in
// band order. A failure a process reports is the result; none when the processes could not
// make the picture (none started, one ended without a word, or all fell silent): the caller
// then renders it on threads.
std::optional<Result<void>> png_bands_in_processes(const BandSource& source, const BandPlan& plan, const BandAdd& add) {
    const std::lock_guard<std::mutex> lock(band_render_mutex());
    std::vector<PangoFontMap*>& maps = worker_font_maps();
    if (maps.empty()) {
        const ExportFonts fonts = make_export_fonts();
        if (!fonts.map) return Result<void>(fail("SVG lezen mislukt: " + fonts.error));
        maps.push_back(fonts.map);
    }
    void* page = mmap(nullptr, sizeof(SharedControl), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return std::nullopt;
    SharedControl& control = *new (page) SharedControl;

    struct Child {
        pid_t pid = -1;
        int fd = -1;  // the reading end of its pipe
        bool open = true;
    };
    std::vector<Child> children;
    children.reserve(plan.threads);
    for (unsigned i = 0; i < plan.threads; ++i) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) break;
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);  // fewer wake-ups; the default size works as well
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (const Child& c : children) close(c.fd);
            run_band_process(source, plan, control, fds[1], maps[0]);
        }
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.push_back(Child{pid, fds[0], true});
    }

    std::vector<std::optional<PngBand>> waiting(plan.bands);
    std::size_t next_to_add = 0;
    std::optional<std::string> failure;
    bool lost = children.empty();
    std::vector<pollfd> polls;
    try {
        while (next_to_add < plan.bands && !failure && !lost) {
            polls.clear();
            for (const Child& c : children)
                if (c.open) polls.push_back(pollfd{c.fd, POLLIN, 0});
            if (polls.empty()) {  // every process has ended and bands are missing
                lost = true;
                break;
            }
            const int ready = poll(polls.data(), polls.size(), kSilenceMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) {
                lost = true;
                break;
            }
            for (const pollfd& p : polls) {
                if (p.revents == 0) continue;
                Child& child = *std::find_if(children.begin(), children.end(), [&](const Child& c) { return c.fd == p.fd; });
                // A process writes a record and its data at once: the rest follows the first byte.
                BandRecord head;
                const int got = read_all(child.fd, &head, sizeof head);
                if (got == 0) {
                    child.open = false;
                    continue;
                }
                if (got < 0 || (head.band != kFailureRecord && (head.band >= plan.bands || head.band < next_to_add ||
                                                                waiting[head.band]))) {
                    lost = true;
                    break;
                }
                std::string data(head.size, '\0');
                if (read_all(child.fd, data.data(), data.size()) != 1) {
                    lost = true;
                    break;
                }
                if (head.band == kFailureRecord) {
                    failure = std::move(data);
                    break;
                }
                waiting[head.band] = PngBand{std::move(data), head.adler, head.length};
                for (; next_to_add < plan.bands && waiting[next_to_add]; ++next_to_add) {
                    add(next_to_add, *waiting[next_to_add]);
                    waiting[next_to_add].reset();
                }
            }
        }
    } catch (const std::bad_alloc&) {
        failure = "afbeelding te groot";
    }
    control.stop = true;
    const bool finished = next_to_add == plan.bands && !failure;
    for (const Child& c : children) {
        if (!finished) kill(c.pid, SIGKILL);  // it may be waiting for a pipe no one reads
        close(c.fd);
        while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    munmap(page, sizeof(SharedControl));
    if (failure) return Result<void>(fail(*failure));
    if (!finished) return std::nullopt;
    return Result<void>();
}

}  // namespace

Result<std::string> svg_to_png(std::string_view svg, const BandOptions& options) {
    auto source = plan_bands(svg);
    if (!source) return fail(source.error());
    const BandPlan plan = plan_rows(*source, options);
    if (options.processes) {
        PngWriter writer(source->width, source->height);
        const auto drawn = png_bands_in_processes(*source, plan, [&](std::size_t band, const PngBand& compressed) {
            writer.add(compressed, band + 1 == plan.bands);
        });
        if (drawn) {
            if (!*drawn) return fail(drawn->error());
            return writer.finish();
        }
    }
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
    const BandPlan plan = plan_rows(*source, options);
    const std::uint32_t w = source->width;
    std::vector<unsigned char> rgb;
    try {
        rgb.resize(std::size_t{w} * source->height * 3);
    } catch (const std::bad_alloc&) {
        return fail("afbeelding te groot");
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
