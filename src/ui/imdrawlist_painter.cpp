#include "ui/imdrawlist_painter.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <mutex>
#include <numbers>

#include "core/paint/dashes.hpp"
#include "ui/atlas_glyphs.hpp"

namespace morvandel {

namespace {

static_assert(sizeof(Point) == sizeof(ImVec2) && offsetof(Point, y) == offsetof(ImVec2, y));

ImU32 col32(Color c) { return IM_COL32(c.r, c.g, c.b, c.a); }
ImVec2 vec(Point p) { return ImVec2(p.x, p.y); }

constexpr float kPi = std::numbers::pi_v<float>;

// Points enough for an arc of this radius to stay within 0.3 pixels of the true curve.
int circle_segments(float radius) {
    if (!(radius > 0.5f)) return 8;
    const float n = std::ceil(kPi / std::acos(std::max(-1.f, 1.f - 0.3f / radius)));
    return std::clamp(static_cast<int>(n), 8, 256);
}

// A rectangle outline with a radius per corner, as a path in the draw list.
void path_rounded_rect(ImDrawList& list, ImVec2 a, ImVec2 b, const float r[4]) {
    const float half = std::min(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) * 0.5f;
    auto corner = [&](float radius, ImVec2 sharp, ImVec2 centre, float from) {
        radius = std::min(radius, half);
        if (radius <= 0)
            list.PathLineTo(sharp);
        else
            list.PathArcTo(ImVec2(centre.x, centre.y), radius, from, from + kPi / 2);
    };
    corner(r[0], a, ImVec2(a.x + std::min(r[0], half), a.y + std::min(r[0], half)), kPi);
    corner(r[1], ImVec2(b.x, a.y), ImVec2(b.x - std::min(r[1], half), a.y + std::min(r[1], half)),
           1.5f * kPi);
    corner(r[2], b, ImVec2(b.x - std::min(r[2], half), b.y - std::min(r[2], half)), 0);
    corner(r[3], ImVec2(a.x, b.y), ImVec2(a.x + std::min(r[3], half), b.y - std::min(r[3], half)),
           0.5f * kPi);
}

void path_rect(ImDrawList& list, ImVec2 a, ImVec2 b, const CornerRadii& radii, float grow) {
    if (radii.uniform()) {
        const float radius = std::max(0.f, radii.top_left + grow);
        list.PathRect(a, b, radius, radius > 0 ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersNone);
        return;
    }
    const float r[4] = {std::max(0.f, radii.top_left + grow), std::max(0.f, radii.top_right + grow),
                        std::max(0.f, radii.bottom_right + grow), std::max(0.f, radii.bottom_left + grow)};
    path_rounded_rect(list, a, b, r);
}

}  // namespace

Color to_color(const ImVec4& c) {
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return Color{ch(c.x), ch(c.y), ch(c.z), ch(c.w)};
}

PaintStyle theme_paint_style(const ImGuiStyle& style, float zoom) {
    const ImVec4 window = style.Colors[ImGuiCol_WindowBg];
    const ImVec4 frame = style.Colors[ImGuiCol_FrameBg];
    // The window background over black, then the text-field background over that.
    ImVec4 under(window.x * window.w, window.y * window.w, window.z * window.w, 1.f);
    const float a = frame.w;
    const ImVec4 opaque(frame.x * a + under.x * (1 - a), frame.y * a + under.y * (1 - a),
                        frame.z * a + under.z * (1 - a), 1.f);
    PaintStyle out;
    out.zoom = zoom;
    out.line_color = to_color(style.Colors[ImGuiCol_Text]);
    out.background = to_color(opaque);
    return out;
}

// A fork: a draw list kept between frames, and a painter into it made for each use.
struct ImDrawListPainter::Fork {
    explicit Fork(const ImDrawListSharedData* data) : list(data) {}
    ImDrawList list;
    std::unique_ptr<ImDrawListPainter> painter;
};

namespace {

// The most points the GUI library makes of one circle, curve, or rounded rectangle (four arcs).
constexpr std::size_t kCirclePoints = 520;
constexpr std::size_t kCurvePoints = 1030;
constexpr std::size_t kShapePoints = 4 * kCirclePoints;

// Held while a draw list grows during painting on several threads: every allocation of the
// GUI library counts itself in its context, without a lock.
std::mutex& gui_memory() {
    static std::mutex m;
    return m;
}

// The forks not in use, with the buffers they grew (never freed: the GUI library's allocator
// may be gone by the time static objects are destroyed).
std::mutex& fork_pool_mutex() {
    static std::mutex m;
    return m;
}
auto& fork_pool() {
    static auto* pool = new std::vector<std::unique_ptr<ImDrawListPainter::Fork>>();
    return *pool;
}

// Room in `v` for `need` more items, growing it to twice its size at least.
template <class T>
void grow(ImVector<T>& v, std::size_t need) {
    if (static_cast<std::size_t>(v.Capacity - v.Size) >= need) return;
    v.reserve(static_cast<int>(
        std::max(static_cast<std::size_t>(v.Capacity) * 2, static_cast<std::size_t>(v.Size) + need)));
}

}  // namespace

ImDrawListPainter::ImDrawListPainter(ImDrawList& list, const CanvasFonts& fonts)
    : list_(&list),
      fonts_(&fonts),
      metrics_(fonts),
      current_clip_(Painter::unbounded()),
      white_uv_(ImGui::GetFontTexUvWhitePixel()) {}

ImDrawListPainter::ImDrawListPainter(ImDrawList& list, const ImDrawListPainter& parent)
    : list_(&list),
      fonts_(parent.fonts_),
      metrics_(*parent.fonts_),
      current_clip_(Painter::unbounded()),
      white_uv_(parent.white_uv_),
      forked_(true) {}

ImDrawListPainter::~ImDrawListPainter() {
    if (pushed_) list_->PopClipRect();
    if (forks_.empty()) return;
    const std::lock_guard<std::mutex> lock(fork_pool_mutex());
    for (auto& f : forks_) {
        f->painter->pushed_ = false;  // the fork's clip is set anew when it is next used
        f->painter.reset();
        fork_pool().push_back(std::move(f));
    }
}

std::size_t ImDrawListPainter::fork_slots(std::size_t n) {
    if (forked_ || !(list_->Flags & ImDrawListFlags_AllowVtxOffset) || list_->_ClipRectStack.Size == 0) return 0;
    const std::lock_guard<std::mutex> memory(gui_memory());
    {
        const std::lock_guard<std::mutex> lock(fork_pool_mutex());
        auto& pool = fork_pool();
        while (forks_.size() < n) {
            if (pool.empty()) {
                forks_.push_back(std::make_unique<Fork>(list_->_Data));
            } else {
                forks_.push_back(std::move(pool.back()));
                pool.pop_back();
            }
            forks_.back()->painter.reset(new ImDrawListPainter(forks_.back()->list, *this));
        }
    }
    for (std::size_t k = 0; k < n; ++k) reset_fork(k);
    return n;
}

PaintTarget& ImDrawListPainter::fork(std::size_t k) { return *forks_.at(k)->painter; }

void ImDrawListPainter::reset_fork(std::size_t k) {
    ImDrawList& l = forks_[k]->list;
    l._Data = list_->_Data;
    l._ResetForNewFrame();
    l.Flags = list_->Flags;
    l._FringeScale = list_->_FringeScale;
    l._ClipRectStack.reserve(4);
    l._TextureIdStack.reserve(2);
    // The clip rectangle beneath this painter's own: a fork's painter clips as this one does.
    const ImVec4 outer = list_->_ClipRectStack[list_->_ClipRectStack.Size - (pushed_ ? 2 : 1)];
    l.PushTextureID(list_->_CmdHeader.TextureId);
    l.PushClipRect(ImVec2(outer.x, outer.y), ImVec2(outer.z, outer.w), false);
    ImDrawListPainter& p = *forks_[k]->painter;
    p.current_clip_ = Painter::unbounded();
    p.pushed_ = false;
    p.unnoted_.clear();
}

void ImDrawListPainter::place_forks(std::size_t n) {
    ImDrawList& to = *list_;
    std::size_t vertices = 0, indices = 0, commands = 1;
    for (std::size_t k = 0; k < n; ++k) {
        const ImDrawList& from = forks_.at(k)->list;
        vertices += static_cast<std::size_t>(from.VtxBuffer.Size);
        indices += static_cast<std::size_t>(from.IdxBuffer.Size);
        commands += static_cast<std::size_t>(from.CmdBuffer.Size);
    }
    placed_.assign(n, Placed{0, 0});
    if (indices == 0) return;
    const std::lock_guard<std::mutex> memory(gui_memory());
    grow(to.VtxBuffer, vertices);
    grow(to.IdxBuffer, indices);
    grow(to.CmdBuffer, commands);
    // The open command, if empty, gives way to the forks' commands, each at its vertices' new
    // place; the indices stay as they are, relative to their command's vertex offset.
    if (!to.CmdBuffer.empty() && to.CmdBuffer.back().ElemCount == 0 && to.CmdBuffer.back().UserCallback == nullptr)
        to.CmdBuffer.pop_back();
    auto vertex = static_cast<unsigned>(to.VtxBuffer.Size);
    auto index = static_cast<unsigned>(to.IdxBuffer.Size);
    for (std::size_t k = 0; k < n; ++k) {
        const ImDrawList& from = forks_[k]->list;
        placed_[k] = Placed{vertex, index};
        for (const ImDrawCmd& c : from.CmdBuffer) {
            if (c.ElemCount == 0) continue;
            ImDrawCmd moved = c;
            moved.VtxOffset += vertex;
            moved.IdxOffset += index;
            to.CmdBuffer.push_back(moved);
        }
        vertex += static_cast<unsigned>(from.VtxBuffer.Size);
        index += static_cast<unsigned>(from.IdxBuffer.Size);
    }
    to.VtxBuffer.resize(static_cast<int>(vertex));
    to.IdxBuffer.resize(static_cast<int>(index));
    // And an open command for what comes next, at a vertex offset of its own.
    to._CmdHeader.VtxOffset = vertex;
    to._VtxCurrentIdx = 0;
    ImDrawCmd open;
    open.ClipRect = to._CmdHeader.ClipRect;
    open.TextureId = to._CmdHeader.TextureId;
    open.VtxOffset = vertex;
    open.IdxOffset = index;
    to.CmdBuffer.push_back(open);
    to._VtxWritePtr = to.VtxBuffer.Data + to.VtxBuffer.Size;
    to._IdxWritePtr = to.IdxBuffer.Data + to.IdxBuffer.Size;
}

void ImDrawListPainter::copy_fork(std::size_t k) {
    const ImDrawList& from = forks_.at(k)->list;
    if (from.IdxBuffer.Size == 0) return;  // nothing was placed
    std::memcpy(list_->VtxBuffer.Data + placed_.at(k).vertex, from.VtxBuffer.Data,
                static_cast<std::size_t>(from.VtxBuffer.Size) * sizeof(ImDrawVert));
    std::memcpy(list_->IdxBuffer.Data + placed_[k].index, from.IdxBuffer.Data,
                static_cast<std::size_t>(from.IdxBuffer.Size) * sizeof(ImDrawIdx));
}

void ImDrawListPainter::end_forks(std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        ImDrawListPainter& p = *forks_.at(k)->painter;
        if (!p.unnoted_.empty()) note_glyphs(p.unnoted_);
        reset_fork(k);
    }
}

void ImDrawListPainter::make_room_in_fork(std::size_t vertices, std::size_t indices) {
    ImDrawList& l = *list_;
    // A command for each change of clip rectangle, and one for each 65,536 vertices a shape
    // may pass (a long line goes in pieces, each of which may).
    const std::size_t commands = 4 + vertices / 4096;
    auto short_of = [](const auto& v, std::size_t need) { return static_cast<std::size_t>(v.Capacity - v.Size) < need; };
    if (!short_of(l.VtxBuffer, vertices) && !short_of(l.IdxBuffer, indices) && !short_of(l.CmdBuffer, commands) &&
        !short_of(l._Path, kShapePoints + 8))
        return;
    const std::lock_guard<std::mutex> memory(gui_memory());
    grow(l.VtxBuffer, vertices);
    grow(l.IdxBuffer, indices);
    grow(l.CmdBuffer, commands);
    grow(l._Path, kShapePoints + 8);
}

void ImDrawListPainter::use_clip(const Rect& clip) {
    if (clip == current_clip_) return;
    if (pushed_) list_->PopClipRect();
    pushed_ = false;
    current_clip_ = clip;
    if (clip == Painter::unbounded()) return;
    // Intersected with the draw list's own clip rectangle (the window's).
    const ImVec4 outer = list_->GetClipRectMin().x <= list_->GetClipRectMax().x
                             ? ImVec4(list_->GetClipRectMin().x, list_->GetClipRectMin().y,
                                      list_->GetClipRectMax().x, list_->GetClipRectMax().y)
                             : ImVec4(0, 0, 0, 0);
    const ImVec2 a(std::clamp(clip.min.x, outer.x, outer.z), std::clamp(clip.min.y, outer.y, outer.w));
    const ImVec2 b(std::clamp(clip.max.x, outer.x, outer.z), std::clamp(clip.max.y, outer.y, outer.w));
    list_->PushClipRect(a, ImVec2(std::max(a.x, b.x), std::max(a.y, b.y)), false);
    pushed_ = true;
}

void ImDrawListPainter::rect(const Rect& clip, const RectShape& s) {
    const bool fill = !s.fill.is_transparent();
    const bool stroke = s.stroke.visible();
    if (!fill && !stroke) return;
    make_room_for_points(s.radii == CornerRadii::square() ? 4 : kShapePoints);
    use_clip(clip);
    const ImVec2 a = vec(s.rect.min);
    const ImVec2 b = vec(s.rect.max);
    if (fill) {
        path_rect(*list_, a, b, s.radii, 0);
        list_->PathFillConvex(col32(s.fill));
    }
    if (stroke) {
        const float w = s.stroke.width;
        const float inset = s.placement == StrokePlacement::Inside    ? w / 2
                            : s.placement == StrokePlacement::Outside ? -w / 2
                                                                      : 0.f;
        path_rect(*list_, ImVec2(a.x + inset, a.y + inset), ImVec2(b.x - inset, b.y - inset), s.radii,
                  -inset);
        list_->PathStroke(col32(s.stroke.color), ImDrawFlags_Closed, w);
    }
}

void ImDrawListPainter::circle(const Rect& clip, const CircleShape& s) {
    const bool fill = !s.fill.is_transparent();
    const bool stroke = s.stroke.visible();
    if ((!fill && !stroke) || !(s.radius > 0)) return;
    make_room_for_points(kCirclePoints);
    use_clip(clip);
    // Segment count 0: ImGui picks it from the radius by its own table (error below 0.3).
    if (fill) list_->AddCircleFilled(vec(s.center), s.radius, col32(s.fill), 0);
    if (stroke) list_->AddCircle(vec(s.center), s.radius, col32(s.stroke.color), 0, s.stroke.width);
}

void ImDrawListPainter::ellipse(const Rect& clip, const EllipseShape& s) {
    points_.clear();
    push_ellipse_points(s.center, s.radius.x, s.radius.y, circle_segments(std::max(s.radius.x, s.radius.y)),
                        points_);
    path(clip, points_, true, s.fill, s.stroke);
}

void ImDrawListPainter::line_segment(const Rect& clip, const LineSegmentShape& s) {
    if (!s.stroke.visible()) return;
    make_room_for_points(2);
    use_clip(clip);
    segment(vec(s.a), vec(s.b), col32(s.stroke.color), s.stroke.width);
}

void ImDrawListPainter::segment(ImVec2 a, ImVec2 b, ImU32 color, float thickness) {
    const float fringe = list_->_FringeScale;
    if (!(list_->Flags & ImDrawListFlags_AntiAliasedLines) || thickness <= fringe) {
        const ImVec2 pts[2] = {a, b};
        list_->AddPolyline(pts, 2, color, 0, thickness);
        return;
    }
    // A thick anti-aliased line: per end four vertices across the line (transparent fringe,
    // two core edges, transparent fringe) and three quads between the ends.
    float dx = b.x - a.x, dy = b.y - a.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 0) {
        const float inv = 1.f / std::sqrt(d2);
        dx *= inv;
        dy *= inv;
    }
    const ImVec2 n(dy, -dx);
    const float inner = (thickness - fringe) * 0.5f;
    const float outer = inner + fringe;
    const ImU32 clear = color & ~IM_COL32_A_MASK;
    list_->PrimReserve(18, 8);
    // Written through local pointers: the draw list's own write helpers store a vertex colour
    // and then reload the list's counters, which the compiler must assume it may alias.
    ImDrawVert* v = list_->_VtxWritePtr;
    ImDrawIdx* ix = list_->_IdxWritePtr;
    const auto i1 = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    const auto i2 = static_cast<ImDrawIdx>(i1 + 4);
    const ImVec2 uv = white_uv_;
    for (const ImVec2 p : {a, b}) {
        v[0] = ImDrawVert{ImVec2(p.x + n.x * outer, p.y + n.y * outer), uv, clear};
        v[1] = ImDrawVert{ImVec2(p.x + n.x * inner, p.y + n.y * inner), uv, color};
        v[2] = ImDrawVert{ImVec2(p.x - n.x * inner, p.y - n.y * inner), uv, color};
        v[3] = ImDrawVert{ImVec2(p.x - n.x * outer, p.y - n.y * outer), uv, clear};
        v += 4;
    }
    const ImDrawIdx idx[18] = {
        static_cast<ImDrawIdx>(i2 + 1), static_cast<ImDrawIdx>(i1 + 1), static_cast<ImDrawIdx>(i1 + 2),
        static_cast<ImDrawIdx>(i1 + 2), static_cast<ImDrawIdx>(i2 + 2), static_cast<ImDrawIdx>(i2 + 1),
        static_cast<ImDrawIdx>(i2 + 1), static_cast<ImDrawIdx>(i1 + 1), static_cast<ImDrawIdx>(i1 + 0),
        static_cast<ImDrawIdx>(i1 + 0), static_cast<ImDrawIdx>(i2 + 0), static_cast<ImDrawIdx>(i2 + 1),
        static_cast<ImDrawIdx>(i2 + 2), static_cast<ImDrawIdx>(i1 + 2), static_cast<ImDrawIdx>(i1 + 3),
        static_cast<ImDrawIdx>(i1 + 3), static_cast<ImDrawIdx>(i2 + 3), static_cast<ImDrawIdx>(i2 + 2),
    };
    for (int k = 0; k < 18; ++k) ix[k] = idx[k];
    list_->_VtxWritePtr = v;
    list_->_IdxWritePtr = ix + 18;
    list_->_VtxCurrentIdx += 8;
}

void ImDrawListPainter::path(const Rect& clip, std::span<const Point> points, bool closed, Color fill,
                             Stroke stroke) {
    const bool filled = closed && !fill.is_transparent() && points.size() >= 3;
    const bool stroked = stroke.visible() && points.size() >= 2;
    if (!filled && !stroked) return;
    // A long line goes in pieces that share their ends.
    make_room_for_points(points.size() + points.size() / (kPolylinePiece / 2) + 2);
    use_clip(clip);
    // A point is laid out as an ImVec2 (two floats), so the points are handed over as they are.
    const ImVec2* pts = reinterpret_cast<const ImVec2*>(points.data());
    const int n = static_cast<int>(points.size());
    if (filled) {
        // The anti-aliased fill wants the points clockwise on screen.
        float area = 0;
        for (int i = 0; i < n; ++i) {
            const ImVec2 p = pts[i], q = pts[(i + 1) % n];
            area += p.x * q.y - q.x * p.y;
        }
        if (area < 0) {
            scratch_.assign(std::make_reverse_iterator(pts + n), std::make_reverse_iterator(pts));
            list_->AddConvexPolyFilled(scratch_.data(), n, col32(fill));
        } else {
            list_->AddConvexPolyFilled(pts, n, col32(fill));
        }
    }
    if (!stroked) return;
    if (n == 2 && !closed)
        segment(pts[0], pts[1], col32(stroke.color), stroke.width);
    else if (n <= kPolylinePiece)
        list_->AddPolyline(pts, n, col32(stroke.color), closed ? ImDrawFlags_Closed : 0, stroke.width);
    else
        long_polyline(pts, n, closed, col32(stroke.color), stroke.width);
}

void ImDrawListPainter::dashed_path(const Rect& clip, std::span<const Point> points, float dash, float gap,
                                    Stroke stroke, float phase) {
    if (!stroke.visible()) return;
    const ImU32 color = col32(stroke.color);
    dashes::cut_dashes(clip.widened(std::max(0.f, stroke.width)), points, dash, gap, phase,
                       [&](std::span<const Point> pts) {
                           if (pts.size() != 2) return path(clip, pts, false, Color::transparent(), stroke);
                           // As path() draws a line of two points.
                           make_room_for_points(4);
                           use_clip(clip);
                           segment(vec(pts[0]), vec(pts[1]), color, stroke.width);
                       });
}

// The GUI library keeps per-point scratch space on the stack and indexes one call's vertices
// with 16 bits, so a line of many points (a connection may carry hundreds of thousands of
// bendpoints) goes in pieces that share their end points; pieces outside the clip rectangle
// are skipped.
void ImDrawListPainter::long_polyline(const ImVec2* pts, int n, bool closed, ImU32 color, float width) {
    const ImVec4 clip = list_->_CmdHeader.ClipRect;
    const float margin = width + 2.0f;
    for (int first = 0; first < n - 1; first += kPolylinePiece - 1) {
        const int count = std::min(kPolylinePiece, n - first);
        ImVec2 lo = pts[first], hi = pts[first];
        for (int i = first + 1; i < first + count; ++i) {
            lo = ImVec2(std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y));
            hi = ImVec2(std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y));
        }
        if (hi.x + margin < clip.x || lo.x - margin > clip.z || hi.y + margin < clip.y || lo.y - margin > clip.w)
            continue;
        list_->AddPolyline(pts + first, count, color, 0, width);
    }
    if (closed) segment(pts[n - 1], pts[0], color, width);
}

void ImDrawListPainter::quadratic_bezier(const Rect& clip, const QuadraticBezierShape& s) {
    const bool filled = s.closed && !s.fill.is_transparent();
    const bool stroked = s.stroke.visible();
    if (!filled && !stroked) return;
    make_room_for_points(kCurvePoints);
    use_clip(clip);
    auto build = [&] {
        list_->PathLineTo(vec(s.points[0]));
        list_->PathBezierQuadraticCurveTo(vec(s.points[1]), vec(s.points[2]));
    };
    if (filled) {
        build();
        list_->PathFillConvex(col32(s.fill));
    }
    if (stroked) {
        build();
        list_->PathStroke(col32(s.stroke.color), s.closed ? ImDrawFlags_Closed : 0, s.stroke.width);
    }
}

void ImDrawListPainter::cubic_bezier(const Rect& clip, const CubicBezierShape& s) {
    const bool filled = s.closed && !s.fill.is_transparent();
    const bool stroked = s.stroke.visible();
    if (!filled && !stroked) return;
    make_room_for_points(kCurvePoints);
    use_clip(clip);
    auto build = [&] {
        list_->PathLineTo(vec(s.points[0]));
        list_->PathBezierCubicCurveTo(vec(s.points[1]), vec(s.points[2]), vec(s.points[3]));
    };
    if (filled) {
        build();
        list_->PathFillConvex(col32(s.fill));
    }
    if (stroked) {
        build();
        list_->PathStroke(col32(s.stroke.color), s.closed ? ImDrawFlags_Closed : 0, s.stroke.width);
    }
}

void ImDrawListPainter::text(const Rect& clip, Point anchor, float angle, const TextLayout& layout,
                             Color color) {
    if (color.is_transparent() || layout.empty()) return;
    if (forked_) {
        // Noted by `join`, on the thread the GUI runs on.
        unnoted_.append(layout.text);
        std::size_t bytes = 0;
        for (const TextRow& row : layout.rows) bytes += layout.row_text(row).size();
        make_room(4 * bytes + 4, 6 * bytes + 6);
    } else {
        note_glyphs(layout.text);
    }
    const ImFont* font = fonts_->nearest(layout.font_size);
    if (!font) font = ImGui::GetFont();
    use_clip(clip);
    const ImU32 col = col32(color);
    const float size = layout.font_size;
    if (angle == 0) {
        for (const TextRow& row : layout.rows) {
            const auto text = layout.row_text(row);
            list_->AddText(font, size, ImVec2(anchor.x + row.pos.x, anchor.y + row.pos.y), col, text.data(),
                           text.data() + text.size());
        }
        return;
    }
    // Laid down unturned without coarse clipping (the turned text lies elsewhere), then the
    // new vertices are turned about the anchor.
    const int first = list_->VtxBuffer.Size;
    const ImVec4 everywhere(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX);
    for (const TextRow& row : layout.rows) {
        const auto text = layout.row_text(row);
        font->RenderText(list_, size, ImVec2(anchor.x + row.pos.x, anchor.y + row.pos.y), col, everywhere,
                         text.data(), text.data() + text.size());
    }
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int i = first; i < list_->VtxBuffer.Size; ++i) {
        ImVec2& p = list_->VtxBuffer.Data[i].pos;
        const float dx = p.x - anchor.x;
        const float dy = p.y - anchor.y;
        p = ImVec2(anchor.x + dx * c - dy * s, anchor.y + dx * s + dy * c);
    }
}

}  // namespace morvandel
