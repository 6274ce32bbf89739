// Block table records: their entities, iterator, origin, layout link and preview icons.
#include "DbInternal.h"
#include "DbScene.h"
#include "host/render/Render.h"

using host::db::DatabaseImpl;
using host::db::ObjectAccess;

ZcDbBlockTableRecord::ZcDbBlockTableRecord() = default;

// The checks run in this order: null entity, already in a database, no database, then write
// access. A null id from the add is reported as eDuplicateKey. Only after a successful add does
// the id go into entities_, so the entity list keeps the order of appends.
Zcad::ErrorStatus ZcDbBlockTableRecord::appendZcDbEntity(ZcDbObjectId& id, ZcDbEntity* entity) {
    id.setNull();
    if (!entity)
        return Zcad::eNullEntityPointer;
    if (entity->isDatabaseResident())
        return Zcad::eAlreadyInDb;
    DatabaseImpl* db = ObjectAccess::db(this);
    if (!db)
        return Zcad::eNoDatabase;
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    id = db->add(entity, objectId(), true);
    if (id.isNull())
        return Zcad::eDuplicateKey;
    entities_.push_back(id);
    return Zcad::eOk;
}

// This overload drops the new id; use the two-argument form if it is needed.
Zcad::ErrorStatus ZcDbBlockTableRecord::appendZcDbEntity(ZcDbEntity* entity) {
    ZcDbObjectId id;
    return appendZcDbEntity(id, entity);
}

Zcad::ErrorStatus ZcDbBlockTableRecord::newIterator(ZcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                    bool skipDeleted) const {
    // The out pointer is null on failure. On success the new iterator is returned to the caller
    // and the record keeps no pointer to it.
    iterator = nullptr;
    if (!isDatabaseResident())
        return Zcad::eNotInDatabase;
    iterator = new ZcDbBlockTableRecordIterator(objectId(), atBeginning, skipDeleted);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecord::setOrigin(const ZcGePoint3d& origin) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    origin_ = origin;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecord::setLayoutId(ZcDbObjectId layout) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    layoutId_ = layout;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecord::setComments(const ZTCHAR* text) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    comments_ = host::db::safeText(text);
    return Zcad::eOk;
}

bool ZcDbBlockTableRecord::isAnonymous() const {
    const std::wstring& n = getNameConst();
    // A name starting with '*' counts as anonymous unless isLayout() says the record is a layout.
    // For example, "*U3" counts as anonymous when it is not a layout.
    return !n.empty() && n[0] == L'*' && !isLayout();
}

bool ZcDbBlockTableRecord::hasAttributeDefinitions() const {
    // Erased definitions do not count, and ids that peek does not resolve as attribute definitions
    // are skipped.
    for (const ZcDbObjectId& id : entities_) {
        auto* def = host::db::peek<ZcDbAttributeDefinition>(id);
        if (def && !def->isErased())
            return true;
    }
    return false;
}

bool ZcDbBlockTableRecord::hasPreviewIcon() const {
    if (!icon_.isEmpty())
        return true;
    // True here does not promise that getPreviewIcon succeeds: rendering a non-empty scene can
    // still give no bytes.
    return !host::db::blockScene(objectId()).empty();
}

Zcad::ErrorStatus ZcDbBlockTableRecord::getPreviewIcon(PreviewIcon& icon) const {
    // The icon is cleared first, so a failure leaves it empty rather than holding stale bytes.
    icon.setLogicalLength(0);
    if (!icon_.isEmpty()) {
        icon = icon_;
        return Zcad::eOk;
    }
    // Made on demand from the block's geometry.
    std::vector<std::uint8_t> made = host::render::makePreviewIcon(host::db::blockScene(objectId()));
    if (made.empty())
        return Zcad::eNotApplicable;
    icon.setLogicalLength(static_cast<int>(made.size()));
    for (size_t i = 0; i < made.size(); ++i)
        icon[static_cast<int>(i)] = made[i];
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockTableRecord::setPreviewIcon(const PreviewIcon& icon) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    icon_ = icon;
    return Zcad::eOk;
}

// Every object in the database is scanned. The bool parameter is ignored. Ids are appended, so
// entries already in ids stay.
Zcad::ErrorStatus ZcDbBlockTableRecord::getBlockReferenceIds(ZcDbObjectIdArray& ids, bool) const {
    DatabaseImpl* db = ObjectAccess::db(this);
    if (!db)
        return Zcad::eNotInDatabase;
    ZcDbObjectId self = objectId();
    for (const auto& [handle, object] : db->objects) {
        auto* ref = ZcDbBlockReference::cast(object);
        if (ref && !ref->isErased() && ref->blockTableRecord() == self)
            ids.append(ref->objectId());
    }
    return Zcad::eOk;
}

// Only the layout link is visited. Because fn takes the id by reference, it can rewrite layoutId_
// in place.
void ZcDbBlockTableRecord::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) { fn(layoutId_); }

// ---------------------------------------------------------------------------------------
// Iterator over a block's entities.

namespace {

// The cursor calls this to reach the entity list. It gives null when the id is not a block table
// record.
const std::vector<ZcDbObjectId>* entitiesOf(ZcDbObjectId block) {
    auto* record = host::db::peek<ZcDbBlockTableRecord>(block);
    return record ? &record->entityIds() : nullptr;
}

}  // namespace

ZcDbBlockTableRecordIterator::ZcDbBlockTableRecordIterator(ZcDbObjectId block, bool atBeginning, bool skipDeleted)
    : cursor_(block, entitiesOf) {
    start(atBeginning, skipDeleted);
}

Zcad::ErrorStatus ZcDbBlockTableRecordIterator::getEntity(ZcDbEntity*& entity, ZcDb::OpenMode mode,
                                                          bool openErased) const {
    entity = nullptr;
    ZcDbObjectId id;
    if (Zcad::ErrorStatus es = getEntityId(id); es != Zcad::eOk)
        return es;
    // The entity comes back open in the requested mode, and the caller must close it.
    return zcdbOpenZcDbEntity(entity, id, mode, openErased);
}
