// ZWIds, SSGet and selectObjects.
#include "cad/SSGet.h"

#include <zcdbmain.h>
#include <zcedads.h>
#include <zcutads.h>

#include "support/ZWVariable.h"

ZWIds::~ZWIds() = default;

SSGet::SSGet(int selectionMode) : mode(selectionMode) {
    // PICKSTYLE is read before it is cleared, so the destructor can give back the user's value.
    savedPickStyle = ZWVariable(L"PICKSTYLE").getInt();
    setIntVar(L"PICKSTYLE", 0);
}

SSGet::~SSGet() { setIntVar(L"PICKSTYLE", savedPickStyle); }

// Mode 5, the default, has no case and so yields the interactive selection.
const ZTCHAR* SSGet::modeText() const {
    switch (mode) {
    case 1:
        return L"X";
    case 2:
        return L"I";
    case 3:
        return L"C";
    case 4:
        return L":S";
    case 6:
        return L"L";
    case 7:
        return L"W";
    default:
        return nullptr;
    }
}

int SSGet::collect(const zds_name selectionSet) {
    Zdesk::Int32 length = 0;
    // A set whose length cannot be read counts as empty.
    if (zcedSSLength(selectionSet, &length) != RTNORM)
        length = 0;
    for (Zdesk::Int32 i = 0; i < length; ++i) {
        zds_name name;
        ZcDbObjectId id;
        if (zcedSSName(selectionSet, i, name) != RTNORM || zcdbGetObjectId(id, name) != Zcad::eOk)
            continue;
        ids.append(id);
    }
    resbuf* info = nullptr;
    // The ids are already appended when this fails, so a result of 3 still leaves them in ids.
    if (zcedSSNameX(&info, selectionSet, 0) != RTNORM)
        return 3;
    // Only the first 3D point of member 0's information is taken; without one, pickPoint keeps its
    // earlier value.
    for (const resbuf* rb = info; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == RT3DPOINT) {
            pickPoint[0] = rb->resval.rpoint[X];
            pickPoint[1] = rb->resval.rpoint[Y];
            pickPoint[2] = rb->resval.rpoint[Z];
            break;
        }
    }
    zcutRelRb(info);
    return 0;
}

ZcDbObjectIdArray selectObjects(int pickStyle) {
    SSGet selection(5);
    // Set after the constructor cleared it, so the user selects with the requested style while the
    // saved value is still restored.
    setIntVar(L"PICKSTYLE", pickStyle);
    zds_name set;
    if (zcedSSGet(selection.modeText(), selection.corner1, selection.corner2, selection.filter, set) == RTNORM) {
        selection.collect(set);
        zcedSSFree(set);
    }
    return selection.ids;
}
