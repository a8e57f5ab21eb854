// The result windows' shadowed base (see the header).
#include "capturo/ocr/ShadowedWindow.h"

#include <vector>

#include "uilib/core/ValueParse.h"
#include "uilib/image/ImageDecoder.h"

namespace {

void ApplySkinShadow(CWndShadow& shadow, CPaintManagerUI& manager) {
    auto attr = [&](const wchar_t* name) {
        LPCTSTR v = manager.GetWindowAttribute(name);
        // A missing attribute reads as an empty string, so each parser below sees "" rather than
        // null.
        return v ? v : L"";
    };
    // An absent or unparsable darkness reads as -1 and leaves the shadow's own darkness in place.
    const int darkness = uilib::ParseIntOr(attr(L"shadowdarkness"), -1);
    if (darkness >= 0) shadow.SetDarkness(unsigned(darkness));
    std::vector<BYTE> bytes;
    uilib::DecodedImage image;
    // The picture applies only when it is named, loaded and decoded. Its corner rectangle starts
    // at zeros before shadowcorner is parsed.
    if (*attr(L"shadowimage") && CPaintManagerUI::LoadResourceFile(attr(L"shadowimage"), bytes) &&
        uilib::DecodeImage(bytes.data(), bytes.size(), 0, image, false)) {
        RECT corner{};
        uilib::ParseRect(attr(L"shadowcorner"), corner);
        shadow.SetImage(image.bits, image.width, image.height, corner);
    }
}

} // namespace

LRESULT CShadowedWindow::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    // The shadow is made and sized before the base creates the content.
    shadow_.Create(m_hWnd);
    shadow_.SetSize(5);
    shadow_.SetPosition(0, 0);
    const LRESULT result = WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
    // Skin attributes are read only after the base has loaded the skin and reported success.
    if (result == 0) ApplySkinShadow(shadow_, m_pm);
    return result;
}
