// ResBuf: a builder of host result-buffer lists.
#include "cad/ResBuf.h"

#include <zcdbmain.h>
#include <zcedads.h>
#include <zcutads.h>

void ResBuf::link(resbuf* item) {
    // A null item, such as a failed zcutBuildList, is ignored; the first item linked becomes head.
    if (item == nullptr)
        return;
    if (tail == nullptr)
        head = item;
    else
        tail->rbnext = item;
    tail = item;
    // tail is walked to the end of the linked chain so the next append goes after all of it, not
    // after its first item.
    while (tail->rbnext != nullptr)
        tail = tail->rbnext;
}

void ResBuf::appendSelectionSet(const ZcDbObjectIdArray& ids) {
    zds_name set = {0, 0};
    // Two null arguments make zcedSSAdd create an empty set; ids the host cannot name are skipped.
    if (zcedSSAdd(nullptr, nullptr, set) == RTNORM) {
        for (int i = 0; i < ids.length(); ++i) {
            zds_name entity;
            if (zcdbGetZdsName(entity, ids[i]) == Zcad::eOk)
                zcedSSAdd(entity, set, set);
        }
    }
    link(zcutBuildList(RTPICKS, set, RTNONE));
}

void ResBuf::appendEntityName(const ZcDbObjectId& id) {
    resbuf* item = zcutNewRb(RTENAME);
    zcdbGetZdsName(item->resval.rlname, id);
    link(item);
}

void ResBuf::appendPoint(double x, double y, double z) {
    resbuf* item = zcutNewRb(RTPOINT);
    item->resval.rpoint[X] = x;
    item->resval.rpoint[Y] = y;
    item->resval.rpoint[Z] = z;
    link(item);
}

void ResBuf::appendString(const CString& text) { appendText(RTSTR, text); }

void ResBuf::appendReal(double value) {
    resbuf* item = zcutNewRb(RTREAL);
    item->resval.rreal = value;
    link(item);
}

void ResBuf::appendShort(int value) {
    resbuf* item = zcutNewRb(RTSHORT);
    // Values outside -32768 to 32767 do not keep their value through this narrowing.
    item->resval.rint = static_cast<short>(value);
    link(item);
}

void ResBuf::appendText(int type, const CString& text) {
    resbuf* item = zcutNewRb(type);
    // zcutNewBuffer gives the item its own copy, so text may end before the list does.
    item->resval.rstring = zcutNewBuffer(text);
    link(item);
}

ResBuf::~ResBuf() {
    // zcutRelRb releases the whole chain from head, so no item may be released elsewhere.
    if (head != nullptr)
        zcutRelRb(head);
}

void ResBuf::beginOr() { appendText(-4, L"<OR"); }

void ResBuf::endOr() { appendText(-4, L"OR>"); }

void ResBuf::beginNot() { appendText(-4, L"<NOT"); }

void ResBuf::endNot() { appendText(-4, L"NOT>"); }

void ResBuf::beginAnd() { appendText(-4, L"<AND"); }

void ResBuf::endAnd() { appendText(-4, L"AND>"); }
