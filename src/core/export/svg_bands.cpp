#include "core/export/svg_bands.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace morvandel {
namespace {

constexpr double kEverywhere = std::numeric_limits<double>::infinity();

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_name_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

struct Attr {
    std::string_view name;
    std::string_view value;
};

struct Tag {
    std::string_view name;
    std::vector<Attr> attrs;
    bool self_closing = false;
    std::size_t end = 0;  // just past the '>'
};

// Reads the start tag at `pos` (a '<') into `tag`, whose attribute list is reused; false when
// it is not a plain start tag.
bool read_start_tag(std::string_view s, std::size_t pos, Tag& tag) {
    tag.attrs.clear();
    tag.self_closing = false;
    std::size_t i = pos + 1;
    if (i >= s.size() || !is_name_start(s[i])) return false;
    const std::size_t name_begin = i;
    while (i < s.size() && is_name_char(s[i])) ++i;
    tag.name = s.substr(name_begin, i - name_begin);
    while (true) {
        const std::size_t before_space = i;
        while (i < s.size() && is_space(s[i])) ++i;
        if (i >= s.size()) return false;
        if (s[i] == '>') {
            tag.end = i + 1;
            return true;
        }
        if (s[i] == '/') {
            if (i + 1 >= s.size() || s[i + 1] != '>') return false;
            tag.self_closing = true;
            tag.end = i + 2;
            return true;
        }
        if (i == before_space || !is_name_start(s[i])) return false;  // attributes are apart
        const std::size_t attr_begin = i;
        while (i < s.size() && is_name_char(s[i])) ++i;
        const std::string_view name = s.substr(attr_begin, i - attr_begin);
        while (i < s.size() && is_space(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') return false;
        ++i;
        while (i < s.size() && is_space(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
        const char quote = s[i++];
        const std::size_t close = s.find(quote, i);
        if (close == std::string_view::npos) return false;
        const std::string_view value = s.substr(i, close - i);
        if (value.find('<') != std::string_view::npos) return false;
        for (const Attr& a : tag.attrs)
            if (a.name == name) return false;  // a repeated attribute is an error
        tag.attrs.push_back({name, value});
        i = close + 1;
    }
}

std::string_view trim(std::string_view v) {
    while (!v.empty() && is_space(v.front())) v.remove_prefix(1);
    while (!v.empty() && is_space(v.back())) v.remove_suffix(1);
    return v;
}

// A plain number (sign, digits, point, exponent) and nothing else; none for units,
// percentages, lists and anything not finite.
std::optional<double> plain_number(std::string_view v) {
    v = trim(v);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    std::size_t digits_at = !v.empty() && v.front() == '-' ? 1 : 0;
    if (digits_at >= v.size() || !((v[digits_at] >= '0' && v[digits_at] <= '9') || v[digits_at] == '.'))
        return std::nullopt;
    double out = 0;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}

const Attr* find_attr(const Tag& tag, std::string_view name) {
    for (const Attr& a : tag.attrs)
        if (a.name == name) return &a;
    return nullptr;
}

// The number of the attribute, `fallback` when the attribute is absent; none when it is not a
// plain number.
std::optional<double> number_attr(const Tag& tag, std::string_view name, double fallback) {
    const Attr* a = find_attr(tag, name);
    if (!a) return fallback;
    return plain_number(a->value);
}

bool is_one_of(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Attributes that only colour a shape.
bool is_paint_attr(std::string_view name) {
    return is_one_of(name, {"fill", "fill-opacity", "stroke", "stroke-width", "stroke-opacity", "stroke-linejoin",
                            "stroke-linecap", "stroke-dasharray"});
}

// How far the stroke can reach beyond the shape's geometry: half the width, or up to twice
// the width at a miter join (the miter limit is 4); none when the width cannot be read.
std::optional<double> stroke_reach(const Tag& tag) {
    const Attr* stroke = find_attr(tag, "stroke");
    if (!stroke || trim(stroke->value) == "none") return 0.0;
    const auto width = number_attr(tag, "stroke-width", 1);
    if (!width) return std::nullopt;
    return 2 * std::abs(*width);
}

struct Extent {
    double top = -kEverywhere;
    double bottom = kEverywhere;
};

// The y values of a path's data of absolute M, L, Q, C and Z commands; none for any other
// data, so that the cut never reads a path otherwise than the renderer does.
std::optional<Extent> path_rows(std::string_view d) {
    Extent e{kEverywhere, -kEverywhere};
    std::size_t i = 0;
    std::size_t numbers = 0;      // numbers read since the last command
    std::size_t arity = 0;        // numbers each repeat of the current command takes
    bool started = false;
    bool any = false;
    while (i < d.size()) {
        const char c = d[i];
        if (is_space(c) || c == ',') {
            ++i;
            continue;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (arity == 0 ? numbers != 0 : numbers == 0 || numbers % arity != 0) return std::nullopt;
            switch (c) {
                case 'M': arity = 2; break;
                case 'L': arity = 2; break;
                case 'Q': arity = 4; break;
                case 'C': arity = 6; break;
                case 'Z': arity = 0; break;
                default: return std::nullopt;
            }
            if (!started && c != 'M') return std::nullopt;
            started = true;
            numbers = 0;
            ++i;
            continue;
        }
        if (!started || arity == 0) return std::nullopt;
        std::size_t j = i;
        if (d[j] == '+' || d[j] == '-') ++j;
        if (j >= d.size() || !((d[j] >= '0' && d[j] <= '9') || d[j] == '.')) return std::nullopt;
        double v = 0;
        const char* from = d.data() + (d[i] == '+' ? i + 1 : i);
        const auto r = std::from_chars(from, d.data() + d.size(), v);
        if (r.ec != std::errc() || !std::isfinite(v)) return std::nullopt;
        i = static_cast<std::size_t>(r.ptr - d.data());
        // Numbers stand apart: "1.5.5" or "1-2" would be read by the rules of compact data.
        if (i < d.size() && !(is_space(d[i]) || d[i] == ',' || (d[i] >= 'A' && d[i] <= 'Z') ||
                              (d[i] >= 'a' && d[i] <= 'z')))
            return std::nullopt;
        if (numbers % 2 == 1) {
            e.top = std::min(e.top, v);
            e.bottom = std::max(e.bottom, v);
            any = true;
        }
        ++numbers;
    }
    if (arity == 0 ? numbers != 0 : numbers == 0 || numbers % arity != 0) return std::nullopt;
    if (!any) return std::nullopt;
    return e;
}

// The rows a shape's geometry covers, before its stroke; none when it cannot be bounded.
std::optional<Extent> shape_rows(const Tag& tag) {
    const std::string_view n = tag.name;
    auto allowed = [&](std::initializer_list<std::string_view> geometry) {
        for (const Attr& a : tag.attrs)
            if (!is_paint_attr(a.name) && !is_one_of(a.name, geometry)) return false;
        return true;
    };
    if (n == "rect") {
        if (!allowed({"x", "y", "width", "height", "rx", "ry"})) return std::nullopt;
        const auto y = number_attr(tag, "y", 0);
        const auto h = number_attr(tag, "height", 0);
        if (!y || !h) return std::nullopt;
        return Extent{std::min(*y, *y + *h), std::max(*y, *y + *h)};
    }
    if (n == "circle") {
        if (!allowed({"cx", "cy", "r"})) return std::nullopt;
        const auto cy = number_attr(tag, "cy", 0);
        const auto r = number_attr(tag, "r", 0);
        if (!cy || !r) return std::nullopt;
        return Extent{*cy - std::abs(*r), *cy + std::abs(*r)};
    }
    if (n == "ellipse") {
        if (!allowed({"cx", "cy", "rx", "ry"})) return std::nullopt;
        const auto cy = number_attr(tag, "cy", 0);
        const auto rx = number_attr(tag, "rx", 0);  // a missing radius takes the other one's value
        const auto ry = number_attr(tag, "ry", 0);
        if (!cy || !rx || !ry) return std::nullopt;
        const double r = std::max(std::abs(*rx), std::abs(*ry));
        return Extent{*cy - r, *cy + r};
    }
    if (n == "line") {
        if (!allowed({"x1", "y1", "x2", "y2"})) return std::nullopt;
        const auto y1 = number_attr(tag, "y1", 0);
        const auto y2 = number_attr(tag, "y2", 0);
        if (!y1 || !y2) return std::nullopt;
        return Extent{std::min(*y1, *y2), std::max(*y1, *y2)};
    }
    if (n == "path") {
        if (!allowed({"d"})) return std::nullopt;
        const Attr* d = find_attr(tag, "d");
        if (!d) return std::nullopt;
        return path_rows(d->value);
    }
    return std::nullopt;
}

// The rows a one-line text can touch: its baseline less the rise, plus the drop, and a stack
// of glyph heights for every character that may be a mark or a glyph the font lacks.
std::optional<Extent> text_rows(const Tag& tag, std::string_view content) {
    for (const Attr& a : tag.attrs)
        if (!is_one_of(a.name, {"x", "y", "textLength", "lengthAdjust", "font-family", "font-weight", "font-size",
                                "xml:space", "fill", "fill-opacity"}))
            return std::nullopt;
    const auto y = number_attr(tag, "y", 0);
    const Attr* size_attr = find_attr(tag, "font-size");
    if (!y || !size_attr) return std::nullopt;
    const auto size = plain_number(size_attr->value);
    if (!size || !(*size >= 0)) return std::nullopt;
    double stack = 0;
    for (char c : content) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0xC0 || c == '&') stack += 1;  // a non-ASCII character, or a reference to one
    }
    return Extent{*y - *size * (kTextRiseEm + stack * kTextStackEm), *y + *size * (kTextDropEm + stack * kTextStackEm)};
}

struct Element {
    std::size_t end = 0;
    Extent rows;
};

// The element at `pos` and the rows it can touch; none when the text leaves the writer's
// form (the picture is then not cut at all).
std::optional<Element> read_element(std::string_view s, std::size_t pos, int depth, Tag& tag) {
    if (depth > 64 || !read_start_tag(s, pos, tag)) return std::nullopt;
    Element out;
    out.end = tag.end;
    if (is_one_of(tag.name, {"rect", "circle", "ellipse", "line", "path"})) {
        if (!tag.self_closing) {  // only its end tag may follow
            std::size_t i = tag.end;
            while (i < s.size() && is_space(s[i])) ++i;
            if (s.compare(i, 2, "</") != 0 || s.compare(i + 2, tag.name.size(), tag.name) != 0 ||
                s.compare(i + 2 + tag.name.size(), 1, ">") != 0)
                return std::nullopt;
            out.end = i + 3 + tag.name.size();
        }
        const auto rows = shape_rows(tag);
        const auto reach = stroke_reach(tag);
        if (rows && reach) out.rows = Extent{rows->top - *reach, rows->bottom + *reach};
        return out;
    }
    if (tag.name == "text") {
        if (tag.self_closing) return out;  // an empty text draws nothing
        const std::size_t close = s.find('<', tag.end);
        if (close == std::string_view::npos || s.compare(close, 7, "</text>") != 0) return std::nullopt;
        const auto rows = text_rows(tag, s.substr(tag.end, close - tag.end));
        if (rows) out.rows = *rows;
        out.end = close + 7;
        return out;
    }
    if (tag.name == "g") {
        // A group touches every row (its transform is not read); its children must still be
        // of the writer's form.
        if (tag.self_closing) return out;
        std::size_t i = tag.end;
        Tag child_tag;
        while (true) {
            while (i < s.size() && is_space(s[i])) ++i;
            if (i >= s.size() || s[i] != '<') return std::nullopt;
            if (s.compare(i, 4, "</g>") == 0) {
                out.end = i + 4;
                return out;
            }
            const auto child = read_element(s, i, depth + 1, child_tag);
            if (!child) return std::nullopt;
            i = child->end;
        }
    }
    return std::nullopt;  // any other element (style sheets, uses, definitions, ...)
}

// A rectangle of the root's whole size in one opaque colour, and nothing else.
bool is_opaque_cover(std::string_view s, std::size_t pos) {
    Tag tag;
    if (!read_start_tag(s, pos, tag) || tag.name != "rect" || !tag.self_closing || tag.attrs.size() != 3) return false;
    const Attr* w = find_attr(tag, "width");
    const Attr* h = find_attr(tag, "height");
    const Attr* fill = find_attr(tag, "fill");
    if (!w || !h || !fill || w->value != "100%" || h->value != "100%") return false;
    const std::string_view f = fill->value;
    return f.size() == 7 && f[0] == '#' &&
           std::all_of(f.begin() + 1, f.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Whole sides put the picture's edges on pixel edges, so that a cover leaves no pixel
// partly drawn.
bool covers_whole_sides(const SvgCut& cut) {
    return cut.width == std::round(cut.width) && cut.height == std::round(cut.height);
}

}  // namespace

std::optional<SvgCut> cut_svg(std::string_view s) {
    if (s.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    if (s.compare(0, 5, "<svg ") != 0) return std::nullopt;
    Tag root;
    if (!read_start_tag(s, 0, root) || root.self_closing) return std::nullopt;
    SvgCut cut;
    std::optional<double> width, height;
    std::string_view box;
    for (const Attr& a : root.attrs) {
        if (a.name == "width") {
            width = plain_number(a.value);
        } else if (a.name == "height") {
            height = plain_number(a.value);
        } else if (a.name == "viewBox") {
            box = a.value;
        } else if (!(a.name == "xmlns" || a.name.starts_with("xmlns:") || a.name == "version")) {
            return std::nullopt;
        }
    }
    if (!width || !height || !(*width > 0) || !(*height > 0)) return std::nullopt;
    // The view box must be the root's own size: then an SVG unit is a pixel at scale 1.
    double numbers[4];
    std::size_t i = 0;
    for (double& n : numbers) {
        while (i < box.size() && (is_space(box[i]) || box[i] == ',')) ++i;
        std::size_t j = i;
        while (j < box.size() && !(is_space(box[j]) || box[j] == ',')) ++j;
        const auto v = plain_number(box.substr(i, j - i));
        if (!v) return std::nullopt;
        n = *v;
        i = j;
    }
    if (!trim(box.substr(std::min(i, box.size()))).empty()) return std::nullopt;
    if (numbers[0] != 0 || numbers[1] != 0 || numbers[2] != *width || numbers[3] != *height) return std::nullopt;
    cut.width = *width;
    cut.height = *height;
    cut.head = s.substr(0, root.end);

    std::size_t pos = root.end;
    Tag tag;
    while (true) {
        while (pos < s.size() && is_space(s[pos])) ++pos;
        if (pos >= s.size() || s[pos] != '<') return std::nullopt;
        if (s.compare(pos, 6, "</svg>") == 0) break;
        const auto element = read_element(s, pos, 0, tag);
        if (!element) return std::nullopt;
        // Widened by a pixel at scale 2 for anti-aliasing, and as much again for safety.
        constexpr double kPad = 1;
        cut.parts.push_back(SvgPart{static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(element->end),
                                    element->rows.top - kPad, element->rows.bottom + kPad});
        pos = element->end;
    }
    cut.tail = s.substr(pos);
    if (!trim(cut.tail.substr(6)).empty()) return std::nullopt;
    cut.opaque_background = !cut.parts.empty() && covers_whole_sides(cut) && is_opaque_cover(s, cut.parts.front().begin);
    return cut;
}

void parts_touching(const SvgCut& cut, double top, double bottom, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < cut.parts.size(); ++i) {
        const SvgPart& p = cut.parts[i];
        if (p.top < bottom && p.bottom > top) out.push_back(static_cast<std::uint32_t>(i));
    }
}

std::string svg_of_parts(std::string_view svg, const SvgCut& cut, const std::vector<std::uint32_t>& parts) {
    std::size_t size = cut.head.size() + cut.tail.size();
    for (std::uint32_t i : parts) size += cut.parts[i].end - cut.parts[i].begin;
    std::string out;
    out.reserve(size);
    out.append(cut.head);
    for (std::uint32_t i : parts) out.append(svg.substr(cut.parts[i].begin, cut.parts[i].end - cut.parts[i].begin));
    out.append(cut.tail);
    return out;
}

}  // namespace morvandel
