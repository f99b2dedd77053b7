/*
 * Draws small symbols as strokes, dots and outlines sent to a Painter. A paint call builds a
 * short-lived Glyph over the target rectangle, which fixes the shorter side and the line width
 * once, then calls its drawing words with fractions of that rectangle. Positions stretch with the
 * rectangle while radii do not, so circles stay round in a wide one but stand farther apart. Marks
 * that touch by their numbers therefore often touch only in a square. Y grows downward, and
 * nothing is kept between calls.
 */
#include "core/paint/pictograms.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "core/text/convert.hpp"

namespace morvandel {

std::uint8_t glyph_corner_radius(float k, float n) {
    // The product stays in 32-bit floats: 0.08 × 31.25 is 2.5 there and rounds to 3, where
    // a product widened to double would fall just below 2.5.
    const float v = k * n;
    // The clamp must come before the narrowing cast: k 0.25 and n 1200 give 300, which the cast
    // alone would wrap to 44 instead of 255. A negative product ends at 0.
    return static_cast<std::uint8_t>(std::clamp(round_saturating<int>(v), 0, 255));
}

namespace {

// Factor from degrees to the radians that std::cos and std::sin take. Glyph::arc hands its angles
// on in degrees, without this factor.
constexpr float kDegree = std::numbers::pi_v<float> / 180.f;

// The drawing words of the pictograms over one rectangle.
class Glyph {
public:
    // The painter is held by reference, so a Glyph must not outlive it; the rectangle is taken
    // apart into plain numbers.
    Glyph(const Painter& painter, const Rect& r, Color color)
        : p_(painter), l_(r.min.x), t_(r.min.y), w_(r.width()), h_(r.height()), c_(color) {
        n_ = std::min(w_, h_);
        // The floor takes over below N = 9.6: N 24 gives a width of 2, while N 6 gives 0.8 instead
        // of 0.5.
        stroke_ = Stroke{std::max(n_ / 12.f, 0.8f), color};
    }

    float n() const { return n_; }
    // Maps (0, 0) to the top-left corner and (1, 1) to the bottom-right one, without clamping. In
    // a 40 × 20 rectangle at (10, 10), at(0.5, 0.25) is (30, 15).
    Point at(float a, float b) const { return {l_ + a * w_, t_ + b * h_}; }
    // Both offsets scale with N, unlike those of at, so equal u and v give equal distances on both
    // axes whatever the rectangle's shape.
    Point moved(Point q, float u, float v) const { return {q.x + u * n_, q.y + v * n_}; }
    // As y grows downward, 0° points right, 90° down and -90° up, and rising angles turn clockwise
    // on screen.
    Point ray(Point c, float r, float degrees) const {
        return {c.x + r * n_ * std::cos(degrees * kDegree), c.y + r * n_ * std::sin(degrees * kDegree)};
    }

    void circle(Point c, float r) const { p_.circle_stroke(c, r * n_, stroke_); }
    void dot(Point c, float r) const { p_.circle_filled(c, r * n_, c_); }
    void ellipse(Point c, float rx, float ry) const {
        p_.ellipse(c, {rx * n_, ry * n_}, Color::transparent(), stroke_);
    }
    void line(Point a, Point b) const { p_.line_segment(a, b, stroke_); }
    void poly(std::initializer_list<Point> pts) const { p_.polyline({pts.begin(), pts.size()}, stroke_); }
    void poly(const std::vector<Point>& pts) const { p_.polyline(pts, stroke_); }
    // Closed, unlike poly: the last point is joined to the first, so callers do not repeat the
    // starting point.
    void polygon(std::initializer_list<Point> pts) const {
        p_.closed_path({pts.begin(), pts.size()}, Color::transparent(), stroke_);
    }
    void polygon(const std::vector<Point>& pts) const { p_.closed_path(pts, Color::transparent(), stroke_); }
    // The corners are not sorted: a must be the top-left one and b the bottom-right one.
    void box(Point a, Point b) const { p_.rect_stroke(Rect{a, b}, CornerRadii::square(), stroke_); }
    void box(Point a, Point b, float k) const {
        p_.rect_stroke(Rect{a, b}, CornerRadii::all(glyph_corner_radius(k, n_)), stroke_);
    }
    void dashed(std::initializer_list<Point> pts) const {
        dashed_polyline(p_, {pts.begin(), pts.size()}, 0.12f * n_, 0.08f * n_, stroke_);
    }
    // The 17 points of an arc with radii in units of N.
    void arc(Point c, float rx, float ry, float a0, float a1, std::vector<Point>& out) const {
        // The points must be appended in order from a0 to a1: Event passes a list that already
        // holds two corners and adds more after the arc, and WorkPackage takes the first point as
        // the arc's start.
        push_arc_points_n(c, rx * n_, ry * n_, a0, a1, 16, 0, 16, out);
    }

    void target() const {
        // Outcome starts its arrow at this same point, so a change here must be made there too.
        const Point c = at(0.45f, 0.55f);
        circle(c, 0.4f);
        circle(c, 0.24f);
        dot(c, 0.08f);
    }
    void cylinder() const {
        line(at(0.25f, 0.25f), at(0.8f, 0.25f));
        line(at(0.25f, 0.75f), at(0.8f, 0.75f));
        ellipse(at(0.8f, 0.5f), 0.12f, 0.25f);
        std::vector<Point> pts;
        // Only the outer half of the left end is drawn, from the bottom (90°) through the left
        // (180°) to the top (270°). Its ends meet the two long lines where the height is the
        // shorter side, as 0.25 of the height is then 0.25 N.
        arc(at(0.25f, 0.5f), 0.12f, 0.25f, 90.f, 270.f, pts);
        poly(pts);
    }
    void lollipop() const {
        circle(at(0.68f, 0.5f), 0.2f);
        // In a square the line stops at the circle's left edge: 0.68 - 0.2 = 0.48.
        line(at(0.05f, 0.5f), at(0.48f, 0.5f));
    }
    void sheet() const {
        box(at(0.05f, 0.2f), at(0.95f, 0.8f));
        line(at(0.05f, 0.38f), at(0.95f, 0.38f));
    }

private:
    const Painter& p_;
    float l_, t_, w_, h_, n_;
    Color c_;
    Stroke stroke_;
};

}  // namespace

// Appends one full sine turn, 36° a step, using the same mapping as Glyph::at. Step 0 is (0.95,
// 0.75), step 2 about (0.77, 0.845), step 5 (0.5, 0.75) and step 10 (0.05, 0.75), so the right
// half sags, the left half rises and both ends lie at 0.75.
void push_wave_points(const Rect& rect, std::vector<Point>& out) {
    const float w = rect.width();
    const float h = rect.height();
    for (int i = 0; i <= 10; ++i) {
        const float a = 0.95f - 0.09f * static_cast<float>(i);
        const float b = 0.75f + 0.1f * std::sin(36.f * static_cast<float>(i) * kDegree);
        out.push_back({rect.min.x + a * w, rect.min.y + b * h});
    }
}

// The switch has no default, so a kind without a case draws nothing, and a compiler that warns
// about unhandled enumerators can point it out.
void paint_element_glyph(const Painter& painter, ElementType kind, const Rect& rect, Color color) {
    const Glyph g(painter, rect, color);
    auto at = [&](float a, float b) { return g.at(a, b); };
    const Point centre = at(0.5f, 0.5f);
    using E = ElementType;
    switch (kind) {
        case E::Resource:
            g.box(at(0.05f, 0.25f), at(0.85f, 0.75f), 0.08f);
            g.box(at(0.85f, 0.4f), at(0.95f, 0.6f));
            g.line(at(0.25f, 0.35f), at(0.25f, 0.65f));
            g.line(at(0.45f, 0.35f), at(0.45f, 0.65f));
            g.line(at(0.65f, 0.35f), at(0.65f, 0.65f));
            break;
        case E::Capability:
            // These points are fractions, turned into positions by at below. The boxes have sides
            // of 0.3 N and columns 0.3 of the width apart, so neighbours share edges in a square;
            // in a wide rectangle they stay square and move apart.
            for (Point f : {Point{0.65f, 0.05f}, Point{0.35f, 0.35f}, Point{0.65f, 0.35f},
                            Point{0.05f, 0.65f}, Point{0.35f, 0.65f}, Point{0.65f, 0.65f}}) {
                const Point p = at(f.x, f.y);
                g.box(p, g.moved(p, 0.3f, 0.3f));
            }
            break;
        case E::ValueStream:
            g.polygon({at(0.05f, 0.25f), at(0.7f, 0.25f), at(0.95f, 0.5f), at(0.7f, 0.75f), at(0.05f, 0.75f),
                       at(0.3f, 0.5f)});
            break;
        case E::CourseOfAction:
            g.target();
            g.line(at(0.05f, 0.95f), at(0.3f, 0.7f));
            break;
        case E::Process:
            g.polygon({at(0.05f, 0.35f), at(0.6f, 0.35f), at(0.6f, 0.15f), at(0.95f, 0.5f), at(0.6f, 0.85f),
                       at(0.6f, 0.65f), at(0.05f, 0.65f)});
            break;
        case E::Function:
            g.polygon({at(0.2f, 0.3f), at(0.5f, 0.08f), at(0.8f, 0.3f), at(0.8f, 0.92f), at(0.5f, 0.72f),
                       at(0.2f, 0.92f)});
            break;
        case E::Event: {
            // The outline runs clockwise: top edge, arc bulging right, bottom edge, then the notch
            // at (0.25, 0.5). The corners at x 0.7 are listed besides the arc because its height
            // follows N: in a tall rectangle it ends short of both edges, and short upright lines
            // bridge the gap.
            std::vector<Point> pts{at(0.08f, 0.25f), at(0.7f, 0.25f)};
            g.arc(at(0.7f, 0.5f), 0.22f, 0.25f, -90.f, 90.f, pts);
            for (Point p : {at(0.7f, 0.75f), at(0.08f, 0.75f), at(0.25f, 0.5f)}) pts.push_back(p);
            g.polygon(pts);
            break;
        }
        case E::Service:
            // When the height is N, the radius is half the box's height and the ends become half
            // circles: N 20 gives a box 10 high with radius 5.
            g.box(at(0.05f, 0.25f), at(0.95f, 0.75f), 0.25f);
            break;
        case E::Role:
        case E::Stakeholder:
            g.cylinder();
            break;
        case E::Collaboration:
            // The centres are 0.24 of the width apart and the radii add up to 0.52 N, so the
            // circles overlap until the width passes about 2.17 times the height.
            g.circle(at(0.38f, 0.5f), 0.26f);
            g.circle(at(0.62f, 0.5f), 0.26f);
            break;
        case E::Path:
            g.dashed({at(0.15f, 0.5f), at(0.85f, 0.5f)});
            g.poly({at(0.25f, 0.3f), at(0.05f, 0.5f), at(0.25f, 0.7f)});
            g.poly({at(0.75f, 0.3f), at(0.95f, 0.5f), at(0.75f, 0.7f)});
            break;
        case E::Grouping:
            // A dashed line is open, so the first corner is repeated at the end to close the
            // frame.
            g.dashed({at(0.05f, 0.3f), at(0.95f, 0.3f), at(0.95f, 0.9f), at(0.05f, 0.9f), at(0.05f, 0.3f)});
            g.box(at(0.05f, 0.1f), at(0.5f, 0.3f));
            break;
        case E::Location:
            g.circle(at(0.5f, 0.35f), 0.22f);
            g.poly({at(0.3f, 0.45f), at(0.5f, 0.95f), at(0.7f, 0.45f)});
            break;
        case E::BusinessActor:
            g.circle(at(0.5f, 0.18f), 0.14f);
            g.line(at(0.5f, 0.32f), at(0.5f, 0.68f));
            g.line(at(0.22f, 0.45f), at(0.78f, 0.45f));
            g.poly({at(0.25f, 0.95f), at(0.5f, 0.68f), at(0.75f, 0.95f)});
            break;
        case E::BusinessInterface:
        case E::ApplicationInterface:
        case E::TechnologyInterface:
            g.lollipop();
            break;
        case E::BusinessObject:
        case E::DataObject:
            g.sheet();
            break;
        case E::Product:
            g.box(at(0.05f, 0.2f), at(0.95f, 0.8f));
            g.poly({at(0.05f, 0.38f), at(0.5f, 0.38f), at(0.5f, 0.2f)});
            break;
        case E::ApplicationComponent:
            g.box(at(0.25f, 0.1f), at(0.95f, 0.9f));
            g.box(at(0.08f, 0.25f), at(0.42f, 0.4f));
            g.box(at(0.08f, 0.6f), at(0.42f, 0.75f));
            break;
        case E::Node:
            g.box(at(0.05f, 0.3f), at(0.75f, 0.95f));
            // Left open, since it starts and ends on corners of the front face, which closes it.
            // The line below joins the third corner of that face to the back.
            g.poly({at(0.05f, 0.3f), at(0.25f, 0.1f), at(0.95f, 0.1f), at(0.95f, 0.75f), at(0.75f, 0.95f)});
            g.line(at(0.75f, 0.3f), at(0.95f, 0.1f));
            break;
        case E::Device:
            g.box(at(0.1f, 0.1f), at(0.9f, 0.65f), 0.08f);
            g.polygon({at(0.3f, 0.65f), at(0.7f, 0.65f), at(0.9f, 0.92f), at(0.1f, 0.92f)});
            break;
        case E::SystemSoftware: {
            g.circle(at(0.45f, 0.55f), 0.35f);
            std::vector<Point> pts;
            // In a square this arc lies wholly outside the circle: the full ring would cross it at
            // about -153° and 62°, so stopping at -110° and 20° leaves a gap at both ends.
            g.arc(at(0.6f, 0.4f), 0.35f, 0.35f, -110.f, 20.f, pts);
            g.poly(pts);
            break;
        }
        case E::CommunicationNetwork:
            g.poly({at(0.2f, 0.75f), at(0.35f, 0.25f), at(0.95f, 0.25f)});
            g.poly({at(0.05f, 0.75f), at(0.65f, 0.75f), at(0.8f, 0.25f)});
            // The dots mark where the two lines meet: the first starts on the lower run of the
            // second, and the second ends on the upper run of the first.
            for (Point p : {at(0.2f, 0.75f), at(0.35f, 0.25f), at(0.65f, 0.75f), at(0.8f, 0.25f)})
                g.dot(p, 0.07f);
            break;
        case E::DistributionNetwork:
            g.line(at(0.1f, 0.4f), at(0.9f, 0.4f));
            g.line(at(0.1f, 0.6f), at(0.9f, 0.6f));
            g.poly({at(0.25f, 0.2f), at(0.05f, 0.5f), at(0.25f, 0.8f)});
            g.poly({at(0.75f, 0.2f), at(0.95f, 0.5f), at(0.75f, 0.8f)});
            break;
        case E::Equipment:
            g.circle(centre, 0.2f);
            for (int i = 0; i < 8; ++i) {
                const float theta = 45.f * static_cast<float>(i);
                // The teeth start 0.08 N outside the circle. Both ends come from ray, so they keep
                // their length in a stretched rectangle.
                g.line(g.ray(centre, 0.28f, theta), g.ray(centre, 0.42f, theta));
            }
            break;
        case E::Facility:
            g.polygon({at(0.05f, 0.95f), at(0.05f, 0.1f), at(0.2f, 0.1f), at(0.2f, 0.55f), at(0.45f, 0.35f),
                       at(0.45f, 0.55f), at(0.7f, 0.35f), at(0.7f, 0.55f), at(0.95f, 0.35f),
                       at(0.95f, 0.95f)});
            break;
        case E::Artifact:
            g.polygon(
                {at(0.15f, 0.05f), at(0.6f, 0.05f), at(0.85f, 0.3f), at(0.85f, 0.95f), at(0.15f, 0.95f)});
            // Draws the folded corner: its ends are those of the slanted edge in the outline
            // above, so the three shared numbers must change together.
            g.poly({at(0.6f, 0.05f), at(0.6f, 0.3f), at(0.85f, 0.3f)});
            break;
        case E::Material: {
            std::vector<Point> pts;
            for (int i = 0; i < 6; ++i) pts.push_back(g.ray(centre, 0.45f, 60.f * static_cast<float>(i)));
            g.polygon(pts);
            break;
        }
        case E::Driver:
            g.circle(centre, 0.3f);
            for (int i = 0; i < 8; ++i) g.line(centre, g.ray(centre, 0.45f, 45.f * static_cast<float>(i)));
            break;
        case E::Assessment:
            g.circle(at(0.42f, 0.42f), 0.27f);
            // In a square the handle starts about 0.283 N from the lens's centre, just past the
            // radius of 0.27 N; the line width of at least N / 12 covers the gap.
            g.line(at(0.62f, 0.62f), at(0.92f, 0.92f));
            break;
        case E::Goal:
            g.target();
            break;
        case E::Outcome:
            g.target();
            g.line(at(0.45f, 0.55f), at(0.95f, 0.05f));
            g.poly({at(0.75f, 0.05f), at(0.95f, 0.05f), at(0.95f, 0.25f)});
            break;
        case E::Principle:
            g.box(at(0.15f, 0.05f), at(0.85f, 0.95f));
            g.line(at(0.5f, 0.2f), at(0.5f, 0.62f));
            g.dot(at(0.5f, 0.8f), 0.06f);
            break;
        case E::Requirement:
            g.polygon({at(0.25f, 0.2f), at(0.95f, 0.2f), at(0.75f, 0.8f), at(0.05f, 0.8f)});
            break;
        case E::Meaning:
            g.circle(at(0.3f, 0.55f), 0.2f);
            g.circle(at(0.55f, 0.4f), 0.22f);
            g.circle(at(0.72f, 0.6f), 0.2f);
            break;
        case E::Value:
            g.ellipse(centre, 0.45f, 0.28f);
            break;
        case E::WorkPackage: {
            std::vector<Point> pts;
            // Sweeps 300° clockwise from the upper right to the upper left, leaving a 60° gap at
            // the top.
            g.arc(centre, 0.35f, 0.35f, -60.f, 240.f, pts);
            g.poly(pts);
            // The arrowhead hangs on the arc's first point, so the arc must be filled in before
            // this, and changing its start angle moves the head along. The head's offsets follow
            // N, as the arc's radius does.
            const Point a = pts.front();
            g.poly({g.moved(a, -0.2f, -0.05f), a, g.moved(a, -0.02f, 0.2f)});
            break;
        }
        case E::Deliverable: {
            std::vector<Point> pts{at(0.05f, 0.75f), at(0.05f, 0.15f), at(0.95f, 0.15f), at(0.95f, 0.75f)};
            // The corners above end at the lower right, where the wave begins, and the wave ends
            // at the first corner. Running it the other way would make the outline cross itself.
            push_wave_points(rect, pts);
            g.polygon(pts);
            break;
        }
        case E::Plateau:
            g.line(at(0.35f, 0.2f), at(0.95f, 0.2f));
            g.line(at(0.2f, 0.5f), at(0.8f, 0.5f));
            g.line(at(0.05f, 0.8f), at(0.65f, 0.8f));
            break;
        case E::Junction:
            g.dot(centre, 0.3f);
            break;
    }
}

// Draws a frame with a screen and two knobs, an aerial above and two feet below. The feet start on
// the frame's lower edge at 0.86, so they must move with it.
void paint_view_reference_glyph(const Painter& painter, const Rect& rect, Color color) {
    const Glyph g(painter, rect, color);
    auto at = [&](float a, float b) { return g.at(a, b); };
    g.box(at(0.04f, 0.28f), at(0.96f, 0.86f), 0.08f);
    g.box(at(0.13f, 0.37f), at(0.68f, 0.77f), 0.12f);
    g.circle(at(0.82f, 0.45f), 0.06f);
    g.circle(at(0.82f, 0.66f), 0.06f);
    g.poly({at(0.3f, 0.04f), at(0.5f, 0.26f), at(0.7f, 0.04f)});
    g.line(at(0.2f, 0.86f), at(0.14f, 0.97f));
    g.line(at(0.8f, 0.86f), at(0.86f, 0.97f));
}

// The outline is the same in both states; an open folder only gains a line across its front.
void paint_folder_glyph(const Painter& painter, const Rect& rect, Color color, bool open) {
    const Glyph g(painter, rect, color);
    auto at = [&](float a, float b) { return g.at(a, b); };
    g.polygon({at(0.06f, 0.2f), at(0.4f, 0.2f), at(0.5f, 0.32f), at(0.94f, 0.32f), at(0.94f, 0.84f),
               at(0.06f, 0.84f)});
    if (open) g.line(at(0.06f, 0.46f), at(0.94f, 0.46f));
}

}  // namespace morvandel
