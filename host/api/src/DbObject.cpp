// Database objects: identity, the open/close protocol, erasing and extended data.
#include <cstring>
#include <limits>

#include "DbInternal.h"
#include "zcutads.h"

using host::db::DatabaseImpl;
using host::db::ObjectAccess;
using host::db::XDataItem;

ZCRX_DEFINE_MEMBERS(ZcDbObject, ZcRxObject);

ZcDbObject::ZcDbObject() = default;

// Only the extras are taken from `other`, and only when they hold something, so an empty extras
// object in the source becomes null here; nothing else from `other` is copied in this constructor.
ZcDbObject::ZcDbObject(const ZcDbObject& other)
    : ZcRxObject(),
      extras_(other.extras_ && !other.extras_->empty() ? std::make_unique<host::db::ObjectExtras>(*other.extras_)
                                                       : nullptr) {}

// An object still attached to a database calls `forget` on that database before it goes.
ZcDbObject::~ZcDbObject() {
    if (db_)
        db_->forget(this);
}

// An object that is not in a database has the null id, since there is no database to map its
// handle through.
ZcDbObjectId ZcDbObject::objectId() const { return db_ ? db_->idOf(handle_) : ZcDbObjectId::kNull; }
ZcDbDatabase* ZcDbObject::database() const { return db_ ? db_->owner : nullptr; }

Zcad::ErrorStatus ZcDbObject::setOwnerId(ZcDbObjectId owner) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    ownerId_ = owner;
    return Zcad::eOk;
}

// An object outside any database counts as both readable and writable. Inside one, any open counts
// for reading, including a notify open, but only a write open counts for writing.
bool ZcDbObject::isReadEnabled() const { return !db_ || writer_ || readers_ > 0 || notifiers_ > 0; }
bool ZcDbObject::isWriteEnabled() const { return !db_ || writer_; }

Zcad::ErrorStatus ZcDbObject::checkWrite() const { return isWriteEnabled() ? Zcad::eOk : Zcad::eNotOpenForWrite; }

// Goes through `lookupImpl` rather than the `db_` member; null when that finds no database.
ZcDbDatabase* ZcDbObject::lookupDatabase() const {
    DatabaseImpl* db = host::db::lookupImpl(this);
    return db ? db->owner : nullptr;
}

void ZcDbObject::subAddedToDatabase(ZcDbDatabase*) {}
void ZcDbObject::subErased(bool) {}
// Built with the copy constructor, so the clone carries the source's non-empty extras.
ZcDbObject* ZcDbObject::clone() const { return new ZcDbObject(*this); }
void ZcDbObject::forEachReference(const std::function<void(ZcDbObjectId&)>&) {}

// Each call ends one open, checked in the order write, read, notify. An object opened for read
// twice needs two closes, and a close with nothing open fails with `eInvalidOpenState`. Clearing
// `upgraded_` here means a write open that came from a single read is ended by this one close too.
// The database is told of every change.
Zcad::ErrorStatus ZcDbObject::close() {
    if (!db_)
        return Zcad::eNotInDatabase;
    if (writer_) {
        writer_ = false;
        upgraded_ = false;
    } else if (readers_ > 0) {
        --readers_;
    } else if (notifiers_ > 0) {
        --notifiers_;
    } else {
        return Zcad::eInvalidOpenState;
    }
    db_->noteOpenState(this);
    return Zcad::eOk;
}

// Erasing and unerasing both need a write open; `erasing` is the state wanted.
Zcad::ErrorStatus ZcDbObject::erase(bool erasing) {
    if (!db_)
        return Zcad::eNotInDatabase;
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // Asking for the state the object already has succeeds without calling `subErased`, so
    // subclasses only hear of real changes.
    if (erased_ == erasing)
        return Zcad::eOk;
    // Only erasing is refused for protected objects; unerasing one is never checked.
    if (erasing && db_->isProtected(objectId()))
        return Zcad::eCannotBeErasedByCaller;
    erased_ = erasing;
    // The flag is set first, so `subErased` already sees the new state.
    subErased(erasing);
    return Zcad::eOk;
}

// Turns the only read open into the write open. It succeeds at once when the object is already
// writable or not in a database. It fails with no reader at all, or with two or more, because the
// other readers would see the object change. Unlike a write open made over one reader, this leaves
// `upgraded_` untouched.
Zcad::ErrorStatus ZcDbObject::upgradeOpen() {
    if (!db_ || writer_)
        return Zcad::eOk;
    if (readers_ == 0)
        return Zcad::eNotOpenForRead;
    if (readers_ > 1)
        return Zcad::eHadMultipleReaders;
    readers_ = 0;
    writer_ = true;
    db_->noteOpenState(this);
    return Zcad::eOk;
}

// The write open becomes exactly one read open, so a later single `close` ends it.
Zcad::ErrorStatus ZcDbObject::downgradeOpen() {
    if (!db_)
        return Zcad::eNotInDatabase;
    if (!writer_)
        return Zcad::eNotOpenForWrite;
    writer_ = false;
    upgraded_ = false;
    readers_ = 1;
    db_->noteOpenState(this);
    return Zcad::eOk;
}

namespace host::db {

// Counts one more open of the object in the given mode and tells its database. Read and write
// opens exclude each other, but notify opens are counted apart and are allowed alongside either.
// Example: two read opens make a write open fail with `eWasOpenForRead`, while a notify open still
// succeeds.
Zcad::ErrorStatus ObjectAccess::open(ZcDbObject* o, ZcDb::OpenMode mode) {
    switch (mode) {
    case ZcDb::kForRead:
        if (o->writer_)
            return Zcad::eWasOpenForWrite;
        // The reader count is capped at `kMaxReaders`; the open beyond it fails instead of
        // overflowing the counter.
        if (o->readers_ >= kMaxReaders)
            return Zcad::eAtMaxReaders;
        ++o->readers_;
        break;
    case ZcDb::kForWrite:
        if (o->writer_)
            return Zcad::eWasOpenForWrite;
        if (o->readers_ > 1)
            return Zcad::eWasOpenForRead;
        // Held for read by one reader: the same object becomes writable; one close ends it.
        o->upgraded_ = o->readers_ == 1;
        o->readers_ = 0;
        o->writer_ = true;
        break;
    case ZcDb::kForNotify:
        // The notifier counter is stopped at the largest value its type holds, so one more notify
        // open is refused rather than wrapping to zero.
        if (o->notifiers_ == std::numeric_limits<Zdesk::UInt16>::max())
            return Zcad::eAtMaxReaders;
        ++o->notifiers_;
        break;
    default:
        return Zcad::eInvalidInput;
    }
    // Reached only when the open succeeded; every early return above leaves the counts as they
    // were.
    o->db_->noteOpenState(o);
    return Zcad::eOk;
}

// Write opens are reported before read and notify opens, matching the order `close` ends them in.
// Only the reader count is shown.
std::wstring ObjectAccess::openState(const ZcDbObject* o) {
    if (o->writer_)
        return o->upgraded_ ? L"open for write (upgraded from read)" : L"open for write";
    if (o->readers_ > 0)
        return L"open for read (" + std::to_wstring(o->readers_) + L")";
    if (o->notifiers_ > 0)
        return L"open for notify";
    return L"closed";
}

}  // namespace host::db

// Resolves an id to a live object and opens it. The checks run in a fixed order, so the error
// names the first failing step: null id, then unknown database serial, then handle not found, then
// erased, then an open refused by the object's current state.
Zcad::ErrorStatus zcdbOpenObject(ZcDbObject*& obj, ZcDbObjectId id, ZcDb::OpenMode mode, bool openErased) {
    // `obj` is cleared before any check, so every failure leaves the caller holding null.
    obj = nullptr;
    if (id.isNull())
        return Zcad::eNullObjectId;
    DatabaseImpl* db = host::db::findDatabase(id.databaseSerial());
    if (!db)
        return Zcad::eWrongDatabase;
    ZcDbObject* object = db->find(id.handle().value());
    if (!object)
        return Zcad::eKeyNotFound;
    if (object->isErased() && !openErased)
        return Zcad::eWasErased;
    if (Zcad::ErrorStatus es = ObjectAccess::open(object, mode); es != Zcad::eOk)
        return es;
    obj = object;
    return Zcad::eOk;
}

Zcad::ErrorStatus zcdbOpenZcDbObject(ZcDbObject*& obj, ZcDbObjectId id, ZcDb::OpenMode mode, bool openErased) {
    return zcdbOpenObject(obj, id, mode, openErased);
}

Zcad::ErrorStatus zcdbOpenZcDbEntity(ZcDbEntity*& entity, ZcDbObjectId id, ZcDb::OpenMode mode, bool openErased) {
    entity = nullptr;
    ZcDbObject* object = nullptr;
    Zcad::ErrorStatus es = zcdbOpenObject(object, id, mode, openErased);
    if (es != Zcad::eOk)
        return es;
    entity = ZcDbEntity::cast(object);
    if (!entity) {
        // The open taken above is given back before reporting `eNotAnEntity`, so a failed cast
        // leaves the object's open counts unchanged.
        object->close();
        return Zcad::eNotAnEntity;
    }
    return Zcad::eOk;
}

// ---------------------------------------------------------------------------------------
// Extended data.

namespace {

// The storage kind of an extended-data group code; `Bad` covers every code the mapping below does
// not list.
enum class XKind { Text, Binary, Point, Real, Short, Long, Bad };

// Code ranges are inclusive. Example: 1011 falls in 1010–1013 and maps to `Point`, while 1006
// matches no range and maps to `Bad`.
XKind xkind(int code) {
    if ((code >= 1000 && code <= 1003) || code == 1005)
        return XKind::Text;
    if (code == 1004)
        return XKind::Binary;
    if (code >= 1010 && code <= 1013)
        return XKind::Point;
    if (code >= 1040 && code <= 1042)
        return XKind::Real;
    if (code == 1070)
        return XKind::Short;
    if (code == 1071)
        return XKind::Long;
    return XKind::Bad;
}

// Builds one resbuf from a stored item, reading the variant alternative that the code's kind
// requires. A `Bad` code yields a resbuf with only `restype` set. The result is null only when
// `zcutNewRb` gives none.
resbuf* toResbuf(const XDataItem& item) {
    resbuf* rb = zcutNewRb(item.code);
    if (!rb)
        return nullptr;
    rb->restype = static_cast<short>(item.code);
    switch (xkind(item.code)) {
    case XKind::Text:
        rb->resval.rstring = host::db::newText(std::get<std::wstring>(item.value));
        break;
    case XKind::Binary: {
        const auto& bytes = std::get<std::vector<Zdesk::UInt8>>(item.value);
        rb->resval.rbinary.clen = static_cast<short>(bytes.size());
        // At least one byte is allocated, so an empty binary item still gets a buffer, with `clen`
        // 0.
        rb->resval.rbinary.buf = new char[bytes.size() ? bytes.size() : 1];
        if (!bytes.empty())
            std::memcpy(rb->resval.rbinary.buf, bytes.data(), bytes.size());
        break;
    }
    case XKind::Point: {
        const ZcGePoint3d& p = std::get<ZcGePoint3d>(item.value);
        rb->resval.rpoint[0] = p.x;
        rb->resval.rpoint[1] = p.y;
        rb->resval.rpoint[2] = p.z;
        break;
    }
    case XKind::Real:
        rb->resval.rreal = std::get<double>(item.value);
        break;
    case XKind::Short:
        rb->resval.rint = static_cast<short>(std::get<Zdesk::Int32>(item.value));
        break;
    case XKind::Long:
        rb->resval.rlong = std::get<Zdesk::Int32>(item.value);
        break;
    case XKind::Bad:
        break;
    }
    return rb;
}

// The reverse of `toResbuf`. It fails on a `Bad` code, a null string, a negative length, or a
// positive length with no buffer. A zero length with a null buffer is accepted and gives an empty
// byte vector. Short values are widened to `Int32`, the type `toResbuf` reads back for code 1070.
bool fromResbuf(const resbuf* rb, XDataItem& item) {
    item.code = rb->restype;
    switch (xkind(rb->restype)) {
    case XKind::Text:
        if (!rb->resval.rstring)
            return false;
        item.value = std::wstring(rb->resval.rstring);
        return true;
    case XKind::Binary: {
        if (rb->resval.rbinary.clen < 0 || (rb->resval.rbinary.clen > 0 && !rb->resval.rbinary.buf))
            return false;
        const auto* p = reinterpret_cast<const Zdesk::UInt8*>(rb->resval.rbinary.buf);
        item.value = std::vector<Zdesk::UInt8>(p, p + rb->resval.rbinary.clen);
        return true;
    }
    case XKind::Point:
        item.value = ZcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
        return true;
    case XKind::Real:
        item.value = rb->resval.rreal;
        return true;
    case XKind::Short:
        item.value = Zdesk::Int32(rb->resval.rint);
        return true;
    case XKind::Long:
        item.value = rb->resval.rlong;
        return true;
    case XKind::Bad:
        return false;
    }
    return false;
}

/// The items of one application: [begin, end) in the stored list.
std::pair<size_t, size_t> appRange(const std::vector<XDataItem>& items, const std::wstring& app) {
    // An application's block starts at its 1001 item and runs up to the next 1001 item or the end.
    // Example: for items [1001 A, 1000, 1001 B, 1070], looking up B gives {2, 4} and looking up C
    // gives the empty range {4, 4}.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].code != 1001 || !host::db::sameName(std::get<std::wstring>(items[i].value), app))
            continue;
        size_t j = i + 1;
        while (j < items.size() && items[j].code != 1001)
            ++j;
        return {i, j};
    }
    return {items.size(), items.size()};
}

}  // namespace

// With no name, every stored item is returned. With a name, only that application's block is
// returned, or null when it has none. Items whose resbuf could not be made are left out rather
// than ending the chain.
resbuf* ZcDbObject::xData(const ZTCHAR* regappName) const {
    const std::vector<XDataItem>& items = host::db::ObjectAccess::xdata(this);
    size_t begin = 0, end = items.size();
    if (regappName) {
        std::tie(begin, end) = appRange(items, regappName);
        if (begin == end)
            return nullptr;
    }
    // `tail` points at the last link. The first link becomes `head`, and each later one is hung on
    // the previous link's `rbnext`.
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (size_t i = begin; i < end; ++i) {
        resbuf* rb = toResbuf(items[i]);
        if (!rb)
            continue;
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return head;
}

// Replaces the data of each application named in the list and keeps the data of all others. The
// list must start with a 1001 name item. Each name item and the items after it form one
// application's block.
Zcad::ErrorStatus ZcDbObject::setXData(const resbuf* xdata) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // Parse the whole list first so that a bad list changes nothing.
    std::vector<std::pair<std::wstring, std::vector<XDataItem>>> apps;
    for (const resbuf* rb = xdata; rb; rb = rb->rbnext) {
        XDataItem item;
        if (!fromResbuf(rb, item))
            return Zcad::eInvalidResBuf;
        // The name item itself is kept as the first item of its block, so a block of size 1
        // carries a name and no data.
        if (item.code == 1001) {
            apps.emplace_back(std::get<std::wstring>(item.value), std::vector<XDataItem>{item});
            continue;
        }
        // A data item before any 1001 item belongs to no application.
        if (apps.empty())
            return Zcad::eInvalidResBuf;
        apps.back().second.push_back(std::move(item));
    }
    DatabaseImpl* db = host::db::lookupImpl(this);
    // Every name is checked against the registered-application table before anything is stored. An
    // object with no database fails here with `eRegappIdNotFound` whenever the list names an
    // application.
    for (const auto& [name, items] : apps) {
        if (name.empty())
            return Zcad::eInvalidResBuf;
        if (!db || db->recordByName(host::db::Table::RegApp, name).isNull())
            return Zcad::eRegappIdNotFound;
    }
    std::vector<XDataItem>& stored = host::db::ObjectAccess::xdata(this);
    for (auto& [name, items] : apps) {
        // The application's old block is removed first, and the new one is appended only if it
        // holds data. So a list holding just a name deletes that application's data. When a list
        // names the same application twice, the later block replaces the earlier one, because the
        // second pass finds and erases the block the first pass appended.
        auto [begin, end] = appRange(stored, name);
        stored.erase(stored.begin() + static_cast<long>(begin), stored.begin() + static_cast<long>(end));
        if (items.size() > 1)
            stored.insert(stored.end(), items.begin(), items.end());
    }
    // Called after every successful change, including a null list that changes nothing.
    host::db::ObjectAccess::dropEmptyExtras(this);
    return Zcad::eOk;
}
