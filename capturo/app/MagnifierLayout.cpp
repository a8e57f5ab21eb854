// Pure layout of the magnifier panel and the size label.
#include "capturo/app/MagnifierLayout.h"

#include <algorithm>
#include <cwchar>

#include "capturo/annotate/ScreenGeometry.h"

RECT MagnifierPanelRect(POINT c, const tagMagnifierGeometry& g, const std::vector<RECT>& areas) {
    RECT panel{c.x + 10, c.y + 30, c.x + 10 + g.panelWidth, c.y + 30 + g.panelHeight};
    // With zero or one area the panel is returned unflipped.
    if (areas.size() <= 1) return panel;
    const RECT area = AreaAt(areas, c);
    // For a cursor at x 1900 in an area ending at 1920, the right edge would be 2030. The panel
    // then spans 1770 to 1890, left of the cursor.
    if (panel.right > area.right) {
        panel.left = c.x - 10 - g.panelWidth;
        panel.right = c.x - 10;
    }
    if (panel.bottom > area.bottom) {
        panel.top = c.y - 10 - g.panelHeight;
        panel.bottom = c.y - 10;
    }
    return panel;
}

RECT MagnifierZoomRect(const RECT& p, const tagMagnifierGeometry& g) {
    return RECT{p.left, p.top, p.left + g.zoomWidth, p.top + g.zoomHeight};
}

RECT MagnifierSourceRect(POINT c, const tagMagnifierGeometry& g) {
    // The zoom area shows the source three times enlarged.
    const int hx = g.zoomWidth / 6;
    // Integer division: 120 / 6 = 20 and 85 / 6 = 14, so the source is 40 x 28.
    const int hy = g.zoomHeight / 6;
    return RECT{c.x - hx, c.y - hy, c.x + hx, c.y + hy};
}

std::wstring SelectionSizeText(const RECT& screen, const tagSelectionInsets& in) {
    wchar_t text[260];
    // For a 1920-wide screen with left inset 100 and right inset 200, the width reads 1620.
    std::swprintf(text, 260, L"%d x %d", static_cast<int>(screen.right - screen.left) - in.right - in.left,
                  static_cast<int>(screen.bottom - screen.top) - in.bottom - in.top);
    return text;
}

std::wstring PixelColourText(COLORREF pixel, bool hex) {
    wchar_t text[260];
    // GetRValue, GetGValue and GetBValue take the low, middle and high bytes of the COLORREF.
    const unsigned r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
    if (hex)
        std::swprintf(text, 260, L"RGB:#%02X%02X%02X", r, g, b);
    else
        std::swprintf(text, 260, L"RGB:(%d,%d,%d)", r, g, b);
    return text;
}

std::wstring ColourClipboardText(COLORREF pixel, bool hex) {
    wchar_t text[32];
    const unsigned r = GetRValue(pixel), g = GetGValue(pixel), b = GetBValue(pixel);
    if (hex)
        std::swprintf(text, 32, L"#%02X%02X%02X", r, g, b);
    else
        std::swprintf(text, 32, L"%u, %u, %u", r, g, b);
    return text;
}

int SizeLabelWidth(size_t characters) {
    // 6.5 pixels per character, rounded to the nearest: 11 characters give 71.5 + 0.5, which is
    // 72.
    return static_cast<int>(static_cast<double>(characters) * 6.5 + 0.5);
}

POINT SizeLabelOrigin(const RECT& screen, const tagSelectionInsets& in, const std::vector<RECT>& areas) {
    const int top = screen.top + in.top;
    const int left = static_cast<int>(screen.left) + in.left;
    // With top 30 and screen.top 0, 10 > 0 puts the label at 8, above the selection. With top 15
    // it goes inside, at 17.
    if (areas.size() <= 1) return POINT{left + 2, top - 20 > screen.top ? top - 22 : top + 2};
    const RECT area = AreaAt(areas, POINT{left, top});
    // Room for the widest text, "9999 x 9999".
    const int widest = SizeLabelWidth(11);
    // The max keeps the upper bound no lower than the lower one when the area is narrower than the
    // widest label, as std::clamp needs.
    const int x = std::clamp(left + 2, static_cast<int>(area.left),
                             std::max(static_cast<int>(area.left), static_cast<int>(area.right) - widest));
    // Same guard for height: the label's 20 pixels stay within the area unless the area is shorter
    // than that.
    const int y =
        std::clamp(top - 20 > area.top ? top - 22 : top + 2, static_cast<int>(area.top),
                   std::max(static_cast<int>(area.top), static_cast<int>(area.bottom) - kSizeLabelHeight));
    return POINT{x, y};
}
