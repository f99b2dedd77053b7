#pragma once
// The SVG picture of a view. The view painter, the same painter that draws the canvas, draws
// the view, and every shape it paints becomes one SVG element, in paint order: an exported
// picture shows what the canvas shows, without selection marks. A dashed line is one path
// with its dash pattern (stroke-dasharray), however long it is. The text is the input of the
// PNG, JPG, PDF and HTML exports as well.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/document.hpp"
#include "core/paint/color.hpp"
#include "core/paint/recording_painter.hpp"

namespace morvandel {

// The shortest decimal text that reads back as the same 32-bit float, never with an
// exponent, without a point for whole values ("20", "0.5", "0.5019608"). Values that are
// not finite are written as 0.
void append_svg_number(std::string& out, float value);
std::string format_svg_number(float value);

// " fill=\"none\"" for a transparent colour, " fill=\"#rrggbb\"" for an opaque one, and
// " fill=\"#rrggbb\" fill-opacity=\"a/255\"" otherwise.
std::string format_svg_fill(Color color);
// Nothing for a stroke that draws nothing (width 0 or less, or transparent), else
// " stroke=\"#rrggbb\" stroke-width=\"w\"" with " stroke-opacity" when not opaque.
std::string format_svg_stroke(Stroke stroke);

// One path element: the data, "Z" when closed, the fill (none when open), the stroke.
void write_svg_path(std::string& out, std::string_view data, bool closed, Color fill, Stroke stroke);

// The element or elements of one shape as a RecordingPainter keeps it (dashed lines whole,
// `DashedLines::Whole`); render_view_svg writes
// each painted shape exactly so, as it is painted.
void write_svg_shape(std::string& out, const Shape& shape);

// The font-size an SVG text needs to show a text laid out at `size`: layout sizes measure
// the font from its lowest descender to its highest ascender, as the GUI atlas bakes it; an
// SVG font-size is the em size of the embedded face numbered `face` (in the order of
// `embedded_fonts()`: 0 is Ubuntu Light), each face being sized so on screen.
float svg_font_size(float size, std::size_t face = 0);

// The width and height of render_view_svg's picture of the view, known without painting it:
// its content's size plus the margins, rounded up. None where render_view_svg gives none.
std::optional<std::array<float, 2>> view_svg_size(const Document& document, std::size_t view);

// The SVG document of the view at `view` in the document, painted at scale 1 with its
// content's top-left corner at (20, 20) and a margin of 20 all round, over a white
// background; one line ended by a line feed. None for a view with nothing to draw (or an
// index past the last view). Texts are laid out with `metrics`.
std::optional<std::string> render_view_svg(const Document& document, std::size_t view,
                                           const FontMetrics& metrics);

}  // namespace morvandel
