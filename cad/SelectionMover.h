// SelectionMover: moves a list of objects (block references, multiline texts and other
// entities) by one displacement.
#pragma once

#include <zcdbmain.h>
#include <zcgepnt3d.h>

#include "cad/ObjectId.h"

/// Moves every object of ids by target - base.
class SelectionMover {
public:
    /// Stores base and target and moves each object in turn: block references by their
    /// position, multiline texts by their location, other entities by a transform. The
    /// result (also kept in status) is that of the last object; an empty list leaves status
    /// as it was.
    int moveAll(const ZcGePoint3d& newBase, const ZcGePoint3d& newTarget);

    ZcDbObjectIdArray ids;
    ZcGePoint3d base;
    ZcGePoint3d target;
    int status = CadStatus::kNoObject;
};
