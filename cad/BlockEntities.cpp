// The walks over a block definition's entities and the lookup of a definition by name.
#include "cad/BlockEntities.h"

#include <zcdbents.h>

#include "cad/IteratorPtr.h"

ZcDbObjectId blockIdByName(const ZTCHAR* name, ZcDbDatabase* database) {
    ZcDbObjectId found;
    if (database == nullptr || name == nullptr)
        return found;
    ZcDbBlockTable* table = nullptr;
    if (database->getSymbolTable(table, ZcDb::kForRead) != Zcad::eOk || table == nullptr)
        return found;
    // The id is reset to null on failure, so a failed lookup never returns a partly set id. The
    // table is closed on every path where it was opened.
    if (table->getAt(name, found, false) != Zcad::eOk)
        found = ZcDbObjectId();
    table->close();
    return found;
}

Zcad::ErrorStatus forEachEntityId(const ZcDbObjectId& blockId,
                                  const std::function<EntityWalk(const ZcDbObjectId&)>& fn) {
    ZcDbBlockTableRecord* block = nullptr;
    Zcad::ErrorStatus es = zcdbOpenObject(block, blockId, ZcDb::kForRead, false);
    if (es != Zcad::eOk)
        return es;
    ZcDbBlockTableRecordIterator* opened = nullptr;
    es = block->newIterator(opened, true, true);
    IteratorPtr<ZcDbBlockTableRecordIterator> iterator(opened);
    // The status returned is that of newIterator. Entity ids that cannot be read are skipped
    // without changing it.
    if (es == Zcad::eOk && iterator != nullptr) {
        for (; !iterator->done(); iterator->step(true, true)) {
            ZcDbObjectId entityId;
            // Only fn's Stop ends the walk early; an entity id that fails to read just moves on to
            // the next one.
            if (iterator->getEntityId(entityId) == Zcad::eOk && fn(entityId) == EntityWalk::Stop)
                break;
        }
    }
    // The definition is closed after the walk, whatever fn answered.
    block->close();
    return es;
}

Zcad::ErrorStatus forEachEntity(const ZcDbObjectId& blockId, ZcDb::OpenMode mode,
                                const std::function<EntityWalk(ZcDbEntity&)>& fn) {
    return forEachEntityId(blockId, [&](const ZcDbObjectId& entityId) {
        ZcDbEntity* entity = nullptr;
        // Such entities are skipped with Continue, so fn never sees them. An opened entity is
        // closed after fn even when fn answers Stop, and fn's answer is passed on.
        if (zcdbOpenZcDbEntity(entity, entityId, mode, false) != Zcad::eOk || entity == nullptr)
            return EntityWalk::Continue;
        const EntityWalk next = fn(*entity);
        entity->close();
        return next;
    });
}
