#include "core/export/png_stream.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "core/file/large_buffer.hpp"

namespace morvandel {
namespace {

void put_u32(std::string& out, std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    out.append(bytes, 4);
}

// One row as cairo's PNG encoder writes it: channels divided by alpha, rounded to nearest.
void unpremultiply_row(const std::uint8_t* src, std::uint32_t width, std::uint8_t* dst) {
    for (std::uint32_t x = 0; x < width; ++x, src += 4, dst += 4) {
        std::uint32_t p;
        std::memcpy(&p, src, 4);
        const std::uint32_t a = p >> 24;
        const std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
        if (a == 255) {
            dst[0] = static_cast<std::uint8_t>(r), dst[1] = static_cast<std::uint8_t>(g);
            dst[2] = static_cast<std::uint8_t>(b), dst[3] = 255;
        } else if (a == 0) {
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
        } else {
            dst[0] = static_cast<std::uint8_t>((r * 255 + a / 2) / a);
            dst[1] = static_cast<std::uint8_t>((g * 255 + a / 2) / a);
            dst[2] = static_cast<std::uint8_t>((b * 255 + a / 2) / a);
            dst[3] = static_cast<std::uint8_t>(a);
        }
    }
}

std::string zlib_message(const z_stream& z, int code) {
    return std::string("PNG maken mislukt: ") + (z.msg ? z.msg : "zlib-fout " + std::to_string(code));
}

}  // namespace

Result<PngBand> deflate_png_rows(const std::uint8_t* pixels, std::size_t stride, std::uint32_t width,
                                 std::uint32_t rows, bool last, std::vector<std::uint8_t>& scratch) {
    const std::size_t row_bytes = 1 + std::size_t{width} * 4;
    constexpr std::size_t kOut = 256 * 1024;
    scratch.resize(row_bytes + kOut);
    std::uint8_t* row = scratch.data();
    std::uint8_t* buffer = scratch.data() + row_bytes;

    z_stream z{};
    // Raw deflate: the writer adds the stream's header and check value.
    int code = deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (code != Z_OK) return fail(zlib_message(z, code));
    PngBand band;
    auto drain = [&](int flush) {
        do {
            z.next_out = buffer;
            z.avail_out = kOut;
            code = deflate(&z, flush);
            if (code == Z_STREAM_ERROR) return false;
            band.deflated.append(reinterpret_cast<const char*>(buffer), kOut - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && code != Z_STREAM_END));
        return true;
    };
    uLong adler = adler32(0, nullptr, 0);
    bool ok = true;
    for (std::uint32_t y = 0; y < rows && ok; ++y) {
        row[0] = 0;  // filter type None
        unpremultiply_row(pixels + y * stride, width, row + 1);
        adler = adler32(adler, row, static_cast<uInt>(row_bytes));
        z.next_in = row;
        z.avail_in = static_cast<uInt>(row_bytes);
        ok = drain(Z_NO_FLUSH);
    }
    // A band that is not the last ends on a byte boundary, so that the next band's data can
    // follow it directly.
    if (ok) ok = drain(last ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    if (!ok) return fail(zlib_message(z, code));
    band.adler = static_cast<std::uint32_t>(adler);
    band.length = std::uint64_t{rows} * row_bytes;
    return band;
}

PngWriter::PngWriter(std::uint32_t width, std::uint32_t height) {
    std::string header;
    put_u32(header, width);
    put_u32(header, height);
    header.append("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter set, no interlace
    // Room for a quarter of the rows' bytes, which an exported view stays well within: the
    // file then grows without being copied, untouched room costs no memory, and the room is
    // asked for on huge pages (see large_buffer.hpp).
    out_.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(std::uint64_t{width} * 4 * height / 4, 1ull << 30)));
    if (out_.capacity() >= kLargeBufferBytes) advise_huge_pages(out_.data(), out_.capacity());
    out_.append("\x89PNG\r\n\x1a\n", 8);
    chunk("IHDR", {header});
    chunk("bKGD", {std::string_view("\x00\xff\x00\xff\x00\xff", 6)});  // white, as cairo writes it
}

void PngWriter::add(const PngBand& band, bool last) {
    const std::string_view head = started_ ? std::string_view() : std::string_view("\x78\x01", 2);
    adler_ = started_ ? static_cast<std::uint32_t>(adler32_combine(adler_, band.adler, static_cast<z_off_t>(band.length)))
                      : band.adler;
    started_ = true;
    std::string check;
    if (last) put_u32(check, adler_);
    // Image data in chunks of at most 1 MiB, each with its own check.
    constexpr std::size_t kChunk = 1u << 20;
    std::string_view data = band.deflated;
    std::string_view prefix = head;
    do {
        const std::string_view piece = data.substr(0, kChunk);
        data.remove_prefix(piece.size());
        chunk("IDAT", {prefix, piece, data.empty() ? std::string_view(check) : std::string_view()});
        prefix = {};
    } while (!data.empty());
}

std::string PngWriter::finish() {
    chunk("IEND", {});
    return std::move(out_);
}

void PngWriter::chunk(const char (&type)[5], std::initializer_list<std::string_view> data) {
    std::size_t length = 0;
    for (std::string_view d : data) length += d.size();
    put_u32(out_, static_cast<std::uint32_t>(length));
    out_.append(type, 4);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    for (std::string_view d : data) {  // zlib starts over on a null pointer: empty pieces are left out
        if (d.empty()) continue;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(d.data()), static_cast<uInt>(d.size()));
        out_.append(d);
    }
    put_u32(out_, static_cast<std::uint32_t>(crc));
}

}  // namespace morvandel
