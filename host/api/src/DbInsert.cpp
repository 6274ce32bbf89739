// Inserting one drawing into another as a block (a deep clone of its model space), and
// purging.
#include <unordered_map>
#include <unordered_set>

#include "DbInternal.h"

using host::db::DatabaseImpl;
using host::db::ObjectAccess;
using host::db::Table;
using host::db::TableAccess;

namespace {

using IdMap = std::unordered_map<ZcDbObjectId, ZcDbObjectId>;

/// The ids an object refers to (not changed).
std::vector<ZcDbObjectId> referencesOf(ZcDbObject* object) {
    // Only non-null ids are collected, so callers never look up a null id; a reference that is
    // seen more than once is listed once per occurrence.
    std::vector<ZcDbObjectId> out;
    object->forEachReference([&](ZcDbObjectId& id) {
        if (!id.isNull())
            out.push_back(id);
    });
    return out;
}

/// The live entities of a block, with the attributes of its references after them.
std::vector<ZcDbEntity*> liveEntities(DatabaseImpl* db, ZcDbBlockTableRecord* block) {
    // Erased or missing entities are skipped together with their attributes. Each reference is
    // followed straight away by its own live attributes, so the reference's own references are
    // gathered before those of its attributes.
    std::vector<ZcDbEntity*> out;
    for (const ZcDbObjectId& id : block->entityIds()) {
        auto* e = db->get<ZcDbEntity>(id);
        if (!e || e->isErased())
            continue;
        out.push_back(e);
        if (auto* ref = ZcDbBlockReference::cast(e))
            for (const ZcDbObjectId& a : ref->attributeIds())
                if (auto* attribute = db->get<ZcDbAttribute>(a); attribute && !attribute->isErased())
                    out.push_back(attribute);
    }
    return out;
}

/// The blocks an entity list refers to.
std::vector<ZcDbObjectId> childBlocks(DatabaseImpl* db, ZcDbBlockTableRecord* block) {
    std::vector<ZcDbObjectId> out;
    // Any id held by a live entity or attribute that resolves to a block record in the same
    // database counts, and repeats are kept: two inserts of block C yield C twice, which
    // reachableBlocks absorbs through its done state.
    for (ZcDbEntity* e : liveEntities(db, block))
        for (const ZcDbObjectId& id : referencesOf(e))
            if (db->get<ZcDbBlockTableRecord>(id))
                out.push_back(id);
    return out;
}

/// The blocks reachable from root in depth-first order (root excluded); false for a
/// cycle or nesting deeper than the limit. Iterative, so deep input cannot exhaust the
/// stack.
bool reachableBlocks(DatabaseImpl* db, ZcDbObjectId root, std::vector<ZcDbObjectId>& order) {
    // The children are computed once, when the frame is pushed; next is the index of the next
    // child to visit.
    struct Frame {
        ZcDbObjectId block;
        std::vector<ZcDbObjectId> children;
        size_t next = 0;
    };
    // Absent ids read as 0 (unvisited), because operator[] inserts a zero.
    std::unordered_map<ZcDbObjectId, int> state;  // 1 on the path, 2 done
    std::vector<Frame> stack;
    stack.push_back({root, childBlocks(db, db->get<ZcDbBlockTableRecord>(root)), 0});
    state[root] = 1;
    while (!stack.empty()) {
        // top is a reference into stack; it is not used after the push_back below, which may
        // reallocate.
        Frame& top = stack.back();
        if (top.next == top.children.size()) {
            state[top.block] = 2;
            stack.pop_back();
            continue;
        }
        ZcDbObjectId child = top.children[top.next++];
        int s = state[child];
        // The child is still on the current path, so following it would loop forever.
        if (s == 1)
            return false;  // a block that contains itself
        // The child is already finished through another parent: for blocks A and B that both
        // insert C, C appears in order only once.
        if (s == 2)
            continue;
        // The limit is checked before pushing, and the root frame counts towards it, so the stack
        // never grows past kMaxBlockNesting frames.
        if (static_cast<int>(stack.size()) >= host::db::kMaxBlockNesting)
            return false;
        state[child] = 1;
        // A block is appended before any of its children, giving pre-order.
        order.push_back(child);
        stack.push_back({child, childBlocks(db, db->get<ZcDbBlockTableRecord>(child)), 0});
    }
    return true;
}

Table tableOf(DatabaseImpl* db, const ZcDbObject* record) {
    // The owner is compared against the five tables in turn; a record owned by none of them is
    // treated as a block record.
    for (Table t : {Table::Layer, Table::Linetype, Table::TextStyle, Table::RegApp, Table::Block})
        if (record->ownerId() == db->tableId(t))
            return t;
    return Table::Block;
}

bool isClonedTable(DatabaseImpl* db, const ZcDbObject* record) {
    // Only layer, linetype, text style and regapp records are gathered as dependencies here; block
    // records are reached through reachableBlocks instead.
    ZcDbObjectId owner = record->ownerId();
    return owner == db->tableId(Table::Layer) || owner == db->tableId(Table::Linetype) ||
           owner == db->tableId(Table::TextStyle) || owner == db->tableId(Table::RegApp);
}

/// Drops the kept file groups that name handles of the source drawing (they would point
/// at unrelated objects of the target).
void dropHandleGroups(ZcDbObject* copy) {
    // The const overload is checked first, because the non-const raw creates extras on first use
    // and would attach an empty set to an object that had none.
    if (ObjectAccess::raw(static_cast<const ZcDbObject*>(copy)).empty())
        return;
    auto& groups = ObjectAccess::raw(copy);
    std::erase_if(groups, [](const host::db::RawGroup& g) {
        int c = g.code;
        // Groups with any of the listed codes are removed; every other kept group stays.
        return c == 5 || c == 105 || (c >= 320 && c <= 369) || (c >= 390 && c <= 399) || c == 480 || c == 481;
    });
}

// The non-final pass also strips handle groups and leaves unmapped ids alone, because their
// targets may be copied later. The final pass nulls any id still pointing into the source
// database, while ids of other databases are left unchanged.
void remap(ZcDbObject* object, const IdMap& map, Zdesk::UInt64 sourceSerial, bool final) {
    if (!final)
        dropHandleGroups(object);
    object->forEachReference([&](ZcDbObjectId& id) {
        auto it = map.find(id);
        if (it != map.end())
            id = it->second;
        else if (final && id.databaseSerial() == sourceSerial)
            id.setNull();  // something the clone does not carry over
    });
}

}  // namespace

Zcad::ErrorStatus ZcDbDatabase::insert(ZcDbObjectId& blockId, const ZTCHAR* newBlockName, ZcDbDatabase* source,
                                       bool /*preserveSourceDatabase*/) {
    // Cleared first, so every failure path returns with a null id.
    blockId.setNull();
    std::wstring name = host::db::safeText(newBlockName);
    if (name.empty() || !source)
        return Zcad::eInvalidInput;
    if (source == this)
        return Zcad::eSelfReference;
    DatabaseImpl* dst = impl_.get();
    DatabaseImpl* src = source->impl();
    if (!dst->table(Table::Block))
        return Zcad::eNoDatabase;
    {
        // A throwaway record checks the name with the same rules a real record applies, without
        // touching the target.
        ZcDbBlockTableRecord probe;
        if (probe.setName(name.c_str()) != Zcad::eOk)
            return Zcad::eInvalidInput;
    }
    if (!dst->recordByName(Table::Block, name).isNull())
        return Zcad::eDuplicateRecordName;
    ZcDbObjectId srcModel = src->modelSpace();
    auto* srcModelRecord = src->get<ZcDbBlockTableRecord>(srcModel);
    if (!srcModelRecord)
        return Zcad::eInvalidInput;

    // Plan everything before changing the target, so that a failure adds nothing.
    std::vector<ZcDbObjectId> blocks;
    if (!reachableBlocks(src, srcModel, blocks))
        return Zcad::eCannotNestBlockDefinitions;

    IdMap map;
    std::vector<std::pair<ZcDbObjectId, ZcDbBlockTableRecord*>> fill;  // source block -> new record
    std::vector<ZcDbObjectId> recordsToClone;
    std::unordered_set<ZcDbObjectId> seenRecords;
    std::vector<ZcDbObjectId> pending;
    // A block whose name already exists in the target maps to the target's definition. It is
    // neither copied nor scanned for dependencies.
    for (const ZcDbObjectId& b : blocks) {
        auto* record = src->get<ZcDbBlockTableRecord>(b);
        ZcDbObjectId existing = dst->recordByName(Table::Block, record->getNameConst());
        if (!existing.isNull())
            map[b] = existing;  // the target's definition of that name is kept
    }
    // Model space is kept at index 0; the copy loop below starts at 1 because model space becomes
    // the new block rather than a copy of itself.
    std::vector<ZcDbObjectId> sourceBlocks{srcModel};
    for (const ZcDbObjectId& b : blocks)
        if (!map.count(b))
            sourceBlocks.push_back(b);
    std::unordered_set<std::wstring> appNames;
    for (const ZcDbObjectId& b : sourceBlocks)
        for (ZcDbEntity* e : liveEntities(src, src->get<ZcDbBlockTableRecord>(b))) {
            for (const ZcDbObjectId& id : referencesOf(e))
                pending.push_back(id);
            // Items with code 1001 hold the application names that must exist as regapp records in
            // the target.
            for (const host::db::XDataItem& item : ObjectAccess::xdata(static_cast<const ZcDbEntity*>(e)))
                if (item.code == 1001)
                    appNames.insert(std::get<std::wstring>(item.value));
        }
    // This worklist follows records transitively, for example a layer's linetype. seenRecords
    // stops revisits. A record whose name is already in the target maps to that record, and its
    // own references are not followed.
    while (!pending.empty()) {
        ZcDbObjectId id = pending.back();
        pending.pop_back();
        auto* record = src->get<ZcDbSymbolTableRecord>(id);
        if (!record || !isClonedTable(src, record) || !seenRecords.insert(id).second)
            continue;
        ZcDbObjectId existing = dst->recordByName(tableOf(src, record), record->getNameConst());
        if (!existing.isNull()) {
            map[id] = existing;
            continue;
        }
        recordsToClone.push_back(id);
        for (const ZcDbObjectId& ref : referencesOf(record))
            pending.push_back(ref);
    }

    // The new block and the records the target lacks.
    auto* newBlock = new ZcDbBlockTableRecord;
    // The new block's origin is the source drawing's insertion base.
    newBlock->setOrigin(source->insbase());
    ZcDbObjectId newBlockId = dst->addRecord(Table::Block, newBlock, name);
    // The record was never taken in by the database, so it is freed here.
    if (newBlockId.isNull()) {
        delete newBlock;
        return Zcad::eDuplicateRecordName;
    }
    map[srcModel] = newBlockId;
    fill.emplace_back(srcModel, newBlock);
    // A damaged source may hold two records whose names differ only in case: the first one
    // copied serves for both.
    auto addCopy = [&](Table table, ZcDbSymbolTableRecord* copy, const ZTCHAR* recordName) {
        // On a name clash the copy is deleted and the id of the existing record of that name is
        // returned, flagged as not new.
        ZcDbObjectId added = dst->addRecord(table, copy, recordName);
        if (added.isNull()) {
            delete copy;
            return std::make_pair(dst->recordByName(table, recordName), false);
        }
        return std::make_pair(added, true);
    };
    for (const ZcDbObjectId& id : recordsToClone) {
        auto* record = src->get<ZcDbSymbolTableRecord>(id);
        // A copy of each record the target lacks is added, without its handle groups.
        auto* copy = static_cast<ZcDbSymbolTableRecord*>(record->clone());
        dropHandleGroups(copy);
        map[id] = addCopy(tableOf(src, record), copy, record->getNameConst()).first;
    }
    // Clones are empty definitions. Only blocks that were really added go into fill, so a clashing
    // block is mapped but never filled twice.
    for (size_t i = 1; i < sourceBlocks.size(); ++i) {
        auto* record = src->get<ZcDbBlockTableRecord>(sourceBlocks[i]);
        auto* copy = static_cast<ZcDbBlockTableRecord*>(record->clone());
        dropHandleGroups(copy);
        auto [added, isNew] = addCopy(Table::Block, copy, record->getNameConst());
        map[sourceBlocks[i]] = added;
        if (isNew)
            fill.emplace_back(sourceBlocks[i], copy);
    }
    // Records are remapped only once every record and block copy is in map, so for example a
    // layer's linetype resolves to its copy whichever was added first.
    for (const ZcDbObjectId& id : recordsToClone)
        if (ZcDbObject* copy = dst->find(map[id]))
            remap(copy, map, src->serial, true);
    // Regapps named in the xdata but missing from the target are added as empty records; the
    // result is not needed.
    for (const std::wstring& app : appNames)
        if (dst->recordByName(Table::RegApp, app).isNull())
            addCopy(Table::RegApp, new ZcDbRegAppTableRecord, app.c_str());

    // Entities, then the references between them (a leader's annotation...).
    std::vector<ZcDbObject*> copies;
    for (auto& [srcBlockId, target] : fill) {
        auto* srcBlock = src->get<ZcDbBlockTableRecord>(srcBlockId);
        // Each live entity is cloned, given a first remap, added closed with the target block as
        // owner, and appended to that block's entity list.
        for (const ZcDbObjectId& id : srcBlock->entityIds()) {
            auto* e = src->get<ZcDbEntity>(id);
            if (!e || e->isErased())
                continue;
            auto* copy = static_cast<ZcDbEntity*>(e->clone());
            remap(copy, map, src->serial, false);
            ZcDbObjectId copyId = dst->add(copy, target->objectId(), false);
            TableAccess::entities(target).push_back(copyId);
            // The source-to-copy mapping lets the final pass redirect references between entities,
            // such as a leader to its annotation.
            map[id] = copyId;
            copies.push_back(copy);
            auto* ref = ZcDbBlockReference::cast(e);
            auto* refCopy = ZcDbBlockReference::cast(copy);
            if (!ref || !refCopy)
                continue;
            for (const ZcDbObjectId& a : ref->attributeIds()) {
                auto* attribute = src->get<ZcDbAttribute>(a);
                if (!attribute || attribute->isErased())
                    continue;
                auto* attributeCopy = static_cast<ZcDbAttribute*>(attribute->clone());
                remap(attributeCopy, map, src->serial, false);
                // Attribute copies are owned by the reference copy and listed on it, mirroring the
                // source.
                ZcDbObjectId attributeId = dst->add(attributeCopy, copyId, false);
                ObjectAccess::attributes(refCopy).push_back(attributeId);
                map[a] = attributeId;
                copies.push_back(attributeCopy);
            }
        }
    }
    // By now every copied entity and attribute is in map; any remaining source ids become null.
    for (ZcDbObject* copy : copies)
        remap(copy, map, src->serial, true);
    blockId = newBlockId;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDatabase::purge(ZcDbObjectIdArray& ids) {
    std::unordered_set<ZcDbObjectId> used;
    // References held by erased objects do not keep anything in use.
    for (const auto& [handle, object] : impl_->objects) {
        if (object->isErased())
            continue;
        for (const ZcDbObjectId& id : referencesOf(object))
            used.insert(id);
        // A record that owns live entities is not itself "used"; entities are not purged.
        if (ZcDbEntity::cast(object))
            used.insert(object->objectId());
    }
    // Header variables that hold ids, such as a current-table setting, also keep their record in
    // use.
    for (const auto& [name, value] : impl_->headerVars)
        if (auto* id = std::get_if<ZcDbObjectId>(&value))
            used.insert(*id);
    ZcDbObjectIdArray kept;
    // ids is replaced by the candidates that are neither used nor protected; the call always
    // returns eOk.
    for (const ZcDbObjectId& id : ids)
        if (!used.count(id) && !impl_->isProtected(id))
            kept.append(id);
    ids = kept;
    return Zcad::eOk;
}

ZcDbObject* ZcDbBlockTableRecord::clone() const {
    // The copy starts with an empty entity list and no layout, so it is a bare definition that
    // insert fills itself.
    auto* copy = new ZcDbBlockTableRecord(*this);
    copy->entities_.clear();
    copy->layoutId_.setNull();
    return copy;
}
