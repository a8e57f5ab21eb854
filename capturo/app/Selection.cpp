// The selection's insets and what follows them: the mask's hole, the frames, the drag.
#include "capturo/app/Selection.h"

#include "capturo/app/CanvasUI.h"
#include "capturo/app/DesktopCapture.h"

namespace {

// Holds the named mutex for a scope; a missing mutex (creation failed) is passed over.
class ScopedMutex {
  public:
    // The wait has no timeout, so Apply blocks until any other holder of the same named mutex, in
    // this process or another, releases it.
    explicit ScopedMutex(HANDLE mutex) : mutex_(mutex) {
        if (mutex_) WaitForSingleObject(mutex_, INFINITE);
    }
    ~ScopedMutex() {
        if (mutex_) ReleaseMutex(mutex_);
    }
    // Copies are deleted so that each successful wait is matched by exactly one ReleaseMutex.
    ScopedMutex(const ScopedMutex&) = delete;
    ScopedMutex& operator=(const ScopedMutex&) = delete;

  private:
    HANDLE mutex_;
};

} // namespace

bool CSelection::BindControls(CPaintManagerUI& manager) {
    mask_ = manager.FindControl(L"desktopmask");
    detectionFrame_ = manager.FindControl(L"desktopmaskborder");
    CControlUI* frame = manager.FindControl(L"desktopcanvascontainer");
    // The container is reached through its "CanvasContainer" interface; a control that does not
    // expose it leaves selectionFrame_ null, and BindControls then fails.
    selectionFrame_ =
        frame ? static_cast<CCanvasContainerUI*>(frame->GetInterface(L"CanvasContainer")) : nullptr;
    return mask_ && detectionFrame_ && selectionFrame_;
}

void CSelection::OpenMutex() {
    // The mutex is created unowned. If the name already exists, the same kernel mutex is opened. A
    // failed creation leaves a null handle, which ScopedMutex skips.
    mutex_.Reset(CreateMutexW(nullptr, FALSE, L"SetClipPadding"));
}

void CSelection::CloseMutex() {
    mutex_.Reset();
}

void CSelection::SetScreen(const RECT& screen, const std::vector<RECT>& monitorAreas) {
    // The mapping's origin is the screen's top-left corner, so screen_ always starts at 0,0. For
    // example, a screen of (-1920, 0, 1920, 1080) becomes (0, 0, 3840, 1080).
    mapping_ = CScreenMapping(POINT{screen.left, screen.top});
    screen_ = mapping_.ToWindow(screen);
    monitorAreas_ = mapping_.ToWindow(monitorAreas);
}

RECT CSelection::Rect() const {
    return SelectionRectFromInsets(screen_, insets_);
}

RECT CSelection::CanvasRect() const {
    return GrowRect(Rect(), selectionFrame_ ? selectionFrame_->GetInset().left : 0);
}

void CSelection::Apply(const tagSelectionInsets& next, const wchar_t* maskImageName) {
    ScopedMutex lock(mutex_.Get());
    maskAttributeText_.clear();
    insets_ = next;
    maskAttributeText_ = MaskAttributeText(maskImageName, insets_);
    // The text lives in a member, so the pointer given to SetBkImage stays valid until the next
    // Apply rebuilds it.
    mask_->SetBkImage(maskAttributeText_.c_str());
    const RECT sel = Rect();
    detectionFrame_->SetPos(sel);
    // This is grown by the same inset as CanvasRect, so the frame's border and handles sit outside
    // the selected pixels.
    selectionFrame_->SetPos(GrowRect(sel, selectionFrame_->GetInset().left));
    // Only Apply advances shown_; Store changes the insets without it.
    shown_ = sel;
}

void CSelection::BeginDrag(POINT pressed) {
    dragStart_ = pressed;
    // The frame stays disabled through the drag until ShowSelectionFrame enables it again.
    selectionFrame_->SetEnabled(false);
}

CSelection::DragStep CSelection::DragTo(POINT p, tagSelectionInsets& next) const {
    // EndDrag's (-1, -1) marks "no press". Window pixels start at 0, so any negative coordinate
    // reads as no press.
    if (dragStart_.x < 0 || dragStart_.y < 0) return DragStep::NoPress;
    if (p.x == dragStart_.x && p.y == dragStart_.y) return DragStep::NoMove;
    // The order of the two points does not matter. On a screen of (0, 0, 1920, 1080), a press at
    // (100, 50) and p at (40, 300) give insets left 40, top 50, right 1820, bottom 780.
    next = InsetsSpanning(screen_, p, dragStart_);
    return DragStep::Moved;
}

void CSelection::EndDrag() {
    dragStart_ = POINT{-1, -1};
}

// Only one of the two frames is visible at a time.
void CSelection::ShowDetectionFrame() {
    detectionFrame_->SetVisible(true);
    selectionFrame_->SetVisible(false);
}

void CSelection::ShowSelectionFrame() {
    detectionFrame_->SetVisible(false);
    selectionFrame_->SetVisible(true);
    selectionFrame_->SetEnabled(true);
}

void CSelection::HideSelectionFrame() {
    selectionFrame_->SetVisible(false);
}

void CSelection::DisableSelectionFrame() {
    selectionFrame_->SetEnabled(false);
}
