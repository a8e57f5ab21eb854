// The context menu from the command table.
#include "capturo/annotate/CommandMenu.h"

#include "capturo/annotate/Commands.h"

HMENU CreateCaptureMenu() {
    HMENU menu = ::CreatePopupMenu();
    if (!menu) return nullptr;
    // The table order and its separators are what MenuPosition counts, so
    // kToggleToolbarMenuPosition points at the right entry.
    for (const tagCommandInfo& command : kCommands) {
        ::AppendMenuW(menu, MF_STRING, command.id, command.menuText);
        if (command.separatorFollows) ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // Added entries come after a separator of their own, so no table position shifts.
    for (const tagCommandInfo& entry : kAddedMenuEntries)
        ::AppendMenuW(menu, MF_STRING, entry.id, entry.menuText);
    return menu;
}
