// ZWBlockDef: lookup by name or id, and the operations on a block definition.
#include "cad/ZWBlockDef.h"

#include <zcdbents.h>
#include <zcutads.h>

#include "cad/BlockEntities.h"
#include "cad/ZWAttribute.h"
#include "cad/WorkingDatabase.h"

// The database is fixed before the lookup, so a null argument resolves to the working database
// once; the id stays null when the name is unknown.
ZWBlockDef::ZWBlockDef(const CString& name, ZcDbDatabase* db) : database(db != nullptr ? db : workingDatabase()) {
    id = blockIdByName(name, database);
}

ZWBlockDef::ZWBlockDef(const ZcDbObjectId& objectId) {
    ZcDbObject* object = nullptr;
    // Erased objects are not opened (last argument false), so an erased id leaves the null id; a
    // reference yields the record it points at, a record yields itself.
    if (zcdbOpenZcDbObject(object, objectId, ZcDb::kForRead, false) != Zcad::eOk)
        return;
    if (ZcDbBlockReference* reference = ZcDbBlockReference::cast(object))
        id = reference->blockTableRecord();
    else if (ZcDbBlockTableRecord::cast(object) != nullptr)
        id = objectId;
    object->close();
}

ZWBlockDef::~ZWBlockDef() = default;

int ZWBlockDef::open(int mode) {
    // One open at a time: an earlier one is ended rather than lost.
    if (record != nullptr) {
        record->close();
        record = nullptr;
    }
    ZcDbObject* object = nullptr;
    // mode is cast straight to the host's open mode; a record of another class is closed again so
    // nothing stays open, and record stays null.
    if (zcdbOpenObject(object, id, static_cast<ZcDb::OpenMode>(mode), false) != Zcad::eOk)
        return CadStatus::kBlockNotOpened;
    record = ZcDbBlockTableRecord::cast(object);
    if (record == nullptr) {
        object->close();
        return CadStatus::kWrongClass;
    }
    return CadStatus::kOk;
}

int ZWBlockDef::close() {
    if (record != nullptr) {
        status = record->close();
        record = nullptr;
    }
    // With nothing open, the status of the last close is returned unchanged.
    return status;
}

bool ZWBlockDef::isBlockDefinition() const {
    if (!id.isValid())
        return false;
    ZcDbObject* object = nullptr;
    if (zcdbOpenObject(object, id, ZcDb::kForRead, false) != Zcad::eOk)
        return false;
    bool isRecord = ZcDbBlockTableRecord::cast(object) != nullptr;
    object->close();
    return isRecord;
}

CString ZWBlockDef::name() {
    if (open(ZcDb::kForRead) != 0)
        return CString();
    CString result;
    const ZTCHAR* stored = nullptr;
    if (record->getName(stored) == Zcad::eOk && stored != nullptr)
        result = stored;
    // A failed close discards a name that was read, so callers see the empty string for any
    // failure.
    if (close() != Zcad::eOk)
        return CString();
    return result;
}

int ZWBlockDef::setName(const CString& newName) {
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    int result = record->setName(newName);
    close();
    return result;
}

int ZWBlockDef::setOrigin(const ZcGePoint3d& point) {
    // The class check opens the record once for read before it is opened again here for write.
    if (!isBlockDefinition())
        return CadStatus::kBlockNotDefined;
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    int result = record->setOrigin(point);
    close();
    return result;
}

ZcDbObjectIdArray ZWBlockDef::entityIds() {
    ZcDbObjectIdArray ids(0, 8);
    // The walk is told to continue after each id, so every id the walk yields is collected.
    forEachEntityId(id, [&ids](const ZcDbObjectId& entityId) {
        ids.append(entityId);
        return EntityWalk::Continue;
    });
    return ids;
}

ZcDbObjectIdArray ZWBlockDef::attributeDefinitions() {
    ZcDbObjectIdArray definitions(0, 8);
    // Each entity is opened for read a second time to test its class.
    for (const ZcDbObjectId& entityId : entityIds())
        if (ZWAttributeDefinition(entityId).isAttributeDefinition())
            definitions.append(entityId);
    return definitions;
}
