// getPoint, toUcs and toWcs over the host's point prompt and zcedTrans.
#include "cad/Point.h"

#include <zcedads.h>
#include <zcgeassign.h>

namespace {

// Coordinate-system codes given to zcedTrans as RTSHORT values: 0 is the world system, 1 the
// current user system.
constexpr short kWorld = 0;
constexpr short kUser = 1;

ZcGePoint3d transform(const ZcGePoint3d& point, short from, short to) {
    resbuf fromSystem{};
    fromSystem.restype = RTSHORT;
    fromSystem.resval.rint = from;
    resbuf toSystem{};
    toSystem.restype = RTSHORT;
    toSystem.resval.rint = to;
    ZcGePoint3d result = point;
    // The flag 0 makes zcedTrans treat the array as a point, not a displacement.
    zcedTrans(asDblArray(point), &fromSystem, &toSystem, 0, asDblArray(result));
    return result;
}

}  // namespace

ZcGePoint3d toUcs(const ZcGePoint3d& point) { return transform(point, kWorld, kUser); }

ZcGePoint3d toWcs(const ZcGePoint3d& point) { return transform(point, kUser, kWorld); }

int getPoint(ZcGePoint3d& out, const CString& prompt, const ZcGePoint3d* base, bool inWcs) {
    CString text = L"\n" + prompt + L": ";
    ZcGePoint3d answer;
    int result;
    if (base != nullptr) {
        // zcedGetPoint takes its rubber-band base and gives its answer in the user system, so the
        // world base is converted first.
        ZcGePoint3d rubberBandBase = toUcs(*base);
        result = zcedGetPoint(asDblArray(rubberBandBase), text, asDblArray(answer));
    } else {
        result = zcedGetPoint(nullptr, text, asDblArray(answer));
    }
    // Any answer other than a point, such as Enter or Escape, comes back as RTERROR and leaves out
    // untouched.
    if (result != RTNORM)
        return RTERROR;
    out = inWcs ? toWcs(answer) : answer;
    return RTNORM;
}
