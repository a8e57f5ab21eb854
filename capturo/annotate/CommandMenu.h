// The capture window's context menu, built from the command table (Commands.h).
#pragma once

#include <windows.h>

// A popup menu with every command of kCommands in order and a separator wherever the table asks
// for one, then a separator and the entries of kAddedMenuEntries; nullptr when the menu cannot
// be made. The caller destroys it.
HMENU CreateCaptureMenu();
