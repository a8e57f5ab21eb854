// The private window messages between the result window, its picture view and the floating
// text window (WM_USER + 100 to 104).
#pragma once

#include <windows.h>

inline constexpr UINT kMsgBlockHover = WM_USER + 100; // view -> result window, sent: block, 1 when over one
inline constexpr UINT kMsgRowsLayout = WM_USER + 101; // job -> result window, sent
inline constexpr UINT kMsgPictureFit = WM_USER + 102; // view -> result window, posted
inline constexpr UINT kMsgShowText =
    WM_USER + 103; // result window -> floating window, sent: lParam a row's field
inline constexpr UINT kMsgRowsRelayout = WM_USER + 104; // floating window -> result window, sent
