// CButtonUser: the result window's picture view ("showpic"). Shows the recognition picture as
// its background, hit-tests the mouse against the blocks' scaled boxes, tells the result window
// which block is under the mouse and paints the number badge and the hover highlight.
// UI thread only.
#pragma once

#include <string>
#include <vector>

#include "textsight/textsight.h"
#include "uilib/UILib.h"

class CButtonUser : public CButtonUI {
  public:
    CButtonUser() = default;
    ~CButtonUser() override = default;

    LPCTSTR GetClass() const override { return L"ButtonUser"; }
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void SetOwnerWindow(HWND owner) { owner_ = owner; }
    void SetBlocks(const std::vector<tagScShape>& blocks);
    int BlockCount() const { return int(boxes_.size()); }
    // Block n's box (1-based); false when there is no such block.
    bool BlockBox(int n, RECT& box) const;
    double Zoom() const { return zoom_; }
    void SetZoom(double zoom) { zoom_ = zoom; }
    const std::wstring& BadgeText() const { return badgeText_; }
    // Moves the badge to `position` (relative to the control) showing `text`; empty hides it.
    // Clearing it takes the highlight away too.
    void SetBadge(POINT position, const std::wstring& text);
    void ClearBadge();

    void DoEvent(TEventUI& event) override;
    bool DoPaint(HDC hDC, const RECT& rcPaint, CControlUI* pStopControl) override;

  private:
    void OnMouseMove(const TEventUI& event);
    void OnMouseLeave();
    void PaintBadgeImage(HDC dc, POINT anchor);
    void PaintHighlight(HDC dc);
    void PaintBadgeText(HDC dc, POINT anchor);

    std::vector<RECT> boxes_;
    std::wstring badgeText_;
    bool highlight_ = false;
    POINT badge_{50, 50};
    RECT highlightRect_{};
    HWND owner_ = nullptr;
    double zoom_ = 1.0;
};
