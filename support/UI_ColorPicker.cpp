// UI_ColorPicker: picking a colour index in the host's colour dialog.
#include "support/UI_ColorPicker.h"

#include <zced.h>

int UI_ColorPicker::pickColorIndex() const {
    int shown = colorIndex < 0 ? 0 : colorIndex;
    int chosen = shown;
    if (zcedSetColorDialog(chosen, false, shown))
        return chosen;
    return shown;
}
