// UI_ColorPicker: the host's colour dialog started from a stored colour index.
#pragma once

/// A colour index and the dialog that changes it.
struct UI_ColorPicker {
    /// Opens the host's colour dialog on colorIndex (a negative index shows 0) without the
    /// meta colours ByLayer and ByBlock: the chosen index when the user accepts, the shown
    /// index otherwise. colorIndex itself is not changed.
    int pickColorIndex() const;

    int colorIndex = 0;
};
