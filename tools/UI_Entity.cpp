// UI_Entity: colouring and transforming an entity held by its id.
#include "tools/UI_Entity.h"

#include "cad/ObjectId.h"

// The pointer is kept after close; later changes go through its objectId to open the entity again.
UI_Entity::UI_Entity(const ZcDbObjectId& id) {
    ZcDbEntity* opened = nullptr;
    if (!id.isValid() || zcdbOpenZcDbEntity(opened, id, ZcDb::kForRead, false) != Zcad::eOk)
        return;
    entity = opened;
    entity->close();
}

UI_Entity::~UI_Entity() = default;

int UI_Entity::openTracked(int mode) {
    // The flag is set before the open, so it is true even when the open fails.
    openRequested = true;
    return open(mode);
}

int UI_Entity::open(int mode) {
    if (entity == nullptr)
        return CadStatus::kNoObject;
    ZcDbEntity* opened = nullptr;
    return zcdbOpenZcDbEntity(opened, entity->objectId(), static_cast<ZcDb::OpenMode>(mode), false);
}

int UI_Entity::close() {
    if (entity == nullptr)
        return CadStatus::kNoObject;
    return entity->close();
}

// An entity already open for write reports reopened false, so the caller does not close an open it
// did not make; otherwise it is opened for write and reopened is true only when that succeeds.
int UI_Entity::makeWritable(bool& reopened) {
    reopened = false;
    if (entity->isWriteEnabled())
        return CadStatus::kOk;
    const int es = open(ZcDb::kForWrite);
    reopened = es == CadStatus::kOk;
    return es;
}

int UI_Entity::transformBy(const ZcGeMatrix3d& matrix) {
    if (entity == nullptr)
        return CadStatus::kNoObject;
    bool reopened = false;
    if (int es = makeWritable(reopened); es != CadStatus::kOk)
        return es;
    const int result = entity->transformBy(matrix);
    // Closes only when makeWritable did the open, so an entity the caller already holds for write
    // stays open after the transform.
    if (reopened)
        entity->close();
    return result;
}

int UI_Entity::setColor(int colorIndex) {
    if (entity == nullptr)
        return CadStatus::kNoObject;
    bool reopened = false;
    if (int es = makeWritable(reopened); es != CadStatus::kOk)
        return es;
    const int result = entity->setColorIndex(static_cast<Zdesk::UInt16>(colorIndex), true);
    if (reopened)
        entity->close();
    // As in transformBy, the close happens only after an open made here, and the colour status is
    // returned, not the close status.
    return result;
}
