// The mapping between the settings file's numbers and the styles, apart from the file itself.
#include "capturo/annotate/StyleSettings.h"

void ApplyStyleValue(tagToolStyles& styles, const tagSettingsKey& key, int value) {
    const int slot = key.kind - 1;
    if (key.isColor) {
        styles.colors[slot] = PaletteColor(value);
    } else {
        // A pen of no width or of millions of pixels is no style anybody chose.
        styles.widths[slot] = value >= kMinFileWidth && value <= kMaxFileWidth ? value : kMissingWidth;
    }
}

int StyleValue(const tagToolStyles& styles, const tagSettingsKey& key) {
    const int slot = key.kind - 1;
    return key.isColor ? PaletteIndex(styles.colors[slot]) : styles.widths[slot];
}
