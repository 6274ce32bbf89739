// SignInserter: the point loop of the library's Insert and the block it places.
#include "library/SignInserter.h"

#include <zcdbmain.h>
#include <zcutads.h>

#include "cad/BlockInserter.h"
#include "cad/DwgBlockImporter.h"
#include "cad/ObjectId.h"
#include "cad/Point.h"
#include "cad/ZWBlockDef.h"
#include "frame/LanguagePack.h"
#include "frame/Printer.h"

namespace {

constexpr UINT kInsertionPointPrompt = 62001;
// Any other result of getPoint ends the series.
constexpr int kPointPicked = 5100;
// The application name must be registered before it can head extended data.
constexpr const wchar_t* kApplication = L"BHP";

}  // namespace

// Both scales are function-local statics shared by every inserter.
double& rememberedGlobalScale() {
    static double scale = 1.0;
    return scale;
}

double& rememberedLocalScale() {
    static double scale = 1.0;
    return scale;
}

int SignInserter::insertRepeatedly(const CString& signPath, const CString& name) {
    path = signPath;
    blockName = name;
    // A cancel at the first prompt returns this status even though nothing was placed. After one
    // successful insert, result is 0, so a later cancel returns 0.
    int result = CadStatus::kBlockNotDefined;
    BlockInserter inserter;
    // The point prompt adds its own new line and colon.
    CString prompt = loadLangString(kInsertionPointPrompt);
    // TrimLeft removes every leading new line and TrimRight every trailing colon, so "\n\nX::"
    // becomes "X".
    prompt.TrimLeft(L'\n');
    prompt.TrimRight(L':');
    for (;;) {
        ZcGePoint3d point;
        if (getPoint(point, prompt, nullptr, true) != kPointPicked)
            return result;
        // blockId caches the id, so import happens once per series. A block lost since then ends
        // the series.
        ZWBlockDef definition(blockId());
        if (!definition.isBlockDefinition())
            return CadStatus::kBlockNotDefined;
        // A local scale of 2 and a global scale of 0.5 place the sign at scale 1.0.
        const double scale = rememberedLocalScale() * rememberedGlobalScale();
        result = inserter.insert(definition.name(), point, scale, 0.0);
        if (result != 0)
            return result;
    }
}

ZcDbObjectId SignInserter::blockId() {
    // cachedId is only ever set in this method. insertRepeatedly assigns path and blockName but
    // leaves cachedId as it is.
    if (!cachedId.isNull())
        return cachedId;
    if (!blockName.IsEmpty()) {
        ZWBlockDef existing(blockName);
        if (existing.isBlockDefinition()) {
            cachedId = existing.id;
            return cachedId;
        }
    }
    // importer.blockName gives the name the import actually defined, which may differ from
    // blockName.
    DwgBlockImporter importer(path, blockName);
    const int status = importer.import();
    if (status != 0) {
        printErrorStatus(status);
        return ZcDbObjectId::kNull;
    }
    ZWBlockDef imported(importer.blockName);
    if (!imported.isBlockDefinition())
        return ZcDbObjectId::kNull;
    if (!blockName.IsEmpty() && imported.name() != blockName)
        imported.setName(blockName);
    cachedId = imported.id;
    // Extended data goes only on imported blocks. An existing block named blockName is returned
    // above without it.
    writeExtendedData(cachedId);
    return cachedId;
}

void SignInserter::writeExtendedData(const ZcDbObjectId& definition) {
    zcdbRegApp(kApplication);
    ZcDbObject* object = nullptr;
    if (zcdbOpenObject(object, definition, ZcDb::kForWrite) != Zcad::eOk)
        return;
    // Group 1001 carries the application name and 1040 a real; the trailing 0 ends the list.
    resbuf* chain = zcutBuildList(1001, kApplication, 1040, rememberedLocalScale(), 0);
    const Zcad::ErrorStatus status = object->setXData(chain);
    // The object is closed before the status is checked, so a failed write never leaves it open.
    object->close();
    zcutRelRb(chain);
    if (status != Zcad::eOk)
        printErrorStatus(status);
}
