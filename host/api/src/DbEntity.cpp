// Entities: common properties, database defaults, transformation and extents; the extents
// box and the id-list iterator.
#include <algorithm>
#include <cmath>

#include "DbInternal.h"

using host::db::DatabaseImpl;
using host::db::Table;

// ---------------------------------------------------------------------------------------
// Extents.

ZcDbExtents::ZcDbExtents() = default;

ZcDbExtents::ZcDbExtents(const ZcGePoint3d& minPoint, const ZcGePoint3d& maxPoint) { set(minPoint, maxPoint); }

// Rejects a pair where min exceeds max on any axis and then leaves the box untouched. A flat box
// such as min (0,0,0), max (5,0,5) is accepted.
Zcad::ErrorStatus ZcDbExtents::set(const ZcGePoint3d& minPoint, const ZcGePoint3d& maxPoint) {
    if (minPoint.x > maxPoint.x || minPoint.y > maxPoint.y || minPoint.z > maxPoint.z)
        return Zcad::eInvalidExtents;
    min_ = minPoint;
    max_ = maxPoint;
    valid_ = true;
    return Zcad::eOk;
}

// Points with an infinite or NaN coordinate are dropped. The first accepted point into an invalid
// box makes a zero-size box at that point, and later points widen it axis by axis.
void ZcDbExtents::addPoint(const ZcGePoint3d& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return;
    if (!valid_) {
        min_ = max_ = p;
        valid_ = true;
        return;
    }
    min_.set(std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z));
    max_.set(std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z));
}

// Merging by the other box's two corners is enough, because a union of boxes is spanned by their
// min and max corners. An invalid other box changes nothing.
void ZcDbExtents::addExt(const ZcDbExtents& other) {
    if (other.valid_) {
        addPoint(other.min_);
        addPoint(other.max_);
    }
}

// Adds both corners shifted by v, so the box grows only on v's side. For example, min (0,0,0), max
// (1,1,1) and v (2,0,0) give max (3,1,1) with min unchanged. An invalid box stays invalid.
void ZcDbExtents::expandBy(const ZcGeVector3d& v) {
    if (!valid_)
        return;
    addPoint(min_ + v);
    addPoint(max_ + v);
}

void ZcDbExtents::transformBy(const ZcGeMatrix3d& m) {
    if (!valid_)
        return;
    // The old corners are saved and the box is marked invalid, so the first transformed corner
    // restarts it. The result is the axis-aligned box around all eight transformed corners.
    ZcGePoint3d a = min_, b = max_;
    valid_ = false;
    // Bits 0, 1 and 2 of i pick the max or min value for x, y and z. For example, i = 5 (binary
    // 101) gives (b.x, a.y, b.z).
    for (int i = 0; i < 8; ++i)
        addPoint(m * ZcGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
}

// ---------------------------------------------------------------------------------------
// Id-list iterator.

ZcDbObjectIterator::ZcDbObjectIterator(ZcDbObjectIdArray ids) : ids_(std::move(ids)) {}

// On an empty list atEnd gives position -1, which done() treats as finished. The start position is
// not checked for erased ids.
void ZcDbObjectIterator::start(bool atEnd) { pos_ = atEnd ? ids_.length() - 1 : 0; }
bool ZcDbObjectIterator::done() const { return pos_ < 0 || pos_ >= ids_.length(); }

// Moves at least once. With skipDeleted it keeps moving past erased ids until it reaches a live
// one or runs off either end.
void ZcDbObjectIterator::step(bool backwards, bool skipDeleted) {
    do {
        pos_ += backwards ? -1 : 1;
    } while (skipDeleted && !done() && ids_[pos_].isErased());
}

// Past either end this yields kNull rather than reading outside the list.
ZcDbObjectId ZcDbObjectIterator::objectId() const { return done() ? ZcDbObjectId::kNull : ids_[pos_]; }
ZcDbEntity* ZcDbObjectIterator::entity() const { return host::db::peek<ZcDbEntity>(objectId()); }

// An id not in the list leaves the position where it was.
void ZcDbObjectIterator::setPosition(ZcDbObjectId id) {
    int i = ids_.find(id);
    if (i >= 0)
        pos_ = i;
}

// ---------------------------------------------------------------------------------------
// Entities.

ZCRX_DEFINE_MEMBERS(ZcDbEntity, ZcDbObject);

ZcDbEntity::ZcDbEntity() = default;

// Copies colour, layer, linetype, linetype scale, line weight and visibility as stored values,
// without any of the checks the individual setters make.
void ZcDbEntity::copyEntityProperties(const ZcDbEntity& from) {
    color_ = from.color_;
    layerId_ = from.layerId_;
    linetypeId_ = from.linetypeId_;
    linetypeScale_ = from.linetypeScale_;
    lineWeight_ = from.lineWeight_;
    visibility_ = from.visibility_;
}

// Base hook for entities with subentities. It does nothing here, so doSubents has no effect on
// plain entities.
void ZcDbEntity::subSetPropertiesOfSubents(const ZcDbEntity&) {}

// A null source is reported before the write check. On success the properties are copied, then the
// subentity hook runs when asked.
Zcad::ErrorStatus ZcDbEntity::setPropertiesFrom(const ZcDbEntity* from, bool doSubents) {
    if (!from)
        return Zcad::eNullEntityPointer;
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    copyEntityProperties(*from);
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}
void ZcDbEntity::subSetDatabaseDefaults(ZcDbDatabase*) {}

// Each setter below keeps the same order: write check, validation, store, then the subentity hook
// when doSubents is set.
Zcad::ErrorStatus ZcDbEntity::setColor(const ZcCmColor& color, bool doSubents) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    color_ = color;
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}

// The index is validated through ZcCmColor before the write check, so a bad index on a read-only
// entity reports eInvalidInput.
Zcad::ErrorStatus ZcDbEntity::setColorIndex(Zdesk::UInt16 index, bool doSubents) {
    ZcCmColor c;
    if (c.setColorIndex(index) != Zcad::eOk)
        return Zcad::eInvalidInput;
    return setColor(c, doSubents);
}

// An id that does not resolve to a symbol table record gives an empty name.
static std::wstring recordName(ZcDbObjectId id) {
    auto* record = host::db::peek<ZcDbSymbolTableRecord>(id);
    return record ? record->getNameConst() : std::wstring();
}

// A null layer id gives nullptr. A non-null id whose record cannot be found still gives text,
// holding an empty name.
ZTCHAR* ZcDbEntity::layer() const {
    if (layerId_.isNull())
        return nullptr;
    return host::db::newText(recordName(layerId_));
}

ZTCHAR* ZcDbEntity::linetype() const {
    if (linetypeId_.isNull())
        return nullptr;
    return host::db::newText(recordName(linetypeId_));
}

// Needs a database to look the name up in its layer table. An empty name is rejected and an
// unknown one reports eKeyNotFound, all before the id overload runs its own checks.
Zcad::ErrorStatus ZcDbEntity::setLayer(const ZTCHAR* name, bool doSubents, bool allowHiddenLayer) {
    DatabaseImpl* db = host::db::lookupImpl(this);
    if (!db)
        return Zcad::eNoDatabase;
    if (!name || !*name)
        return Zcad::eInvalidInput;
    ZcDbObjectId id = db->recordByName(Table::Layer, name);
    if (id.isNull())
        return Zcad::eKeyNotFound;
    return setLayer(id, doSubents, allowHiddenLayer);
}

// Checks run in this order: write access, then the id resolving to a layer record (a null id and
// another object type are reported apart), then erased layer, then a layer from another database
// when this entity has one, then a hidden layer unless allowHiddenLayer is set.
Zcad::ErrorStatus ZcDbEntity::setLayer(ZcDbObjectId id, bool doSubents, bool allowHiddenLayer) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    auto* layer = host::db::peek<ZcDbLayerTableRecord>(id);
    if (!layer)
        return id.isNull() ? Zcad::eNullObjectId : Zcad::eWrongObjectType;
    if (layer->isErased())
        return Zcad::eWasErased;
    if (database() && id.database() != database())
        return Zcad::eWrongDatabase;
    if (layer->isHidden() && !allowHiddenLayer)
        return Zcad::eInvalidInput;
    layerId_ = id;
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setLinetype(const ZTCHAR* name, bool doSubents) {
    DatabaseImpl* db = host::db::lookupImpl(this);
    if (!db)
        return Zcad::eNoDatabase;
    if (!name || !*name)
        return Zcad::eInvalidInput;
    ZcDbObjectId id = db->recordByName(Table::Linetype, name);
    if (id.isNull())
        return Zcad::eKeyNotFound;
    return setLinetype(id, doSubents);
}

// Same checks as the layer setter by id, except that linetypes have no hidden test.
Zcad::ErrorStatus ZcDbEntity::setLinetype(ZcDbObjectId id, bool doSubents) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    auto* lt = host::db::peek<ZcDbLinetypeTableRecord>(id);
    if (!lt)
        return id.isNull() ? Zcad::eNullObjectId : Zcad::eWrongObjectType;
    if (lt->isErased())
        return Zcad::eWasErased;
    if (database() && id.database() != database())
        return Zcad::eWrongDatabase;
    linetypeId_ = id;
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setLinetypeScale(double scale, bool doSubents) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // The negated comparison also rejects NaN, since NaN > 0 is false. isfinite rejects infinity.
    if (!(scale > 0.0) || !std::isfinite(scale))
        return Zcad::eInvalidInput;
    linetypeScale_ = scale;
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}

// A line weight is accepted only when it equals one of the listed values.
static bool validLineWeight(int w) {
    static const int kWeights[] = {0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40, 50, 53, 60,
                                   70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
    return std::find(std::begin(kWeights), std::end(kWeights), w) != std::end(kWeights);
}

Zcad::ErrorStatus ZcDbEntity::setLineWeight(ZcDb::LineWeight weight, bool doSubents) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    if (!validLineWeight(weight))
        return Zcad::eInvalidInput;
    lineWeight_ = weight;
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbEntity::setVisibility(ZcDb::Visibility visibility, bool doSubents) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    // Only the two named visibility values pass. Any other number cast to the enum is rejected.
    if (visibility != ZcDb::kVisible && visibility != ZcDb::kInvisible)
        return Zcad::eInvalidInput;
    visibility_ = visibility;
    if (doSubents)
        subSetPropertiesOfSubents(*this);
    return Zcad::eOk;
}

// A null db falls back to the database this entity is found in. With none, or when the entity is
// not writable, nothing changes. Visibility is not taken from the database.
void ZcDbEntity::setDatabaseDefaults(ZcDbDatabase* db) {
    if (!db)
        db = lookupDatabase();
    if (!db || checkWrite() != Zcad::eOk)
        return;
    layerId_ = db->clayer();
    linetypeId_ = db->celtype();
    color_ = db->cecolor();
    linetypeScale_ = db->celtscale();
    lineWeight_ = db->celweight();
    subSetDatabaseDefaults(db);
}

void ZcDbEntity::subAddedToDatabase(ZcDbDatabase* db) {
    // What the creator left unset comes from the database.
    if (layerId_.isNull() || layerId_.databaseSerial() != db->serial())
        layerId_ = db->clayer();
    // A serial mismatch means the id came from another database. The linetype fallback is the
    // by-layer linetype, not db->celtype() as in setDatabaseDefaults.
    if (linetypeId_.isNull() || linetypeId_.databaseSerial() != db->serial())
        linetypeId_ = db->byLayerLinetype();
}

// Singular matrices are refused, so subclasses never receive a transform that collapses a
// dimension.
Zcad::ErrorStatus ZcDbEntity::transformBy(const ZcGeMatrix3d& matrix) {
    if (Zcad::ErrorStatus es = checkWrite(); es != Zcad::eOk)
        return es;
    if (matrix.isSingular(ZcGeTol()))
        return Zcad::eInvalidInput;
    return subTransformBy(matrix);
}

// copy is nulled first so it is null on every failure. The clone is transformed through
// subTransformBy directly, without the write check or singular test of transformBy, and is deleted
// if that fails.
Zcad::ErrorStatus ZcDbEntity::getTransformedCopy(const ZcGeMatrix3d& matrix, ZcDbEntity*& copy) const {
    copy = nullptr;
    auto* c = ZcDbEntity::cast(clone());
    if (!c)
        return Zcad::eNotApplicable;
    Zcad::ErrorStatus es = c->subTransformBy(matrix);
    if (es != Zcad::eOk) {
        delete c;
        return es;
    }
    copy = c;
    return Zcad::eOk;
}

// The box is reset before the subclass fills it. A subclass that reports eOk but adds no finite
// point still yields eInvalidExtents.
Zcad::ErrorStatus ZcDbEntity::getGeomExtents(ZcDbExtents& extents) const {
    extents = ZcDbExtents();
    Zcad::ErrorStatus es = subGetGeomExtents(extents);
    if (es == Zcad::eOk && !extents.isValid())
        return Zcad::eInvalidExtents;
    return es;
}

Zcad::ErrorStatus ZcDbEntity::explode(ZcDbVoidPtrArray& entities) const { return subExplode(entities); }

// Base hooks: entities that do not override them cannot be transformed, measured or exploded.
Zcad::ErrorStatus ZcDbEntity::subTransformBy(const ZcGeMatrix3d&) { return Zcad::eNotApplicable; }
Zcad::ErrorStatus ZcDbEntity::subGetGeomExtents(ZcDbExtents&) const { return Zcad::eInvalidExtents; }
Zcad::ErrorStatus ZcDbEntity::subExplode(ZcDbVoidPtrArray&) const { return Zcad::eCannotExplodeEntity; }

// Passes the ids by reference so the callback can rewrite them, for example to remap references in
// a clone.
void ZcDbEntity::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) {
    fn(layerId_);
    fn(linetypeId_);
}
