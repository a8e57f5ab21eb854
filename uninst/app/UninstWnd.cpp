// The uninstall wizard and its thread.
#include "UninstWnd.h"

#include "MainWnd.h"
#include "RemovalWorker.h"
#include "UninstState.h"

namespace uninst {

// Posted by the queue when the worker has changes waiting.
constexpr UINT WM_UNINST_PROGRESS = WM_APP + 17;
// The id of the queue's flush timer on the wizard window.
constexpr UINT_PTR kProgressFlushTimer = 0x5151;

// Each setter does nothing when InitWindow found no matching control, so a skin lacking one of
// these controls still lets the removal run.
void CWizardControls::SelectPage(int page) {
    if (tab && tab->GetCurSel() != page) tab->SelectItem(page);
}
void CWizardControls::SetRange(int minimum, int maximum) {
    if (!progress) return;
    progress->SetMaxValue(maximum);
    progress->SetMinValue(minimum);
}
void CWizardControls::SetValue(int value) {
    if (progress) progress->SetValue(value);
}
void CWizardControls::SetText(const std::wstring& value) {
    if (text) text->SetText(value.c_str());
}

IRemovalProgress& CUninstWnd::Progress() {
    return queue_;
}

LPCTSTR CUninstWnd::GetWindowClassName() const {
    return L"uninst_wnd";
}
CDuiString CUninstWnd::GetSkinFile() {
    return L"uninst.xml";
}
UILIB_RESOURCETYPE CUninstWnd::GetResourceType() {
    return UILIB_ZIP;
}
void CUninstWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
}

// WM_CLOSE and WM_UNINST_CLOSE both go on to the base handler after their own step; only the
// queue's messages stop here with 0.
LRESULT CUninstWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_CLOSE) {
        CMainWnd* confirmation = ConfirmationWindow();
        // The confirmation window is hidden behind the wizard, so it has to be told to close as
        // well, or the process would keep it alive.
        if (confirmation) ::PostMessageW(confirmation->GetHWND(), WM_UNINST_CLOSE, 0, 0);
    } else if (uMsg == WM_UNINST_CLOSE) {
        CloseWithCode(m_hWnd, 1);
    } else if (queue_.OnMessage(uMsg, wParam, controls_)) {
        return 0;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

static void* Interface(CControlUI* control, LPCTSTR name) {
    return control ? control->GetInterface(name) : nullptr;
}

static void SetCaption(CControlUI* label) {
    if (label) label->SetText(L"卸载-Capturo");
}

void CUninstWnd::InitWindow() {
    SetWindowTextW(m_hWnd, L"卸载-Capturo");
    // A control that is not found leaves its field null, and CWizardControls then skips it.
    controls_.tab = static_cast<CTabLayoutUI*>(Interface(FindControl(L"maintab"), L"TabLayout"));
    controls_.progress = static_cast<CProgressUI*>(Interface(FindControl(L"progress"), L"Progress"));
    controls_.text = FindControl(L"progress_msg");
    SetCaption(FindControl(L"Caption_pg1"));
    SetCaption(FindControl(L"Caption_pg3"));
    // Set only once the controls are found, since the flush timer starts at once and fires every
    // 100 ms even before any removal is queued.
    queue_.SetTarget(m_hWnd, WM_UNINST_PROGRESS, kProgressFlushTimer);
}

void CUninstWnd::OnClick(TNotifyUI& msg) {
    CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
    // These three close with code 2, Escape too; a close forwarded from the confirmation window
    // uses code 1.
    if (name == L"closebtn" || name == L"btn_goonuser" || name == L"btn_over") {
        CloseWithCode(m_hWnd, 2);
    } else if (name == L"btn_next" && !workerStarted_) {
        // The page turns only when the worker's first change arrives: a second click must not
        // start a second removal.
        workerStarted_ = true;
        StartRemovalWorker(this);
    }
}

bool CUninstWnd::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam == VK_ESCAPE) CloseWithCode(m_hWnd, 2);
    // Return is claimed without any action, and Escape only after closing with code 2.
    return wParam == VK_ESCAPE || wParam == VK_RETURN;
}

static DWORD WINAPI WizardThread(LPVOID parameter) {
    auto* confirmation = static_cast<CMainWnd*>(parameter);
    ShowWindow(confirmation->GetHWND(), SW_HIDE);
    // Never freed: the window objects live until the process ends.
    auto* wizard = new CUninstWnd();
    // Owned by the confirmation window, 350 by 300, then centred on it.
    if (!wizard->Create(confirmation->GetHWND(), L"", UI_WNDSTYLE_DIALOG, WS_EX_APPWINDOW | WS_EX_WINDOWEDGE,
                        0, 0, 350, 300)) {
        // Nothing would ever show or close the hidden confirmation window again.
        ::PostMessageW(confirmation->GetHWND(), WM_UNINST_CLOSE, 0, 0);
        return 0;
    }
    wizard->CenterWindow();
    // Blocks this thread until the wizard closes.
    wizard->ShowModal();
    return 0;
}

bool StartWizardThread(CMainWnd* confirmation) {
    HANDLE thread = CreateThread(nullptr, 0, WizardThread, confirmation, 0, nullptr);
    if (!thread) return false;
    // Nothing waits on the thread: its handle is dropped at once and it runs on unwatched.
    CloseHandle(thread);
    return true;
}

} // namespace uninst
