#pragma once
// A PNG file made band by band. Each band of rows is turned into PNG rows and compressed on
// its own, in any thread and in any order; the writer joins the bands, in order, into the one
// compressed stream of the file. No band needs another's pixels, so a picture never has to
// be held whole.
//
// The rows are those cairo's encoder writes for a premultiplied ARGB32 image: 8-bit red,
// green, blue and alpha, unpremultiplied with the same rounding, over a white background
// colour. They are stored unfiltered (an exported view is mostly flat colour, which the
// compressor takes best as it is) and compressed at zlib's fastest level.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.hpp"

namespace morvandel {

struct PngBand {
    std::string deflated;      // raw deflate data; ends on a byte boundary, or ends the stream
    std::uint32_t adler = 1;   // Adler-32 of the band's PNG rows
    std::uint64_t length = 0;  // byte count of the band's PNG rows
};

// The band of `rows` rows of premultiplied ARGB32 pixels (native-endian words, `stride`
// bytes apart) as compressed PNG rows; `last` ends the compressed stream. `scratch` is a
// buffer the call may reuse. "PNG maken mislukt: {}" when the compressor fails.
Result<PngBand> deflate_png_rows(const std::uint8_t* pixels, std::size_t stride, std::uint32_t width,
                                 std::uint32_t rows, bool last, std::vector<std::uint8_t>& scratch);

class PngWriter {
public:
    // Starts the file: signature, header (8-bit RGBA) and white background colour.
    PngWriter(std::uint32_t width, std::uint32_t height);
    // The next band, top to bottom; the last one must say so. The band goes into the file at
    // once, so that the file grows while later bands are still being made.
    void add(const PngBand& band, bool last);
    // The whole file; call once, after the last band.
    std::string finish();

private:
    // The chunk's length and type before its data, its check after it; the data are pieces of
    // text.
    void chunk(const char (&type)[5], std::initializer_list<std::string_view> data);
    std::string out_;  // the file so far
    std::uint32_t adler_ = 1;
    bool started_ = false;
};

}  // namespace morvandel
