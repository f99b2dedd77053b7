/*
 * Builds SVG text by appending elements to one growing string. Whole views and single shapes go
 * through the same element writers: `render_view_svg` opens the document and lets `paint_view`
 * drive an `SvgRecorder`, which hands each shape on as it is painted, while `write_svg_shape`
 * picks the writer for one recorded shape. Paint order becomes element order, so later elements
 * cover earlier ones. Coordinates and sizes pass through `append_svg_number`, which keeps
 * exponents and non-finite words out of the text. Text sizes rest on ratios read once from the
 * embedded fonts.
 */
#include "core/export/svg_writer.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "core/by_notation/view_painter.hpp"
#include "core/file/large_buffer.hpp"
#include "core/paint/fonts.hpp"
#include "core/paint/stb_font_metrics.hpp"
#include "core/paint/view_bounds.hpp"
#include "core/text/unicode.hpp"
#include "core/text/xml_escape.hpp"

namespace morvandel {
namespace {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// Two lowercase digits, high half first, with the leading zero kept: 10 gives "0a".
void append_hex_byte(std::string& out, std::uint8_t v) {
    constexpr char digits[] = "0123456789abcdef";
    out.push_back(digits[v >> 4]);
    out.push_back(digits[v & 15]);
}

// "#rrggbb" of the colour's own channels (colours are kept with straight alpha).
void append_color(std::string& out, Color c) {
    out.push_back('#');
    append_hex_byte(out, c.r);
    append_hex_byte(out, c.g);
    append_hex_byte(out, c.b);
}

// Maps 0–255 to 0–1, so 51 gives 0.2.
float opacity(Color c) { return static_cast<float>(c.a) / 255.f; }

// Picks the shortest UTF-8 form for the code point. U+20AC takes three bytes: 0xE0 | 2, 0x80 |
// 0x02 and 0x80 | 0x2C give E2 82 AC.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Appends `name="value"` preceded by a blank.
void attr(std::string& out, std::string_view name, float value) {
    out.push_back(' ');
    out.append(name);
    out.append("=\"");
    append_svg_number(out, value);
    out.push_back('"');
}

// A fully transparent fill has to be written as "none": SVG fills with black when the attribute is
// absent. The opacity is left out at alpha 255 because 1 is SVG's default.
void append_fill(std::string& out, Color c) {
    if (c.a == 0) {
        out.append(" fill=\"none\"");
        return;
    }
    out.append(" fill=\"");
    append_color(out, c);
    out.push_back('"');
    if (c.a < 255) attr(out, "fill-opacity", opacity(c));
}

// Writing nothing is enough for an unseen stroke, as SVG's default stroke is none. The test is
// `!(width > 0)` rather than `width <= 0` so that a NaN width is dropped as well.
void append_stroke(std::string& out, Stroke s) {
    if (s.color.a == 0 || !(s.width > 0)) return;
    out.append(" stroke=\"");
    append_color(out, s.color);
    out.push_back('"');
    attr(out, "stroke-width", s.width);
    if (s.color.a < 255) attr(out, "stroke-opacity", opacity(s.color));
}

void write_rect(std::string& out, const RectShape& s) {
    Rect r = s.rect;
    // SVG centres a stroke on the outline, so the other placements move the outline by half the
    // stroke width. A side from 0 to 10 with a stroke of 2 placed inside becomes 1 to 9, and the
    // stroke then covers 0 to 2 and 8 to 10.
    const float half = s.stroke.width / 2;
    if (s.placement == StrokePlacement::Inside) {
        r = Rect{{r.min.x + half, r.min.y + half}, {r.max.x - half, r.max.y - half}};
    } else if (s.placement == StrokePlacement::Outside) {
        r = Rect{{r.min.x - half, r.min.y - half}, {r.max.x + half, r.max.y + half}};
    }
    out.append("<rect");
    attr(out, "x", r.min.x);
    attr(out, "y", r.min.y);
    attr(out, "width", r.max.x - r.min.x);
    attr(out, "height", r.max.y - r.min.y);
    // Only rx is given; SVG uses it for ry too.
    out.append(" rx=\"");
    out.append(std::to_string(s.radii.top_left));
    out.push_back('"');
    append_fill(out, s.fill);
    append_stroke(out, s.stroke);
    out.append("/>");
}

// The path data "M x y L x y …" of the points; with `finite_only`, points that are not finite
// are left out.
void append_path_data(std::string& out, std::span<const Point> points, bool finite_only) {
    // Tracks the first point written, not the first in the span, so the data still starts with M
    // when leading points are skipped: (NaN, 0), (1, 2), (3, 4) gives "M1 2 L3 4 ".
    bool first = true;
    for (const Point& p : points) {
        if (finite_only && (!std::isfinite(p.x) || !std::isfinite(p.y))) continue;
        out.push_back(first ? 'M' : 'L');
        first = false;
        append_svg_number(out, p.x);
        out.push_back(' ');
        append_svg_number(out, p.y);
        out.push_back(' ');
    }
}

// `data` is scratch space of the caller: clearing it keeps its capacity, so a caller that passes
// the same string again saves allocations. Every point is kept here, and a coordinate that is not
// finite comes out as 0.
void write_path_points(std::string& out, std::span<const Point> points, bool closed, Color fill, Stroke stroke,
                       std::string& data) {
    data.clear();
    append_path_data(data, points, false);
    write_svg_path(out, data, closed, fill, stroke);
}

// An open path stroked in dashes: the renderer draws the pattern, so the element's size
// follows the line's points, not its length. Points that are not finite are left out.
void write_dashed_path(std::string& out, std::span<const Point> points, float dash, float gap, Stroke stroke,
                       float phase) {
    out.append("<path d=\"");
    append_path_data(out, points, true);
    out.append("\" fill=\"none\"");
    append_stroke(out, stroke);
    out.append(" stroke-dasharray=\"");
    append_svg_number(out, dash);
    out.push_back(' ');
    append_svg_number(out, gap);
    // The text of this branch begins with the quote that ends stroke-dasharray, and the closing
    // append below ends whichever attribute came last. Without a phase the offset stays at SVG's
    // default of 0.
    if (phase > 0) {
        out.append("\" stroke-dashoffset=\"");
        append_svg_number(out, phase);
    }
    out.append("\" stroke-linejoin=\"round\"/>");
}

// The families of the embedded faces as the SVG names them, in the order of
// `embedded_fonts()`; readers without them fall back on the ones after.
constexpr const char* kFaceFamilies[] = {
    "Ubuntu, 'Helvetica Neue', Arial, sans-serif",
    "'DejaVu Sans', Verdana, sans-serif",
    "'Droid Sans Fallback', sans-serif",
};

void write_text(std::string& out, Point anchor, float angle, const TextLayout& layout, Color color) {
    if (layout.rows.empty()) return;  // nothing was laid out
    const bool turned = angle != 0;
    if (turned) {
        out.append("<g transform=\"rotate(");
        // The angle is in radians and SVG wants degrees, hence the factor 180/π. Rotating about
        // the anchor lets the glyph positions below stay those of the unturned layout.
        append_svg_number(out, angle * 57.29578f);
        out.push_back(' ');
        append_svg_number(out, anchor.x);
        out.push_back(' ');
        append_svg_number(out, anchor.y);
        out.append(")\">");
    }
    const StbFontMetrics& faces = embedded_font_metrics();
    std::string run_text;
    for (const TextRow& row : layout.rows) {
        const auto glyphs = layout.row_glyphs(row);
        // One text element per run of characters from one face, each sized as that face is
        // sized on screen and stretched to the width measured there.
        std::size_t begin = 0;
        while (begin < glyphs.size()) {
            // A character that no face has (a negative answer) counts as face 0. The loop below
            // clamps the same way, so such a character does not split a run of face 0.
            const int face = std::max(faces.face_of(glyphs[begin].ch), 0);
            std::size_t end = begin + 1;
            while (end < glyphs.size() && std::max(faces.face_of(glyphs[end].ch), 0) == face) ++end;
            run_text.clear();
            for (std::size_t i = begin; i < end; ++i) append_utf8(run_text, glyphs[i].ch);
            const LaidOutGlyph& first = glyphs[begin];
            const LaidOutGlyph& last = glyphs[end - 1];
            // Moved on before the blank test, because the `continue` would otherwise meet the same
            // run again without end.
            begin = end;
            // A run of blanks draws nothing. Dropping it shifts nothing, since every run has its
            // own absolute x.
            if (trim_white_space(run_text).empty()) continue;
            out.append("<text");
            attr(out, "x", anchor.x + row.pos.x + first.x);
            attr(out, "y", anchor.y + row.pos.y + first.y);
            // From the left of the first glyph to the end of the last one's advance: first.x 10,
            // last.x 40 and advance 8 give 38. A reader using another font then still fills the
            // measured width.
            attr(out, "textLength", last.x + last.advance - first.x);
            out.append(" lengthAdjust=\"spacingAndGlyphs\" font-family=\"");
            out.append(kFaceFamilies[face]);
            // Both choices begin with the quote that closes font-family. The weight 300 selects
            // the light cut and belongs to the first face only.
            out.append(face == 0 ? "\" font-weight=\"300\"" : "\"");
            attr(out, "font-size", svg_font_size(layout.font_size, static_cast<std::size_t>(face)));
            // Keeps leading and repeated blanks, which SVG would otherwise collapse; textLength
            // counts them, so the remaining letters would be stretched over their room.
            out.append(" xml:space=\"preserve\"");
            append_fill(out, color);
            out.push_back('>');
            append_escaped_xml(out, run_text);
            out.append("</text>");
        }
    }
    if (turned) out.append("</g>");
}

// Records the painter's shapes as SVG elements in paint order, as they come: one pass, one
// growing text, no list of shapes kept in between. Each shape is written exactly as
// write_svg_shape writes its recorded form.
class SvgRecorder final : public PaintTarget {
public:
    // Keeps references only: the string and the metrics must outlive the recorder.
    SvgRecorder(std::string& out, const FontMetrics& metrics) : out_(out), metrics_(metrics) {}
    void rect(const Rect&, const RectShape& shape) override { write_svg_shape(out_, shape); }
    void circle(const Rect&, const CircleShape& shape) override { write_svg_shape(out_, shape); }
    void ellipse(const Rect&, const EllipseShape& shape) override { write_svg_shape(out_, shape); }
    void line_segment(const Rect&, const LineSegmentShape& shape) override { write_svg_shape(out_, shape); }
    // Goes straight to the writer, so the points are read from the painter's span without a
    // `PathShape` being built to hold them.
    void path(const Rect&, std::span<const Point> points, bool closed, Color fill, Stroke stroke) override {
        write_path_points(out_, points, closed, fill, stroke, data_);
    }
    void dashed_path(const Rect&, std::span<const Point> points, float dash, float gap, Stroke stroke,
                     float phase) override {
        write_dashed_path(out_, points, dash, gap, stroke, phase);
    }
    void quadratic_bezier(const Rect&, const QuadraticBezierShape& shape) override { write_svg_shape(out_, shape); }
    void cubic_bezier(const Rect&, const CubicBezierShape& shape) override { write_svg_shape(out_, shape); }
    void text(const Rect&, Point anchor, float angle, const TextLayout& layout, Color color) override {
        write_text(out_, anchor, angle, layout, color);
    }
    const FontMetrics& font_metrics() const override { return metrics_; }

private:
    std::string& out_;
    const FontMetrics& metrics_;
    std::string data_;  // path data, reused
};

// The em size in pixels of a font whose ascent-to-descent height is one pixel. stb_truetype's
// scales are 1 / (ascent - descent) and 1 / units per em, so the quotient is units per em /
// (ascent - descent): 1000 / (900 + 250) is about 0.87. A font that cannot be read gives 1, which
// leaves sizes as they are.
float em_per_pixel_height(std::span<const unsigned char> font) {
    stbtt_fontinfo info{};
    const int offset = stbtt_GetFontOffsetForIndex(font.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, font.data(), offset)) return 1.f;
    return stbtt_ScaleForPixelHeight(&info, 1.f) / stbtt_ScaleForMappingEmToPixels(&info, 1.f);
}

}  // namespace

// Fixed notation with the fewest digits that read back as the same float, independent of the
// locale: 0.1f gives "0.1". Infinities and NaN become 0, as SVG has no way to write them.
void append_svg_number(std::string& out, float value) {
    if (!std::isfinite(value) || value == 0.f) {
        out.push_back('0');  // negative zero too
        return;
    }
    // Fixed notation of a float takes about 50 characters at most, for tiny negative values, so
    // `to_chars` does not run out of room here.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    out.append(buf, r.ptr);
}

std::string format_svg_number(float value) {
    std::string out;
    append_svg_number(out, value);
    return out;
}

// The result starts with a blank, ready to follow a tag name or another attribute.
std::string format_svg_fill(Color color) {
    std::string out;
    append_fill(out, color);
    return out;
}

// Empty when the stroke would not be seen; otherwise it starts with a blank, like the fill.
std::string format_svg_stroke(Stroke stroke) {
    std::string out;
    append_stroke(out, stroke);
    return out;
}

// `data` goes in unescaped and without its closing Z, which is added here. An open path gets fill
// "none" whatever `fill` holds, because SVG would fill it as if its ends were joined.
void write_svg_path(std::string& out, std::string_view data, bool closed, Color fill, Stroke stroke) {
    out.append("<path d=\"");
    out.append(data);
    if (closed) out.push_back('Z');
    out.push_back('"');
    if (closed)
        append_fill(out, fill);
    else
        out.append(" fill=\"none\"");
    append_stroke(out, stroke);
    out.append(" stroke-linejoin=\"round\"/>");
}

// The branch is chosen at compile time for each kind of shape. There is no final else: a kind
// added to `Shape` compiles without a branch here but writes nothing.
void write_svg_shape(std::string& out, const Shape& shape) {
    std::visit(
        [&out](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<T, RectShape>) {
                write_rect(out, s);
            } else if constexpr (std::is_same_v<T, CircleShape>) {
                out.append("<circle");
                attr(out, "cx", s.center.x);
                attr(out, "cy", s.center.y);
                attr(out, "r", s.radius);
                append_fill(out, s.fill);
                append_stroke(out, s.stroke);
                out.append("/>");
            } else if constexpr (std::is_same_v<T, EllipseShape>) {
                out.append("<ellipse");
                attr(out, "cx", s.center.x);
                attr(out, "cy", s.center.y);
                attr(out, "rx", s.radius.x);
                attr(out, "ry", s.radius.y);
                append_fill(out, s.fill);
                append_stroke(out, s.stroke);
                out.append("/>");
            } else if constexpr (std::is_same_v<T, LineSegmentShape>) {
                out.append("<line");
                attr(out, "x1", s.a.x);
                attr(out, "y1", s.a.y);
                attr(out, "x2", s.b.x);
                attr(out, "y2", s.b.y);
                append_stroke(out, s.stroke);
                out.append("/>");
            } else if constexpr (std::is_same_v<T, PathShape>) {
                std::string data;
                write_path_points(out, s.points, s.closed, s.fill, s.stroke, data);
            } else if constexpr (std::is_same_v<T, QuadraticBezierShape>) {
                // Start point, then control point and end point: "M0 0 Q5 10 10 0".
                std::string data = "M";
                const auto& p = s.points;
                append_svg_number(data, p[0].x), data += ' ', append_svg_number(data, p[0].y);
                data += " Q";
                append_svg_number(data, p[1].x), data += ' ', append_svg_number(data, p[1].y), data += ' ';
                append_svg_number(data, p[2].x), data += ' ', append_svg_number(data, p[2].y);
                write_svg_path(out, data, s.closed, s.fill, s.stroke);
            } else if constexpr (std::is_same_v<T, CubicBezierShape>) {
                std::string data = "M";
                // Start point, then two control points and the end point: "M0 0 C1 2 3 4 5 6".
                const auto& p = s.points;
                append_svg_number(data, p[0].x), data += ' ', append_svg_number(data, p[0].y);
                data += " C";
                for (int i = 1; i <= 3; ++i) {
                    append_svg_number(data, p[i].x), data += ' ', append_svg_number(data, p[i].y);
                    if (i < 3) data += ' ';
                }
                write_svg_path(out, data, s.closed, s.fill, s.stroke);
            } else if constexpr (std::is_same_v<T, TextShape>) {
                write_text(out, s.anchor, s.angle, s.layout, s.color);
            } else if constexpr (std::is_same_v<T, DashedPathShape>) {
                write_dashed_path(out, s.points, s.dash, s.gap, s.stroke, s.phase);
            }
        },
        shape);
}

// Layout sizes are pixel heights from ascent to descent, while SVG's font-size is the em, so each
// face needs its own ratio. A face index past the last uses the last ratio.
float svg_font_size(float size, std::size_t face) {
    // A property of each embedded font file.
    static const std::array<float, 3> ratios = [] {
        // Computed on the first call only, and C++ makes that safe when several threads call at
        // once. The order is that of `embedded_fonts()`, which has to hold at least three fonts
        // and match `kFaceFamilies`.
        std::array<float, 3> r{};
        const auto fonts = embedded_fonts();
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = em_per_pixel_height(fonts[i]);
        return r;
    }();
    return size * ratios[std::min(face, ratios.size() - 1)];
}

namespace {

// The 40 is a margin of 20 on both sides and must stay twice the 20 in the transform of
// `render_view_svg`. Rounded up so that the margin never shrinks: 100 to 350.5 gives 290.5, so
// 291.
std::array<float, 2> svg_size_of(const Rect& bounds) {
    return {std::ceil(bounds.max.x - bounds.min.x + 40.f), std::ceil(bounds.max.y - bounds.min.y + 40.f)};
}

}  // namespace

// Uses the same bounds and rounding as `render_view_svg`, so the size can be known without
// painting. Empty for an index out of range or a view without bounds.
std::optional<std::array<float, 2>> view_svg_size(const Document& document, std::size_t view) {
    if (view >= document.diagrams.size()) return std::nullopt;
    const std::optional<Rect> bounds = view_content_bounds(document.model, document.diagrams[view]);
    if (!bounds) return std::nullopt;
    return svg_size_of(*bounds);
}

std::optional<std::string> render_view_svg(const Document& document, std::size_t view,
                                           const FontMetrics& metrics) {
    if (view >= document.diagrams.size()) return std::nullopt;
    const Diagram& diagram = document.diagrams[view];
    const std::optional<Rect> bounds = view_content_bounds(document.model, diagram);
    if (!bounds) return std::nullopt;

    const auto [width, height] = svg_size_of(*bounds);
    // Room for what a large view takes per shape and connection, on huge pages
    // when large: the text then grows in place, and untouched room costs no memory (see
    // large_buffer.hpp).
    std::string out;
    // With 100 nodes and 50 connections this reserves 4096 + 150 * 2560 = 388096 bytes. It is an
    // estimate, not a limit: the string still grows beyond it.
    out.reserve(4096 + (diagram.nodes.size() + diagram.connections.size()) * 2560);
    if (out.capacity() >= kLargeBufferBytes) advise_huge_pages(out.data(), out.capacity());
    out.append("<svg xmlns=\"");
    out.append(kSvgNamespace);
    out.push_back('"');
    attr(out, "width", width);
    attr(out, "height", height);
    out.append(" viewBox=\"0 0 ");
    append_svg_number(out, width);
    out.push_back(' ');
    append_svg_number(out, height);
    out.append("\">");
    // Written first so that it lies behind everything; it also makes every pixel of a rendered
    // picture opaque, which the JPEG without alpha relies on.
    out.append("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>");

    // Taken from all diagrams of the document, not just the one painted.
    const std::vector<ViewName> names = collect_view_names(document.diagrams);
    // Appends to `out` directly, so the opening tag has to be there before painting starts and the
    // closing tag may follow only after it.
    SvgRecorder recorder(out, metrics);
    // Moves the top left of the content to (20, 20): with min.x 100 the offset is -80. At scale 1,
    // SVG units equal the view's own.
    const ViewTransform transform{1.f, Point{20.f - bounds->min.x, 20.f - bounds->min.y}};
    PaintStyle style;
    style.zoom = 1;
    style.line_color = colors::kBlack;
    style.background = colors::kWhite;
    paint_view(Painter(recorder), document.model, diagram, names, transform, style, PaintSelection{});
    out.append("</svg>\n");
    return out;
}

}  // namespace morvandel
