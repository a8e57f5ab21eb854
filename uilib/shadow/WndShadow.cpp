// Drop shadow: pixel rendering (pure) and the layered window that follows its parent.
#include "uilib/shadow/WndShadow.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "uilib/core/Platform.h"

namespace {

const wchar_t kShadowClass[] = L"UIShadowWnd";
HINSTANCE g_instance = nullptr;
// Key under which ParentProc is attached to the parent and later removed; SetWindowSubclass and
// RemoveWindowSubclass must pass the same one.
constexpr UINT_PTR kSubclassId = 0x5AD0;
constexpr int kMaxSize = 64;

// Scales each colour channel by alpha with rounding, because UpdateLayeredWindow with AC_SRC_ALPHA
// expects premultiplied pixels; channel 200 at alpha 128 gives (25600 + 127) / 255 = 100.
uint32_t Premultiply(uint32_t bgra) {
    uint32_t a = bgra >> 24;
    auto channel = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (channel((bgra >> 16) & 0xFF) << 16) | (channel((bgra >> 8) & 0xFF) << 8) |
           channel(bgra & 0xFF);
}

// Maps a destination coordinate to the source along one axis of a nine-part stretch.
int SourceCoord(int d, int destLen, int srcLen, int head, int tail) {
    // The borders are clamped into the source first, so head + tail never exceeds srcLen.
    head = std::clamp(head, 0, srcLen);
    tail = std::clamp(tail, 0, srcLen - head);
    // Example: destLen 15, srcLen 30, head and tail 10 each: 20 ≥ 15, so d scales evenly and d =
    // 14 maps to 28.
    if (head + tail >= destLen) { // too small for the fixed borders: squeeze everything
        return std::min(srcLen - 1, static_cast<int>(static_cast<long long>(d) * srcLen / destLen));
    }
    // With destLen 100, srcLen 30 and head and tail 10: d = 5 maps to 5 in the head, d = 95 to 30
    // - 5 = 25 in the tail, and d = 50 to 10 + 40 * 10 / 80 = 15 in the stretched middle.
    if (d < head) return d;
    if (d >= destLen - tail) return srcLen - (destLen - d);
    int srcMid = srcLen - head - tail, destMid = destLen - head - tail;
    // When the borders use up the whole source, the middle has no pixels of its own, so column
    // head, held inside the image, is repeated.
    if (srcMid <= 0) return std::min(head, srcLen - 1);
    return head + static_cast<int>(static_cast<long long>(d - head) * srcMid / destMid);
}

bool InCentre(int d, int destLen, int head, int tail) {
    return d >= head && d < destLen - tail;
}

// 0 inside the inner rectangle, growing to 1 at the outer edge.
double EdgeDistance(int x, int y, int size, int cx, int cy) {
    // dx and dy are how far the pixel lies outside the inner rectangle; with size 10 and cx 100, x
    // = 0 gives 10 and x = 95 gives 95 - 89 = 6. Dividing by size + 1 keeps a straight edge below
    // 1 (10 / 11), while corner diagonals reach the clamp, which rounds the corners.
    double dx = std::max({0, size - x, x - (cx - 1 - size)});
    double dy = std::max({0, size - y, y - (cy - 1 - size)});
    return std::min(1.0, std::sqrt(dx * dx + dy * dy) / (size + 1));
}

} // namespace

namespace uilib {

// Grows the parent rectangle by size on every side, then shifts it: parent {100,100,500,400}, size
// 10, position {3,5} gives {93,95,513,415}.
RECT ShadowRectFor(const RECT& parent, int size, POINT position) {
    return {parent.left - size + position.x, parent.top - size + position.y, parent.right + size + position.x,
            parent.bottom + size + position.y};
}

std::vector<uint32_t> RenderImageShadow(const ShadowImage& image, int cx, int cy) {
    // Zero pixels are fully transparent, so a rejected image yields an invisible shadow of the
    // right size.
    std::vector<uint32_t> out(static_cast<size_t>(std::max(cx, 0)) * std::max(cy, 0), 0);
    // Rejects images holding fewer than width × height pixels, which keeps every source index
    // below in range.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < size_t(image.width) * image.height)
        return out;
    const RECT& c = image.corner;
    // The centre is left out only when both pairs of borders fit; otherwise the whole image is
    // squeezed and drawn.
    bool corners = c.left + c.right < cx && c.top + c.bottom < cy;
    for (int y = 0; y < cy; ++y) {
        int sy = SourceCoord(y, cy, image.height, c.top, c.bottom);
        bool centreRow = InCentre(y, cy, c.top, c.bottom);
        for (int x = 0; x < cx; ++x) {
            if (corners && centreRow && InCentre(x, cx, c.left, c.right)) continue;
            int sx = SourceCoord(x, cx, image.width, c.left, c.right);
            out[size_t(y) * cx + x] = Premultiply(image.pixels[size_t(sy) * image.width + sx]);
        }
    }
    return out;
}

std::vector<uint32_t> RenderGradientShadow(COLORREF color, unsigned darkness, unsigned sharpness, int size,
                                           int cx, int cy) {
    std::vector<uint32_t> out(static_cast<size_t>(std::max(cx, 0)) * std::max(cy, 0), 0);
    darkness = std::min(darkness, 255u);
    // Sharpness 1 to 20 maps to exponents 1.2 to 5; the default 5 gives 2, squaring the fade.
    double exponent = 1.0 + std::clamp(sharpness, 1u, 20u) / 5.0;
    // COLORREF keeps red in its low byte while the DIB pixel keeps blue there, so red and blue
    // trade places.
    uint32_t bgr = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            // Example with size 10, cx 100, darkness 150, sharpness 5: an edge pixel at x = 0 has
            // distance 10 / 11, fade (1 / 11)² ≈ 0.008 and alpha 1; pixels in the inner rectangle
            // get the full 150.
            double fade = size > 0 ? std::pow(1.0 - EdgeDistance(x, y, size, cx, cy), exponent) : 1.0;
            uint32_t a = static_cast<uint32_t>(std::lround(darkness * fade));
            out[size_t(y) * cx + x] = Premultiply((a << 24) | bgr);
        }
    }
    return out;
}

} // namespace uilib

bool CWndShadow::Initialize(HINSTANCE hInstance) {
    g_instance = hInstance;
    WNDCLASSEXW wc = {sizeof wc};
    // An already registered class counts as success, so repeated calls are harmless.
    if (GetClassInfoExW(hInstance, kShadowClass, &wc)) return true;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = hInstance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kShadowClass;
    return RegisterClassExW(&wc) != 0;
}

CWndShadow::~CWndShadow() {
    Detach();
}

void CWndShadow::Create(HWND parent) {
    // Releases any earlier parent's subclass and shadow window before attaching to a new parent.
    Detach();
    if (!IsWindow(parent)) return;
    if (g_instance == nullptr) Initialize(GetModuleHandleW(nullptr));
    // Owned by the parent's owner, not the parent: an owned window always sits above its owner.
    HWND owner = GetWindow(parent, GW_OWNER);
    // Created at zero size; with the layered style, WS_EX_TRANSPARENT lets mouse input fall
    // through, and WS_EX_TOOLWINDOW keeps it off the taskbar.
    m_hWnd =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, kShadowClass,
                        nullptr, WS_POPUP, 0, 0, 0, 0, owner, nullptr, g_instance, nullptr);
    if (m_hWnd == nullptr) return;
    m_hParent = parent;
    // The object pointer is the subclass data that ParentProc casts back, so the object must
    // outlive the subclass; Detach and the destructor remove it.
    SetWindowSubclass(parent, ParentProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    // Clearing the rendered size forces Sync to render and size the new window.
    m_szRendered = {0, 0};
    Sync();
}

void CWndShadow::Detach() {
    if (m_hParent != nullptr) RemoveWindowSubclass(m_hParent, ParentProc, kSubclassId);
    if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    m_hParent = nullptr;
    m_hWnd = nullptr;
}

bool CWndShadow::SetSize(int size) {
    if (size < 0 || size > kMaxSize) return false;
    m_nSize = size;
    // Keeps the offset within ±size, the rule SetPosition enforces; an offset of 8 under a new
    // size of 4 becomes 4.
    m_ptOffset.x = std::clamp<int>(m_ptOffset.x, -size, size);
    m_ptOffset.y = std::clamp<int>(m_ptOffset.y, -size, size);
    // Each setter that changes the pixels clears the rendered size, so Sync renders again even
    // when the size is unchanged.
    m_szRendered = {0, 0};
    Sync();
    return true;
}

bool CWndShadow::SetPosition(int x, int y) {
    // The offset only moves the shadow, not its pixels, so the rendered size is kept and Sync just
    // repositions it.
    if (std::abs(x) > m_nSize || std::abs(y) > m_nSize) return false;
    m_ptOffset = {x, y};
    Sync();
    return true;
}

bool CWndShadow::SetDarkness(unsigned darkness) {
    if (darkness > 255) return false;
    m_nDarkness = darkness;
    m_szRendered = {0, 0};
    Sync();
    return true;
}

bool CWndShadow::SetSharpness(unsigned sharpness) {
    if (sharpness < 1 || sharpness > 20) return false;
    m_nSharpness = sharpness;
    m_szRendered = {0, 0};
    Sync();
    return true;
}

bool CWndShadow::SetColor(COLORREF color) {
    m_color = color & 0xFFFFFF;
    m_szRendered = {0, 0};
    Sync();
    return true;
}

bool CWndShadow::SetImage(const void* bgraPixels, int width, int height, const RECT& corner) {
    if (bgraPixels == nullptr || width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    const auto* p = static_cast<const uint32_t*>(bgraPixels);
    // From now on Redraw uses this image rather than the gradient, since it chooses by
    // m_image.width.
    m_image.pixels.assign(p, p + size_t(width) * height);
    m_image.width = width;
    m_image.height = height;
    m_image.corner = corner;
    m_szRendered = {0, 0};
    Sync();
    return true;
}

void CWndShadow::Show(bool show) {
    m_bShow = show;
    Sync();
}

bool CWndShadow::ShouldShow() const {
    // Also hidden while the parent is minimised or maximised, and when size is 0.
    return m_bShow && m_nSize > 0 && IsWindowVisible(m_hParent) && !IsIconic(m_hParent) &&
           !IsZoomed(m_hParent);
}

void CWndShadow::Sync() {
    if (m_hWnd == nullptr || m_hParent == nullptr) return;
    if (!ShouldShow()) {
        ShowWindow(m_hWnd, SW_HIDE);
        return;
    }
    RECT parent{};
    GetWindowRect(m_hParent, &parent);
    RECT rc = uilib::ShadowRectFor(parent, m_nSize, m_ptOffset);
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    // Renders only on a size change or after a setter cleared m_szRendered; moves alone reuse the
    // layered window's bitmap.
    if (size.cx != m_szRendered.cx || size.cy != m_szRendered.cy) {
        m_szRendered = size;
        Redraw();
    }
    bool wasVisible = IsWindowVisible(m_hWnd) != FALSE;
    // Inserting after m_hParent places the shadow directly behind the parent; SWP_NOSIZE because
    // the window's size comes from UpdateLayeredWindow in Redraw.
    SetWindowPos(m_hWnd, m_hParent, rc.left, rc.top, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE);
    if (!wasVisible && uilib::IsWine()) RaiseParentOverShadow();
}

// A window being shown lands on top of the X stack under Wine whatever its place in the z-order,
// and only raises are carried over to X. So the shadow goes first for a moment, making the
// parent's raise a real change of order that lifts the parent over it. Windows keeps the place
// that the SetWindowPos above gave, behind the parent.
void CWndShadow::RaiseParentOverShadow() {
    const UINT flags = SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, flags);
    SetWindowPos(m_hParent, HWND_TOP, 0, 0, 0, 0, flags);
}

void CWndShadow::Redraw() {
    const SIZE size = m_szRendered;
    if (size.cx <= 0 || size.cy <= 0) return;
    std::vector<uint32_t> pixels =
        m_image.width > 0
            ? uilib::RenderImageShadow(m_image, size.cx, size.cy)
            : uilib::RenderGradientShadow(m_color, m_nDarkness, m_nSharpness, m_nSize, size.cx, size.cy);
    BITMAPINFO bi = {};
    // A negative height makes a top-down DIB, matching the row order of the rendered pixels, one
    // uint32_t per 32-bit pixel.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB};
    void* bits = nullptr;
    uilib::WindowDC screen(nullptr);
    uilib::BitmapHandle bitmap(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    uilib::MemoryDC memory(screen.Get());
    if (!bitmap || !memory || bits == nullptr) return;
    std::copy(pixels.begin(), pixels.end(), static_cast<uint32_t*>(bits));
    uilib::ScopedSelect select(memory.Get(), bitmap.Get());
    RECT parent{};
    GetWindowRect(m_hParent, &parent);
    // The destination comes from the parent's current rectangle, the same place Sync then moves
    // the window to.
    RECT rc = uilib::ShadowRectFor(parent, m_nSize, m_ptOffset);
    POINT dst = {rc.left, rc.top}, src = {0, 0};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // Sets position, size and per-pixel alpha together; the const_cast is needed only because the
    // SIZE parameter is not const.
    UpdateLayeredWindow(m_hWnd, screen.Get(), &dst, const_cast<SIZE*>(&size), memory.Get(), &src, 0, &blend,
                        ULW_ALPHA);
}

// No exception leaves the subclass procedure: the shadow's own steps (a render may fail to
// allocate) are guarded one by one, so the parent's message is passed on exactly once.
LRESULT CALLBACK CWndShadow::ParentProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR data) {
    auto* self = reinterpret_cast<CWndShadow*>(data);
    auto guarded = [](auto step) {
        try {
            step();
        } catch (...) {
        }
    };
    switch (msg) {
    case WM_WINDOWPOSCHANGED:
    case WM_SIZE: {
        // The parent's own handling runs first, so GetWindowRect in Sync sees its new place and
        // size.
        LRESULT r = DefSubclassProc(hWnd, msg, wParam, lParam);
        guarded([self] { self->Sync(); });
        return r;
    }
    case WM_SHOWWINDOW:
        // Sent before the visibility changes, so a hide is applied here and a show after it.
        if (!wParam && self->m_hWnd) ShowWindow(self->m_hWnd, SW_HIDE);
        break;
    case WM_NCDESTROY: {
        LRESULT r = DefSubclassProc(hWnd, msg, wParam, lParam);
        // WM_NCDESTROY is the parent's last message, so the subclass and shadow window are
        // released here.
        guarded([self] { self->Detach(); });
        return r;
    }
    default:
        break;
    }
    return DefSubclassProc(hWnd, msg, wParam, lParam);
}
