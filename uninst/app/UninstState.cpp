// Process-wide state of the uninstaller.
#include "UninstState.h"

namespace uninst {

namespace {
std::wstring g_installPath;
// Null until SetConfirmationWindow is called; the wizard posts its close request here only when
// this is set, so null means nothing is posted.
CMainWnd* g_confirmation = nullptr;
} // namespace

const std::wstring& InstallPath() {
    return g_installPath;
}
void SetInstallPath(const std::wstring& path) {
    g_installPath = path;
}
CMainWnd* ConfirmationWindow() {
    return g_confirmation;
}
void SetConfirmationWindow(CMainWnd* window) {
    g_confirmation = window;
}

} // namespace uninst
