// SelectionMover: one displacement applied to a list of objects.
#include "cad/SelectionMover.h"

#include <zcdbents.h>
#include <zcdbmtext.h>

#include "cad/Entity.h"
#include "cad/UIS_MText.h"

namespace {

/// Moves a block reference from its position p to p + d: the open status or the close
/// status. position is read with the reference open for read (closed by the caller).
int moveReference(const ZcDbObjectId& id, const ZcGePoint3d& position, const ZcGeVector3d& d) {
    ZcDbBlockReference* reference = nullptr;
    if (Zcad::ErrorStatus es = zcdbOpenObject(reference, id, ZcDb::kForWrite, false); es != Zcad::eOk)
        return es;
    ZcGeMatrix3d move;
    move.setToTranslation((position + d) - position);
    reference->transformBy(move);
    return reference->close();
}

}  // namespace

int SelectionMover::moveAll(const ZcGePoint3d& newBase, const ZcGePoint3d& newTarget) {
    base = newBase;
    target = newTarget;
    const ZcGeVector3d d = target - base;
    for (int i = 0; i < ids.length(); ++i) {
        const ZcDbObjectId id = ids[i];
        ZcDbObject* object = nullptr;
        const bool opened = zcdbOpenObject(object, id, ZcDb::kForRead, false) == Zcad::eOk;
        if (opened && ZcDbBlockReference::cast(object) != nullptr) {
            const ZcGePoint3d position = ZcDbBlockReference::cast(object)->position();
            object->close();
            status = moveReference(id, position, d);
        } else if (opened && ZcDbMText::cast(object) != nullptr) {
            object->close();
            status = UIS_MText(id).moveBy(ZcGeMatrix3d::translation(d));
        } else {
            if (opened)
                object->close();
            status = Entity(id).transformBy(ZcGeMatrix3d::translation(d));
        }
    }
    return status;
}
