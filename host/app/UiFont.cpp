/*
 * Builds the menu font on the first call, then hands every caller the same handle, which callers
 * must not delete.
 */
#include "host/app/UiFont.h"

namespace lyra::host::app {

HFONT uiFont() {
    static HFONT font = [] {
        NONCLIENTMETRICS metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        return CreateFontIndirect(&metrics.lfMenuFont);
    }();
    return font;
}

} // namespace lyra::host::app
