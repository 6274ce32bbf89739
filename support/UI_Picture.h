// The library dialog's preview: a static control that shows a picture file scaled into it.
#pragma once

#include <afxwin.h>

class UI_Picture : public CStatic {
public:
    /// Paints the control white and draws the picture scaled to fit, proportions kept,
    /// centred; a file that cannot be loaded leaves it white. Drawn once, on the control.
    void showImage(const CString& path);
};
