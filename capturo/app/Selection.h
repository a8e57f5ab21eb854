// CSelection: the session's selection. It holds the screen rectangle with its mapping to window
// pixels and the monitors' areas, the selection insets with
// the named mutex "SetClipPadding" that serialises their changes, the mask's hole and the two
// frames that follow them (the detected window's and the selection frame), the drag of a new
// region and the region-fixed flag.
// Threading: UI thread; the region-fixed flag is atomic, since workers may read it.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "capturo/annotate/ScreenGeometry.h"
#include "capturo/app/SelectionGeometry.h"
#include "uilib/UILib.h"

class CCanvasContainerUI;

class CSelection {
  public:
    // Finds "desktopmask", "desktopmaskborder" and "desktopcanvascontainer"; false if one is missing.
    bool BindControls(CPaintManagerUI& manager);
    void OpenMutex();
    void CloseMutex();

    // The session's screen and monitor areas, in screen pixels. Everything below is kept in the
    // window's pixels (which are the frozen image's): the mapping is the one place that converts.
    void SetScreen(const RECT& screen, const std::vector<RECT>& monitorAreas);
    // The screen rectangle in window pixels: (0, 0, width, height).
    RECT Screen() const { return screen_; }
    // The same rectangle in screen pixels.
    RECT ScreenOnScreen() const { return mapping_.ToScreen(screen_); }
    const CScreenMapping& Mapping() const { return mapping_; }
    // The monitors' work areas in window pixels (the screen alone on a one-monitor desktop).
    const std::vector<RECT>& MonitorAreas() const { return monitorAreas_; }
    bool SeveralMonitors() const { return monitorAreas_.size() > 1; }
    tagSelectionInsets Insets() const { return insets_; }
    // The selection in window pixels, and grown by the selection frame's inset.
    RECT Rect() const;
    RECT CanvasRect() const;
    // Where the mask's hole and the frames were last placed; the insets may be ahead of it.
    RECT ShownRect() const { return shown_; }

    // Stores the insets, cuts the hole of the mask registered as `maskImageName` there and moves
    // both frames, under the mutex. The caller repaints.
    void Apply(const tagSelectionInsets& next, const wchar_t* maskImageName);
    // Stores the insets only: the mask and the frames stay where they are.
    void Store(const tagSelectionInsets& next) { insets_ = next; }
    // A new mask shows no hole yet: the next change repaints all of its own.
    void ForgetShown() { shown_ = RECT{}; }

    bool IsFixed() const { return fixed_; }
    void SetFixed(bool fixed) { fixed_ = fixed; }

    // ---- dragging a new region before one is fixed ----
    enum class DragStep { NoPress, NoMove, Moved };
    // The press point comes from the message: the cursor may have moved on while the thread was
    // busy, and the moves that follow are compared with it in the same window coordinates.
    void BeginDrag(POINT pressed);
    // The insets spanned from the press to `p` in `next` when the step is Moved.
    DragStep DragTo(POINT p, tagSelectionInsets& next) const;
    // Forgets the press: moves no longer drag.
    void EndDrag();

    // ---- the two frames ----
    void ShowDetectionFrame();
    void ShowSelectionFrame();
    void HideSelectionFrame();
    void DisableSelectionFrame();

  private:
    CControlUI* mask_ = nullptr;
    CControlUI* detectionFrame_ = nullptr;
    CCanvasContainerUI* selectionFrame_ = nullptr;
    uilib::KernelHandle mutex_;
    RECT screen_{};
    CScreenMapping mapping_;
    std::vector<RECT> monitorAreas_;
    tagSelectionInsets insets_{};
    RECT shown_{};
    POINT dragStart_{-1, -1};
    std::atomic<bool> fixed_{false};
    std::wstring maskAttributeText_;
};
