// DwgBlockImporter: reading a sign drawing into a block definition.
#include "cad/DwgBlockImporter.h"

#include <zcdbsymtb.h>

#include "cad/BlockEntities.h"
#include "cad/HostText.h"
#include "cad/ZWBlockDef.h"
#include "cad/ZWBlockRecord.h"
#include "cad/ObjectId.h"
#include "cad/WorkingDatabase.h"
#include "frame/Printer.h"
#include "support/FileEntry.h"
#include "support/UI_Path.h"

DwgBlockImporter::DwgBlockImporter(const CString& filePath, const CString& name)
    : status(CadStatus::kNoObject), path(filePath), blockName(name) {}

// The importer deletes only the source database it read; targetDatabase belongs to the working
// drawing.
DwgBlockImporter::~DwgBlockImporter() { delete sourceDatabase; }

int DwgBlockImporter::import() {
    // Nothing is read when a definition already exists, either under blockName or under the file's
    // title; in the second case that title becomes blockName.
    if (ZWBlockDef(blockName).isBlockDefinition())
        return CadStatus::kOk;

    ZWBlockDef titled(UI_Path(path).title());
    if (titled.isBlockDefinition()) {
        blockName = titled.name();
        return CadStatus::kOk;
    }

    if (!FileEntry(path).exists())
        return CadStatus::kFileNotFound;
    if (FileEntry(path).extension().IsEmpty())
        path = path + blockName + L".dwg";  // a folder ending with a separator
    if (!FileEntry(path).exists())
        return CadStatus::kFileNotFound;
    if (blockName.IsEmpty())
        blockName = UI_Path(path).title();

    // A source database left by an earlier import() is deleted before a new one is read.
    delete sourceDatabase;
    sourceDatabase = new ZcDbDatabase(false, true);
    status = sourceDatabase->readDwgFile(path, ZcDbDatabase::kForReadAndReadShare, false, nullptr);
    if (status != Zcad::eOk)
        return status;

    if (blockName.IsEmpty()) {
        status = CadStatus::kNoBlockName;
        return status;
    }

    targetDatabase = workingDatabase();
    if (targetDatabase == nullptr) {
        status = CadStatus::kNoSpace;
        return status;
    }
    ZcDbObjectId newBlockId;
    // The source drawing becomes the definition blockName in the working drawing; its attribute
    // flags are copied below.
    status = targetDatabase->insert(newBlockId, blockName, sourceDatabase, false);
    if (status != Zcad::eOk)
        return status;

    ZcDbBlockTable* sourceTable = nullptr;
    status = sourceDatabase->getSymbolTable(sourceTable, ZcDb::kForRead);
    if (status != Zcad::eOk)
        return status;
    // If the source has no model space, the id is null. The walk in copyAttributeFlags then fails
    // to open it, and no flags are copied.
    if (sourceTable->getAt(ZCDB_MODEL_SPACE, sourceModelSpaceId, false) != Zcad::eOk)
        sourceModelSpaceId = nullObjectId;
    status = sourceTable->close();
    if (status != Zcad::eOk)
        return status;

    // The flags are copied after insert, since the target definitions must exist. The call's
    // result is not checked.
    copyAttributeFlags();

    ZWBlockDef created(blockName);
    if (!created.isBlockDefinition())
        return CadStatus::kBlockNotDefined;
    created.setOrigin(ZcGePoint3d(0.0, 0.0, 0.0));
    return CadStatus::kOk;
}

int DwgBlockImporter::copyAttributeFlags() {
    // Each attribute definition in the source model space is matched by tag. status ends up
    // holding the last setter's result.
    forEachEntity(sourceModelSpaceId, ZcDb::kForRead, [this](ZcDbEntity& entity) {
        ZcDbAttributeDefinition* source = ZcDbAttributeDefinition::cast(&entity);
        if (source == nullptr)
            return EntityWalk::Continue;
        ZcDbAttributeDefinition* target = nullptr;
        findAttributeDefinition(HostText(source->tag()).string(), target);
        if (target != nullptr) {
            status = target->setInvisible(source->isInvisible());
            status = target->setConstant(source->isConstant());
            status = target->setVerifiable(source->isVerifiable());
            status = target->setLockPositionInBlock(source->lockPositionInBlock());
            status = target->setPreset(source->isPreset());
            // findAttributeDefinition hands back the match still open for write, so it is closed
            // here.
            target->close();
        }
        return EntityWalk::Continue;
    });
    return CadStatus::kOk;
}

int DwgBlockImporter::findAttributeDefinition(const CString& tag, ZcDbAttributeDefinition*& found) {
    found = nullptr;
    // Each entity is opened for write, so that the match is handed back ready to change.
    const Zcad::ErrorStatus walked =
        forEachEntityId(ZWBlockRecord(blockName).objectId(), [&](const ZcDbObjectId& entityId) {
            ZcDbEntity* entity = nullptr;
            const Zcad::ErrorStatus es = zcdbOpenZcDbEntity(entity, entityId, ZcDb::kForWrite, false);
            if (es != Zcad::eOk || entity == nullptr) {
                // An entity that fails to open is printed and recorded in status, but the walk
                // goes on.
                status = es;
                printErrorStatus(status);
                return EntityWalk::Continue;
            }
            ZcDbAttributeDefinition* definition = ZcDbAttributeDefinition::cast(entity);
            if (definition != nullptr && tag.CollateNoCase(HostText(definition->tag()).get()) == 0) {
                found = definition;
                return EntityWalk::Stop;
            }
            status = entity->close();
            return EntityWalk::Continue;
        });
    // The walk's own status replaces status only when the walk itself failed.
    if (walked != Zcad::eOk)
        status = walked;
    return walked;
}
