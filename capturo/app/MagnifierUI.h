// CMagnifierUI: a control over the whole window that draws the size label and the magnifier
// panel through its painter (the capture window's overlay). Its drawing helpers are free
// functions. UI thread only.
#pragma once

#include <string>

#include "uilib/UILib.h"

// What the magnifier control paints over the window.
class IOverlayPainter {
  public:
    virtual ~IOverlayPainter() = default;
    virtual bool PaintOverlay(HDC dc) = 0;
};

class CMagnifierUI : public CControlUI {
  public:
    explicit CMagnifierUI(IOverlayPainter* painter) : painter_(painter) {}
    ~CMagnifierUI() override = default;
    LPCTSTR GetClass() const override { return L"Magnifier"; }
    LPVOID GetInterface(LPCTSTR name) override;
    bool DoPaint(HDC dc, const RECT& paint, CControlUI* stop) override;

  private:
    IOverlayPainter* painter_;
};

// The label's width: 6.5 pixels a character, or the text's own width where the face draws it
// wider (a stand-in for the usual face has wider digits), so that the size is never cut off.
int SizeLabelDrawnWidth(const std::wstring& sizeText);
// The selection's size in a dark box at `origin` (label height 20, width from the text).
bool DrawSizeLabel(HDC dc, const std::wstring& sizeText, POINT origin);
// The panel: the source area enlarged into the zoom area with a crosshair and frame, then
// the colour, size and hint lines; drawn at the panel's place.
bool DrawMagnifier(HDC dc, const std::wstring& colourText, const RECT& panel, const RECT& zoom,
                   const RECT& source, const std::wstring& sizeText, const std::wstring& hintText);
