// Command ids 200..211 of the capture window, and the context menu's table: every command in
// menu order with its text and whether a separator follows it. The menu is built from this
// table (CommandMenu.h), and the position of an entry is counted from it.
#pragma once

#include <windows.h>

enum CaptureCommand : UINT {
    kCmdAddRectangle = 200,
    kCmdAddEllipse = 201,
    kCmdAddArrow = 202,
    kCmdAddBrush = 203,
    kCmdAddText = 204,
    kCmdUndo = 205,
    kCmdReselect = 206,
    kCmdCopyAndExit = 207,
    kCmdSave = 208,
    kCmdToggleToolbar = 209,
    kCmdExit = 210,
    // Sent by the result window when it is closed.
    kCmdResultClosed = 211,
};

struct tagCommandInfo {
    UINT id;
    const wchar_t* menuText;
    bool separatorFollows;
};

inline constexpr UINT kFirstCommand = kCmdAddRectangle;
inline constexpr UINT kLastCommand = kCmdResultClosed;

inline constexpr tagCommandInfo kCommands[] = {
    {kCmdAddRectangle, L"添加矩形", false},
    {kCmdAddEllipse, L"添加椭圆", false},
    {kCmdAddArrow, L"添加箭头", false},
    {kCmdAddBrush, L"添加画刷工具", false},
    {kCmdAddText, L"添加文字", false},
    {kCmdUndo, L"撤销编辑", true},
    {kCmdReselect, L"重新选择截图区域", false},
    {kCmdCopyAndExit, L"复制并退出截图", false},
    {kCmdSave, L"保存", true},
    {kCmdToggleToolbar, L"隐藏编辑工具栏", false},
    {kCmdExit, L"退出截屏", false},
    {kCmdResultClosed, L"退出截屏", false},
};

// The position of command `id` in the context menu, separators counted; -1 when it has none.
constexpr int MenuPosition(UINT id) {
    int position = 0;
    for (const tagCommandInfo& command : kCommands) {
        if (command.id == id) return position;
        position += command.separatorFollows ? 2 : 1;
    }
    return -1;
}

// Command 209 switches its entry between these two texts.
inline constexpr wchar_t kHideToolbarText[] = L"隐藏编辑工具栏";
inline constexpr wchar_t kShowToolbarText[] = L"显示编辑工具栏";
inline constexpr int kToggleToolbarMenuPosition = MenuPosition(kCmdToggleToolbar);

// Entries after the commands' part of the menu, behind a separator of their own: commands of the
// capture window beyond 200..211, so that every position of the table above keeps its meaning.
inline constexpr UINT kCmdPinToScreen = 212;
inline constexpr tagCommandInfo kAddedMenuEntries[] = {
    {kCmdPinToScreen, L"钉在屏幕上", false},
};

inline bool IsCaptureCommand(UINT id) {
    return id >= kFirstCommand && id <= kLastCommand;
}
inline const wchar_t* CommandMenuText(UINT id) {
    return IsCaptureCommand(id) ? kCommands[id - kFirstCommand].menuText : nullptr;
}
