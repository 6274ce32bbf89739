// The entities of a block definition and the lookup of a definition by name: the walks
// that the block wrappers, the inserter and the importer share.
#pragma once

#include <zcdbsymtb.h>

#include <functional>

/// What a walk's callback asks for next.
enum class EntityWalk { Continue, Stop };

/// The id of the block definition named name in database (erased records not taken); the
/// null id when the database is null, its block table cannot be opened or the name is
/// unknown.
ZcDbObjectId blockIdByName(const ZTCHAR* name, ZcDbDatabase* database);

/// Calls fn with each entity id of the block definition blockId, in block order, erased
/// entities skipped, until fn answers Stop. The definition is open for read during the
/// walk. The status of opening the definition and its iterator (eOk when it was walked).
Zcad::ErrorStatus forEachEntityId(const ZcDbObjectId& blockId,
                                  const std::function<EntityWalk(const ZcDbObjectId&)>& fn);

/// As forEachEntityId, but fn gets each entity opened in mode and the entity is closed
/// after fn returns. Entities that do not open (held open elsewhere) are passed over.
Zcad::ErrorStatus forEachEntity(const ZcDbObjectId& blockId, ZcDb::OpenMode mode,
                                const std::function<EntityWalk(ZcDbEntity&)>& fn);
