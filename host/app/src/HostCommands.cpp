// Commands of the host program itself: SCALE, as a draughtsman scales a legend or a detail.
#include "HostCommands.h"

#include <zcdbmain.h>
#include <zcedads.h>
#include <zcedcmd.h>
#include <zcgemat3d.h>
#include <zcutads.h>

namespace {

/// Frees a selection set when the command leaves, whichever way it leaves.
class SelectionSet {
public:
    ~SelectionSet() {
        if (held_)
            zcedSSFree(name_);
    }
    bool select() { return held_ = zcedSSGet(nullptr, nullptr, nullptr, nullptr, name_) == RTNORM; }
    const zds_name& name() const { return name_; }

private:
    zds_name name_{};
    bool held_ = false;
};

/// SCALE: selected objects, a base point, a factor; every object is scaled about the point.
/// Objects that cannot be scaled (locked, or refusing the transform) are counted and named
/// on the command line; the others are scaled.
void scaleCommand() {
    SelectionSet set;
    if (!set.select())
        return;
    zds_point base;
    if (zcedGetPoint(nullptr, L"\nSpecify base point: ", base) != RTNORM)
        return;
    zds_real factor = 0.0;
    zcedInitGet(RSG_NONULL | RSG_NOZERO | RSG_NONEG, nullptr);
    if (zcedGetReal(L"\nSpecify scale factor: ", &factor) != RTNORM)
        return;
    resbuf user{}, world{};
    user.restype = world.restype = RTSHORT;
    user.resval.rint = 1;
    world.resval.rint = 0;
    zds_point at;
    if (zcedTrans(base, &user, &world, 0, at) != RTNORM)
        return;
    const ZcGeMatrix3d scaling = ZcGeMatrix3d::scaling(factor, ZcGePoint3d(at[0], at[1], at[2]));

    Zdesk::Int32 count = 0;
    zcedSSLength(set.name(), &count);
    int refused = 0;
    for (Zdesk::Int32 i = 0; i < count; ++i) {
        zds_name entityName;
        ZcDbObjectId id;
        ZcDbEntity* entity = nullptr;
        if (zcedSSName(set.name(), i, entityName) != RTNORM || zcdbGetObjectId(id, entityName) != Zcad::eOk ||
            zcdbOpenZcDbEntity(entity, id, ZcDb::kForWrite) != Zcad::eOk) {
            ++refused;
            continue;
        }
        if (entity->transformBy(scaling) != Zcad::eOk)
            ++refused;
        entity->close();
    }
    if (refused > 0)
        zcutPrintf(L"\n%d object(s) could not be scaled.", refused);
}

}  // namespace

namespace cadhost {

void registerHostCommands() { zcedRegCmds()->addCommand(L"HOST", L"SCALE", L"SCALE", ZCRX_CMD_MODAL, scaleCommand); }

}  // namespace cadhost
