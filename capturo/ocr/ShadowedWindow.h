// CShadowedWindow: a borderless skinned window with a layered drop shadow whose picture, corners
// and darkness come from its skin. The base of both result windows. UI thread only.
#pragma once

#include "uilib/UILib.h"
#include "uilib/shadow/WndShadow.h"

class CShadowedWindow : public WindowImplBase {
  protected:
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    CWndShadow shadow_;
};
