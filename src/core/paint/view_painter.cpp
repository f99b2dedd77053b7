/*
 * Paints one view of a model from back to front: nodes in draw order, then view references, notes
 * and finally connections. paint_view builds the id sets and the router once, skips nodes and
 * connections far outside the clip, picks the normal or the dimmed painter for each shape, and
 * hands it to the routine of the view's notation. The box routines share one TextLayout, which
 * each layout_text call fills anew, so a text must be drawn before the next one is laid out. The
 * sort and wave helpers at the end stand apart from this flow.
 */
#include "core/paint/view_painter.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "core/notations/dmn/dmn_painter.hpp"
#include "core/notations/bpmn/bpmn_lines.hpp"
#include "core/notations/erd/erd_painter.hpp"
#include "core/paint/bpmn_node_painter.hpp"
#include "core/paint/ground_ink.hpp"
#include "core/paint/id_lookup.hpp"
#include "core/paint/pictograms.hpp"
#include "core/paint/relationship_lines.hpp"
#include "core/paint/routing.hpp"
#include "core/text/convert.hpp"

namespace morvandel {

namespace {

constexpr Color kBorder = Color::rgb(0x3c3c3c);
constexpr Color kGlyph = Color::rgb(0x282828);
constexpr float kDimmed = 0.25f;

}  // namespace

// No value means that the caller draws no fill at all, so whatever lies beneath the box stays
// visible.
std::optional<Color> archimate_fill(ElementType kind) {
    using E = ElementType;
    switch (kind) {
        case E::Resource:
        case E::Capability:
        case E::ValueStream:
        case E::CourseOfAction:
            return Color::rgb(0xf5deaa);
        case E::Process:
        case E::Function:
        case E::Event:
        case E::Service:
        case E::Role:
        case E::Collaboration:
        case E::Path:
        case E::Junction:
            return Color::rgb(0xe8e8e8);
        case E::Grouping:
            return std::nullopt;
        case E::Location:
            return Color::rgb(0xfbb875);
        case E::BusinessActor:
        case E::BusinessInterface:
        case E::BusinessObject:
        case E::Product:
            return Color::rgb(0xffffb5);
        case E::ApplicationComponent:
        case E::ApplicationInterface:
        case E::DataObject:
            return Color::rgb(0xb5ffff);
        case E::Node:
        case E::Device:
        case E::SystemSoftware:
        case E::TechnologyInterface:
        case E::CommunicationNetwork:
        case E::DistributionNetwork:
        case E::Equipment:
        case E::Facility:
        case E::Artifact:
        case E::Material:
            return Color::rgb(0xc9e7b7);
        case E::Stakeholder:
        case E::Driver:
        case E::Assessment:
        case E::Goal:
        case E::Outcome:
        case E::Principle:
        case E::Requirement:
        case E::Meaning:
        case E::Value:
            return Color::rgb(0xccccff);
        case E::WorkPackage:
        case E::Deliverable:
            return Color::rgb(0xffe0e0);
        case E::Plateau:
            return Color::rgb(0xe0ffe0);
    }
    // Reached by a value that has no case above. As the switch has no default, a compiler can warn
    // when a new kind is left out.
    return std::nullopt;
}

namespace {

bool rounded_box(ElementType kind) {
    using E = ElementType;
    switch (kind) {
        case E::Capability:
        case E::ValueStream:
        case E::CourseOfAction:
        case E::Process:
        case E::Function:
        case E::Event:
        case E::Service:
        case E::WorkPackage:
            return true;
        default:
            return false;
    }
}

// Wholly outside the clip rectangle grown by the margin.
bool culled(const Rect& r, const Rect& clip, float margin) {
    // The comparisons are strict, so a rectangle that just touches the grown clip is kept. One
    // with NaN edges is kept as well, since comparisons with NaN are false.
    return r.min.y - margin > clip.max.y || r.min.x - margin > clip.max.x || r.max.x + margin < clip.min.x ||
           r.max.y + margin < clip.min.y;
}

// Everything one paint needs besides the inputs.
struct Context {
    // The members are references to locals of paint_view and to its style argument, so a Context
    // must not outlive that call.
    const Painter& normal;
    const Painter& dimmed;
    const PaintStyle& style;
    TextLayout& text;
};

// Works from back to front: fill, border, glyph, dividing line, name. `r` places the box, while
// `size` gives the width and height that the insets and limits are computed from.
void paint_archimate_box(const Context& cx, const Painter& p, const Element& element, const Rect& r,
                         Point size, bool selected) {
    const float w = size.x;
    const float h = size.y;
    const float z = cx.style.zoom;
    const ElementType kind = element.kind;
    const bool grouping = kind == ElementType::Grouping;
    const CornerRadii radius = CornerRadii::all(rounded_box(kind) ? standard_corner_radius(z) : 0);

    if (auto fill = archimate_fill(kind)) p.rect_filled(r, radius, *fill);

    const Stroke border =
        selected ? Stroke{2.5f, colors::kSelection} : Stroke{1.f, grouping ? cx.style.line_color : kBorder};
    if (grouping) {
        // The first corner is repeated at the end so that the dashes also run along the left side.
        const std::array<Point, 5> corners{r.min, Point{r.max.x, r.min.y}, r.max, Point{r.min.x, r.max.y},
                                           r.min};
        dashed_polyline(p, corners, 6.f, 4.f, border);
    } else {
        p.rect_stroke(r, radius, border, StrokePlacement::Inside);
    }
    // A Grouping has no fill, so its glyph and name lie on the view's background and take the line
    // colour. The other kinds use fixed dark inks.
    const Color glyph_color = grouping ? cx.style.line_color : kGlyph;
    const Color name_color = grouping ? cx.style.line_color : colors::kBlack;

    // The glyph's side shrinks with small boxes. At zoom 1 a 120 by 60 box gives min(24, 16, 36) =
    // 16, and a 30 by 60 box gives 9. A box without width or height gets no glyph.
    const float g = std::min({0.4f * h, 16 * z, 0.3f * w});
    if (g > 0) {
        const Point at{r.max.x - 5 * z - g, r.min.y + 5 * z};
        paint_element_glyph(p, kind, Rect{at, {at.x + g, at.y + g}}, glyph_color);
    }

    if (kind == ElementType::BusinessObject || kind == ElementType::Product ||
        kind == ElementType::DataObject) {
        // The dividing line sits at 30% of the height but at most 18·zoom down: 12 below the top
        // for a height of 40 at zoom 1, and 18 for a height of 100. For a Product it ends at the
        // middle.
        const float y = r.min.y + std::min(0.3f * h, 18 * z);
        const float x_end = kind == ElementType::Product ? (r.min.x + r.max.x) / 2 : r.max.x;
        p.line_segment({r.min.x, y}, {x_end, y}, border);
    }

    if (element.name.empty()) return;
    // The wrap width is kept at 1 or more, because a box narrower than 8·zoom would otherwise give
    // a zero or negative width.
    layout_text(p.font_metrics(), element.name, 13 * z, std::max(w - 8 * z, 1.f), TextAlign::Center, cx.text);
    const Point c = r.center();
    const float x = c.x - cx.text.size.x / 2;
    // Tall boxes carry the name near the top, others a little below the middle. At zoom 1 with a
    // text 16 high, a box of height 60 starts it at 30 - 8 + 4 = 26 below the top, and one of
    // height 100 at 14.
    const float y = h > 90 * z ? r.min.y + 14 * z : c.y - cx.text.size.y / 2 + 4 * z;
    p.text({x, y}, cx.text, name_color);
}

void paint_organigram_box(const Context& cx, const Painter& p, const Element& element, const Rect& r,
                          Point size, bool selected) {
    const float w = size.x;
    const float h = size.y;
    const float z = cx.style.zoom;
    const bool department = element.kind == ElementType::BusinessActor;
    // Departments get nearly square corners and the other boxes round ones: at zoom 1.3 the radii
    // are 5.2 cut to 5 and 15.6 cut to 15.
    const CornerRadii radius = CornerRadii::all(truncated_corner_radius(department ? 4.f : 12.f, z));
    p.rect_filled(r, radius, department ? Color::rgb(0xffffb5) : colors::kWhite);
    p.rect_stroke(r, radius, selected ? Stroke{2.5f, colors::kSelection} : Stroke{1.2f, kBorder},
                  StrokePlacement::Inside);
    if (department) {
        // The same corner placement as in the ArchiMate box with smaller limits, and the width
        // plays no part in the side.
        const float side = std::min(0.3f * h, 12 * z);
        if (side > 0) {
            const Point at{r.max.x - 4 * z - side, r.min.y + 4 * z};
            paint_element_glyph(p, ElementType::BusinessActor, Rect{at, {at.x + side, at.y + side}}, kBorder);
        }
    }
    if (element.name.empty()) return;
    layout_text(p.font_metrics(), element.name, (department ? 13.5f : 12.f) * z, std::max(w - 16 * z, 1.f),
                TextAlign::Center, cx.text);
    const Point c = r.center();
    p.text({c.x - cx.text.size.x / 2, c.y - cx.text.size.y / 2}, cx.text, colors::kBlack);
}

void paint_view_ref(const Context& cx, const Painter& p, std::string_view caption, const Rect& r,
                    Point size) {
    const float z = cx.style.zoom;
    // This radius is not multiplied by the zoom, unlike those of the element boxes.
    const CornerRadii radius = CornerRadii::all(2);
    p.rect_filled(r, radius, Color::rgb(0xf4f4f8));
    p.rect_stroke(r, radius, Stroke{1.f, Color::rgb(0x5a5a5a)}, StrokePlacement::Inside);
    const float side = std::min({0.4f * size.y, 18 * z, 0.3f * size.x});
    if (side > 0) {
        const Point at{r.max.x - 5 * z - side, r.min.y + 5 * z};
        paint_view_reference_glyph(p, Rect{at, {at.x + side, at.y + side}}, kGlyph);
    }
    // The caption is not wrapped to the frame. As it is centred, a name wider than the frame runs
    // over both sides equally.
    layout_text(p.font_metrics(), caption, 13 * z, kNoWrap, TextAlign::Center, cx.text);
    const Point c = r.center();
    p.text({c.x - cx.text.size.x / 2, c.y - cx.text.size.y / 2}, cx.text, colors::kBlack);
}

void paint_note(const Context& cx, const Painter& p, const Note& note, const Rect& r, Point size,
                bool selected) {
    const float z = cx.style.zoom;
    // The arms of the bracket take a third of the note's width, up to 12·zoom: 10 for a width of
    // 30 at zoom 1, and 12 for a width of 90.
    const float f = std::min(size.x / 3, 12 * z);
    const std::array<Point, 4> bracket{Point{r.min.x + f, r.min.y}, r.min, Point{r.min.x, r.max.y},
                                       Point{r.min.x + f, r.max.y}};
    p.polyline(bracket, selected ? Stroke{2.5f, colors::kSelection} : Stroke{1.2f, cx.style.line_color});
    if (note.text.empty()) return;
    layout_text(p.font_metrics(), note.text, 12.5f * z, std::max(size.x - 10 * z, 1.f), TextAlign::Left,
                cx.text);
    // The height read here comes from the layout just made, so the text is centred vertically
    // however many lines it wrapped to.
    p.text({r.min.x + 6 * z, r.center().y - cx.text.size.y / 2}, cx.text, cx.style.line_color);
}

// The 32-bit pattern of a float mapped so that signed comparison follows IEEE 754 total
// order.
std::int32_t total_order_key(float v) {
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits ^ static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 31) >> 1);
}

}  // namespace

// The clamp is done on an int before narrowing, so a product of 300 gives 255 and does not wrap to
// 44. Negative products give 0.
std::uint8_t truncated_corner_radius(float k, float zoom) {
    return static_cast<std::uint8_t>(std::clamp(saturating_cast<int>(k * zoom), 0, 255));
}

std::uint8_t standard_corner_radius(float zoom) { return truncated_corner_radius(10.f, zoom); }

// Each entry owns a copy of the name, so the list stays valid after the diagrams change.
std::vector<ViewName> collect_view_names(std::span<const Diagram> views) {
    std::vector<ViewName> names;
    names.reserve(views.size());
    for (const Diagram& d : views) names.push_back({d.id, d.name});
    return names;
}

void paint_view(const Painter& given, const Model& model, const Diagram& view,
                std::span<const ViewName> view_names, const ViewTransform& transform, const PaintStyle& style,
                const PaintSelection& selection) {
    // Lines and marks take the ink that stands out from the fills beneath them.
    GroundInkTarget ground(given.target(), style.line_color, style.background);
    // The painters draw through `ground`, so it is declared before them and stays alive until the
    // last line is painted. Clip and opacity are carried over from the given painter.
    const Painter painter = Painter(ground, given.clip_rect()).with_opacity(given.opacity());
    const Painter dimmed = painter.with_opacity(kDimmed);
    const float z = style.zoom;
    // A shape whose box lies up to 80·zoom outside the clip is still painted, because parts drawn
    // beyond the box, such as the search ring, may reach into it.
    const float margin = 80 * z;
    const Rect clip = painter.clip_rect();
    TextLayout text;
    const Context cx{painter, dimmed, style, text};

    // Membership sets and the node table, built once per paint.
    const FlatIdSet extra(selection.extra_selected);
    const bool searching = selection.highlight.has_value();
    const FlatIdSet highlight(searching ? *selection.highlight : std::span<const Id>{});
    const ViewRouter router(model, view);
    // Without a search the argument is ignored and the normal painter is returned. The result
    // refers to one of the two locals above.
    auto painter_for = [&](bool shown) -> const Painter& { return !searching || shown ? painter : dimmed; };

    // Nodes, enclosing nodes first. Their nodes and elements are looked up in a pass of their
    // own: the lookups miss the cache, and with nothing else between them the misses overlap.
    const std::vector<Id> order = view.draw_order();
    // Either pointer may be null, when the router has no such node or the model no such element.
    // The paint loop skips these entries.
    std::vector<std::pair<const Node*, const Element*>> found(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Node* node = router.node(order[i]);
        found[i] = {node, node ? model.element(order[i]) : nullptr};
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Id& id = order[i];
        const auto [node, element] = found[i];
        if (!node || !element) continue;
        const Rect r = transform.apply(node->rect);
        if (culled(r, clip, margin)) continue;
        // Computed from the node's own size and not from the corners of `r`. Those have the offset
        // added, and its rounding would make the size vary as the view is moved.
        const Point size{node->rect.width() * transform.scale, node->rect.height() * transform.scale};
        const bool selected = selection.element == id || extra.contains(id);
        const bool hit = searching && highlight.contains(id);
        const Painter& p = painter_for(hit);

        // The notation alone is not enough to pick a routine. An element kind or node that the
        // notation has no shape for falls through to the ArchiMate box at the end.
        if (view.notation == Notation::Organigram &&
            (element->kind == ElementType::BusinessActor || element->kind == ElementType::Role)) {
            paint_organigram_box(cx, p, *element, r, size, selected);
        } else if (view.notation == Notation::Erd &&
                   (element->kind == ElementType::Artifact || element->kind == ElementType::DataObject)) {
            paint_erd_table(p, element->kind, element->name, element->columns, z, r, selected);
        } else if (view.notation == Notation::Bpmn && node->bpmn) {
            paint_bpmn_node(p, *node->bpmn, r, size, element->name, selected, style, text);
        } else if (view.notation == Notation::Dmn && node->dmn) {
            paint_dmn_node(p, *node->dmn, element->name, r, selected, z, element->decision_table.has_value(),
                           style.line_color, text);
        } else {
            // ArchiMate and RACI views, and shapes without a notation tag.
            paint_archimate_box(cx, p, *element, r, size, selected);
        }
        // The ring lies outside the rectangle, so it leaves the node's own border visible. A
        // selected hit shows just its selection border.
        if (hit && !selected)
            painter.rect_stroke(r, CornerRadii::square(), Stroke{2.5f, colors::kSearchHit},
                                StrokePlacement::Outside);
    }

    // References and notes are not matched against the search, so they are dimmed for as long as
    // one is active.
    const Painter& frame_painter = painter_for(false);
    for (const ViewRef& ref : view.view_refs) {
        // The question mark remains when no entry has the referenced view's id. With duplicate ids
        // the first entry wins. The caption points into `view_names` and is not copied.
        std::string_view caption = "?";
        for (const ViewName& vn : view_names)
            if (vn.view == ref.view) {
                caption = vn.name;
                break;
            }
        const Point size{ref.rect.width() * transform.scale, ref.rect.height() * transform.scale};
        paint_view_ref(cx, frame_painter, caption, transform.apply(ref.rect), size);
    }

    for (std::size_t i = 0; i < view.notes.size(); ++i) {
        const Note& note = view.notes[i];
        const Point size{note.rect.width() * transform.scale, note.rect.height() * transform.scale};
        paint_note(cx, frame_painter, note, transform.apply(note.rect), size, selection.note == i);
    }

    // Connections; those of nesting relationships are shown by the nesting itself.
    std::vector<Id> nesting;
    for (const Node& node : view.nodes)
        if (node.nesting) nesting.push_back(*node.nesting);
    const FlatIdSet nested(nesting);

    // The relationships in a pass of their own, as the nodes' elements above.
    std::vector<const Relationship*> relationships(view.connections.size());
    for (std::size_t i = 0; i < view.connections.size(); ++i) {
        const Id& id = view.connections[i].relationship;
        // Null stands both for a relationship shown by nesting and for one the model does not
        // know. The loop below skips both.
        relationships[i] = nested.contains(id) ? nullptr : model.relationship(id);
    }

    // Comes after the last box and note and before the first line, since it tells the ink target
    // that connections follow.
    ground.begin_connections();
    RelationshipType kind;
    std::vector<Point> route;
    for (std::size_t i = 0; i < view.connections.size(); ++i) {
        const Connection& conn = view.connections[i];
        const Relationship* rel = relationships[i];
        if (!rel || !router.route(conn, *rel, kind, route)) continue;
        // The box never holds a NaN, so a NaN point is passed over as std::fmin would, with
        // plain comparisons instead of library calls.
        Rect box{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
        // The points are changed to screen coordinates in place, and the line painters below
        // receive this same route. A NaN point is left out of the box but stays in the route.
        for (Point& q : route) {
            q = transform.apply(q);
            box.min = {q.x < box.min.x ? q.x : box.min.x, q.y < box.min.y ? q.y : box.min.y};
            box.max = {q.x > box.max.x ? q.x : box.max.x, q.y > box.max.y ? q.y : box.max.y};
        }
        // A route without usable points leaves the box inside out, at plus and minus infinity, and
        // is dropped here for a finite clip.
        if (culled(box, clip, margin)) continue;
        const bool selected = selection.relationship == conn.relationship;
        const Color color = selected ? colors::kSelection : style.line_color;
        bool shown = true;
        // A connection stays bright when both of its ends match. With A and B found, the line from
        // A to B is bright and the one from A to C is dimmed.
        if (searching) shown = highlight.contains(rel->source) && highlight.contains(rel->target);
        const Painter& p = painter_for(shown);
        if (view.notation == Notation::Organigram)
            paint_organigram_line(p, kind, route, selected, z, color, style.background);
        else if (view.notation == Notation::Dmn)
            paint_drd_requirement(p, kind, route, selected, z, color, style.background);
        else if (view.notation == Notation::Bpmn)
            paint_bpmn_flow(p, kind, route, selected, z, color, style.background);
        else if (view.notation == Notation::Erd)
            paint_erd_relationship(p, kind, rel->cardinality, route, z, selected, color, style.background);
        else
            // ArchiMate and RACI views.
            paint_relationship_line(p, kind, route, selected, z, color, style.background);
    }
}

// An insertion sort, quick on short or nearly sorted lists and quadratic at worst. The strict
// comparison stops at an equal key, which keeps ties in order: (2, a), (1, b), (1, c) becomes (1,
// b), (1, c), (2, a).
void sort_by_f32_key(std::vector<std::pair<float, Id>>& items) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Copied out first, because the shifting below overwrites its slot.
        auto item = items[i];
        const std::int32_t key = total_order_key(item.first);
        std::size_t j = i;
        while (j > 0 && total_order_key(items[j - 1].first) > key) {
            items[j] = items[j - 1];
            --j;
        }
        items[j] = item;
    }
}

// Appends b - a + 1 points and keeps what `out` already holds. If a is greater than b, nothing is
// added.
void wave_points_reversed(int a, int b, float x0, float x1, float base, float amplitude,
                          std::vector<Point>& out) {
    constexpr float two_pi = 2 * std::numbers::pi_v<float>;
    for (int i = b; i >= a; --i) {
        // Step 6 gives f = 0.25, a quarter of the way from x0 to x1, where the sine is 1 and y is
        // base + amplitude. At step 18 y is base - amplitude.
        const float f = static_cast<float>(i) / 24.f;
        out.push_back({x0 + (x1 - x0) * f, base + amplitude * std::sin(two_pi * f)});
    }
}

}  // namespace morvandel
