// Host-side access to the database: strict mode, header variables, spaces and layouts,
// the codec's object-level interface, reading and saving through the codec, and the
// session hooks.
#include <memory>

#include "DbInternal.h"
#include "host/Session.h"
#include "host/SysVars.h"
#include "host/db/Codec.h"
#include "host/db/EntityGraphics.h"
#include "host/db/SessionHooks.h"

using host::db::DatabaseImpl;
using host::db::HeaderValue;
using host::db::ObjectAccess;
using host::db::Table;
using host::db::TableAccess;

namespace host::db {

ZCRX_DEFINE_MEMBERS(UnknownObject, ZcDbObject);
ZCRX_DEFINE_MEMBERS(UnknownEntity, ZcDbEntity);

// The copy receives the other's graphics, made now from its maker when none were cached, and
// shares that pointer. The maker itself is not passed in this list.
UnknownEntity::UnknownEntity(const UnknownEntity& other)
    : ZcDbEntity(other), typeName_(other.typeName_), graphics_(other.graphics()) {}

// Cached graphics win. Otherwise graphics are made from the maker on each call and not cached,
// since this method is const. Empty results give nullptr, as does having neither a cache nor a
// maker.
std::shared_ptr<const EntityGraphics> UnknownEntity::graphics() const {
    if (graphics_ || !maker_)
        return graphics_;
    EntityGraphics made = maker_->make(*this);
    return made.empty() ? nullptr : std::make_shared<const EntityGraphics>(std::move(made));
}

// Empty graphics are stored as null, so graphics() then falls back to the maker if one is set.
void UnknownEntity::setGraphics(EntityGraphics graphics) {
    graphics_ = graphics.empty() ? nullptr : std::make_shared<const EntityGraphics>(std::move(graphics));
}

void UnknownEntity::setGraphicsMaker(std::shared_ptr<const GraphicsMaker> maker) { maker_ = std::move(maker); }

// Reports the layer and linetype ids first, then each block drawn by the graphics as a reference.
void UnknownEntity::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) {
    ZcDbEntity::forEachReference(fn);
    if (!graphics_ && maker_) {
        // Made for the walk: the blocks drawn are reported; graphics are kept only when the
        // walk changes their ids.
        EntityGraphics made = maker_->make(*this);
        bool changed = false;
        for (EntityGraphics::BlockDrawing& b : made.blocks) {
            const ZcDbObjectId before = b.block;
            fn(b.block);
            changed = changed || b.block != before;
        }
        if (changed)
            graphics_ = std::make_shared<const EntityGraphics>(std::move(made));
        return;
    }
    // With no blocks drawn there is nothing more to report.
    if (!graphics_ || graphics_->blocks.empty())
        return;
    // The blocks drawn are references too (deep clones map them): this entity's own copy.
    auto own = std::make_shared<EntityGraphics>(*graphics_);
    // Graphics may be shared with copies made by the copy constructor. Ids are therefore rewritten
    // in a private copy that then replaces this entity's pointer, leaving other entities' graphics
    // as they were.
    for (EntityGraphics::BlockDrawing& b : own->blocks)
        fn(b.block);
    graphics_ = std::move(own);
}

// Gives zero for a null database.
int openObjectCount(const ZcDbDatabase* db) { return db ? db->countOpenObjects() : 0; }

// Builds one line per open object, in handle order: class name, handle text and open state,
// separated by spaces.
std::vector<std::wstring> openObjectReport(const ZcDbDatabase* db) {
    std::vector<std::wstring> lines;
    if (!db)
        return lines;
    for (const auto& [handle, object] : db->impl()->objects) {
        if (!ObjectAccess::isOpen(object))
            continue;
        // 17 wide characters hold the 16 digits a 64-bit handle can need, plus the terminator.
        wchar_t hex[17];
        object->handle().getIntoAsciiBuffer(hex, 17);
        lines.push_back(std::wstring(object->isA()->name()) + L" " + hex + L" " + ObjectAccess::openState(object));
    }
    return lines;
}

// ---- Header variables -------------------------------------------------------------------

static Table recordTableOf(const std::wstring& upperName, bool& isRecord) {
    // Only CLAYER, TEXTSTYLE and CELTYPE hold symbol table records. For any other name isRecord is
    // false, and setHeaderVar does not use the returned table.
    isRecord = true;
    if (upperName == L"CLAYER")
        return Table::Layer;
    if (upperName == L"TEXTSTYLE")
        return Table::TextStyle;
    if (upperName == L"CELTYPE")
        return Table::Linetype;
    isRecord = false;
    return Table::Block;
}

// Names are upper-cased first, so lookups ignore case. A null database gives an empty HeaderValue.
HeaderValue headerVar(const ZcDbDatabase* db, const std::wstring& name) {
    return db ? db->impl()->header(upper(name)) : HeaderValue();
}

// An empty name is rejected. For the record-valued variables, a text value is replaced by the id
// of the record with that name; for example, CLAYER given a layer's name stores that layer's id.
// An unknown name gives eKeyNotFound and stores nothing. Values of any other kind are stored as
// given.
Zcad::ErrorStatus setHeaderVar(ZcDbDatabase* db, const std::wstring& name, HeaderValue value) {
    if (!db)
        return Zcad::eNoDatabase;
    std::wstring key = upper(name);
    if (key.empty())
        return Zcad::eInvalidInput;
    bool isRecord = false;
    Table table = recordTableOf(key, isRecord);
    if (isRecord) {
        if (auto* text = std::get_if<std::wstring>(&value)) {
            ZcDbObjectId id = db->impl()->recordByName(table, *text);
            if (id.isNull())
                return Zcad::eKeyNotFound;
            value = id;
        }
    }
    db->impl()->setHeader(key, std::move(value));
    return Zcad::eOk;
}

// Returns a copy of the header list, or an empty list for a null database.
std::vector<std::pair<std::wstring, HeaderValue>> headerVars(const ZcDbDatabase* db) {
    return db ? db->impl()->headerVars : std::vector<std::pair<std::wstring, HeaderValue>>();
}

// ---- Spaces and layouts -----------------------------------------------------------------

Zcad::ErrorStatus setCurrentSpace(ZcDbDatabase* db, ZcDbObjectId blockRecord) {
    if (!db)
        return Zcad::eNoDatabase;
    // The block must be a layout block. Anything else, including an id that does not resolve,
    // gives eWrongObjectType.
    auto* block = db->impl()->get<ZcDbBlockTableRecord>(blockRecord);
    if (!block || !block->isLayout())
        return Zcad::eWrongObjectType;
    // Model space, matched by both id and name, only switches TILEMODE on and leaves currentLayout
    // alone. Any other layout block becomes current through its layout, with TILEMODE off.
    if (blockRecord == db->modelSpaceId() && block->getNameConst() == std::wstring(ZCDB_MODEL_SPACE))
        return db->setTilemode(true);
    db->impl()->currentLayout = block->getLayoutId();
    return db->setTilemode(false);
}

// Searches the layouts in tab order. The first whose name matches by sameName is made current
// through its block.
Zcad::ErrorStatus setCurrentLayout(ZcDbDatabase* db, const std::wstring& layoutName) {
    if (!db)
        return Zcad::eNoDatabase;
    for (const ZcDbObjectId& id : layoutIds(db)) {
        auto* layout = db->impl()->get<ZcDbLayout>(id);
        const ZTCHAR* name = nullptr;
        layout->getLayoutName(name);
        if (sameName(name, layoutName))
            return setCurrentSpace(db, layout->getBlockTableRecordId());
    }
    return Zcad::eKeyNotFound;
}

// Collects non-erased layouts while walking objects in handle order. The stable sort then orders
// them by tab order, keeping handle order among equal tab orders.
std::vector<ZcDbObjectId> layoutIds(const ZcDbDatabase* db) {
    std::vector<std::pair<int, ZcDbObjectId>> found;
    if (db)
        for (const auto& [handle, object] : db->impl()->objects)
            if (auto* layout = ZcDbLayout::cast(object); layout && !layout->isErased())
                found.emplace_back(layout->getTabOrder(), layout->objectId());
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<ZcDbObjectId> ids;
    for (auto& [order, id] : found)
        ids.push_back(id);
    return ids;
}

// layoutId is nulled first so it stays null on failure. The call needs a block table and rejects
// an empty name or one matching an existing layout.
Zcad::ErrorStatus addLayout(ZcDbDatabase* db, const std::wstring& name, ZcDbObjectId& layoutId) {
    layoutId.setNull();
    if (!db || !db->impl()->table(Table::Block))
        return Zcad::eNoDatabase;
    if (name.empty())
        return Zcad::eInvalidInput;
    std::vector<ZcDbObjectId> existing = layoutIds(db);
    int maxTab = 0;
    for (const ZcDbObjectId& id : existing) {
        auto* layout = db->impl()->get<ZcDbLayout>(id);
        const ZTCHAR* n = nullptr;
        layout->getLayoutName(n);
        if (sameName(n, name))
            return Zcad::eDuplicateRecordName;
        maxTab = std::max(maxTab, layout->getTabOrder());
    }
    // Picks the paper space block name with the lowest unused numeric suffix. For example, if
    // suffixes 0 and 1 are taken, 2 is used.
    std::wstring blockName;
    for (int i = 0;; ++i) {
        blockName = ZCDB_PAPER_SPACE + std::to_wstring(i);
        if (db->impl()->recordByName(Table::Block, blockName, true).isNull())
            break;
    }
    // The block record is added first so the layout can point at it, and afterwards the block is
    // pointed back at the new layout id. The layout goes after the highest tab order found.
    auto* block = new ZcDbBlockTableRecord;
    ZcDbObjectId blockId = db->impl()->addRecord(Table::Block, block, blockName);
    auto* layout = new ZcDbLayout;
    layout->setLayoutName(name.c_str());
    layout->setTabOrder(maxTab + 1);
    layout->setBlockTableRecordId(blockId);
    layoutId = db->impl()->add(layout, ZcDbObjectId::kNull, false);
    TableAccess::setLayout(block, layoutId);
    return Zcad::eOk;
}

// ---- Object-level access ----------------------------------------------------------------

std::vector<ZcDbObjectId> allObjectIds(const ZcDbDatabase* db) {
    // Ids come in handle order, following the object map's walk.
    std::vector<ZcDbObjectId> ids;
    if (db)
        for (const auto& [handle, object] : db->impl()->objects)
            ids.push_back(db->impl()->idOf(handle));
    return ids;
}

ZcDbObject* peekObject(ZcDbObjectId id) { return findObject(id); }

// The object must not already be resident. A null id back from add means it was refused; this is
// reported as eDuplicateKey and leaves id null.
Zcad::ErrorStatus addObjectWithHandle(ZcDbDatabase* db, ZcDbObject* object, ZcDbHandle handle, ZcDbObjectId owner,
                                      ZcDbObjectId& id) {
    id.setNull();
    if (!db)
        return Zcad::eNoDatabase;
    if (!object)
        return Zcad::eNullObjectPointer;
    if (object->isDatabaseResident())
        return Zcad::eAlreadyInDb;
    id = db->impl()->add(object, owner, false, handle.value());
    return id.isNull() ? Zcad::eDuplicateKey : Zcad::eOk;
}

// Both ids must resolve and carry the same database serial. A block record owner gets the entity
// appended to its entity list. A block reference owner accepts only attributes. Any other owner
// gives eWrongObjectType.
Zcad::ErrorStatus linkEntity(ZcDbObjectId owner, ZcDbObjectId entity) {
    ZcDbObject* o = findObject(owner);
    auto* e = peek<ZcDbEntity>(entity);
    if (!o || !e)
        return Zcad::eKeyNotFound;
    if (owner.databaseSerial() != entity.databaseSerial())
        return Zcad::eWrongDatabase;
    ObjectAccess::setOwner(e, owner);
    if (auto* block = ZcDbBlockTableRecord::cast(o)) {
        TableAccess::entities(block).push_back(entity);
        return Zcad::eOk;
    }
    auto* ref = ZcDbBlockReference::cast(o);
    if (ref && ZcDbAttribute::cast(e)) {
        ObjectAccess::attributes(ref).push_back(entity);
        return Zcad::eOk;
    }
    return Zcad::eWrongObjectType;
}

// The table and the record must share a database. The record is then owned by the table, listed in
// it and indexed under its current name.
Zcad::ErrorStatus linkRecord(ZcDbObjectId tableId, ZcDbObjectId recordId) {
    auto* table = peek<ZcDbSymbolTable>(tableId);
    auto* record = peek<ZcDbSymbolTableRecord>(recordId);
    if (!table || !record)
        return Zcad::eKeyNotFound;
    DatabaseImpl* db = ObjectAccess::db(table);
    if (db != ObjectAccess::db(record))
        return Zcad::eWrongDatabase;
    ObjectAccess::setOwner(record, tableId);
    TableAccess::records(table).push_back(recordId);
    db->indexRecord(tableId, recordId, record->getNameConst());
    return Zcad::eOk;
}

// Only an id that resolves to a symbol table in this database can be installed for a table slot.
Zcad::ErrorStatus setTableId(ZcDbDatabase* db, Table table, ZcDbObjectId id) {
    if (!db)
        return Zcad::eNoDatabase;
    if (!db->impl()->get<ZcDbSymbolTable>(id))
        return Zcad::eWrongObjectType;
    db->impl()->tables[static_cast<int>(table)] = id;
    return Zcad::eOk;
}

ZcDbHandle handseed(const ZcDbDatabase* db) { return db ? db->impl()->handseed : 0; }

// The seed is never set below one past the highest handle in use. For example, with handles up to
// 100, a seed of 50 becomes 101. An empty database allows any seed from 1 upward.
void setHandseed(ZcDbDatabase* db, ZcDbHandle seed) {
    if (!db)
        return;
    DatabaseImpl* impl = db->impl();
    Zdesk::UInt64 minimum = impl->objects.empty() ? 1 : impl->objects.lastHandle() + 1;
    impl->handseed = std::max(minimum, seed.value());
}

void clearDatabase(ZcDbDatabase* db) {
    if (db)
        db->impl()->clear();
}

void setOriginalFileName(ZcDbDatabase* db, const std::wstring& path) {
    if (db)
        db->impl()->fileName = path;
}

std::vector<RawGroup>& unmodelledGroups(ZcDbObject* o) { return ObjectAccess::raw(o); }
const std::vector<RawGroup>& unmodelledGroups(const ZcDbObject* o) { return ObjectAccess::raw(o); }
std::vector<XDataItem>& xdataItems(ZcDbObject* o) { return ObjectAccess::xdata(o); }
const std::vector<XDataItem>& xdataItems(const ZcDbObject* o) { return ObjectAccess::xdata(o); }

// Opaque data kept with the database for the codec. codecData returns null when there is no
// database.
void setCodecData(ZcDbDatabase* db, std::shared_ptr<void> data) {
    if (db)
        db->impl()->codecData = std::move(data);
}

std::shared_ptr<void> codecData(const ZcDbDatabase* db) { return db ? db->impl()->codecData : nullptr; }

// ---- Codec ------------------------------------------------------------------------------

static DrawingCodec& codecSlot() {
    // Allocated once and never freed, so the slot stays usable while other statics are being
    // destroyed.
    static DrawingCodec* codec = new DrawingCodec;
    return *codec;
}

void setDrawingCodec(DrawingCodec codec) { codecSlot() = std::move(codec); }
const DrawingCodec& drawingCodec() { return codecSlot(); }

// Holds the reason for the last read or write. readDwgFile and saveAs clear it before calling the
// codec.
static std::wstring& fileErrorSlot() {
    static std::wstring reason;
    return reason;
}

const std::wstring& drawingFileError() { return fileErrorSlot(); }
void setDrawingFileError(std::wstring reason) { fileErrorSlot() = std::move(reason); }

/// The codec's reason for a failed read or write, or the status's name when it gave none.
static Zcad::ErrorStatus withReason(Zcad::ErrorStatus es) {
    // On success the reason is cleared. On failure, a reason the codec set is kept; otherwise the
    // status text fills it.
    if (es == Zcad::eOk)
        fileErrorSlot().clear();
    else if (fileErrorSlot().empty())
        fileErrorSlot() = zcadErrorStatusText(es);
    return es;
}

}  // namespace host::db

// Open mode, code page flag and password are not used. Without a read function in the codec, the
// call reports eNotImplementedYet before touching the database.
Zcad::ErrorStatus ZcDbDatabase::readDwgFile(const ZTCHAR* fileName, OpenMode, bool, const wchar_t*) {
    if (!fileName || !*fileName)
        return Zcad::eInvalidInput;
    const host::db::DrawingCodec& codec = host::db::drawingCodec();
    if (!codec.read)
        return Zcad::eNotImplementedYet;
    // The database is cleared before reading and again on failure, so a failed read leaves it
    // empty rather than half filled. The file name is recorded only on success.
    impl_->clear();
    host::db::setDrawingFileError({});
    Zcad::ErrorStatus es = host::db::withReason(codec.read(*this, fileName));
    if (es != Zcad::eOk) {
        impl_->clear();
        return es;
    }
    impl_->fileName = fileName;
    return Zcad::eOk;
}

// The integer share mode is cast to OpenMode and passed on.
Zcad::ErrorStatus ZcDbDatabase::readDwgFile(const ZTCHAR* fileName, int shareMode, bool allowCPConversion,
                                            const wchar_t* password) {
    return readDwgFile(fileName, static_cast<OpenMode>(shareMode), allowCPConversion, password);
}

// The version argument is not used. The file name is updated only after a successful write.
Zcad::ErrorStatus ZcDbDatabase::saveAs(const ZTCHAR* fileName, const ZcDb::DwgVersion) {
    if (!fileName || !*fileName)
        return Zcad::eInvalidInput;
    const host::db::DrawingCodec& codec = host::db::drawingCodec();
    if (!codec.write)
        return Zcad::eNotImplementedYet;
    host::db::setDrawingFileError({});
    Zcad::ErrorStatus es = host::db::withReason(codec.write(*this, fileName));
    if (es == Zcad::eOk)
        impl_->fileName = fileName;
    return es;
}

// ---------------------------------------------------------------------------------------
// System variables kept in the drawing's header, and the session hooks.

namespace host::db {
namespace {

using Value = host::SysVars::Value;
using Type = host::SysVars::Type;

// Index 256 prints as BYLAYER and 0 as BYBLOCK. Other indices print as plain numbers.
std::wstring colorText(int index) {
    if (index == 256)
        return L"BYLAYER";
    if (index == 0)
        return L"BYBLOCK";
    return std::to_wstring(index);
}

// Inverse of colorText. A number must use the whole text and lie in 1..255: "7" gives 7, while
// "7a" and "300" fail. stoi throws on text that has no number, which also gives false.
bool colorIndex(const std::wstring& text, int& index) {
    if (sameName(text, L"BYLAYER")) {
        index = 256;
        return true;
    }
    if (sameName(text, L"BYBLOCK")) {
        index = 0;
        return true;
    }
    try {
        size_t used = 0;
        int v = std::stoi(text, &used);
        if (used != text.size() || v < 1 || v > 255)
            return false;
        index = v;
        return true;
    } catch (...) {
        return false;
    }
}

// Converts a stored header value to the SysVars type. An empty value gives nothing. A record id
// gives the record's name, but only for String variables. Shorts truncate doubles, Reals accept
// integers, CECOLOR integers become colour text, and Point2d drops z. Any other pairing of stored
// kind and type gives nothing.
std::optional<Value> toValue(const std::wstring& name, const HeaderValue& v, Type type) {
    Value out;
    out.type = type;
    if (std::holds_alternative<std::monostate>(v))
        return std::nullopt;
    if (auto* id = std::get_if<ZcDbObjectId>(&v)) {
        auto* record = peek<ZcDbSymbolTableRecord>(*id);
        if (!record)
            return std::nullopt;
        out.stringValue = record->getNameConst();
        return type == Type::String ? std::optional<Value>(out) : std::nullopt;
    }
    switch (type) {
    case Type::Short:
        if (auto* i = std::get_if<Zdesk::Int32>(&v))
            out.shortValue = static_cast<short>(*i);
        else if (auto* d = std::get_if<double>(&v))
            out.shortValue = static_cast<short>(*d);
        else
            return std::nullopt;
        return out;
    case Type::Real:
        if (auto* d = std::get_if<double>(&v))
            out.realValue = *d;
        else if (auto* i = std::get_if<Zdesk::Int32>(&v))
            out.realValue = *i;
        else
            return std::nullopt;
        return out;
    case Type::String:
        if (name == L"CECOLOR") {
            if (auto* i = std::get_if<Zdesk::Int32>(&v)) {
                out.stringValue = colorText(*i);
                return out;
            }
        }
        if (auto* s = std::get_if<std::wstring>(&v)) {
            out.stringValue = *s;
            return out;
        }
        return std::nullopt;
    case Type::Point2d:
    case Type::Point3d:
        if (auto* p = std::get_if<ZcGePoint3d>(&v)) {
            out.point[0] = p->x;
            out.point[1] = p->y;
            out.point[2] = type == Type::Point3d ? p->z : 0.0;
            return out;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Inverse of toValue. CECOLOR text goes back to an index and fails when colorIndex rejects it.
// Other text goes in as text, which setHeaderVar turns into a record id for CLAYER, TEXTSTYLE and
// CELTYPE. Point2d is stored with z set to 0.
bool fromValue(ZcDbDatabase* db, const std::wstring& name, const Value& value) {
    HeaderValue v;
    switch (value.type) {
    case Type::Short:
        v = Zdesk::Int32(value.shortValue);
        break;
    case Type::Real:
        v = value.realValue;
        break;
    case Type::String:
        if (name == L"CECOLOR") {
            int index = 0;
            if (!colorIndex(value.stringValue, index))
                return false;
            v = Zdesk::Int32(index);
        } else {
            v = value.stringValue;
        }
        break;
    case Type::Point2d:
    case Type::Point3d:
        v = ZcGePoint3d(value.point[0], value.point[1], value.type == Type::Point3d ? value.point[2] : 0.0);
        break;
    }
    return setHeaderVar(db, name, v) == Zcad::eOk;
}

// The header variables bound to the working drawing. Names unknown to SysVars are skipped when
// binding.
const wchar_t* const kHeaderVariables[] = {
    L"ATTMODE",  L"CECOLOR",  L"CELTSCALE", L"CELTYPE",   L"CELWEIGHT",   L"CLAYER",   L"DIMASZ",
    L"DIMSCALE", L"DIMTXT",   L"EXTMAX",    L"EXTMIN",    L"INSBASE",     L"INSUNITS", L"LIMMAX",
    L"LIMMIN",   L"LTSCALE",  L"LUNITS",    L"LUPREC",    L"MEASUREMENT", L"MIRRTEXT", L"PDMODE",
    L"PDSIZE",   L"PLINEWID", L"TEXTSIZE",  L"TEXTSTYLE", L"TILEMODE"};

// Heap allocated and never freed, like the codec slot, so it survives static destruction.
std::unique_ptr<ZcDbDatabase>& ownedDrawing() {
    static auto* drawing = new std::unique_ptr<ZcDbDatabase>;
    return *drawing;
}

// The new database becomes the working one before the assignment destroys the old drawing. This
// way the working database is moved off the old drawing before it goes.
void replaceDrawing(std::unique_ptr<ZcDbDatabase> db) {
    zcdbHostApplicationServices()->setWorkingDatabase(db.get());
    ownedDrawing() = std::move(db);
}

}  // namespace

// Binds only names SysVars already knows, each keeping its existing type. Reads and writes go to
// whichever database is working when the call happens, not the one current at binding.
void bindHeaderVariables() {
    host::SysVars& vars = host::sysVars();
    for (const wchar_t* name : kHeaderVariables) {
        std::wstring n = name;
        std::optional<Value> current = vars.get(n);
        if (!current)
            continue;
        Type type = current->type;
        host::SysVars::Binding binding;
        binding.get = [n, type]() -> std::optional<Value> {
            ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
            if (!db)
                return std::nullopt;
            return toValue(n, headerVar(db, n), type);
        };
        binding.set = [n](const Value& value) {
            ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
            if (!db)
                return true;  // the table keeps it
            return fromValue(db, n, value);
        };
        vars.bind(n, std::move(binding));
    }
    // CTAB: the current layout's name ("Model" while TILEMODE is 1).
    host::SysVars::Binding ctab;
    // Model space is reported as Model. With TILEMODE off, the current layout's name replaces it
    // when that layout resolves.
    ctab.get = []() -> std::optional<Value> {
        ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
        if (!db)
            return std::nullopt;
        Value v;
        v.type = Type::String;
        v.stringValue = L"Model";
        if (!db->tilemode())
            if (auto* layout = db->impl()->get<ZcDbLayout>(db->impl()->currentLayout)) {
                const ZTCHAR* name = nullptr;
                layout->getLayoutName(name);
                v.stringValue = name;
            }
        return v;
    };
    // Without a working database any value is accepted. Otherwise the name must match a layout.
    ctab.set = [](const Value& value) {
        ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
        return !db || setCurrentLayout(db, value.stringValue) == Zcad::eOk;
    };
    vars.bind(L"CTAB", std::move(ctab));
}

ZcDbDatabase* sessionDrawing() { return ownedDrawing().get(); }

// Binds the header variables, then registers the session's open-object counter and its new, open,
// save and layout handlers.
void installDrawingHooks(host::Session& session) {
    bindHeaderVariables();
    session.setOpenObjectCounter([] { return openObjectCount(zcdbHostApplicationServices()->workingDatabase()); });
    session.setNewDrawingHandler([] { replaceDrawing(std::make_unique<ZcDbDatabase>(true, false)); });
    // Reads into a fresh database and swaps it in only after a successful read, so a failed open
    // keeps the current drawing.
    session.setFileHandler(host::Session::FileAction::Open, [](const std::wstring& path) {
        auto db = std::make_unique<ZcDbDatabase>(false, true);
        if (db->readDwgFile(path.c_str()) != Zcad::eOk)
            return false;
        replaceDrawing(std::move(db));
        return true;
    });
    session.setFileHandler(host::Session::FileAction::Save, [](const std::wstring& path) {
        ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
        return db && db->saveAs(path.c_str()) == Zcad::eOk;
    });
    // An empty layout name switches to model space by turning TILEMODE on.
    session.setLayoutHandler([](const std::wstring& layout) {
        ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
        if (!db)
            return false;
        if (layout.empty())
            return db->setTilemode(true) == Zcad::eOk;
        return setCurrentLayout(db, layout) == Zcad::eOk;
    });
}

}  // namespace host::db
