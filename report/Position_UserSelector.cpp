// Position_UserSelector.
#include "report/Position_UserSelector.h"

#include <zcdbmain.h>
#include <zcedads.h>

#include "cad/Point.h"
#include "cad/SelectionMover.h"
#include "frame/Printer.h"

namespace {

// The three failure codes run returns: 337 when the selection set cannot be made or ends up empty,
// 180 when the user cancels the drag, and 3 for any other answer of zcedDragGen.
const int kNoSelectionSet = 337;
const int kCancelled = 180;
const int kFailed = 3;

/// The drag's answer for each cursor position (user coordinates): the translation that
/// takes the base point to the point, in world coordinates.
int followCursor(zds_point point, zds_matrix matrix)
{
    // zcedDragGen hands the cursor over in user coordinates; converting it to world coordinates
    // lets the offset be measured against the world-space base point.
    const ZcGePoint3d target = toWcs(ZcGePoint3d(point[X], point[Y], point[Z]));
    const ZcGeVector3d offset = target - Position_UserSelector::basePoint;
    // The matrix is reset to identity on every call and then gets the offset in its last column,
    // so it is a pure translation: a cursor at world (10, 5, 0) with the base at the origin gives
    // (10, 5, 0) there.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            matrix[row][col] = row == col ? 1.0 : 0.0;
    matrix[0][3] = offset.x;
    matrix[1][3] = offset.y;
    matrix[2][3] = offset.z;
    return RTNORM;
}

}  // namespace

// Static because followCursor is a free callback with no object to reach it through; each new
// selector resets it to the origin.
ZcGePoint3d Position_UserSelector::basePoint;

Position_UserSelector::Position_UserSelector(const CString& dragPrompt) : prompt(dragPrompt)
{
    basePoint = ZcGePoint3d::kOrigin;
}

Position_UserSelector::~Position_UserSelector() = default;

void Position_UserSelector::add(const ZcDbObjectId& id)
{
    objects.append(id);
}

void Position_UserSelector::addAll(ZcDbObjectIdArray list)
{
    objects.append(list);
}

int Position_UserSelector::run()
{
    zds_name set = {0, 0};
    // A null entity and a null set make zcedSSAdd create an empty set in set.
    if (zcedSSAdd(nullptr, nullptr, set) != RTNORM)
        return kNoSelectionSet;
    for (int i = 0; i < objects.length(); ++i) {
        zds_name entity;
        // An id that yields no entity name is skipped without an error.
        if (zcdbGetZdsName(entity, objects[i]) == Zcad::eOk)
            zcedSSAdd(entity, set, set);
    }
    Zdesk::Int32 length = 0;
    if (zcedSSLength(set, &length) != RTNORM || length == 0) {
        zcedSSFree(set);
        return kNoSelectionSet;
    }
    zds_point point = {0.0, 0.0, 0.0};
    const int answer = zcedDragGen(set, prompt, 0, followCursor, point);
    zcedSSFree(set);

    switch (answer) {
    case RTCAN:
        return kCancelled;
    case RTNONE:
        // Enter gives no point, so the position is the base point and nothing moves.
        picked = basePoint;
        return 0;
    case RTNORM:
        break;
    default: {
        CString number;
        number.Format(L"%i", answer);
        printMessage(number, true);
        return kFailed;
    }
    }
    // The same conversion as in followCursor, so the final move matches the last drag preview.
    picked = toWcs(ZcGePoint3d(point[X], point[Y], point[Z]));
    SelectionMover mover;
    mover.ids = objects;
    mover.moveAll(basePoint, picked);
    return 0;
}

ZcGePoint3d Position_UserSelector::position()
{
    return picked;
}
