// CRenderEngine: fills, frames, text and bitmap drawing. Failing GDI calls are passed over:
// a bad handle or an empty rectangle simply draws nothing.
#include "uilib/render/RenderEngine.h"

#include <algorithm>

#include "uilib/core/Handles.h"
#include "uilib/core/UIManager.h"
#include "uilib/image/ImageAttribute.h"
#include "uilib/render/NinePatch.h"

namespace {

// Keeps the red, green and blue bytes of 0xAARRGGBB and drops alpha.
COLORREF ToColorRef(DWORD argb) {
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// One premultiplied pixel, stretched by AlphaBlend over the rectangle.
void BlendSolid(HDC hDC, const RECT& rc, DWORD argb) {
    BYTE* bits = nullptr;
    uilib::BitmapHandle pixel(CRenderEngine::CreateARGB32Bitmap(hDC, 1, 1, &bits));
    if (!pixel || !bits) return;
    // The DIB stores bytes as blue, green, red, alpha, and AC_SRC_ALPHA expects colour
    // premultiplied by alpha: 0x80FF0000 gives a 128 and a red byte of 255*128/255 = 128.
    BYTE a = BYTE(argb >> 24);
    bits[0] = BYTE((argb & 0xFF) * a / 255);
    bits[1] = BYTE(((argb >> 8) & 0xFF) * a / 255);
    bits[2] = BYTE(((argb >> 16) & 0xFF) * a / 255);
    bits[3] = a;
    uilib::MemoryDC mem(hDC);
    uilib::ScopedSelect select(mem.Get(), pixel.Get());
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, mem.Get(), 0, 0, 1, 1, bf);
}

// AlphaBlend is used whenever the bitmap has per-pixel alpha or a fade is asked for, with uFade as
// the constant alpha. Otherwise BitBlt copies a same-sized piece and StretchBlt scales one.
void BlitPiece(HDC hDC, HDC hMem, const RECT& d, const RECT& s, bool bAlpha, BYTE uFade) {
    int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
    if (bAlpha || uFade < 255) {
        BLENDFUNCTION bf = {AC_SRC_OVER, 0, uFade, BYTE(bAlpha ? AC_SRC_ALPHA : 0)};
        ::AlphaBlend(hDC, d.left, d.top, dw, dh, hMem, s.left, s.top, sw, sh, bf);
    } else if (dw == sw && dh == sh) {
        ::BitBlt(hDC, d.left, d.top, dw, dh, hMem, s.left, s.top, SRCCOPY);
    } else {
        ::StretchBlt(hDC, d.left, d.top, dw, dh, hMem, s.left, s.top, sw, sh, SRCCOPY);
    }
}

// Tiles the source over the destination in whole source-sized steps on the tiled axes.
void TilePiece(HDC hDC, HDC hMem, const RECT& d, const RECT& s, bool bAlpha, BYTE uFade, bool xtiled,
               bool ytiled) {
    int sw = s.right - s.left, sh = s.bottom - s.top;
    // A non-tiled axis steps by the whole destination, so it runs once and stretches. A tiled axis
    // steps by the source size, and the last tile takes only the source it needs: a destination 50
    // wide with a source 20 wide gives tiles at 0, 20 and 40, the last one 10 wide from 10 source
    // pixels.
    int stepX = xtiled ? sw : d.right - d.left;
    int stepY = ytiled ? sh : d.bottom - d.top;
    // An empty source or destination would never advance the loops.
    if (stepX <= 0 || stepY <= 0) return;
    for (int y = d.top; y < d.bottom; y += stepY) {
        for (int x = d.left; x < d.right; x += stepX) {
            RECT dd = {x, y, std::min<LONG>(x + stepX, d.right), std::min<LONG>(y + stepY, d.bottom)};
            RECT ss = s;
            if (xtiled) ss.right = ss.left + (dd.right - dd.left);
            if (ytiled) ss.bottom = ss.top + (dd.bottom - dd.top);
            BlitPiece(hDC, hMem, dd, ss, bAlpha, uFade);
        }
    }
}

HPEN MakePen(int nSize, DWORD color, int nStyle) {
    LOGBRUSH lb = {BS_SOLID, ToColorRef(color), 0};
    // ExtCreatePen needs PS_GEOMETRIC for styled pens wider than one pixel. The width is raised to
    // at least 1, and flat caps keep the line ends at the given points.
    return ::ExtCreatePen(PS_GEOMETRIC | DWORD(nStyle) | PS_ENDCAP_FLAT | PS_JOIN_MITER,
                          DWORD(std::max(1, nSize)), &lb, 0, nullptr);
}

} // namespace

HBITMAP CRenderEngine::CreateARGB32Bitmap(HDC hDC, int cx, int cy, BYTE** ppBits) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    // A negative height makes the DIB top-down, so row 0 of the pixels is the top of the image.
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (ppBits) *ppBits = static_cast<BYTE*>(bits);
    return bmp;
}

void CRenderEngine::DrawColor(HDC hDC, const RECT& rc, DWORD color) {
    BYTE alpha = BYTE(color >> 24);
    if (!hDC || alpha == 0 || IsEmptyRect(rc)) return;
    // Partial alpha goes through a one-pixel AlphaBlend. Full alpha uses ExtTextOutW with
    // ETO_OPAQUE and no text, which fills rc with the background colour.
    if (alpha < 255) {
        BlendSolid(hDC, rc, color);
        return;
    }
    ::SetBkColor(hDC, ToColorRef(color));
    ::ExtTextOutW(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

void CRenderEngine::DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical,
                                 int) {
    if (!hDC || IsEmptyRect(rc)) return;
    // GradientFill takes 16-bit channels, so each byte becomes the high byte: 0xFF becomes 0xFF00.
    auto channel = [](DWORD c, int shift) { return COLOR16((c >> shift & 0xFF) << 8); };
    TRIVERTEX v[2] = {{rc.left, rc.top, channel(dwFirst, 16), channel(dwFirst, 8), channel(dwFirst, 0),
                       channel(dwFirst, 24)},
                      {rc.right, rc.bottom, channel(dwSecond, 16), channel(dwSecond, 8), channel(dwSecond, 0),
                       channel(dwSecond, 24)}};
    // Vertex 0 is the upper-left and vertex 1 the lower-right corner of the filled rectangle.
    GRADIENT_RECT g = {0, 1};
    ::GradientFill(hDC, v, 2, &g, 1, bVertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void CRenderEngine::DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor) {
    if (!hDC || nSize <= 0 || IsEmptyRect(rc) || (dwPenColor >> 24) == 0) return;
    // Four filled bands keep the frame inside rc and honour alpha like DrawColor.
    int w = std::min<int>(nSize, (rc.right - rc.left + 1) / 2);
    // Bands are capped at half the size, rounded up. The top and bottom bands span the full width,
    // and the side bands fill only between them: 10 by 10 with nSize 3 gives top rows 0-3, bottom
    // rows 7-10, and side columns 0-3 and 7-10 over rows 3-7.
    int h = std::min<int>(nSize, (rc.bottom - rc.top + 1) / 2);
    DrawColor(hDC, {rc.left, rc.top, rc.right, rc.top + h}, dwPenColor);
    DrawColor(hDC, {rc.left, rc.bottom - h, rc.right, rc.bottom}, dwPenColor);
    DrawColor(hDC, {rc.left, rc.top + h, rc.left + w, rc.bottom - h}, dwPenColor);
    DrawColor(hDC, {rc.right - w, rc.top + h, rc.right, rc.bottom - h}, dwPenColor);
}

void CRenderEngine::DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize,
                                  DWORD dwPenColor) {
    if (!hDC || nSize <= 0 || IsEmptyRect(rc)) return;
    uilib::PenHandle pen(MakePen(nSize, dwPenColor, PS_SOLID));
    uilib::ScopedSelect selectPen(hDC, pen.Get());
    // The hollow brush leaves the inside of the rounded rectangle unpainted, so only the outline
    // is drawn.
    uilib::ScopedSelect selectBrush(hDC, ::GetStockObject(HOLLOW_BRUSH));
    ::RoundRect(hDC, rc.left, rc.top, rc.right, rc.bottom, width, height);
}

void CRenderEngine::DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle) {
    if (!hDC || nSize <= 0) return;
    uilib::PenHandle pen(MakePen(nSize, dwPenColor, nStyle));
    uilib::ScopedSelect selectPen(hDC, pen.Get());
    // The current position is saved and put back after LineTo, so callers keep their own.
    POINT old;
    ::MoveToEx(hDC, rc.left, rc.top, &old);
    ::LineTo(hDC, rc.right, rc.bottom);
    ::MoveToEx(hDC, old.x, old.y, nullptr);
}

void CRenderEngine::DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText,
                             DWORD dwTextColor, int iFont, UINT uStyle) {
    if (!hDC || !pstrText) return;
    HFONT font = pManager ? pManager->GetFont(iFont) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    uilib::ScopedSelect selectFont(hDC, font);
    // Transparent mode draws only the glyphs over what is already there. Mode and colour are
    // restored afterwards, and DT_NOPREFIX keeps ampersands literal.
    int oldMode = ::SetBkMode(hDC, TRANSPARENT);
    COLORREF oldColor = ::SetTextColor(hDC, ToColorRef(dwTextColor));
    ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_NOPREFIX);
    ::SetTextColor(hDC, oldColor);
    ::SetBkMode(hDC, oldMode);
}

SIZE CRenderEngine::GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont,
                                UINT uStyle) {
    // The 9999 box is the starting bound DT_CALCRECT works from, and it also sets the wrap width
    // when uStyle asks for word breaks.
    RECT rc = {0, 0, 9999, 9999};
    if (!hDC || !pstrText) return {0, 0};
    HFONT font = pManager ? pManager->GetFont(iFont) : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    uilib::ScopedSelect selectFont(hDC, font);
    ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_CALCRECT | DT_NOPREFIX);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

void CRenderEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rc, const RECT& rcPaint,
                              const RECT& rcBmpPart, const RECT& rcCorners, bool bAlpha, BYTE uFade,
                              bool bHole, bool xtiled, bool ytiled) {
    if (!hDC || !hBitmap || uFade == 0) return;
    RECT visible;
    // Nothing is drawn when rc lies wholly outside the area being painted.
    if (!::IntersectRect(&visible, &rc, &rcPaint)) return;
    uilib::MemoryDC mem(hDC);
    if (!mem) return;
    uilib::ScopedSelect select(mem.Get(), hBitmap);
    for (uilib::ImagePiece& piece : uilib::SplitNinePatch(rc, rcBmpPart, rcCorners, bHole)) {
        bool centre = piece.dest.left == rc.left + rcCorners.left &&
                      piece.dest.top == rc.top + rcCorners.top &&
                      piece.dest.right == rc.right - rcCorners.right &&
                      piece.dest.bottom == rc.bottom - rcCorners.bottom;
        // A tiled centre is drawn whole through TilePiece, without cropping to the visible area.
        // Every other piece is cropped first and skipped when nothing of it shows.
        if ((xtiled || ytiled) && centre) {
            TilePiece(hDC, mem.Get(), piece.dest, piece.source, bAlpha, uFade, xtiled, ytiled);
            continue;
        }
        if (!uilib::CropPiece(piece, visible)) continue;
        BlitPiece(hDC, mem.Get(), piece.dest, piece.source, bAlpha, uFade);
    }
}

bool CRenderEngine::DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rc, const RECT& rcPaint,
                                    LPCTSTR pStrImage, LPCTSTR pStrModify) {
    if (!hDC || !pManager || !pStrImage || !*pStrImage) return false;
    uilib::ImageAttribute attr;
    uilib::ParseImageAttribute(pStrImage, attr);
    if (pStrModify) uilib::ParseImageAttribute(pStrModify, attr);
    if (attr.file.empty()) return false;
    const TImageInfo* image = pManager->GetImageEx(
        attr.file.c_str(), attr.resType.empty() ? nullptr : attr.resType.c_str(), attr.mask);
    if (!image || !image->hBitmap) return false;

    RECT dest = rc;
    if (attr.hasDest) {
        // dest offsets are relative to rc's top-left and cut off at its right and bottom: rc
        // starting at (100, 50) with dest '2,2,18,18' draws at (102, 52, 118, 68).
        dest = {rc.left + attr.dest.left, rc.top + attr.dest.top, rc.left + attr.dest.right,
                rc.top + attr.dest.bottom};
        if (dest.right > rc.right) dest.right = rc.right;
        if (dest.bottom > rc.bottom) dest.bottom = rc.bottom;
    }
    RECT source = {0, 0, image->nX, image->nY};
    if (attr.hasSource) {
        source = attr.source;
        // The source is clamped to the image size.
        source.right = std::min<LONG>(source.right, image->nX);
        source.bottom = std::min<LONG>(source.bottom, image->nY);
    }
    // An empty dest or source draws nothing but still reports the image as found.
    if (IsEmptyRect(dest) || IsEmptyRect(source)) return true;
    DrawImage(hDC, image->hBitmap, dest, rcPaint, source, attr.corner, image->bAlpha, attr.fade, attr.hole,
              attr.xtiled, attr.ytiled);
    return true;
}
