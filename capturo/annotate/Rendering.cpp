// GDI+ drawing of the five kinds of items. GDI+ failures are passed over: a failing call
// leaves an item partly drawn and drawing goes on with the next one.
#include "capturo/annotate/Rendering.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "capturo/annotate/ShapeGeometry.h"

namespace {

Gdiplus::Color ToColor(uint32_t argb) {
    // Gdiplus::ARGB has the same 0xAARRGGBB layout as item colours, so the value passes through
    // unchanged.
    return Gdiplus::Color(static_cast<Gdiplus::ARGB>(argb));
}

// Arrow and brush pens: solid, round ends, flat dashes.
void RoundOff(Gdiplus::Pen& pen) {
    pen.SetDashStyle(Gdiplus::DashStyleSolid);
    pen.SetDashOffset(0.0f);
    pen.SetStartCap(Gdiplus::LineCapRound);
    pen.SetEndCap(Gdiplus::LineCapRound);
    pen.SetDashCap(Gdiplus::DashCapFlat);
}

Gdiplus::Rect NormalisedRect(int startX, int startY, int endX, int endY) {
    // The drag points may come in any order: (50, 40) to (10, 20) gives left 10, top 20, width 40,
    // height 20.
    return Gdiplus::Rect(std::min(startX, endX), std::min(startY, endY), std::abs(endX - startX),
                         std::abs(endY - startY));
}

// GenericSansSerif is null when the system has no such font (a bare Wine): check it.
std::unique_ptr<Gdiplus::Font> MakeFontFrom(const Gdiplus::FontFamily* family, float size) {
    if (!family || family->GetLastStatus() != Gdiplus::Ok) return nullptr;
    auto font = std::make_unique<Gdiplus::Font>(family, size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    if (font->GetLastStatus() != Gdiplus::Ok) return nullptr;
    return font;
}

std::unique_ptr<Gdiplus::Font> MakeTextFont(float size) {
    // kUiFaceName is used when GDI+ finds it; otherwise, or when a font cannot be made from it,
    // the generic sans-serif family is tried.
    Gdiplus::FontFamily preferred(kUiFaceName);
    const bool installed = preferred.GetLastStatus() == Gdiplus::Ok;
    const Gdiplus::FontFamily* family = installed ? &preferred : Gdiplus::FontFamily::GenericSansSerif();
    auto font = MakeFontFrom(family, size);
    if (!font) font = MakeFontFrom(Gdiplus::FontFamily::GenericSansSerif(), size);
    return font;
}

} // namespace

void DrawRectangleItem(Gdiplus::Graphics& g, int width, uint32_t color, int startX, int startY, int endX,
                       int endY) {
    Gdiplus::Pen pen(ToColor(color), static_cast<Gdiplus::REAL>(width));
    g.DrawRectangle(&pen, NormalisedRect(startX, startY, endX, endY));
}

void DrawEllipseItem(Gdiplus::Graphics& g, int width, uint32_t color, int startX, int startY, int endX,
                     int endY) {
    Gdiplus::Pen pen(ToColor(color), static_cast<Gdiplus::REAL>(width));
    g.DrawEllipse(&pen, NormalisedRect(startX, startY, endX, endY));
}

void DrawArrowItem(Gdiplus::Graphics& g, int width, uint32_t color, int startX, int startY, int endX,
                   int endY) {
    // The arrow is a six-point outline from ComputeArrowPolygon; it is stroked with the pen width
    // ArrowHeadForWidth gives and then filled in the same colour.
    const std::array<POINT, 6> polygon = ComputeArrowPolygon(POINT{startX, startY}, POINT{endX, endY}, width);
    Gdiplus::Point points[6];
    for (size_t i = 0; i < polygon.size(); ++i)
        points[i] = Gdiplus::Point(polygon[i].x, polygon[i].y);
    Gdiplus::GraphicsPath path(Gdiplus::FillModeAlternate);
    path.AddPolygon(points, 6);
    Gdiplus::Pen pen(ToColor(color), static_cast<Gdiplus::REAL>(ArrowHeadForWidth(width).penWidth));
    RoundOff(pen);
    g.DrawPath(&pen, &path);
    Gdiplus::SolidBrush brush(ToColor(color));
    g.FillPath(&brush, &path);
}

namespace {

// A Bezier piece lies inside the hull of its four points, so their box, grown by the pen's reach,
// bounds every pixel the piece can touch. Returns true when that box meets `area`, edges included.
bool SegmentNear(const tagBezierF& b, const RECT& area, float reach) {
    const float xs[4] = {b.start.x, b.control1.x, b.control2.x, b.end.x};
    const float ys[4] = {b.start.y, b.control1.y, b.control2.y, b.end.y};
    const float left = *std::min_element(xs, xs + 4) - reach, right = *std::max_element(xs, xs + 4) + reach;
    const float top = *std::min_element(ys, ys + 4) - reach, bottom = *std::max_element(ys, ys + 4) + reach;
    return right >= area.left && left <= area.right && bottom >= area.top && top <= area.bottom;
}

// With `area`, pieces whose hull (grown by the pen) misses it are left out: they add no pixel
// there, and the breaks they leave lie outside it too.
void DrawBrushStroke(Gdiplus::Graphics& g, int width, uint32_t color, const std::vector<POINT>& points,
                     const RECT* area) {
    const tagBrushPath stroke = ComputeBrushPath(points);
    if (!stroke.drawn) return;
    // The reach is half the pen width plus 3 pixels: a width of 8 reaches 7 pixels beyond the
    // curve.
    const float reach = static_cast<float>(std::abs(width)) / 2.0f + 3.0f;
    Gdiplus::GraphicsPath path;
    const Gdiplus::PointF origin(stroke.origin.x, stroke.origin.y);
    // A zero-length line at the origin opens the path there before the first piece.
    path.AddLine(origin, origin);
    bool broken = false;
    for (const tagBezierF& b : stroke.segments) {
        if (area && !SegmentNear(b, *area, reach)) {
            broken = true;
            continue;
        }
        // After skipped pieces a new figure begins, so the next kept piece is not joined to the
        // last one by a straight line.
        if (broken) path.StartFigure();
        broken = false;
        path.AddBezier(Gdiplus::PointF(b.start.x, b.start.y), Gdiplus::PointF(b.control1.x, b.control1.y),
                       Gdiplus::PointF(b.control2.x, b.control2.y), Gdiplus::PointF(b.end.x, b.end.y));
    }
    Gdiplus::Pen pen(ToColor(color), static_cast<Gdiplus::REAL>(width));
    RoundOff(pen);
    g.DrawPath(&pen, &path);
}

} // namespace

void DrawBrushItem(Gdiplus::Graphics& g, int width, uint32_t color, const std::vector<POINT>& points) {
    // With no area, every piece is drawn.
    DrawBrushStroke(g, width, color, points, nullptr);
}

void DrawTextItem(Gdiplus::Graphics& g, int size, uint32_t color, int startX, int startY, int endX, int endY,
                  const std::wstring& text) {
    std::unique_ptr<Gdiplus::Font> font = MakeTextFont(static_cast<Gdiplus::REAL>(size));
    if (!font) return;
    // The layout box starts 3 pixels left of the item's left edge, and its right edge ends 6
    // pixels inside endX.
    const Gdiplus::RectF layout(static_cast<Gdiplus::REAL>(startX - 3), static_cast<Gdiplus::REAL>(startY),
                                static_cast<Gdiplus::REAL>(endX - startX - 3),
                                static_cast<Gdiplus::REAL>(endY - startY));
    Gdiplus::SolidBrush brush(ToColor(color));
    Gdiplus::StringFormat format;
    g.DrawString(text.c_str(), static_cast<INT>(text.size()), font.get(), layout, &format, &brush);
}

void DrawPaintItem(Gdiplus::Graphics& g, const tagPaintItem& item) {
    // A kind outside 1 to 5 draws nothing.
    switch (item.kind) {
    case kKindRectangle:
        DrawRectangleItem(g, item.width, item.color, item.startX, item.startY, item.endX, item.endY);
        break;
    case kKindEllipse:
        DrawEllipseItem(g, item.width, item.color, item.startX, item.startY, item.endX, item.endY);
        break;
    case kKindArrow:
        DrawArrowItem(g, item.width, item.color, item.startX, item.startY, item.endX, item.endY);
        break;
    case kKindBrush:
        DrawBrushItem(g, item.width, item.color, item.points);
        break;
    case kKindText:
        DrawTextItem(g, item.width, item.color, item.startX, item.startY, item.endX, item.endY, item.text);
        break;
    default:
        break;
    }
}

namespace {

bool InClosedRange(LONG v, LONG low, LONG high) {
    return v >= low && v <= high;
}

} // namespace

bool ShouldDrawCurrentItem(const tagPaintScene& scene) {
    const tagPaintItem* item = scene.currentItem;
    // The item in progress is drawn only while the button is down.
    if (!item || !scene.buttonDown) return false;
    // Both end coordinates must be positive and all four must lie within the selection, edges
    // included; an end still equal to the drag start means no drag yet, so nothing is drawn.
    if (item->endX <= 0 || item->endY <= 0) return false;
    const RECT& s = scene.selection;
    if (!InClosedRange(item->startX, s.left, s.right) || !InClosedRange(item->endX, s.left, s.right))
        return false;
    if (!InClosedRange(item->startY, s.top, s.bottom) || !InClosedRange(item->endY, s.top, s.bottom))
        return false;
    return !(item->endX == scene.dragStart.x && item->endY == scene.dragStart.y);
}

namespace {

// An item wholly outside the area being painted would add no pixel, so it is not drawn: a
// brush move repaints a few pixels and should not pay for every other item.
bool TouchesClip(const tagPaintItem& item, bool clipped, const RECT& clip) {
    // Without a clip every item is drawn; with one, only the items whose paint bounds overlap it.
    if (!clipped) return true;
    const RECT bounds = ItemPaintBounds(item);
    RECT common;
    return ::IntersectRect(&common, &bounds, &clip) != FALSE;
}

void PrepareGraphics(Gdiplus::Graphics& g) {
    // Shapes and text are anti-aliased on every surface.
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
}

void DrawClipped(Gdiplus::Graphics& g, const tagPaintItem& item, bool clipped, const RECT& clip) {
    // Only brush strokes are cut down to the clip piece by piece; other items are drawn whole and
    // limited by the buffer's edges or the Graphics clip.
    if (clipped && item.kind == kKindBrush) {
        DrawBrushStroke(g, item.width, item.color, item.points, &clip);
    } else {
        DrawPaintItem(g, item);
    }
}

void DrawScene(Gdiplus::Graphics& g, const tagPaintScene& scene, bool clipped, const RECT& clip) {
    if (scene.items) {
        // Committed items come first, so the item in progress is drawn over them.
        for (const tagPaintItem& item : *scene.items) {
            if (TouchesClip(item, clipped, clip)) DrawClipped(g, item, clipped, clip);
        }
    }
    if (ShouldDrawCurrentItem(scene)) DrawClipped(g, *scene.currentItem, clipped, clip);
}

LONG Area(const RECT& r) {
    // Width times height; an empty rectangle gives 0.
    return (r.right - r.left) * (r.bottom - r.top);
}

// The surface of the bitmap selected into `dc`, empty for a DC without one.
RECT SurfaceOf(HDC dc) {
    BITMAP desc{};
    HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
    if (!bitmap || ::GetObjectW(bitmap, sizeof(desc), &desc) != sizeof(desc)) return RECT{0, 0, 0, 0};
    return RECT{0, 0, desc.bmWidth, desc.bmHeight};
}

// GDI+ on a DC works over each item's whole extent; for a small area (a brush move) it is far
// cheaper to draw into a copy of just that area, shifted by whole pixels, and copy it back.
bool DrawThroughSmallBuffer(HDC dc, const tagPaintScene& scene, const RECT& clip) {
    const RECT surface = SurfaceOf(dc);
    // The buffer is used only when the clip covers at most a quarter of the surface. On 1920 x
    // 1080, a 100 x 100 clip (10000 x 4 = 40000) qualifies, but a 1000 x 600 clip (2400000) does
    // not. A DC without a bitmap falls back as well.
    if (Area(surface) == 0 || Area(clip) * 4 > Area(surface)) return false;
    const int width = clip.right - clip.left;
    const int height = clip.bottom - clip.top;
    uilib::MemoryDC buffer(dc);
    uilib::BitmapHandle pixels(::CreateCompatibleBitmap(dc, width, height));
    if (!buffer || !pixels) return false;
    // The area's current pixels are copied in first, so the items are drawn over what the DC
    // already shows.
    uilib::ScopedSelect select(buffer.Get(), pixels.Get());
    ::BitBlt(buffer.Get(), 0, 0, width, height, dc, clip.left, clip.top, SRCCOPY);
    {
        // The Graphics is destroyed at the end of this scope, before the buffer is copied back, so
        // its drawing is finished when the copy runs.
        Gdiplus::Graphics g(buffer.Get());
        PrepareGraphics(g);
        // Shifting by the clip's corner maps the screen point (clip.left, clip.top) to the
        // buffer's (0, 0), so items keep their own coordinates.
        g.TranslateTransform(static_cast<Gdiplus::REAL>(-clip.left), static_cast<Gdiplus::REAL>(-clip.top));
        DrawScene(g, scene, true, clip);
    }
    ::BitBlt(dc, clip.left, clip.top, width, height, buffer.Get(), 0, 0, SRCCOPY);
    return true;
}

} // namespace

void DrawPaintItems(HDC dc, const tagPaintScene& scene) {
    RECT clip{};
    const int clipKind = ::GetClipBox(dc, &clip);
    // An empty clip region means there is nothing to paint.
    if (clipKind == NULLREGION) return;
    // When the clip box cannot be read, everything is drawn unclipped.
    const bool clipped = clipKind != ERROR;
    if (clipped && DrawThroughSmallBuffer(dc, scene, clip)) return;
    Gdiplus::Graphics g(dc);
    PrepareGraphics(g);
    if (clipped) {
        // On the direct path, this keeps pixels outside the clip box unchanged.
        g.SetClip(Gdiplus::Rect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    }
    DrawScene(g, scene, clipped, clip);
}

uilib::BitmapHandle ComposeSelectionBitmap(HBITMAP desktopImage, const tagPaintScene& scene,
                                           const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // An empty or inverted rect, or no desktop image, gives an empty handle.
    if (!desktopImage || width <= 0 || height <= 0) return {};
    uilib::WindowDC screen(nullptr);
    uilib::MemoryDC source(screen.Get());
    uilib::MemoryDC target(screen.Get());
    if (!source || !target) return {};
    uilib::ScopedSelect selectDesktop(source.Get(), desktopImage);
    // The items are drawn straight onto desktopImage while it is selected, so the bitmap passed in
    // is changed, and the copy below takes the annotated pixels.
    DrawPaintItems(source.Get(), scene);
    // The bitmap is made compatible with the memory DC, which has desktopImage selected, so the
    // result takes that bitmap's format.
    uilib::BitmapHandle result(::CreateCompatibleBitmap(source.Get(), width, height));
    if (!result) return {};
    {
        // The selection ends with this scope, so the result is no longer selected into a DC when
        // it is returned.
        uilib::ScopedSelect selectResult(target.Get(), result.Get());
        ::BitBlt(target.Get(), 0, 0, width, height, source.Get(), rect.left, rect.top, SRCCOPY | CAPTUREBLT);
    }
    return result;
}
