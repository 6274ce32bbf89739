// Symbol tables, their records and iterators; layers, linetypes, text styles, registered
// applications and layouts; how names compare.
#include <cwchar>
#include <cwctype>

#include "DbInternal.h"

using host::db::DatabaseImpl;
using host::db::ObjectAccess;
using host::db::TableAccess;

namespace host::db {

/// Simple case folding: ASCII, Latin-1, Latin Extended-A (pairs), Greek and Cyrillic.
static wchar_t foldChar(wchar_t c) {
    // ASCII: only 'A'..'Z' change, by adding 32, so 'Q' (0x51) becomes 'q' (0x71); every other
    // code below 0x80 is returned as is.
    if (c < 0x80)
        return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
    // Latin-1 capitals 0xC0..0xDE move up by 32 to their small letters, so 0xC0 becomes 0xE0; 0xD7
    // is excluded and left alone.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<wchar_t>(c + 32);
    // In Latin Extended-A, capitals and small letters sit in adjacent pairs. Folding adds 1 to the
    // capital of a pair and leaves the small letter as it is. Which member of a pair is the
    // capital depends on the sub-range tested just below.
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs upper/lower; in 0x139..0x148 and 0x179..0x17E the upper case is odd.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // Checked before the parity rule, which would otherwise treat even 0x178 as a capital and
        // map it to 0x179.
        if (c == 0x178)
            return 0xFF;  // Y with diaeresis: its small letter is in Latin-1
        // These code points must not be paired with a neighbour by the parity rule, so they fold
        // to themselves.
        if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F)
            return c;
        // Example: 0x139 is odd inside an odd-capital run, so it becomes 0x13A; 0x13A is even
        // there and stays.
        if (oddUpper)
            return (c & 1) ? static_cast<wchar_t>(c + 1) : c;
        // Elsewhere in the block the even code is the capital: 0x100 becomes 0x101, and 0x101
        // stays.
        return (c & 1) ? c : static_cast<wchar_t>(c + 1);
    }
    // Greek capitals 0x391..0x3AB map 32 up to 0x3B1..0x3CB; 0x3A2 is skipped and returned
    // unchanged.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return static_cast<wchar_t>(c + 32);
    // Cyrillic capitals 0x410..0x42F map 32 up to 0x430..0x44F.
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<wchar_t>(c + 32);
    // These Cyrillic capitals have their small forms 80 higher, so 0x400..0x40F map to
    // 0x450..0x45F.
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<wchar_t>(c + 80);
    // Anything outside the ranges above compares by its exact code.
    return c;
}

// foldName makes a folded copy of a name one code unit at a time. The length never changes,
// because foldChar maps each unit to exactly one unit.
std::wstring foldName(const std::wstring& name) {
    std::wstring out(name);
    for (wchar_t& c : out)
        c = foldChar(c);
    return out;
}

// sameName tests case-insensitive equality by the same folding as foldName, without building
// copies. A length mismatch answers false at once, which is sound because folding keeps lengths.
// "Layer1" and "LAYER1" match; "Straße" and "STRASSE" do not, as no unit expands.
bool sameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldChar(a[i]) != foldChar(b[i]))
            return false;
    return true;
}

}  // namespace host::db

// ---------------------------------------------------------------------------------------
// Records.

ZCRX_DEFINE_MEMBERS(ZcDbSymbolTableRecord, ZcDbObject);

// Returns a freshly allocated copy from newText, which the caller then owns. A null result is
// reported as eOutOfMemory and leaves name null.
Zcad::ErrorStatus ZcDbSymbolTableRecord::getName(ZTCHAR*& name) const {
    name = host::db::newText(name_);
    return name ? Zcad::eOk : Zcad::eOutOfMemory;
}

// Hands out a pointer into the record's own string. The pointer is valid only while the record
// lives and its name is not changed.
Zcad::ErrorStatus ZcDbSymbolTableRecord::getName(const ZTCHAR*& name) const {
    name = name_.c_str();
    return Zcad::eOk;
}

// Names read from a drawing file are kept as the file has them (external-reference names
// hold '|', other programs allow '?' and ','); names given through the API follow the rule.
static thread_local bool namesAsRead = false;

// A valid name has 1 to 255 code units and no control character below 0x20. The listed punctuation
// is rejected only while namesAsRead is false.
static bool validSymbolName(const std::wstring& name) {
    if (name.empty() || name.size() > 255)
        return false;
    for (wchar_t c : name)
        if (c < 0x20 || (!namesAsRead && std::wcschr(L"<>/\\\":;?*|,=`", c)))
            return false;
    return true;
}

// Write access is checked before anything else, so a record opened for read gets that status and
// keeps its old name.
Zcad::ErrorStatus ZcDbSymbolTableRecord::setName(const ZTCHAR* name) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    std::wstring n = host::db::safeText(name);
    // Block names of the standard spaces and anonymous blocks start with '*'.
    bool special =
        !n.empty() && n[0] == L'*' && ZcDbBlockTableRecord::cast(this) && validSymbolName(n.substr(1) + L"x");
    // A '*' name is accepted only on block table records, and then only the part after '*' is
    // checked. "x" is appended so that a lone "*" passes the non-empty test: "*Model_Space" checks
    // "Model_Spacex", "*" checks "x", and "*a|b" still fails on '|'.
    if (!special && !validSymbolName(n))
        return Zcad::eInvalidInput;
    // Duplicate checks and re-indexing happen only for a record in a database with an owning
    // table. A free record just takes the name; add() indexes it when it joins a table.
    DatabaseImpl* db = ObjectAccess::db(this);
    if (db && !ownerId().isNull()) {
        ZcDbObjectId other = db->recordByName(ownerId(), n);
        // Finding the record itself is not a clash, so renaming a record to a spelling that
        // recordByName resolves to that same record succeeds.
        if (!other.isNull() && other != objectId())
            return Zcad::eDuplicateRecordName;
        // The old name is dropped from the owner's index before the new one is entered. name_
        // still holds the old text here, and that text is needed to find the entry.
        db->unindexRecord(ownerId(), objectId(), name_);
        db->indexRecord(ownerId(), objectId(), n);
    }
    name_ = n;
    return Zcad::eOk;
}

namespace host::db {

// Lets a file reader set names whose punctuation setName would otherwise reject. The write check,
// the empty, length and control-character tests, and the duplicate check still apply.
Zcad::ErrorStatus setRecordNameAsRead(ZcDbSymbolTableRecord* record, const std::wstring& name) {
    if (!record)
        return Zcad::eNullObjectPointer;
    // The flag is thread_local, so relaxing the rule affects only setName calls on this thread.
    // The flag is cleared again before whatever status setName gave is returned.
    namesAsRead = true;
    Zcad::ErrorStatus es = record->setName(name.c_str());
    namesAsRead = false;
    return es;
}

}  // namespace host::db

// ---------------------------------------------------------------------------------------
// Tables.

ZCRX_DEFINE_MEMBERS(ZcDbSymbolTable, ZcDbObject);

ZcRxClass* ZcDbSymbolTable::recordClass() const { return ZcDbSymbolTableRecord::desc(); }

// Answers false, not an error, when the table is not in a database or name is null. The lookup is
// made without the erased flag.
bool ZcDbSymbolTable::has(const ZTCHAR* name) const {
    DatabaseImpl* db = ObjectAccess::db(this);
    return db && name && !db->recordByName(objectId(), name).isNull();
}

// Checks the record itself rather than the name index. The id must peek as a symbol table record
// that is not erased and is owned by this table, and the table must itself have an id.
bool ZcDbSymbolTable::has(ZcDbObjectId id) const {
    auto* record = host::db::peek<ZcDbSymbolTableRecord>(id);
    return record && !record->isErased() && record->ownerId() == objectId() && !objectId().isNull();
}

// id is nulled first, so every failing return leaves it null. A missing database is reported
// before a null name.
Zcad::ErrorStatus ZcDbSymbolTable::getAt(const ZTCHAR* name, ZcDbObjectId& id, bool getErased) const {
    id.setNull();
    DatabaseImpl* db = ObjectAccess::db(this);
    if (!db)
        return Zcad::eNoDatabase;
    if (!name)
        return Zcad::eInvalidInput;
    id = db->recordByName(objectId(), name, getErased);
    return id.isNull() ? Zcad::eKeyNotFound : Zcad::eOk;
}

// The same flag governs both the name lookup and the open, so erased records are found only when
// they may also be opened.
Zcad::ErrorStatus ZcDbSymbolTable::getAt(const ZTCHAR* name, ZcDbSymbolTableRecord*& record, ZcDb::OpenMode mode,
                                         bool openErased) const {
    record = nullptr;
    ZcDbObjectId id;
    Zcad::ErrorStatus es = getAt(name, id, openErased);
    if (es != Zcad::eOk)
        return es;
    return zcdbOpenObject(record, id, mode, openErased);
}

// Checks run in this order: null record, record already resident, table not in a database, no
// write access, wrong record class, empty name, name already taken. A rejected record stays
// outside the database and id stays null.
Zcad::ErrorStatus ZcDbSymbolTable::add(ZcDbObjectId& id, ZcDbSymbolTableRecord* record) {
    id.setNull();
    if (!record)
        return Zcad::eNullObjectPointer;
    if (record->isDatabaseResident())
        return Zcad::eAlreadyInDb;
    DatabaseImpl* db = ObjectAccess::db(this);
    if (!db)
        return Zcad::eNoDatabase;
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // Each typed table overrides recordClass(), so a layer table, for example, refuses a linetype
    // record here with eWrongObjectType.
    if (!record->isKindOf(recordClass()))
        return Zcad::eWrongObjectType;
    std::wstring name = record->getNameConst();
    if (name.empty())
        return Zcad::eInvalidInput;
    if (!db->recordByName(objectId(), name).isNull())
        return Zcad::eDuplicateRecordName;
    // The table becomes owner of the new record. A null id back from the database is reported as
    // eDuplicateKey.
    id = db->add(record, objectId(), true);
    if (id.isNull())
        return Zcad::eDuplicateKey;
    // records_ keeps insertion order, which is the order iterators walk. The name index is updated
    // only once the new id is known.
    records_.push_back(id);
    db->indexRecord(objectId(), id, name);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbSymbolTable::add(ZcDbSymbolTableRecord* record) {
    ZcDbObjectId id;
    return add(id, record);
}

// The caller owns the new iterator. It holds only the table id, so it reads the table's record
// list afresh on each call.
Zcad::ErrorStatus ZcDbSymbolTable::newIterator(ZcDbSymbolTableIterator*& iterator, bool atBeginning,
                                               bool skipDeleted) const {
    iterator = new ZcDbSymbolTableIterator(objectId(), atBeginning, skipDeleted);
    return Zcad::eOk;
}

// ---------------------------------------------------------------------------------------
// Iterators.

namespace host::db {

// True only for an in-range index whose id is erased. An out-of-range index is never skippable,
// which stops the skip loops in start and step at either end.
bool IdListCursor::skippable(int index) const {
    const auto* ids = listOf_(owner_);
    return ids && index >= 0 && index < static_cast<int>(ids->size()) && (*ids)[index].isErased();
}

// A forward start is index 0 and a backward start is the last index. With no list or an empty one,
// pos_ becomes 0 or -1 and done() is true at once. When skipDeleted is set, erased ids are passed
// over in the starting direction.
void IdListCursor::start(bool atBeginning, bool skipDeleted) {
    const auto* ids = listOf_(owner_);
    int n = ids ? static_cast<int>(ids->size()) : 0;
    pos_ = atBeginning ? 0 : n - 1;
    while (skipDeleted && skippable(pos_))
        pos_ += atBeginning ? 1 : -1;
}

// done() is true when the list cannot be fetched or pos_ has left the range on either side. The
// list is fetched on each call, so records added in the meantime are seen.
bool IdListCursor::done() const {
    const auto* ids = listOf_(owner_);
    return !ids || pos_ < 0 || pos_ >= static_cast<int>(ids->size());
}

// Moves at least one place even when the current id is erased, then keeps passing erased ids.
// Stepping past an end leaves pos_ out of range, which done() reports.
void IdListCursor::step(bool forward, bool skipDeleted) {
    do {
        pos_ += forward ? 1 : -1;
    } while (skipDeleted && skippable(pos_));
}

// Once the walk is done, returns eInvalidIndex with a null id.
Zcad::ErrorStatus IdListCursor::current(ZcDbObjectId& id) const {
    id.setNull();
    if (done())
        return Zcad::eInvalidIndex;
    id = (*listOf_(owner_))[pos_];
    return Zcad::eOk;
}

// Positions on the first equal id, erased or not. When the id is absent, pos_ stays where it was.
Zcad::ErrorStatus IdListCursor::seek(ZcDbObjectId id) {
    const auto* ids = listOf_(owner_);
    if (!ids)
        return Zcad::eKeyNotFound;
    for (size_t i = 0; i < ids->size(); ++i)
        if ((*ids)[i] == id) {
            pos_ = static_cast<int>(i);
            return Zcad::eOk;
        }
    return Zcad::eKeyNotFound;
}

}  // namespace host::db

namespace {

// Returns a pointer into the table's own record vector. A table that cannot be peeked gives null,
// which the cursor treats as an empty walk.
const std::vector<ZcDbObjectId>* recordsOf(ZcDbObjectId table) {
    auto* t = host::db::peek<ZcDbSymbolTable>(table);
    return t ? &t->recordIds() : nullptr;
}

}  // namespace

// The cursor is bound to the table id and to recordsOf. start() then places it on the first or
// last record before any caller can read it.
ZcDbSymbolTableIterator::ZcDbSymbolTableIterator(ZcDbObjectId table, bool atBeginning, bool skipDeleted)
    : cursor_(table, recordsOf) {
    start(atBeginning, skipDeleted);
}

// The id is taken from the cursor first, so a finished iterator returns that status and leaves
// record null.
Zcad::ErrorStatus ZcDbSymbolTableIterator::getRecord(ZcDbSymbolTableRecord*& record, ZcDb::OpenMode mode,
                                                     bool openErased) const {
    record = nullptr;
    ZcDbObjectId id;
    if (Zcad::ErrorStatus es = getRecordId(id); es != Zcad::eOk)
        return es;
    return zcdbOpenObject(record, id, mode, openErased);
}

// ---------------------------------------------------------------------------------------
// Typed tables and iterators.

#define TYPED_TABLE(TABLE, RECORD, ITERATOR)                                                                          \
    ZCRX_DEFINE_MEMBERS(TABLE, ZcDbSymbolTable);                                                                      \
    ZCRX_DEFINE_MEMBERS(RECORD, ZcDbSymbolTableRecord);                                                               \
    ZcRxClass* TABLE::recordClass() const { return RECORD::desc(); }                                                  \
    Zcad::ErrorStatus TABLE::getAt(const ZTCHAR* name, RECORD*& record, ZcDb::OpenMode mode, bool openErased) const { \
        record = nullptr;                                                                                             \
        ZcDbObjectId id;                                                                                              \
        Zcad::ErrorStatus es = ZcDbSymbolTable::getAt(name, id, openErased);                                          \
        return es != Zcad::eOk ? es : zcdbOpenObject(record, id, mode, openErased);                                   \
    }                                                                                                                 \
    Zcad::ErrorStatus TABLE::newIterator(ITERATOR*& iterator, bool atBeginning, bool skipDeleted) const {             \
        iterator = new ITERATOR(objectId(), atBeginning, skipDeleted);                                                \
        return Zcad::eOk;                                                                                             \
    }                                                                                                                 \
    Zcad::ErrorStatus ITERATOR::getRecord(RECORD*& record, ZcDb::OpenMode mode, bool openErased) const {              \
        record = nullptr;                                                                                             \
        ZcDbObjectId id;                                                                                              \
        Zcad::ErrorStatus es = getRecordId(id);                                                                       \
        return es != Zcad::eOk ? es : zcdbOpenObject(record, id, mode, openErased);                                   \
    }

// Each line defines, for one table kind, a recordClass naming the matching record class, which
// makes the base add() accept only that kind. It also defines a getAt that opens the found record
// as its typed class, and typed newIterator and getRecord built like the base versions.
TYPED_TABLE(ZcDbBlockTable, ZcDbBlockTableRecord, ZcDbBlockTableIterator)
TYPED_TABLE(ZcDbLayerTable, ZcDbLayerTableRecord, ZcDbLayerTableIterator)
TYPED_TABLE(ZcDbLinetypeTable, ZcDbLinetypeTableRecord, ZcDbLinetypeTableIterator)
TYPED_TABLE(ZcDbTextStyleTable, ZcDbTextStyleTableRecord, ZcDbTextStyleTableIterator)
TYPED_TABLE(ZcDbRegAppTable, ZcDbRegAppTableRecord, ZcDbRegAppTableIterator)

// ---------------------------------------------------------------------------------------
// Layers.

#define SETTER(CLASS, NAME, TYPE, FIELD)                          \
    Zcad::ErrorStatus CLASS::NAME(TYPE value) {                   \
        if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk) \
            return es;                                            \
        FIELD = value;                                            \
        return Zcad::eOk;                                         \
    }

ZcDbLayerTableRecord::ZcDbLayerTableRecord() { color_.setColorIndex(7); }

// A layer must hold an actual colour, so ByLayer and ByBlock are refused with eInvalidInput and
// the old colour is kept.
Zcad::ErrorStatus ZcDbLayerTableRecord::setColor(const ZcCmColor& color) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    if (color.isByLayer() || color.isByBlock())
        return Zcad::eInvalidInput;
    color_ = color;
    return Zcad::eOk;
}
// These setters only check write access; the values, including the linetype id, are stored without
// further tests.
SETTER(ZcDbLayerTableRecord, setIsOff, bool, off_)
SETTER(ZcDbLayerTableRecord, setIsFrozen, bool, frozen_)
SETTER(ZcDbLayerTableRecord, setIsLocked, bool, locked_)
SETTER(ZcDbLayerTableRecord, setIsHidden, bool, hidden_)
SETTER(ZcDbLayerTableRecord, setIsPlottable, bool, plottable_)
SETTER(ZcDbLayerTableRecord, setLinetypeObjectId, ZcDbObjectId, linetype_)
SETTER(ZcDbLayerTableRecord, setLineWeight, ZcDb::LineWeight, lineWeight_)

void ZcDbLayerTableRecord::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) { fn(linetype_); }

// ---------------------------------------------------------------------------------------
// Linetypes.

Zcad::ErrorStatus ZcDbLinetypeTableRecord::setComments(const ZTCHAR* text) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    comments_ = host::db::safeText(text);
    return Zcad::eOk;
}

// Negative indexes, or indexes at or beyond numDashes(), read as 0.0 instead of failing.
double ZcDbLinetypeTableRecord::dashLengthAt(int index) const {
    return index >= 0 && index < numDashes() ? dashes_[static_cast<size_t>(index)] : 0.0;
}

// Between 0 and 12 dashes are allowed. Resizing keeps existing lengths and pads new slots with
// 0.0, so going from 2 to 4 adds two zero dashes, while a smaller count drops the tail.
Zcad::ErrorStatus ZcDbLinetypeTableRecord::setNumDashes(int count) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    if (count < 0 || count > 12)
        return Zcad::eInvalidInput;
    dashes_.resize(static_cast<size_t>(count), 0.0);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLinetypeTableRecord::setDashLengthAt(int index, double length) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // Only existing slots can be written, so setNumDashes must make room first.
    if (index < 0 || index >= numDashes())
        return Zcad::eInvalidIndex;
    dashes_[static_cast<size_t>(index)] = length;
    return Zcad::eOk;
}

// A stored positive length wins. Otherwise the dashes are summed by magnitude, so 0.5, -0.25 and
// 0.0 give 0.75.
double ZcDbLinetypeTableRecord::patternLength() const {
    if (patternLength_ > 0.0)
        return patternLength_;
    double sum = 0.0;
    for (double d : dashes_)
        sum += d < 0 ? -d : d;
    return sum;
}
// The value is not checked; storing zero or a negative makes patternLength fall back to the sum of
// the dashes.
SETTER(ZcDbLinetypeTableRecord, setPatternLength, double, patternLength_)

// ---------------------------------------------------------------------------------------
// Text styles.

Zcad::ErrorStatus ZcDbTextStyleTableRecord::setTextSize(double size) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // The form !(size >= 0.0) rejects NaN as well as negatives; zero is accepted.
    if (!(size >= 0.0))
        return Zcad::eInvalidInput;
    textSize_ = size;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbTextStyleTableRecord::setXScale(double scale) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // The scale must be strictly positive; zero, negatives and NaN are refused.
    if (!(scale > 0.0))
        return Zcad::eInvalidInput;
    xScale_ = scale;
    return Zcad::eOk;
}
// These setters store any value once write access is granted.
SETTER(ZcDbTextStyleTableRecord, setObliquingAngle, double, oblique_)
SETTER(ZcDbTextStyleTableRecord, setPriorSize, double, priorSize_)
SETTER(ZcDbTextStyleTableRecord, setFlagBits, Zdesk::UInt8, generation_)

Zcad::ErrorStatus ZcDbTextStyleTableRecord::fileName(const ZTCHAR*& name) const {
    // Returns a pointer into the record's string; setFileName replaces that string.
    name = fileName_.c_str();
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbTextStyleTableRecord::setFileName(const ZTCHAR* name) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    fileName_ = host::db::safeText(name);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbTextStyleTableRecord::bigFontFileName(const ZTCHAR*& name) const {
    name = bigFontFileName_.c_str();
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbTextStyleTableRecord::setBigFontFileName(const ZTCHAR* name) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    bigFontFileName_ = host::db::safeText(name);
    return Zcad::eOk;
}

// ---------------------------------------------------------------------------------------
// Layouts.

ZCRX_DEFINE_MEMBERS(ZcDbLayout, ZcDbObject);

Zcad::ErrorStatus ZcDbLayout::getLayoutName(const ZTCHAR*& name) const {
    name = name_.c_str();
    return Zcad::eOk;
}

// A layout name only has to be non-null and non-empty; unlike symbol table names, no character or
// uniqueness checks are made.
Zcad::ErrorStatus ZcDbLayout::setLayoutName(const ZTCHAR* name) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    if (!name || !*name)
        return Zcad::eInvalidInput;
    name_ = name;
    return Zcad::eOk;
}

// These are plain stores after the write check; the block id is not tested to name a block table
// record.
SETTER(ZcDbLayout, setTabOrder, int, tabOrder_)
SETTER(ZcDbLayout, setBlockTableRecordId, ZcDbObjectId, block_)

void ZcDbLayout::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) { fn(block_); }
