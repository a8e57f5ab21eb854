// Arrow polygon and brush path, computed exactly as the drawing code draws them.
#include "capturo/annotate/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "capturo/annotate/PaintItem.h"

namespace {

// The angles are fixed to the last bit: the 30 degree turn uses float(pi/6) with its cosine
// and sine rounded to float; the 15 degree turn is computed in double.
constexpr double kAngle30 = 0.5235987901687622;
constexpr double kAngle15 = 0.2617993833333333;

struct tagVec {
    double x;
    double y;
};

// Turns d by the angle whose cosine is c and sine is s. Passing -s turns it the other way by the
// same amount.
tagVec Rotate(tagVec d, double c, double s) {
    return tagVec{c * d.x - s * d.y, s * d.x + c * d.y};
}

// Scales dir to `length` pixels from the tip and truncates toward zero. The norm of the 30 degree
// vector stands in for the 15 degree one too, since rotation keeps length up to the float-rounded
// cosine and sine.
POINT Offset(POINT tip, double length, tagVec dir, double norm) {
    return POINT{static_cast<LONG>(tip.x + length * dir.x / norm),
                 static_cast<LONG>(tip.y + length * dir.y / norm)};
}

} // namespace

tagArrowHead ArrowHeadForWidth(int width) {
    if (width == 2) return tagArrowHead{1, 10, 8};
    if (width == 4) return tagArrowHead{2, 18, 16};
    // Any width other than 2 or 4, zero and negatives included, gets the largest head.
    return tagArrowHead{3, 22, 19};
}

std::array<POINT, 6> ComputeArrowPolygon(POINT tail, POINT tip, int width) {
    const tagArrowHead head = ArrowHeadForWidth(width);
    // d points from the tip back to the tail, so the barbs fall behind the tip. Equal points would
    // make both norms zero.
    const tagVec d{static_cast<double>(tail.x - tip.x), static_cast<double>(tail.y - tip.y)};
    const double c30 = static_cast<float>(std::cos(kAngle30));
    const double s30 = static_cast<float>(std::sin(kAngle30));
    const double c15 = std::cos(kAngle15);
    const double s15 = std::sin(kAngle15);
    const tagVec plus30 = Rotate(d, c30, s30);
    const tagVec minus30 = Rotate(d, c30, -s30);
    const tagVec plus15 = Rotate(d, c15, s15);
    const tagVec minus15 = Rotate(d, c15, -s15);
    // lengthPlus serves both "+" points and lengthMinus both "-" points, so inner and outer points
    // on one side share one scale.
    const double lengthPlus = std::hypot(plus30.x, plus30.y);
    const double lengthMinus = std::hypot(minus30.x, minus30.y);
    return {tail,
            Offset(tip, head.innerLength, plus15, lengthPlus),
            Offset(tip, head.outerLength, plus30, lengthPlus),
            tip,
            Offset(tip, head.outerLength, minus30, lengthMinus),
            Offset(tip, head.innerLength, minus15, lengthMinus)};
}

namespace {

tagPointF ToPointF(POINT p) {
    return tagPointF{static_cast<float>(p.x), static_cast<float>(p.y)};
}

// Integer midpoint, rounding toward zero like the C division.
tagPointF Midpoint(POINT a, POINT b) {
    // The sum is divided as integers before the conversion to float. For example, x values 1 and 2
    // give 1, not 1.5, and -3 / 2 gives -1.
    return tagPointF{static_cast<float>((a.x + b.x) / 2), static_cast<float>((a.y + b.y) / 2)};
}

// Raises the quadratic q, s, e to a cubic, in single precision.
tagBezierF QuadraticAsCubic(tagPointF q, tagPointF s, tagPointF e) {
    // The inner control points lie two thirds of the way from each end toward s, so the cubic
    // traces the same curve as the quadratic.
    return tagBezierF{q,
                      {(q.x + 2.0f * s.x) / 3.0f, (q.y + 2.0f * s.y) / 3.0f},
                      {(e.x + 2.0f * s.x) / 3.0f, (e.y + 2.0f * s.y) / 3.0f},
                      e};
}

} // namespace

tagBrushPath ComputeBrushPath(const std::vector<POINT>& samples) {
    tagBrushPath path;
    const size_t n = samples.size();
    if (n < 3) return path;
    path.drawn = true;
    path.origin = ToPointF(samples[0]);
    tagPointF q = path.origin;
    // Runs n - 2 times, and each piece starts where the last ended. For example, with four
    // samples: piece 0 runs from p0 via p1 to mid(p1, p2), and piece 1 from there via p2 to p3.
    for (size_t i = 0; i + 3 <= n; ++i) {
        const tagPointF s = ToPointF(samples[i + 1]);
        const tagPointF e = (i + 3 < n) ? Midpoint(samples[i + 1], samples[i + 2]) : ToPointF(samples[i + 2]);
        path.segments.push_back(QuadraticAsCubic(q, s, e));
        q = e;
    }
    return path;
}

namespace {

constexpr int kAntialiasRoom = 2;

// The box is inclusive: right and bottom hold the largest coordinates, not one past them. The
// range must hold at least one point.
RECT BoxOf(const POINT* first, const POINT* last) {
    RECT r{first->x, first->y, first->x, first->y};
    for (const POINT* p = first; p != last; ++p) {
        r.left = std::min(r.left, p->x);
        r.top = std::min(r.top, p->y);
        r.right = std::max(r.right, p->x);
        r.bottom = std::max(r.bottom, p->y);
    }
    return r;
}

RECT Grown(RECT r, int by) {
    // right and bottom exclusive, hence the extra pixel
    return RECT{r.left - by, r.top - by, r.right + by + 1, r.bottom + by + 1};
}

// For example, width 5 gives 5 / 2 + 1 + 2 = 5. abs keeps a negative width from shrinking the
// reach.
int PenReach(int width) {
    return std::abs(width) / 2 + 1 + kAntialiasRoom;
}

} // namespace

RECT ItemPaintBounds(const tagPaintItem& item) {
    if (item.kind == kKindBrush) {
        if (item.points.empty()) return RECT{0, 0, 0, 0};
        return Grown(BoxOf(item.points.data(), item.points.data() + item.points.size()),
                     PenReach(item.width));
    }
    const POINT ends[2] = {{item.startX, item.startY}, {item.endX, item.endY}};
    const RECT box = BoxOf(ends, ends + 2);
    // Wrapped text may run below its box where the drawing does not clip it: allow two lines.
    if (item.kind == kKindText) {
        // For text items the width holds the font size, so 2 * |width| is about two more lines.
        // The box also gets 3 pixels on the left.
        return Grown(RECT{box.left - 3, box.top, box.right, box.bottom + 2 * std::abs(item.width)},
                     kAntialiasRoom);
    }
    if (item.kind == kKindArrow) {
        const tagArrowHead head = ArrowHeadForWidth(item.width);
        // The head reaches outerLength from the tip plus its pen. For example, width 4 grows the
        // box by 18 + 2 + 2 = 22.
        return Grown(box, head.outerLength + head.penWidth + kAntialiasRoom);
    }
    return Grown(box, PenReach(item.width));
}

RECT BrushTailBounds(const std::vector<POINT>& samples, int width) {
    if (samples.empty()) return RECT{0, 0, 0, 0};
    // With four samples or fewer, the whole stroke is boxed.
    const size_t from = samples.size() > 4 ? samples.size() - 4 : 0;
    return Grown(BoxOf(samples.data() + from, samples.data() + samples.size()), PenReach(width));
}
