// ZWBlockRecord: lookup of a block definition by name in the working drawing.
#include "cad/ZWBlockRecord.h"

#include <zcdbsymtb.h>

#include "cad/BlockEntities.h"
#include "cad/WorkingDatabase.h"

// The lookup runs at construction; when it fails, record keeps its default, the null id.
ZWBlockRecord::ZWBlockRecord(const CString& name) : blockName(name) { find(); }

bool ZWBlockRecord::find() {
    // blockName is used as stored, so find can be repeated after blockName is changed.
    const ZcDbObjectId found = blockIdByName(blockName, workingDatabase());
    if (found.isNull())
        return false;
    record = found;
    return true;
}

CString ZWBlockRecord::name() const {
    ZcDbBlockTableRecord* definition = nullptr;
    // A null record fails to open, which gives the empty name; the definition is closed before
    // returning.
    if (zcdbOpenObject(definition, record, ZcDb::kForRead, false) != Zcad::eOk)
        return CString();
    CString result;
    const ZTCHAR* stored = nullptr;
    if (definition->getName(stored) == Zcad::eOk && stored != nullptr)
        result = stored;
    definition->close();
    return result;
}

ZcDbObjectId ZWBlockRecord::objectId() const { return record; }
