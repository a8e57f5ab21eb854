// The hot-key ids of a resident instance: Ctrl+Alt+A starts the next session; the other id has
// no key and ends a waiting instance (the uninstaller posts it).
#pragma once

constexpr int kHotKeyNextSession = 1018;
constexpr int kHotKeyQuit = 1019;
