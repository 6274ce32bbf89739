// BHP_EscapeWay_drawer: the point loop of the escape route, which gives the finished
// polyline the route's colour and width.
#pragma once

#include "tools/UI_Poly_drawer.h"

/// Draws the route's polyline and styles it.
class BHP_EscapeWay_drawer : public UI_Poly_drawer {
public:
    BHP_EscapeWay_drawer(double routeWidth, int routeColor) : width(routeWidth), colorIndex(routeColor) {}

    /// UI_Poly_drawer::drawFrom, then applyStyle() when the polyline was drawn.
    int drawFrom(const ZcGePoint3d& start, const CString& prompt) override;
    /// Gives the polyline colorIndex and then, when that worked, width on all segments.
    virtual int applyStyle();

    double width;
    int colorIndex;
};
