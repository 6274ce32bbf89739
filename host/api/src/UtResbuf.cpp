// Result buffers: allocation, lists, host-allocated strings.
#include <cstdarg>
#include <cstring>
#include <cwchar>

#include "host/Resbuf.h"
#include "zcutads.h"

namespace host {

// Classifies a restype by the value member it uses. Named RT codes are matched in the switch
// first, then plain group codes by range, so 42 gives Real and 1004 gives Binary. A code listed
// nowhere, such as 1100, gives None, which copyResbuf and zcutRelRb treat as owning no storage.
ResbufKind resbufKind(int t) {
    switch (t) {
    case RTSTR:
        return ResbufKind::String;
    case RTREAL:
    case RTANG:
    case RTORINT:
        return ResbufKind::Real;
    case RTPOINT:
    case RT3DPOINT:
        return ResbufKind::Point;
    case RTSHORT:
        return ResbufKind::Short;
    case RTLONG:
        return ResbufKind::Long;
    case RTENAME:
    case RTPICKS:
        return ResbufKind::Name;
    case RTNONE:
    case RTVOID:
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case -3:
        return ResbufKind::None;
    case -4:
    case RTDXF0:
        return ResbufKind::String;
    case -1:
    case -2:
        return ResbufKind::Name;
    default:
        break;
    }
    // The ranges are tested only after the switch has returned for every listed RT code, so a code
    // matched by a case never reaches these tests, even if it also falls in one of the ranges.
    if ((t >= 0 && t <= 9) || (t >= 100 && t <= 105) || (t >= 300 && t <= 309) || (t >= 320 && t <= 329) ||
        (t >= 410 && t <= 419) || (t >= 430 && t <= 439) || (t >= 470 && t <= 479) || t == 999 ||
        (t >= 1000 && t <= 1003) || t == 1005)
        return ResbufKind::String;
    if ((t >= 10 && t <= 39) || (t >= 210 && t <= 239) || (t >= 1010 && t <= 1039))
        return ResbufKind::Point;
    if ((t >= 40 && t <= 59) || (t >= 110 && t <= 149) || (t >= 460 && t <= 469) || (t >= 1040 && t <= 1042))
        return ResbufKind::Real;
    if ((t >= 60 && t <= 79) || (t >= 170 && t <= 179) || (t >= 270 && t <= 299) || (t >= 370 && t <= 389) ||
        (t >= 400 && t <= 409) || (t >= 1060 && t <= 1070))
        return ResbufKind::Short;
    if ((t >= 90 && t <= 99) || (t >= 420 && t <= 429) || (t >= 440 && t <= 459) || t == 1071)
        return ResbufKind::Long;
    if (t >= 160 && t <= 169)
        return ResbufKind::Int64;
    if (t >= 330 && t <= 369)
        return ResbufKind::Name;
    if ((t >= 310 && t <= 319) || t == 1004)
        return ResbufKind::Binary;
    return ResbufKind::None;
}

// Copies one node, not the list: rbnext stays null from zcutNewRb's zeroing. The value union is
// copied bit for bit first, then a string or binary buffer is replaced by a fresh copy, so source
// and copy never share storage that zcutRelRb would free twice.
resbuf* copyResbuf(const resbuf* rb) {
    if (!rb)
        return nullptr;
    resbuf* copy = zcutNewRb(rb->restype);
    copy->resval = rb->resval;
    switch (resbufKind(rb->restype)) {
    case ResbufKind::String:
        copy->resval.rstring = zcutNewBuffer(rb->resval.rstring);
        break;
    case ResbufKind::Binary:
        // Cleared before the check, so a null or zero-length chunk leaves the copy without a
        // buffer instead of pointing at the source's.
        copy->resval.rbinary.buf = nullptr;
        if (rb->resval.rbinary.buf && rb->resval.rbinary.clen > 0) {
            copy->resval.rbinary.buf = new char[rb->resval.rbinary.clen];
            std::memcpy(copy->resval.rbinary.buf, rb->resval.rbinary.buf, rb->resval.rbinary.clen);
        }
        break;
    default:
        break;
    }
    return copy;
}

}  // namespace host

resbuf* zcutNewRb(int type) {
    auto* rb = new resbuf;
    // Zeroing leaves the value empty and rbnext null, so a new node ends its list and owns nothing
    // until a caller stores a buffer.
    std::memset(rb, 0, sizeof(resbuf));
    rb->restype = static_cast<short>(type);
    return rb;
}

// Frees the chain from rb to its end. A String or Binary node's buffer is released with delete[],
// matching zcutNewBuffer and copyResbuf. A null rb is allowed, and RTNORM is returned in every
// case.
int zcutRelRb(resbuf* rb) {
    while (rb) {
        resbuf* next = rb->rbnext;
        switch (host::resbufKind(rb->restype)) {
        case host::ResbufKind::String:
            delete[] rb->resval.rstring;
            break;
        case host::ResbufKind::Binary:
            delete[] rb->resval.rbinary.buf;
            break;
        default:
            break;
        }
        delete rb;
        rb = next;
    }
    return RTNORM;
}

// The arguments are type/value pairs, each value of the kind resbufKind gives:
// zcutBuildList(RTSTR, L"A", RTSHORT, 5, 0) yields a string node followed by a short node. Marker
// types such as RTLB take no value, and a failure frees everything built and returns null.
resbuf* zcutBuildList(int rtype, ...) {
    va_list args;
    va_start(args, rtype);
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    bool failed = false;
    // The list ends at 0 or at RTNONE (the form selection filters use); neither is an item.
    for (int type = rtype; type != 0 && type != RTNONE; type = va_arg(args, int)) {
        // Group 0 cannot be passed as itself, because 0 ends the arguments, so RTDXF0 is accepted
        // in its place and stored as 0.
        resbuf* rb = zcutNewRb(type == RTDXF0 ? 0 : type);  // RTDXF0 stands for group 0
        switch (host::resbufKind(type)) {
        case host::ResbufKind::String:
            rb->resval.rstring = zcutNewBuffer(va_arg(args, const ZTCHAR*));
            break;
        case host::ResbufKind::Real:
            rb->resval.rreal = va_arg(args, double);
            break;
        case host::ResbufKind::Point: {
            const double* p = va_arg(args, const double*);
            // A null point pointer leaves the node's coordinates at zero.
            if (p) {
                rb->resval.rpoint[X] = p[X];
                rb->resval.rpoint[Y] = p[Y];
                rb->resval.rpoint[Z] = p[Z];
            }
            break;
        }
        case host::ResbufKind::Short:
            // A short argument arrives promoted to int, so it is read as int and narrowed.
            rb->resval.rint = static_cast<short>(va_arg(args, int));
            break;
        case host::ResbufKind::Long:
            rb->resval.rlong = va_arg(args, Zdesk::Int32);
            break;
        case host::ResbufKind::Int64:
            rb->resval.mnInt64 = va_arg(args, Zdesk::Int64);
            break;
        case host::ResbufKind::Name: {
            const Zdesk::LongPtr* name = va_arg(args, const Zdesk::LongPtr*);
            if (name) {
                rb->resval.rlname[0] = name[0];
                rb->resval.rlname[1] = name[1];
            }
            break;
        }
        case host::ResbufKind::None:
            // Only these marker codes carry no value. Any other None code stops the build, because
            // its value's type is unknown and the remaining arguments could no longer be read in
            // step.
            if (type != RTLB && type != RTLE && type != RTDOTE && type != RTNIL && type != RTT && type != RTVOID &&
                type != -3)
                failed = true;
            break;
        case host::ResbufKind::Binary:
            failed = true;  // binary chunks need a length: not supported here
            break;
        }
        // The failing node is linked before the loop breaks, so zcutRelRb(head) frees it together
        // with the rest.
        if (tail)
            tail->rbnext = rb;
        else
            head = rb;
        tail = rb;
        if (failed)
            break;
    }
    va_end(args);
    if (failed) {
        zcutRelRb(head);
        return nullptr;
    }
    return head;
}

// Copies the string with its terminator into a new array owned by the caller, to be released with
// delete[] through zcutDelBuffer or zcutRelRb. A null source gives null.
ZTCHAR* zcutNewBuffer(const ZTCHAR* src) {
    if (!src)
        return nullptr;
    const size_t length = std::wcslen(src);
    auto* copy = new ZTCHAR[length + 1];
    std::wmemcpy(copy, src, length + 1);
    return copy;
}

// dest is written in both cases: a null src leaves dest null and returns eNullPtr.
Zcad::ErrorStatus zcutNewString(const ZTCHAR* src, ZTCHAR*& dest) {
    dest = zcutNewBuffer(src);
    return src ? Zcad::eOk : Zcad::eNullPtr;
}

void zcutDelBuffer(ZTCHAR** buffer) {
    if (!buffer)
        return;
    // The pointer is nulled after the delete, so a second call on it finds null and deletes
    // nothing.
    delete[] * buffer;
    *buffer = nullptr;
}
