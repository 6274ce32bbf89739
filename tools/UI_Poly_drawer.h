// UI_Poly_drawer: the point loop that builds a polyline as the user picks its points.
#pragma once

#include <afxstr.h>
#include <zcgepnt3d.h>

#include "tools/UI_Poly.h"

/// Draws a polyline point by point, with a rubber band from the last point. The polyline
/// appears in model space at the second point and grows with every further one.
class UI_Poly_drawer : public UI_Poly {
public:
    /// Asks for points from start (world coordinates) until Enter or Escape. 180 when the
    /// first answer is no point (nothing is created); the status of creating the polyline
    /// when that fails; otherwise 0.
    virtual int drawFrom(const ZcGePoint3d& start, const CString& prompt);
    /// Asks for the first point with firstPrompt (180 without one), then as drawFrom.
    virtual int drawNew(const CString& firstPrompt, const CString& nextPrompt);
    virtual ~UI_Poly_drawer();
};
