// CMagnifierOverlay: what the magnifier control paints over the whole capture window: the size
// label always, the magnifier panel beside the cursor while shown. Holds the shown flag, the
// panel's geometry, its three lines of text and where the last paint put the panel and the
// label, so that a change repaints only those places. UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "capturo/annotate/ScreenGeometry.h"
#include "capturo/app/MagnifierLayout.h"
#include "capturo/app/SelectionGeometry.h"
#include "uilib/UILib.h"

class CMagnifierOverlay {
  public:
    // Finds "magnifier"; false if it is missing.
    bool BindControl(CPaintManagerUI& manager);
    // The control covers the screen (window pixels), so that it can paint anywhere; the mapping
    // places the cursor in the window, and the panel stays on the cursor's monitor area.
    void Cover(const RECT& screen, const CScreenMapping& mapping, const std::vector<RECT>& monitorAreas);

    // Paints the label, and the panel while shown, for the selection `insets` on `screen`; the
    // pixel under the cursor is read from `window`.
    bool Paint(HDC dc, HWND window, const RECT& screen, const tagSelectionInsets& insets);
    // Invalidates the old and new places of the panel and the label.
    void Invalidate(CPaintManagerUI& manager, const RECT& screen, const tagSelectionInsets& insets);

    // True when the flag changed; the caller repaints.
    bool SetShown(bool shown);
    // While on, the panel shows, hidden or not, that a colour was copied. The caller repaints.
    void SetCopiedNote(bool on) {
        copiedNote_ = on;
        notePainted_ = noteTaken_ = false;
    }
    // True once, after the first paint that showed the note: its second starts then.
    bool TakeFirstNotePaint();
    // The panel's place for the cursor where it is now.
    RECT PanelRect() const;

  private:
    POINT CursorInWindow() const;

    CControlUI* control_ = nullptr;
    CScreenMapping mapping_;
    std::vector<RECT> monitorAreas_;
    bool shown_ = true;
    tagMagnifierGeometry geometry_{};
    std::wstring colorText_;
    std::wstring sizeText_;
    std::wstring hintText_ = L"双击完成截图";
    bool copiedNote_ = false;
    bool notePainted_ = false;
    bool noteTaken_ = false;
    RECT lastPanelRect_{};
    RECT lastLabelRect_{};
};
