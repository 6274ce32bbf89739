// UI_Poly_drawer: picking the points of a polyline.
#include "tools/UI_Poly_drawer.h"

#include <zadsdef.h>

#include "cad/ObjectId.h"
#include "cad/Point.h"

UI_Poly_drawer::~UI_Poly_drawer() = default;

int UI_Poly_drawer::drawFrom(const ZcGePoint3d& start, const CString& prompt) {
    ZcGePoint3d picked;
    // start is handed to getPoint as the base point for the first pick.
    if (getPoint(picked, prompt, &start, true) != RTNORM)
        return CadStatus::kNoPoint;
    ZcGePoint3dArray points;
    points.append(start);
    points.append(picked);
    // Two points are collected before create, so the first segment is built in one step; a nonzero
    // create status is returned as is.
    if (int result = create(points, nullptr); result != 0)
        return result;
    ZcGePoint3d last = picked;
    // Each further point is appended after the last one and becomes the next base; any answer
    // other than RTNORM ends the loop with kOk, and the status of InsertPoint is not checked.
    while (getPoint(picked, prompt, &last, true) == RTNORM) {
        InsertPoint(picked, -1);
        last = picked;
    }
    return CadStatus::kOk;
}

int UI_Poly_drawer::drawNew(const CString& firstPrompt, const CString& nextPrompt) {
    ZcGePoint3d first;
    if (getPoint(first, firstPrompt, nullptr, true) != RTNORM)
        return CadStatus::kNoPoint;
    return drawFrom(first, nextPrompt);
}
