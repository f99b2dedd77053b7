#pragma once
// An SVG picture cut into the parts that a horizontal band of its pixel image needs. A large
// view's SVG holds some hundred thousand elements, and reading them all is what takes the
// renderer longest: a band renderer reads only the elements that can touch its band.
//
// The cut reads the plain form the SVG writer gives: a root element whose view box is its
// own size, then shapes (rect, circle, ellipse, line, path of absolute M, L, Q, C and Z),
// texts and groups. For each top-level element it takes the rows it can touch, widened by
// its stroke, by twice the stroke for miter joins and by glyphs that rise above or fall below
// the line; an element it cannot bound (a percentage size, a transform, an attribute it does
// not know) touches every row. Anything it cannot read safely (comments, style sheets,
// references to other elements, another view box) leaves the picture uncut.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvandel {

// How far a text's glyphs may reach beyond its line, in ems of its font size: above the
// baseline, below it, and again for every mark or other non-ASCII character that may stack
// onto a glyph. Ubuntu Light's glyphs all lie within 0.96 em above and 0.2 em below.
inline constexpr double kTextRiseEm = 1.5;
inline constexpr double kTextDropEm = 0.5;
inline constexpr double kTextStackEm = 1.5;

struct SvgPart {
    std::uint32_t begin = 0;  // byte range of the element in the SVG text
    std::uint32_t end = 0;
    double top = 0;  // the rows of SVG units it can touch; -inf and +inf for every row
    double bottom = 0;
};

struct SvgCut {
    std::string_view head;  // the root's start tag
    std::string_view tail;  // the root's end tag and what follows it
    double width = 0;  // the root's size in SVG units
    double height = 0;
    std::vector<SvgPart> parts;  // the top-level elements in document order
    // The first part is an opaque rectangle that covers every pixel of the image at scale 2
    // (the writer's white background): a band needs no clearing before it is drawn.
    bool opaque_background = false;
};

// The SVG's top-level elements and the rows each can touch; none when the text is not in
// the form above (the picture is then rendered whole).
std::optional<SvgCut> cut_svg(std::string_view svg);

// The parts of the cut that can touch the rows [top, bottom) of SVG units, by index.
void parts_touching(const SvgCut& cut, double top, double bottom, std::vector<std::uint32_t>& out);

// The SVG of the root with only the given parts, in document order.
std::string svg_of_parts(std::string_view svg, const SvgCut& cut, const std::vector<std::uint32_t>& parts);

}  // namespace morvandel
