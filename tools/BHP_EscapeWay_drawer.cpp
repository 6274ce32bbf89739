// BHP_EscapeWay_drawer: drawing and styling the route's polyline.
#include "tools/BHP_EscapeWay_drawer.h"

// Styling runs only when the point loop returned 0; any nonzero result from it passes through
// unchanged.
int BHP_EscapeWay_drawer::drawFrom(const ZcGePoint3d& start, const CString& prompt) {
    if (int result = UI_Poly_drawer::drawFrom(start, prompt); result != 0)
        return result;
    return applyStyle();
}

// The width is applied only after the colour succeeded; the first nonzero result is returned.
int BHP_EscapeWay_drawer::applyStyle() {
    if (int result = setColor(colorIndex); result != 0)
        return result;
    return setConstantWidth(width);
}
