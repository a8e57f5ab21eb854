// Capturo's resource ids, read by its windows (C++) and by its resource script (windres).
#ifndef CAPTURO_SKIN_RESOURCES_H
#define CAPTURO_SKIN_RESOURCES_H

// Type "ZIPRES": the skin archive, whose layouts and pictures every window of the program loads.
#define CAPTURO_SKIN_RESOURCE_ID 101
// The capture cursor.
#define CAPTURO_CURSOR_RESOURCE_ID 103
// The program's icon, also shown in the notification area.
#define CAPTURO_ICON_RESOURCE_ID 104

#endif
