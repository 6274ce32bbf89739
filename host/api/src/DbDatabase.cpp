// The database: object storage, the registry of live databases, ids and handles, header
// variables and the default drawing.
#include <atomic>
#include <cwctype>
#include <mutex>

#include "DbInternal.h"
#include "zcutads.h"

namespace host::db {
namespace {

// Maps each live DatabaseImpl's serial to itself, and the mutex guards both the map and the
// counter. Serials start at 1 and only grow, so an id kept from a destroyed database cannot
// resolve to a database created later.
struct Registry {
    std::mutex mutex;
    std::unordered_map<Zdesk::UInt64, DatabaseImpl*> live;
    Zdesk::UInt64 nextSerial = 1;
};

Registry& registry() {
    static Registry* r = new Registry;  // never destroyed: ids may be queried at exit
    return *r;
}

// The database reported by workingDatabase(). It is a plain pointer set by setWorkingDatabase, and
// ~ZcDbDatabase resets it when it points at the database being destroyed.
ZcDbDatabase* gWorking = nullptr;

/// Counts the databases that left the registry: a remembered lookup holds while it stands.
std::atomic<std::uint64_t> gDeparted{0};

/// The last database this thread looked up: ids are looked up one after another in the
/// same database, so most lookups skip the registry's lock.
struct LastFound {
    Zdesk::UInt64 serial = 0;
    // Snapshot of gDeparted taken when db was cached; any later departure makes the cached entry
    // stale.
    std::uint64_t departed = 0;
    DatabaseImpl* db = nullptr;
};
thread_local LastFound tLast;

}  // namespace

// Returns the DatabaseImpl registered under a serial, or nullptr. The fast path reuses this
// thread's cached pointer only if the serial matches and no database has left the registry since
// it was cached. Otherwise it locks and searches the map, and caches only hits. For example, a
// thread looks up serial 3 and caches {3, 0, db}; another database is then destroyed, so gDeparted
// becomes 1 and the next lookup of 3 goes through the lock again.
DatabaseImpl* findDatabase(Zdesk::UInt64 serial) {
    // The acquire load pairs with the release increment in ~DatabaseImpl, so a thread that sees
    // the new count also sees the registry entry removed.
    const std::uint64_t departed = gDeparted.load(std::memory_order_acquire);
    if (tLast.db && tLast.serial == serial && tLast.departed == departed)
        return tLast.db;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.live.find(serial);
    if (it == r.live.end())
        return nullptr;
    tLast = {serial, departed, it->second};
    return it->second;
}

// A null id short-circuits. Otherwise the database is found by serial and then the handle within
// it, so an unknown database and an unknown handle both give nullptr.
ZcDbObject* findObject(ZcDbObjectId id) {
    if (id.isNull())
        return nullptr;
    DatabaseImpl* db = findDatabase(id.databaseSerial());
    return db ? db->find(id.handle().value()) : nullptr;
}

// Registers under the lock so that each instance gets a distinct serial before anything can build
// ids from it.
DatabaseImpl::DatabaseImpl(ZcDbDatabase* o) : owner(o) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    serial = r.nextSerial++;
    r.live[serial] = this;
}

// Unregisters and bumps gDeparted before clear(), so that no lookup, cached or locked, can return
// this database while its objects are being deleted.
DatabaseImpl::~DatabaseImpl() {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.live.erase(serial);
        gDeparted.fetch_add(1, std::memory_order_release);
    }
    clear();
}

// Deletes every object and resets the database to empty. The map is swapped into a local first,
// and dying stays set during the deletes, so forget() returns at once and never edits the map
// being iterated. Afterwards handseed goes back to 1, so new handles restart from 1.
void DatabaseImpl::clear() {
    dying = true;
    HandleMap doomed;
    doomed.swap(objects);
    for (const auto& [handle, object] : doomed)
        delete object;
    dying = false;
    openObjects.clear();
    for (ZcDbObjectId& t : tables)
        t.setNull();
    currentLayout.setNull();
    headerVars.clear();
    names_.clear();
    handseed = 1;
    codecData.reset();
}

ZcDbObject* DatabaseImpl::find(Zdesk::UInt64 handle) const { return objects.find(handle); }

// A handle of 0 means "allocate": handseed is used. An explicit handle is kept, and handseed is
// raised past it so automatic handles never collide with it. For example, with handseed 5, adding
// with handle 20 sets handseed to 21, and the next automatic add gets 21. If the handle is already
// taken, the null id is returned and the object is left untouched and not owned.
ZcDbObjectId DatabaseImpl::add(ZcDbObject* object, ZcDbObjectId ownerId, bool openForWrite, Zdesk::UInt64 handle) {
    if (handle == 0)
        handle = handseed;
    if (!objects.insert(handle, object))
        return ZcDbObjectId::kNull;
    if (handle >= handseed)
        handseed = handle + 1;
    // The object's database, handle, owner and open counters are set before addedToDatabase runs,
    // so that hook already sees a resident object.
    object->db_ = this;
    object->handle_ = handle;
    object->ownerId_ = ownerId;
    object->readers_ = object->notifiers_ = 0;
    object->upgraded_ = false;
    object->writer_ = openForWrite;
    ObjectAccess::dropEmptyExtras(object);
    // Records the object in openObjects only when it was added open for write.
    noteOpenState(object);
    ObjectAccess::addedToDatabase(object, owner);
    return idOf(handle);
}

// Drops the object from the handle map and from the open set. It does nothing while clear() is
// deleting objects.
void DatabaseImpl::forget(ZcDbObject* object) {
    if (dying)
        return;
    objects.erase(object->handle_, object);
    openObjects.erase(object);
}

// Keeps openObjects in step with the object's open state; countOpenObjects() reports the size of
// this set.
void DatabaseImpl::noteOpenState(const ZcDbObject* object) {
    if (ObjectAccess::isOpen(object))
        openObjects.insert(object);
    else
        openObjects.erase(object);
}

ZcDbObjectId DatabaseImpl::recordByName(Table t, const std::wstring& name, bool includeErased) const {
    return recordByName(tableId(t), name, includeErased);
}

// names_ is keyed by table handle, and each entry maps a folded name to record handles. Because a
// handle alone does not name a database, a table id whose serial differs from this database's is
// rejected. Each candidate is checked again: it must exist, still be owned by this table, and
// match the exact name under sameName. A live record is returned at once. Otherwise the first
// erased match is returned, and only when includeErased is set.
ZcDbObjectId DatabaseImpl::recordByName(ZcDbObjectId tableId, const std::wstring& name, bool includeErased) const {
    auto tableIt = names_.find(tableId.handle().value());
    if (tableIt == names_.end() || tableId.databaseSerial() != serial)
        return ZcDbObjectId::kNull;
    auto range = tableIt->second.equal_range(foldName(name));
    ZcDbObjectId erased;
    for (auto it = range.first; it != range.second; ++it) {
        auto* record = ZcDbSymbolTableRecord::cast(find(it->second));
        if (!record || record->ownerId() != tableId || !sameName(record->getNameConst(), name))
            continue;
        if (!record->isErased())
            return record->objectId();
        if (erased.isNull())
            erased = record->objectId();
    }
    return includeErased ? erased : ZcDbObjectId::kNull;
}

void DatabaseImpl::indexRecord(ZcDbObjectId tableId, ZcDbObjectId record, const std::wstring& name) {
    // The entry is a multimap, so erased and live records of the same name can both be indexed. A
    // table's entry is created on first use.
    names_[tableId.handle().value()].emplace(foldName(name), record.handle().value());
}

// Removes only the entry whose record handle matches. name must be the name the record was indexed
// under, or nothing is found.
void DatabaseImpl::unindexRecord(ZcDbObjectId tableId, ZcDbObjectId record, const std::wstring& name) {
    auto tableIt = names_.find(tableId.handle().value());
    if (tableIt == names_.end())
        return;
    auto range = tableIt->second.equal_range(foldName(name));
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == record.handle().value()) {
            tableIt->second.erase(it);
            return;
        }
}

// Refuses when the table is missing, the name is empty, or recordByName already finds the name.
// The name is set before add() so addedToDatabase sees it, and the record is listed and indexed
// only after add() succeeds. On any failure the record is not taken, so the caller still owns it.
ZcDbObjectId DatabaseImpl::addRecord(Table t, ZcDbSymbolTableRecord* record, const std::wstring& name) {
    auto* tbl = table(t);
    if (!tbl || name.empty() || !recordByName(t, name).isNull())
        return ZcDbObjectId::kNull;
    TableAccess::name(record) = name;
    ZcDbObjectId id = add(record, tbl->objectId(), false);
    if (id.isNull())
        return id;
    TableAccess::records(tbl).push_back(id);
    indexRecord(tbl->objectId(), id, name);
    return id;
}

// The five tables, model space, the current paper-space block, layer "0" (compared exactly), and
// the ByLayer, ByBlock, Continuous and ACAD records (compared by sameName) count as protected.
// Anything else that is not a symbol table record is not protected.
bool DatabaseImpl::isProtected(ZcDbObjectId id) const {
    for (const ZcDbObjectId& t : tables)
        if (t == id)
            return true;
    if (id == modelSpace() || id == paperSpace())
        return true;
    auto* record = get<ZcDbSymbolTableRecord>(id);
    if (!record)
        return false;
    std::wstring n = record->getNameConst();
    if (record->ownerId() == tableId(Table::Layer))
        return n == L"0";
    if (record->ownerId() == tableId(Table::Linetype))
        return sameName(n, L"ByLayer") || sameName(n, L"ByBlock") || sameName(n, L"Continuous");
    if (record->ownerId() == tableId(Table::RegApp))
        return sameName(n, L"ACAD");
    return false;
}

ZcDbObjectId DatabaseImpl::modelSpace() const { return recordByName(Table::Block, ZCDB_MODEL_SPACE); }

// When a current layout resolves, its block record wins over a lookup by the paper-space name.
ZcDbObjectId DatabaseImpl::paperSpace() const {
    if (auto* layout = get<ZcDbLayout>(currentLayout))
        return layout->getBlockTableRecordId();
    return recordByName(Table::Block, ZCDB_PAPER_SPACE);
}

// Linear search with exact comparison, so callers must pass the name already uppercased. A missing
// variable yields a value-initialized HeaderValue.
HeaderValue DatabaseImpl::header(const std::wstring& upperName) const {
    for (const auto& [name, value] : headerVars)
        if (name == upperName)
            return value;
    return {};
}

// Replaces an existing value in place; a new name is appended, so variables keep their first-set
// order.
void DatabaseImpl::setHeader(const std::wstring& upperName, HeaderValue value) {
    for (auto& [name, v] : headerVars)
        if (name == upperName) {
            v = std::move(value);
            return;
        }
    headerVars.emplace_back(upperName, std::move(value));
}

// Accepts either a double or an Int32; any other stored type, or a missing variable, gives
// fallback.
double DatabaseImpl::headerReal(const wchar_t* name, double fallback) const {
    HeaderValue v = header(name);
    if (auto* d = std::get_if<double>(&v))
        return *d;
    if (auto* i = std::get_if<Zdesk::Int32>(&v))
        return *i;
    return fallback;
}

int DatabaseImpl::headerInt(const wchar_t* name, int fallback) const {
    HeaderValue v = header(name);
    if (auto* i = std::get_if<Zdesk::Int32>(&v))
        return *i;
    // A stored double is truncated toward zero: 2.9 becomes 2, and -2.9 becomes -2.
    if (auto* d = std::get_if<double>(&v))
        return static_cast<int>(*d);
    return fallback;
}

ZcDbObjectId DatabaseImpl::headerId(const wchar_t* name) const {
    HeaderValue v = header(name);
    if (auto* id = std::get_if<ZcDbObjectId>(&v))
        return *id;
    return ZcDbObjectId::kNull;
}

// The tables are created first because addRecord() needs table(t). The linetypes come before layer
// "0" because that layer refers to Continuous. Each space adds its block record, then a layout
// pointing to that record, and then links the record back to the layout. Layouts get a null owner
// and are not put in any table.
void DatabaseImpl::buildDefaultDrawing() {
    auto addTable = [&](Table t, ZcDbSymbolTable* table) {
        tables[static_cast<int>(t)] = add(table, ZcDbObjectId::kNull, false);
    };
    addTable(Table::Block, new ZcDbBlockTable);
    addTable(Table::Layer, new ZcDbLayerTable);
    addTable(Table::Linetype, new ZcDbLinetypeTable);
    addTable(Table::TextStyle, new ZcDbTextStyleTable);
    addTable(Table::RegApp, new ZcDbRegAppTable);

    addRecord(Table::RegApp, new ZcDbRegAppTableRecord, L"ACAD");
    ZcDbObjectId byBlock = addRecord(Table::Linetype, new ZcDbLinetypeTableRecord, L"ByBlock");
    ZcDbObjectId byLayer = addRecord(Table::Linetype, new ZcDbLinetypeTableRecord, L"ByLayer");
    auto* continuous = new ZcDbLinetypeTableRecord;
    continuous->setComments(L"Solid line");
    ZcDbObjectId continuousId = addRecord(Table::Linetype, continuous, L"Continuous");
    (void)byBlock;

    auto* layer0 = new ZcDbLayerTableRecord;
    layer0->setLinetypeObjectId(continuousId);
    ZcDbObjectId layer0Id = addRecord(Table::Layer, layer0, L"0");

    auto* standard = new ZcDbTextStyleTableRecord;
    standard->setFileName(L"txt");
    ZcDbObjectId standardId = addRecord(Table::TextStyle, standard, L"Standard");

    const struct {
        const wchar_t* block;
        const wchar_t* layout;
        int tab;
    } spaces[] = {{ZCDB_MODEL_SPACE, L"Model", 0}, {ZCDB_PAPER_SPACE, L"Layout1", 1}};
    for (const auto& space : spaces) {
        auto* record = new ZcDbBlockTableRecord;
        ZcDbObjectId recordId = addRecord(Table::Block, record, space.block);
        auto* layout = new ZcDbLayout;
        layout->setLayoutName(space.layout);
        layout->setTabOrder(space.tab);
        layout->setBlockTableRecordId(recordId);
        ZcDbObjectId layoutId = add(layout, ZcDbObjectId::kNull, false);
        TableAccess::setLayout(record, layoutId);
        // Layout1 becomes the current layout, so paperSpace() resolves through it.
        if (space.tab == 1)
            currentLayout = layoutId;
    }

    // Header variables of a new metric drawing.
    setHeader(L"INSBASE", ZcGePoint3d::kOrigin);
    // The minimum is set above the maximum, giving an empty extents box.
    setHeader(L"EXTMIN", ZcGePoint3d(1e20, 1e20, 1e20));
    setHeader(L"EXTMAX", ZcGePoint3d(-1e20, -1e20, -1e20));
    setHeader(L"LIMMIN", ZcGePoint3d(0, 0, 0));
    setHeader(L"LIMMAX", ZcGePoint3d(420, 297, 0));
    setHeader(L"CLAYER", layer0Id);
    setHeader(L"TEXTSTYLE", standardId);
    setHeader(L"CELTYPE", byLayer);
    setHeader(L"CECOLOR", Zdesk::Int32(256));
    setHeader(L"CELTSCALE", 1.0);
    setHeader(L"CELWEIGHT", Zdesk::Int32(-1));
    setHeader(L"LTSCALE", 1.0);
    setHeader(L"TEXTSIZE", 2.5);
    setHeader(L"DIMASZ", 2.5);
    setHeader(L"DIMSCALE", 1.0);
    setHeader(L"DIMTXT", 2.5);
    setHeader(L"DIMSTYLE", std::wstring(L"ISO-25"));
    setHeader(L"INSUNITS", Zdesk::Int32(4));
    setHeader(L"MEASUREMENT", Zdesk::Int32(1));
    setHeader(L"LUNITS", Zdesk::Int32(2));
    setHeader(L"LUPREC", Zdesk::Int32(4));
    setHeader(L"TILEMODE", Zdesk::Int32(1));
    setHeader(L"PDMODE", Zdesk::Int32(0));
    setHeader(L"PDSIZE", 0.0);
    setHeader(L"FILLMODE", Zdesk::Int32(1));
    setHeader(L"MIRRTEXT", Zdesk::Int32(0));
    setHeader(L"ATTMODE", Zdesk::Int32(1));
    setHeader(L"PLINEWID", 0.0);
}

// Returns a newly allocated copy of text made by zcutNewBuffer.
ZTCHAR* newText(const std::wstring& text) { return zcutNewBuffer(text.c_str()); }

std::wstring upper(const std::wstring& text) {
    std::wstring out(text);
    // Case is mapped per character with towupper, under the current C locale.
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

DatabaseImpl* workingImpl() { return gWorking ? gWorking->impl() : nullptr; }

// Prefers the database the object belongs to. A null object or a non-resident object falls back to
// the working database, which may also be nullptr.
DatabaseImpl* lookupImpl(const ZcDbObject* object) {
    if (DatabaseImpl* own = object ? ObjectAccess::db(object) : nullptr)
        return own;
    return workingImpl();
}

}  // namespace host::db

using host::db::DatabaseImpl;
using host::db::Table;
using host::db::HeaderValue;

// ---------------------------------------------------------------------------------------
// Handles and ids.

const ZcDbObjectId ZcDbObjectId::kNull;

// Parses bare hexadecimal digits in either case; for example, "1A" gives 26. Null or empty text,
// any other character (including an "0x" prefix), or more than 16 digits leaves value_ unchanged.
ZcDbHandle::ZcDbHandle(const ZTCHAR* hex) {
    if (!hex || !*hex)
        return;
    Zdesk::UInt64 v = 0;
    int digits = 0;
    for (const ZTCHAR* p = hex; *p; ++p) {
        int d;
        if (*p >= L'0' && *p <= L'9')
            d = *p - L'0';
        else if (*p >= L'a' && *p <= L'f')
            d = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F')
            d = *p - L'A' + 10;
        else
            return;
        if (++digits > 16)
            return;
        v = (v << 4) | static_cast<Zdesk::UInt64>(d);
    }
    value_ = v;
}

// Writes uppercase hex without leading zeros, and 0 gives "0". The buffer needs digits+1
// characters; for example, 26 becomes "1A" and needs length 3 or more. tmp holds the 16 digits of
// the largest value.
bool ZcDbHandle::getIntoAsciiBuffer(ZTCHAR* buffer, size_t length) const {
    if (!buffer || length == 0)
        return false;
    wchar_t tmp[17];
    int n = 0;
    Zdesk::UInt64 v = value_;
    do {
        int d = static_cast<int>(v & 0xF);
        tmp[n++] = static_cast<wchar_t>(d < 10 ? L'0' + d : L'A' + d - 10);
        v >>= 4;
    } while (v);
    if (static_cast<size_t>(n) + 1 > length)
        return false;
    for (int i = 0; i < n; ++i)
        buffer[i] = tmp[n - 1 - i];
    buffer[n] = 0;
    return true;
}

// Valid means the id still resolves to an object in a live database, not merely that it is
// non-null.
bool ZcDbObjectId::isValid() const { return host::db::findObject(*this) != nullptr; }

bool ZcDbObjectId::isErased() const {
    ZcDbObject* object = host::db::findObject(*this);
    return object && object->isErased();
}

ZcDbDatabase* ZcDbObjectId::database() const {
    if (isNull())
        return nullptr;
    DatabaseImpl* db = host::db::findDatabase(database_);
    return db ? db->owner : nullptr;
}

ZcRxClass* ZcDbObjectId::objectClass() const {
    ZcDbObject* object = host::db::findObject(*this);
    return object ? object->isA() : nullptr;
}

// Packs the serial into the top 16 bits and the low 48 bits of the handle. For example, serial 2
// and handle 0x1F give 0x000200000000001F. It round-trips through setFromOldId only while the
// serial fits in 16 bits and the handle in 48 bits.
Zdesk::IntPtr ZcDbObjectId::asOldId() const {
    return static_cast<Zdesk::IntPtr>((database_ << 48) | (handle_ & 0xFFFFFFFFFFFFull));
}

ZcDbObjectId& ZcDbObjectId::setFromOldId(Zdesk::IntPtr oldId) {
    auto v = static_cast<Zdesk::UInt64>(oldId);
    database_ = v >> 48;
    handle_ = v & 0xFFFFFFFFFFFFull;
    // A zero handle yields a fully null id, whatever the upper bits held.
    if (handle_ == 0)
        database_ = 0;
    return *this;
}

// ---------------------------------------------------------------------------------------
// Application services.

ZcDbDatabase* ZcDbHostApplicationServices::workingDatabase() const { return host::db::gWorking; }

// Stores the pointer without taking ownership; the database's destructor resets it.
void ZcDbHostApplicationServices::setWorkingDatabase(ZcDbDatabase* database) { host::db::gWorking = database; }

// One services object per process, created on first call.
ZcDbHostApplicationServices* zcdbHostApplicationServices() {
    static ZcDbHostApplicationServices services;
    return &services;
}

// ---------------------------------------------------------------------------------------
// The database.

ZCRX_DEFINE_MEMBERS(ZcDbDatabase, ZcRxObject);

// impl_ registers the database before the default drawing is built, so the ids made there already
// carry this serial.
ZcDbDatabase::ZcDbDatabase(bool buildDefaultDrawing, bool /*noDocument*/)
    : impl_(std::make_unique<DatabaseImpl>(this)) {
    if (buildDefaultDrawing)
        impl_->buildDefaultDrawing();
}

// impl_ is destroyed after this body, so the database leaves the registry and deletes its objects
// only after it has stopped being the working database.
ZcDbDatabase::~ZcDbDatabase() {
    if (host::db::gWorking == this)
        host::db::gWorking = nullptr;
}

Zdesk::UInt64 ZcDbDatabase::serial() const { return impl_->serial; }

// table is reset first, so a caller never sees a stale pointer on failure. A missing table is
// reported without attempting an open.
template <class T>
static Zcad::ErrorStatus openTable(DatabaseImpl* db, Table t, T*& table, ZcDb::OpenMode mode) {
    table = nullptr;
    if (db->tableId(t).isNull())
        return Zcad::eNullObjectId;
    return zcdbOpenObject(table, db->tableId(t), mode);
}

// clang-format off
Zcad::ErrorStatus ZcDbDatabase::getSymbolTable(ZcDbBlockTable*& t, ZcDb::OpenMode m) { return openTable(impl_.get(), Table::Block, t, m); }
Zcad::ErrorStatus ZcDbDatabase::getSymbolTable(ZcDbLayerTable*& t, ZcDb::OpenMode m) { return openTable(impl_.get(), Table::Layer, t, m); }
Zcad::ErrorStatus ZcDbDatabase::getSymbolTable(ZcDbLinetypeTable*& t, ZcDb::OpenMode m) { return openTable(impl_.get(), Table::Linetype, t, m); }
Zcad::ErrorStatus ZcDbDatabase::getSymbolTable(ZcDbTextStyleTable*& t, ZcDb::OpenMode m) { return openTable(impl_.get(), Table::TextStyle, t, m); }
Zcad::ErrorStatus ZcDbDatabase::getSymbolTable(ZcDbRegAppTable*& t, ZcDb::OpenMode m) { return openTable(impl_.get(), Table::RegApp, t, m); }
// clang-format on

ZcDbObjectId ZcDbDatabase::blockTableId() const { return impl_->tableId(Table::Block); }
ZcDbObjectId ZcDbDatabase::layerTableId() const { return impl_->tableId(Table::Layer); }
ZcDbObjectId ZcDbDatabase::linetypeTableId() const { return impl_->tableId(Table::Linetype); }
ZcDbObjectId ZcDbDatabase::textStyleTableId() const { return impl_->tableId(Table::TextStyle); }
ZcDbObjectId ZcDbDatabase::regAppTableId() const { return impl_->tableId(Table::RegApp); }
ZcDbObjectId ZcDbDatabase::modelSpaceId() const { return impl_->modelSpace(); }
ZcDbObjectId ZcDbDatabase::paperSpaceId() const { return impl_->paperSpace(); }
ZcDbObjectId ZcDbDatabase::byLayerLinetype() const { return impl_->recordByName(Table::Linetype, L"ByLayer"); }
ZcDbObjectId ZcDbDatabase::byBlockLinetype() const { return impl_->recordByName(Table::Linetype, L"ByBlock"); }
ZcDbObjectId ZcDbDatabase::continuousLinetype() const { return impl_->recordByName(Table::Linetype, L"Continuous"); }
ZcDbObjectId ZcDbDatabase::layerZero() const { return impl_->recordByName(Table::Layer, L"0"); }

// Reads as true when TILEMODE is unset.
bool ZcDbDatabase::tilemode() const { return impl_->headerInt(L"TILEMODE", 1) != 0; }

Zcad::ErrorStatus ZcDbDatabase::setTilemode(bool tilemode) {
    impl_->setHeader(L"TILEMODE", Zdesk::Int32(tilemode ? 1 : 0));
    return Zcad::eOk;
}

// Model space when TILEMODE is nonzero, otherwise the paper-space block of the current layout.
ZcDbObjectId ZcDbDatabase::currentSpaceId() const { return tilemode() ? impl_->modelSpace() : impl_->paperSpace(); }

ZcGePoint3d ZcDbDatabase::insbase() const {
    HeaderValue v = impl_->header(L"INSBASE");
    if (auto* p = std::get_if<ZcGePoint3d>(&v))
        return *p;
    return ZcGePoint3d::kOrigin;
}

Zcad::ErrorStatus ZcDbDatabase::setInsbase(const ZcGePoint3d& base) {
    impl_->setHeader(L"INSBASE", base);
    return Zcad::eOk;
}

// The id must name a record of table t in this database's table list that is not erased; otherwise
// the header is left unchanged.
static Zcad::ErrorStatus setRecordVar(DatabaseImpl* db, const wchar_t* name, Table t, ZcDbObjectId id) {
    auto* record = db->get<ZcDbSymbolTableRecord>(id);
    if (!record || record->ownerId() != db->tableId(t) || record->isErased())
        return Zcad::eInvalidInput;
    db->setHeader(name, id);
    return Zcad::eOk;
}

// An unset CLAYER reads as layer "0"; likewise, TEXTSTYLE falls back to Standard and CELTYPE to
// ByLayer.
ZcDbObjectId ZcDbDatabase::clayer() const {
    ZcDbObjectId id = impl_->headerId(L"CLAYER");
    return id.isNull() ? layerZero() : id;
}
Zcad::ErrorStatus ZcDbDatabase::setClayer(ZcDbObjectId layer) {
    return setRecordVar(impl_.get(), L"CLAYER", Table::Layer, layer);
}
ZcDbObjectId ZcDbDatabase::textstyle() const {
    ZcDbObjectId id = impl_->headerId(L"TEXTSTYLE");
    return id.isNull() ? impl_->recordByName(Table::TextStyle, L"Standard") : id;
}
Zcad::ErrorStatus ZcDbDatabase::setTextstyle(ZcDbObjectId style) {
    return setRecordVar(impl_.get(), L"TEXTSTYLE", Table::TextStyle, style);
}
ZcDbObjectId ZcDbDatabase::celtype() const {
    ZcDbObjectId id = impl_->headerId(L"CELTYPE");
    return id.isNull() ? byLayerLinetype() : id;
}
Zcad::ErrorStatus ZcDbDatabase::setCeltype(ZcDbObjectId lt) {
    return setRecordVar(impl_.get(), L"CELTYPE", Table::Linetype, lt);
}

static Zcad::ErrorStatus setPositive(DatabaseImpl* db, const wchar_t* name, double v, bool allowZero) {
    // Written as a negation so that NaN fails both tests and is rejected. For example,
    // setTextsize(0) is refused, while setDimasz(0) is accepted.
    if (!(v > 0.0 || (allowZero && v == 0.0)))
        return Zcad::eInvalidInput;
    db->setHeader(name, v);
    return Zcad::eOk;
}

double ZcDbDatabase::textsize() const { return impl_->headerReal(L"TEXTSIZE", 2.5); }
Zcad::ErrorStatus ZcDbDatabase::setTextsize(double v) { return setPositive(impl_.get(), L"TEXTSIZE", v, false); }
double ZcDbDatabase::celtscale() const { return impl_->headerReal(L"CELTSCALE", 1.0); }
Zcad::ErrorStatus ZcDbDatabase::setCeltscale(double v) { return setPositive(impl_.get(), L"CELTSCALE", v, false); }
double ZcDbDatabase::ltscale() const { return impl_->headerReal(L"LTSCALE", 1.0); }
Zcad::ErrorStatus ZcDbDatabase::setLtscale(double v) { return setPositive(impl_.get(), L"LTSCALE", v, false); }
double ZcDbDatabase::dimasz() const { return impl_->headerReal(L"DIMASZ", 2.5); }
Zcad::ErrorStatus ZcDbDatabase::setDimasz(double v) { return setPositive(impl_.get(), L"DIMASZ", v, true); }
double ZcDbDatabase::dimscale() const { return impl_->headerReal(L"DIMSCALE", 1.0); }
Zcad::ErrorStatus ZcDbDatabase::setDimscale(double v) { return setPositive(impl_.get(), L"DIMSCALE", v, true); }

ZcCmColor ZcDbDatabase::cecolor() const {
    ZcCmColor c;
    // The stored Int32 is narrowed to UInt16.
    c.setColorIndex(static_cast<Zdesk::UInt16>(impl_->headerInt(L"CECOLOR", 256)));
    return c;
}

Zcad::ErrorStatus ZcDbDatabase::setCecolor(const ZcCmColor& color) {
    impl_->setHeader(L"CECOLOR", Zdesk::Int32(color.colorIndex()));
    return Zcad::eOk;
}

ZcDb::LineWeight ZcDbDatabase::celweight() const {
    return static_cast<ZcDb::LineWeight>(impl_->headerInt(L"CELWEIGHT", -1));
}

Zcad::ErrorStatus ZcDbDatabase::setCelweight(ZcDb::LineWeight w) {
    impl_->setHeader(L"CELWEIGHT", Zdesk::Int32(w));
    return Zcad::eOk;
}

int ZcDbDatabase::insunits() const { return impl_->headerInt(L"INSUNITS", 4); }

Zcad::ErrorStatus ZcDbDatabase::setInsunits(int units) {
    // Only 0 through 24 are stored; anything else leaves INSUNITS as it was.
    if (units < 0 || units > 24)
        return Zcad::eInvalidInput;
    impl_->setHeader(L"INSUNITS", Zdesk::Int32(units));
    return Zcad::eOk;
}

bool ZcDbDatabase::measurement() const { return impl_->headerInt(L"MEASUREMENT", 1) != 0; }
// The next handle that add() would allocate.
ZcDbHandle ZcDbDatabase::handseed() const { return impl_->handseed; }
const ZTCHAR* ZcDbDatabase::originalFileName() const { return impl_->fileName.c_str(); }
int ZcDbDatabase::countOpenObjects() const { return static_cast<int>(impl_->openObjects.size()); }
int ZcDbDatabase::approxNumObjects() const { return static_cast<int>(impl_->objects.size()); }

// The object enters the database open for write under the owner id it already carries. A null id
// from add() means its handle is taken, which is reported as eDuplicateKey, and on that failure
// the caller keeps the object.
Zcad::ErrorStatus ZcDbDatabase::addZcDbObject(ZcDbObjectId& id, ZcDbObject* object) {
    id.setNull();
    if (!object)
        return Zcad::eNullObjectPointer;
    if (object->isDatabaseResident())
        return Zcad::eAlreadyInDb;
    id = impl_->add(object, object->ownerId(), true);
    return id.isNull() ? Zcad::eDuplicateKey : Zcad::eOk;
}

Zcad::ErrorStatus ZcDbDatabase::addZcDbObject(ZcDbObject* object) {
    ZcDbObjectId id;
    return addZcDbObject(id, object);
}

// createIfNotFound is ignored, so only handles already present yield an id.
Zcad::ErrorStatus ZcDbDatabase::getZcDbObjectId(ZcDbObjectId& id, bool /*createIfNotFound*/, const ZcDbHandle& handle) {
    id.setNull();
    if (handle.isNull())
        return Zcad::eNullHandle;
    if (!impl_->find(handle.value()))
        return Zcad::eKeyNotFound;
    id = impl_->idOf(handle.value());
    return Zcad::eOk;
}

// ---------------------------------------------------------------------------------------
// Entity names and registered applications.

Zcad::ErrorStatus zcdbGetZdsName(zds_name& name, ZcDbObjectId id) {
    // The name pair carries the database serial and the handle, and both are zeroed first so a
    // failure leaves a null name.
    name[0] = name[1] = 0;
    if (id.isNull())
        return Zcad::eNullObjectId;
    name[0] = static_cast<Zdesk::LongPtr>(id.databaseSerial());
    name[1] = static_cast<Zdesk::LongPtr>(id.handle().value());
    return Zcad::eOk;
}

Zcad::ErrorStatus zcdbGetObjectId(ZcDbObjectId& id, const zds_name name) {
    id.setNull();
    // A zero handle is rejected outright, and a candidate must resolve to an object in a live
    // database before it is accepted.
    if (!name || name[1] == 0)
        return Zcad::eInvalidAdsName;
    ZcDbObjectId candidate(static_cast<Zdesk::UInt64>(name[0]), static_cast<Zdesk::UInt64>(name[1]));
    if (!host::db::findObject(candidate))
        return Zcad::eInvalidAdsName;
    id = candidate;
    return Zcad::eOk;
}

// Registers an application in the working database. An empty name, an existing name or no working
// database gives RTERROR. If addRecord() fails, the record is deleted here because it was not
// taken.
int zcdbRegApp(const ZTCHAR* appName) {
    DatabaseImpl* db = host::db::workingImpl();
    std::wstring name = host::db::safeText(appName);
    if (!db || name.empty() || !db->recordByName(Table::RegApp, name).isNull())
        return RTERROR;
    auto* record = new ZcDbRegAppTableRecord;
    if (db->addRecord(Table::RegApp, record, name).isNull()) {
        delete record;
        return RTERROR;
    }
    return RTNORM;
}
