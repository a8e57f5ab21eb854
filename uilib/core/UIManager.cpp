// CPaintManagerUI: window attach, control tree bookkeeping, notifications, timers, fonts,
// images and default attributes. Lookups that find nothing return nullptr; nothing throws.
#include "uilib/core/UIManager.h"

#include <algorithm>
#include <mutex>

#include "uilib/controls/ControlUI.h"
#include "uilib/core/UIManagerImpl.h"

namespace uilib {

// Init calls RegisterManager on the first window attach, and the destructor calls
// UnregisterManager.
void RegisterManager(CPaintManagerUI* pm);
void UnregisterManager(CPaintManagerUI* pm);

// Both the tables and the lock are function-local statics. Each is built on its first call and
// shared by every paint manager in the process.
SharedTables& Shared() {
    static SharedTables tables;
    return tables;
}

std::mutex& SharedLock() {
    static std::mutex lock;
    return lock;
}

namespace {

// Private message that delivers queued asynchronous notifications.
const UINT kAsyncNotifyMessage = WM_APP + 0x3F1;

} // namespace

std::unique_ptr<FontEntry> MakeFont(LPCTSTR name, int size, bool bold, bool underline, bool italic) {
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // A null or empty name keeps the stock face. A longer name is cut to LF_FACESIZE characters,
    // including the terminator.
    if (name && *name) lstrcpynW(lf.lfFaceName, name, LF_FACESIZE);
    lf.lfCharSet = DEFAULT_CHARSET;
    // A positive size becomes a negative height, which requests that character height rather than
    // a cell height. A size of zero or less keeps the stock height.
    if (size > 0) lf.lfHeight = -size;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline;
    lf.lfItalic = italic;
    auto entry = std::make_unique<FontEntry>();
    entry->owner.Reset(::CreateFontIndirectW(&lf));
    // If font creation fails, the result is nullptr and no entry is returned.
    if (!entry->owner) return nullptr;
    entry->info.hFont = entry->owner.Get();
    entry->info.sFontName = lf.lfFaceName;
    entry->info.iSize = size;
    entry->info.bBold = bold;
    entry->info.bUnderline = underline;
    entry->info.bItalic = italic;
    // The declaration order matters. The objects are destroyed in reverse, so ScopedSelect puts
    // the old font back before the memory DC is deleted, and then the screen DC is released.
    WindowDC screen(nullptr);
    MemoryDC dc(screen.Get());
    ScopedSelect select(dc.Get(), entry->info.hFont);
    ::GetTextMetricsW(dc.Get(), &entry->info.tm);
    return entry;
}

} // namespace uilib

CPaintManagerUI::CPaintManagerUI() : m_impl(std::make_unique<Impl>()) {}

CPaintManagerUI::~CPaintManagerUI() {
    // The manager unregisters and kills its timers while its window handle is still known.
    uilib::UnregisterManager(this);
    RemoveAllTimers();
    if (m_impl->tooltip) ::DestroyWindow(m_impl->tooltip);
    // The tree goes before the tables it draws from; controls reap themselves through us.
    CControlUI* root = m_impl->root;
    m_impl->root = nullptr;
    delete root;
}

void CPaintManagerUI::Init(HWND hWnd) {
    // A null window or the window already attached is ignored. Registration happens only on the
    // first attach, so moving to a new window does not register the manager twice.
    if (!hWnd || m_impl->hwnd == hWnd) return;
    if (!m_impl->hwnd) uilib::RegisterManager(this);
    m_impl->hwnd = hWnd;
}

HWND CPaintManagerUI::GetPaintWindow() const {
    return m_impl->hwnd;
}
HDC CPaintManagerUI::GetPaintDC() const {
    return m_impl->backDC.Get();
}

void CPaintManagerUI::SetBackBuffered(bool buffered) {
    m_impl->backBuffered = buffered;
    if (!buffered) {
        // The DC is emptied before the bitmap that may be selected into it.
        m_impl->backDC = uilib::MemoryDC();
        m_impl->backBitmap = uilib::BitmapHandle();
        m_impl->backSize = {0, 0};
    }
}
POINT CPaintManagerUI::GetMousePos() const {
    return m_impl->lastMouse;
}

SIZE CPaintManagerUI::GetClientSize() const {
    RECT rc = {0, 0, 0, 0};
    // With no window attached, the client size is 0 x 0.
    if (m_impl->hwnd) ::GetClientRect(m_impl->hwnd, &rc);
    return {rc.right - rc.left, rc.bottom - rc.top};
}

SIZE CPaintManagerUI::GetInitSize() const {
    return m_impl->initSize;
}
void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_impl->initSize = {cx, cy};
}
RECT CPaintManagerUI::GetSizeBox() const {
    return m_impl->sizeBox;
}
void CPaintManagerUI::SetSizeBox(const RECT& rc) {
    m_impl->sizeBox = rc;
}
RECT CPaintManagerUI::GetCaptionRect() const {
    return m_impl->caption;
}
void CPaintManagerUI::SetCaptionRect(const RECT& rc) {
    m_impl->caption = rc;
}
SIZE CPaintManagerUI::GetRoundCorner() const {
    return m_impl->roundCorner;
}
void CPaintManagerUI::SetRoundCorner(int cx, int cy) {
    m_impl->roundCorner = {cx, cy};
}
SIZE CPaintManagerUI::GetMinInfo() const {
    return m_impl->minInfo;
}
void CPaintManagerUI::SetMinInfo(int cx, int cy) {
    // Negative limits are raised to 0, here and in SetMaxInfo.
    m_impl->minInfo = {std::max(0, cx), std::max(0, cy)};
}
SIZE CPaintManagerUI::GetMaxInfo() const {
    return m_impl->maxInfo;
}
void CPaintManagerUI::SetMaxInfo(int cx, int cy) {
    m_impl->maxInfo = {std::max(0, cx), std::max(0, cy)};
}

void CPaintManagerUI::SetWindowAttribute(LPCTSTR name, LPCTSTR value) {
    // A name that is already present has its value overwritten.
    if (name && value) m_impl->windowAttributes[name] = value;
}

LPCTSTR CPaintManagerUI::GetWindowAttribute(LPCTSTR name) const {
    if (!name) return nullptr;
    auto it = m_impl->windowAttributes.find(name);
    return it == m_impl->windowAttributes.end() ? nullptr : it->second.c_str();
}

void CPaintManagerUI::SetTransparent(int nOpacity) {
    // The opacity is clamped to 0..255, so 300 becomes 255. It is stored even before a window
    // exists. Below 255 the window is made layered with that alpha. At 255 the layered style is
    // removed only if it is set.
    m_impl->opacity = std::max(0, std::min(255, nOpacity));
    if (!m_impl->hwnd) return;
    LONG ex = ::GetWindowLongW(m_impl->hwnd, GWL_EXSTYLE);
    if (m_impl->opacity < 255) {
        ::SetWindowLongW(m_impl->hwnd, GWL_EXSTYLE, ex | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(m_impl->hwnd, 0, BYTE(m_impl->opacity), LWA_ALPHA);
    } else if (ex & WS_EX_LAYERED) {
        ::SetWindowLongW(m_impl->hwnd, GWL_EXSTYLE, ex & ~WS_EX_LAYERED);
    }
}

void CPaintManagerUI::SetBackgroundTransparent(bool) {}

// ---- tree ----

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
    // Focus, hover and capture pointers are dropped and root is cleared before the old tree is
    // deleted, so nothing points into freed controls. The new root is then attached, laid out and
    // repainted.
    if (!pControl) return false;
    CControlUI* old = m_impl->root;
    m_impl->root = nullptr;
    m_impl->focus = m_impl->hover = m_impl->eventClick = nullptr;
    delete old;
    m_impl->root = pControl;
    m_impl->layoutNeeded = true;
    InitControls(pControl);
    m_impl->LayoutIfNeeded();
    Invalidate();
    return true;
}

CControlUI* CPaintManagerUI::GetRoot() const {
    return m_impl->root;
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
    if (!pControl) return false;
    // With no parent given, the control keeps the parent it already has.
    pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
    return true;
}

// Every reference the manager holds to this control is removed: focus, hover, capture, tooltip
// owner, root, timers and option-group entries. Queued async notifications from it keep their
// place in the queue, but their sender is set to null so that FlushAsyncNotify skips them.
void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
    Impl& d = *m_impl;
    if (d.focus == pControl) d.focus = nullptr;
    if (d.hover == pControl) d.hover = nullptr;
    if (d.eventClick == pControl) d.eventClick = nullptr;
    if (d.tooltipOwner == pControl) d.tooltipOwner = nullptr;
    if (d.root == pControl) d.root = nullptr;
    KillTimer(pControl);
    for (auto& group : d.optionGroups) {
        auto& v = group.second;
        v.erase(std::remove(v.begin(), v.end(), pControl), v.end());
    }
    for (auto& n : d.asyncNotify) {
        if (n.pSender == pControl) n.pSender = nullptr;
    }
}

namespace {

// Each finder returns pThis on a match and nullptr otherwise.
CControlUI* CALLBACK FindByName(CControlUI* pThis, LPVOID pData) {
    const wchar_t* name = static_cast<const wchar_t*>(pData);
    return pThis->GetName() == name ? pThis : nullptr;
}

CControlUI* CALLBACK FindByPoint(CControlUI* pThis, LPVOID pData) {
    const POINT* pt = static_cast<const POINT*>(pData);
    const RECT& rc = pThis->GetPos();
    return ::PtInRect(&rc, *pt) ? pThis : nullptr;
}

struct ClassQuery {
    const wchar_t* cls;
    int index;
};

// The class name is compared without regard to case. The index counts down through the matches in
// the order FindControl visits them. With iIndex 1, the first match turns it to 0 and is skipped,
// and the second match is returned. A negative index never matches.
CControlUI* CALLBACK FindByClass(CControlUI* pThis, LPVOID pData) {
    auto* q = static_cast<ClassQuery*>(pData);
    if (_wcsicmp(pThis->GetClass(), q->cls) != 0) return nullptr;
    return q->index-- == 0 ? pThis : nullptr;
}

} // namespace

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    return FindSubControlByPoint(m_impl->root, pt);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
    return FindSubControlByName(m_impl->root, pstrName);
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const {
    if (!pParent) return nullptr;
    // Only visible, hit-testable controls are considered, and the top-most control is asked first.
    return pParent->FindControl(FindByPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
    // A null or empty name finds nothing.
    if (!pParent || !pstrName || !*pstrName) return nullptr;
    return pParent->FindControl(FindByName, const_cast<wchar_t*>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex) {
    if (!pParent || !pstrClass) return nullptr;
    ClassQuery q = {pstrClass, iIndex};
    return pParent->FindControl(FindByClass, &q, UIFIND_ALL);
}

void CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    if (!pStrGroupName || !pControl) return;
    // A group is created the first time it is named, and a control is added to it at most once.
    auto& v = m_impl->optionGroups[pStrGroupName];
    if (std::find(v.begin(), v.end(), pControl) == v.end()) v.push_back(pControl);
}

std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) {
    if (!pStrGroupName) return nullptr;
    auto it = m_impl->optionGroups.find(pStrGroupName);
    // The pointer refers into the map and stays usable only while the group exists.
    return it == m_impl->optionGroups.end() ? nullptr : &it->second;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    std::vector<CControlUI*>* v = GetOptionGroup(pStrGroupName);
    if (v) v->erase(std::remove(v->begin(), v->end(), pControl), v->end());
}

// ---- painting requests ----

namespace {

// A hidden window is painted whole when it shows, so it needs no invalidation; each one is a
// round trip to the window server, which made filling a hidden list of many rows slow.
void InvalidateIfShown(HWND hwnd, const RECT* rc) {
    // FALSE leaves the background alone, and painting redraws it.
    if (hwnd && ::IsWindowVisible(hwnd)) ::InvalidateRect(hwnd, rc, FALSE);
}

} // namespace

void CPaintManagerUI::Invalidate() {
    InvalidateIfShown(m_impl->hwnd, nullptr);
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
    // Empty or inverted rects are dropped before any call to the window.
    if (rcItem.right <= rcItem.left || rcItem.bottom <= rcItem.top) return;
    InvalidateIfShown(m_impl->hwnd, &rcItem);
}

void CPaintManagerUI::NeedUpdate() {
    m_impl->layoutNeeded = true;
    // One pixel is enough to get a WM_PAINT; the layout pass then invalidates what moved.
    const RECT pixel = {0, 0, 1, 1};
    InvalidateIfShown(m_impl->hwnd, &pixel);
}

bool CPaintManagerUI::IsUpdateNeeded() const {
    return m_impl->layoutNeeded;
}

// ---- notifications ----

bool CPaintManagerUI::AddNotifier(INotifyUI* p) {
    // A null notifier or one already registered is refused with false. The filter lists below
    // follow the same rule.
    if (!p || std::find(m_impl->notifiers.begin(), m_impl->notifiers.end(), p) != m_impl->notifiers.end())
        return false;
    m_impl->notifiers.push_back(p);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* p) {
    auto& v = m_impl->notifiers;
    auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool bAsync) {
    // The mouse position and tick count are stamped here, for synchronous and queued notifications
    // alike.
    msg.ptMouse = m_impl->lastMouse;
    msg.dwTimestamp = ::GetTickCount();
    // An async notification is copied into the queue, and a private message is posted to deliver
    // it later. Without a window, an async request is delivered at once instead.
    if (bAsync && m_impl->hwnd) {
        m_impl->asyncNotify.push_back(msg);
        ::PostMessageW(m_impl->hwnd, uilib::kAsyncNotifyMessage, 0, 0);
        return;
    }
    // A notifier may remove itself (or others) while being told.
    std::vector<INotifyUI*> notifiers = m_impl->notifiers;
    for (INotifyUI* n : notifiers) {
        // The loop runs over a copy, and each notifier is checked again against the live list, so
        // one removed earlier in this loop is not called.
        if (std::find(m_impl->notifiers.begin(), m_impl->notifiers.end(), n) != m_impl->notifiers.end())
            n->Notify(msg);
    }
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam,
                                 bool bAsync) {
    TNotifyUI msg;
    msg.pSender = pControl;
    msg.sType = pstrMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, bAsync);
}

namespace uilib {

// Delivers the queued asynchronous notifications (called from the message handler).
void FlushAsyncNotify(CPaintManagerUI& pm, std::vector<TNotifyUI>& queue) {
    // The queue is swapped out before delivery. Async notifications sent by a notifier during
    // delivery go into the fresh queue with their own posted message instead of this pass.
    std::vector<TNotifyUI> pending;
    pending.swap(queue);
    for (TNotifyUI& msg : pending) {
        // Null senders belong to controls that were reaped after queuing, and they are skipped.
        if (msg.pSender) pm.SendNotify(msg, false);
    }
}

bool IsAsyncNotifyMessage(UINT msg) {
    return msg == kAsyncNotifyMessage;
}

} // namespace uilib

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* p) {
    if (!p || std::find(m_impl->preFilters.begin(), m_impl->preFilters.end(), p) != m_impl->preFilters.end())
        return false;
    m_impl->preFilters.push_back(p);
    return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* p) {
    auto& v = m_impl->preFilters;
    auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* p) {
    if (!p || std::find(m_impl->filters.begin(), m_impl->filters.end(), p) != m_impl->filters.end())
        return false;
    m_impl->filters.push_back(p);
    return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* p) {
    auto& v = m_impl->filters;
    auto it = std::find(v.begin(), v.end(), p);
    if (it == v.end()) return false;
    v.erase(it);
    return true;
}

// ---- timers ----

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
    // Setting a timer needs both a control and a window. A (control, id) pair that already exists
    // keeps its window timer id, and only the interval is reset. A new pair takes the next id, and
    // it is recorded only if the window timer was created.
    if (!pControl || !m_impl->hwnd) return false;
    for (auto& t : m_impl->timers) {
        if (t.control == pControl && t.localId == nTimerID) {
            return ::SetTimer(m_impl->hwnd, t.winId, uElapse, nullptr) != 0;
        }
    }
    uilib::TimerEntry t{pControl, nTimerID, m_impl->nextTimerId++};
    if (!::SetTimer(m_impl->hwnd, t.winId, uElapse, nullptr)) return false;
    m_impl->timers.push_back(t);
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
    auto& v = m_impl->timers;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->control == pControl && it->localId == nTimerID) {
            // Without a window there is no window timer to kill, but the entry is still dropped.
            if (m_impl->hwnd) ::KillTimer(m_impl->hwnd, it->winId);
            v.erase(it);
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* pControl) {
    auto& v = m_impl->timers;
    for (auto it = v.begin(); it != v.end();) {
        if (it->control == pControl) {
            if (m_impl->hwnd) ::KillTimer(m_impl->hwnd, it->winId);
            // erase returns the next element, so every timer of the control is removed in one
            // pass.
            it = v.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers() {
    for (auto& t : m_impl->timers) {
        if (m_impl->hwnd) ::KillTimer(m_impl->hwnd, t.winId);
    }
    m_impl->timers.clear();
}

// ---- focus and capture ----

CControlUI* CPaintManagerUI::GetFocus() const {
    return m_impl->focus;
}
CControlUI* CPaintManagerUI::GetHotControl() const {
    return m_impl->hover;
}
CControlUI* CPaintManagerUI::GetCapturedControl() const {
    return m_impl->eventClick;
}

void CPaintManagerUI::SetFocus(CControlUI* pControl) {
    Impl& d = *m_impl;
    // The window gets keyboard focus first, even when the focused control does not change.
    if (d.hwnd && ::GetFocus() != d.hwnd) ::SetFocus(d.hwnd);
    if (pControl == d.focus) return;
    if (CControlUI* old = d.focus) {
        // The old control is unfocused before it hears KILLFOCUS, and the event names the control
        // that gains focus as its sender.
        d.focus = nullptr;
        TEventUI event;
        event.Type = UIEVENT_KILLFOCUS;
        event.pSender = pControl;
        event.dwTimestamp = ::GetTickCount();
        old->Event(event);
        SendNotify(old, L"killfocus");
    }
    // Focus is given only to a visible, enabled control of this manager. Otherwise nothing has
    // focus afterwards.
    if (pControl && pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
        d.focus = pControl;
        TEventUI event;
        event.Type = UIEVENT_SETFOCUS;
        event.pSender = pControl;
        event.dwTimestamp = ::GetTickCount();
        pControl->Event(event);
        SendNotify(pControl, L"setfocus");
    }
}

void CPaintManagerUI::SetCapture() {
    if (m_impl->hwnd) ::SetCapture(m_impl->hwnd);
}

void CPaintManagerUI::ReleaseCapture() {
    // Capture is released only when this window holds it, so another window's capture is left
    // alone.
    if (m_impl->hwnd && ::GetCapture() == m_impl->hwnd) ::ReleaseCapture();
}

bool CPaintManagerUI::IsCaptured() const {
    return m_impl->hwnd && ::GetCapture() == m_impl->hwnd;
}
