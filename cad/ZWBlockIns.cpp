// ZWBlockIns: block reference queries.
#include "cad/ZWBlockIns.h"

#include "cad/IteratorPtr.h"
#include "cad/ZWAttribute.h"

ZWBlockIns::~ZWBlockIns() = default;

bool ZWBlockIns::isBlockReference() const { return isEntityOf(ZcDbBlockReference::desc()); }

ZcDbObjectId ZWBlockIns::blockDefinitionId() {
    // A reference that cannot be opened yields the null id through readValue's fallback.
    return readValue([](ZcDbBlockReference& r) { return r.blockTableRecord(); }, nullObjectId);
}

ZcDbObjectIdArray ZWBlockIns::attributes() {
    ZcDbObjectIdArray ids(0, 8);
    if (open(ZcDb::kForRead) != 0)
        return ids;
    if (IteratorPtr<ZcDbObjectIterator> iterator{typed->attributeIterator()}) {
        // step(false, true) moves forward and skips erased attributes; each one is opened once
        // more to confirm it is an attribute while the reference stays open for read.
        for (iterator->start(); !iterator->done(); iterator->step(false, true)) {
            ZcDbObjectId attributeId = iterator->objectId();
            if (ZWAttributeReference(attributeId).isAttribute())
                ids.append(attributeId);
        }
    }
    close();
    return ids;
}
