#pragma once
// SVG text to pictures: a pixel image at twice the SVG's size (PNG and JPG) and a PDF page
// of the SVG's size with its texts kept as text. The renderer (librsvg over cairo) knows one
// font only, the embedded Ubuntu Light, through a font map of its own: no system font is
// ever used, so an exported text looks as it measures on the canvas. Band workers each have a
// font map of their own over the same font file (a font map serves one thread at a time), and
// one banded rendering runs at a time.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace morvandel {

// A picture larger than this on either side cannot be made (cairo's own limit).
inline constexpr std::uint32_t kMaxImageSide = 32767;
// Nor one whose pixels would take more bytes than this (kept for the banded road too, which
// never holds them all: one limit for every way a picture is made).
inline constexpr std::uint64_t kMaxImageBytes = 512ull * 1024 * 1024;

// The pixels of a rendered picture, 8 bits per channel, premultiplied by alpha.
class PixelImage {
public:
    struct Surface;
    explicit PixelImage(std::unique_ptr<Surface> surface);
    PixelImage(PixelImage&&) noexcept;
    PixelImage& operator=(PixelImage&&) noexcept;
    ~PixelImage();

    std::uint32_t width() const;
    std::uint32_t height() const;
    // Red, green, blue and alpha of one pixel.
    std::array<std::uint8_t, 4> rgba(std::uint32_t x, std::uint32_t y) const;
    const Surface& surface() const { return *surface_; }

private:
    std::unique_ptr<Surface> surface_;
};

// The size of the pixel image of an SVG of this size: each side rounded half away from zero
// (at least 1), doubled, rounded again and limited to 32 bits. Checked against the limits:
// "afbeelding te groot" when a side or the byte count is too large.
Result<std::array<std::uint32_t, 2>> raster_size(double svg_width, double svg_height);

// Reads the SVG; "SVG lezen mislukt: {}" with the reader's message. Answers its width and
// height in SVG units.
Result<std::array<double, 2>> svg_size(std::string_view svg);

// The picture on one surface: the reference the banded road below must match pixel for
// pixel (tests and benchmarks compare against it); a large view's picture takes hundreds of
// megabytes this way.
//
// The SVG rendered at scale 2 into a transparent image of `raster_size`.
Result<PixelImage> rasterize_svg(std::string_view svg);

// PNG through cairo's encoder; "PNG maken mislukt: {}".
Result<std::string> encode_png(const PixelImage& image);
// JPEG at quality 92 of the image's red, green and blue (the white background makes every
// exported pixel opaque); "JPG maken mislukt: {}".
Result<std::string> encode_jpeg(const PixelImage& image);

// The pictures of the exports, rendered in horizontal bands.
//
// How svg_to_png and svg_to_jpeg cut the picture: rows per band and worker threads; 0 lets
// them choose (bands of 64 to 512 rows, a thread for every two processors). Under a limit of
// the address space they take as many threads as fit beside what the picture holds, at least
// one; when what it holds does not fit at all, or the memory or a thread for a band cannot
// be had, they fail with "onvoldoende geheugen" (which only a picture beyond the limits above
// never gets: that one is "afbeelding te groot").
struct BandOptions {
    std::uint32_t band_rows = 0;
    unsigned threads = 0;
};

// The PNG of the pixels rasterize_svg makes, rendered and encoded in horizontal bands on
// worker threads, each band from only the elements that can touch it (see svg_bands.hpp) and
// compressed on the same thread (see png_stream.hpp); the whole image is never held. The
// rows are those cairo's encoder writes. Failures as of rasterize_svg and encode_png.
Result<std::string> svg_to_png(std::string_view svg, const BandOptions& options = {});
// The JPEG encode_jpeg makes of the same pixels, rendered in bands straight into the
// encoder's red, green and blue (the encoder itself runs on one thread); failures as of
// rasterize_svg and encode_jpeg.
Result<std::string> svg_to_jpeg(std::string_view svg, const BandOptions& options = {});

// One PDF page of the SVG's size in points, texts embedded as text in the embedded font,
// compressed, with raster fallbacks at 1.5 times 72 dpi; "PDF maken mislukt: {}".
Result<std::string> convert_svg_to_pdf(std::string_view svg);

}  // namespace morvandel
