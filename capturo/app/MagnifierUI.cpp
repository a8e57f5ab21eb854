// The magnifier control and its GDI drawing (size label, enlarged pixels, crosshair, texts).
#include "capturo/app/MagnifierUI.h"

#include <algorithm>
#include <cwchar>

#include "capturo/annotate/Rendering.h"
#include "capturo/app/MagnifierLayout.h"

namespace {

// Each call creates a new font, and the caller's FontHandle frees it, so every measurement and
// paint makes and drops its own.
constexpr DWORD kLabelBackground = 0x4F000000;
constexpr DWORD kPanelBackground = 0x4F0E0E0E;
constexpr COLORREF kCrosshairColour = 0xFFC64C;
constexpr COLORREF kZoomFrameColour = 0x333333;

uilib::FontHandle MakeLabelFont() {
    return uilib::FontHandle(CreateFontW(18, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, kUiFaceName));
}

// Draws with whatever font, text colour and background mode the DC has selected, so callers set
// these first.
void WriteText(HDC dc, int x, int y, const std::wstring& text) {
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

// GDI's LineTo leaves out the end point, so each line stops one pixel short of (x1, y1).
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

} // namespace

// Answers "Magnifier", the name GetClass also returns; any other name goes to the base control.
LPVOID CMagnifierUI::GetInterface(LPCTSTR name) {
    if (std::wcscmp(name, L"Magnifier") == 0) return this;
    return CControlUI::GetInterface(name);
}

// Nothing is drawn when the paint area misses the control; otherwise the DC is clipped to the
// overlap, the base control paints first, and the painter's overlay goes on top, so a false from
// the base skips the overlay.
bool CMagnifierUI::DoPaint(HDC dc, const RECT& paint, CControlUI* stop) {
    RECT area{};
    if (!IntersectRect(&area, &paint, &m_rcItem)) return true;
    CRenderClip clip;
    CRenderClip::GenerateClip(dc, area, clip);
    if (!CControlUI::DoPaint(dc, paint, stop)) return false;
    return painter_ ? painter_->PaintOverlay(dc) : true;
}

// A one-entry cache in function statics, which keeps this to a single thread; an empty text is
// never served from it and is measured every time. The width is the larger of the per-character
// width and the measured extent plus 2: a text measuring 80 pixels gives 82 when that beats the
// per-character width.
int SizeLabelDrawnWidth(const std::wstring& sizeText) {
    // Asked for on every paint and repaint of the label: the last answer is kept.
    static std::wstring lastText;
    static int lastWidth = 0;
    if (!lastText.empty() && sizeText == lastText) return lastWidth;
    int width = SizeLabelWidth(sizeText.size());
    // A DC compatible with the screen, used only to measure; if it or the font cannot be made, the
    // per-character width stands.
    uilib::MemoryDC memory(nullptr);
    uilib::FontHandle font = MakeLabelFont();
    SIZE extent{};
    if (memory && font) {
        uilib::ScopedSelect selectFont(memory.Get(), font.Get());
        if (GetTextExtentPoint32W(memory.Get(), sizeText.c_str(), static_cast<int>(sizeText.size()), &extent))
            width = std::max(width, static_cast<int>(extent.cx) + 2);
    }
    lastText = sizeText;
    lastWidth = width;
    return width;
}

// Composes the label in an off-screen bitmap of width × kSizeLabelHeight and copies it to `origin`
// in one BitBlt; if the DC or bitmap cannot be made, nothing is drawn and it still returns true.
bool DrawSizeLabel(HDC dc, const std::wstring& sizeText, POINT origin) {
    const int width = SizeLabelDrawnWidth(sizeText);
    uilib::MemoryDC memory(dc);
    uilib::BitmapHandle bitmap(CreateCompatibleBitmap(dc, width, kSizeLabelHeight));
    uilib::FontHandle font = MakeLabelFont();
    if (!memory || !bitmap) return true;
    uilib::ScopedSelect selectBitmap(memory.Get(), bitmap.Get());
    CRenderEngine::DrawColor(memory.Get(), RECT{0, 0, width, kSizeLabelHeight}, kLabelBackground);
    uilib::ScopedSelect selectFont(memory.Get(), font.Get());
    SetTextColor(memory.Get(), RGB(255, 255, 255));
    SetBkMode(memory.Get(), TRANSPARENT);
    WriteText(memory.Get(), 0, 2, sizeText);
    BitBlt(dc, origin.x, origin.y, width, kSizeLabelHeight, memory.Get(), 0, 0, SRCCOPY);
    return true;
}

// Builds the whole panel in a panel-sized bitmap: the zoom area sits at its top-left, and the
// three text lines sit below it 13 pixels apart. The enlarged pixels are read from `dc` itself,
// that is, from what the window already shows.
bool DrawMagnifier(HDC dc, const std::wstring& colourText, const RECT& panel, const RECT& zoom,
                   const RECT& source, const std::wstring& sizeText, const std::wstring& hintText) {
    const int pw = panel.right - panel.left, ph = panel.bottom - panel.top;
    const int zw = zoom.right - zoom.left, zh = zoom.bottom - zoom.top;
    uilib::MemoryDC memory(dc);
    uilib::BitmapHandle bitmap(CreateCompatibleBitmap(dc, pw, ph));
    if (!memory || !bitmap) return true;
    uilib::ScopedSelect selectBitmap(memory.Get(), bitmap.Get());
    CRenderEngine::DrawColor(memory.Get(), RECT{0, 0, pw, ph}, kPanelBackground);
    // COLORONCOLOR copies source pixels without blending, so a 20 × 20 source stretched into a 120
    // × 120 zoom gives a 6 × 6 block per pixel.
    SetStretchBltMode(memory.Get(), COLORONCOLOR);
    StretchBlt(memory.Get(), 0, 0, zw, zh, dc, source.left, source.top, source.right - source.left,
               source.bottom - source.top, SRCCOPY | CAPTUREBLT);
    {
        uilib::PenHandle cross(CreatePen(PS_SOLID, 4, kCrosshairColour));
        uilib::ScopedSelect selectPen(memory.Get(), cross.Get());
        // The crosshair lines run through the zoom area's centre; with a 120-pixel zoom they lie
        // at x 60 and y 60, and the 4-pixel pen is centred on them.
        Line(memory.Get(), zw / 2, 0, zw / 2, zh - 2);
        Line(memory.Get(), 0, zh / 2, zw, zh / 2);
    }
    {
        uilib::PenHandle frame(CreatePen(PS_SOLID, 2, kZoomFrameColour));
        uilib::ScopedSelect selectPen(memory.Get(), frame.Get());
        // The frame traces the zoom area's four edges with a 2-pixel pen.
        Line(memory.Get(), 0, 0, zw, 0);
        Line(memory.Get(), 0, 0, 0, zh);
        Line(memory.Get(), 0, zh, zw, zh);
        Line(memory.Get(), zw, 0, zw, zh);
    }
    uilib::FontHandle font = MakeLabelFont();
    uilib::ScopedSelect selectFont(memory.Get(), font.Get());
    SetTextColor(memory.Get(), RGB(255, 255, 255));
    SetBkMode(memory.Get(), TRANSPARENT);
    WriteText(memory.Get(), 5, zh + 2, colourText);
    WriteText(memory.Get(), 5, zh + 15, sizeText);
    WriteText(memory.Get(), 5, zh + 28, hintText);
    SetStretchBltMode(dc, COLORONCOLOR);
    // The finished panel reaches the window in one copy, so it is never seen half drawn.
    BitBlt(dc, panel.left, panel.top, pw, ph, memory.Get(), 0, 0, SRCCOPY);
    return true;
}
