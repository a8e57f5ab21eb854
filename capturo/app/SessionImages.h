// CSessionImages: the session's frozen desktop and its dimming mask, registered in the capture
// window's image table under names that change with every session the hot key starts
// ("desktopimage", then "desktopimage1", ...; "desktopimagemask", then "desktopimagemask1", ...),
// and the two skin controls that show them. UI thread only.
#pragma once

#include <windows.h>

#include "uilib/UILib.h"

class CSessionImages {
  public:
    // Finds "desktopimage" and "desktopmask"; false if one is missing.
    bool BindControls(CPaintManagerUI& manager);

    // Takes the desktop of `screen` (screen pixels) and the mask under the current names and shows
    // them, with no hole yet.
    // The mask of the last session (`lastMask`) holds the same pixels while the screen keeps its
    // size, so it only takes the new name.
    void Register(CPaintManagerUI& table, HWND window, const RECT& screen, const wchar_t* lastMask);
    // Drops the desktop of the session that ended and takes the next session's names; returns the
    // last mask's name, for Register.
    CDuiString NextSession(CPaintManagerUI& table);

    const wchar_t* DesktopName() const { return desktopName_; }
    const wchar_t* MaskName() const { return maskName_; }
    // The registered desktop bitmap; nullptr when the capture failed.
    HBITMAP Desktop(CPaintManagerUI& table) const;

  private:
    CControlUI* desktopControl_ = nullptr;
    CControlUI* maskControl_ = nullptr;
    CDuiString desktopName_ = L"desktopimage";
    CDuiString maskName_ = L"desktopimagemask";
    int hotKeyCaptureCounter_ = 0;
};
