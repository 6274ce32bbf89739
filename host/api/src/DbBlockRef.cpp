// Block references: placement, the block transform, attributes, extents and explode.
#include <cmath>
#include <unordered_map>

#include "DbBlockPath.h"
#include "DbInternal.h"

using host::db::DatabaseImpl;
using host::db::ObjectAccess;

namespace {

/// The extents of a block reference through nested references of any depth, walked with a
/// stack of its own. A reference's box (its block's entities placed by its transform, its
/// attributes, else its insertion point) is found once per walk, however often its block
/// is used; a block met again inside itself is not entered again, so a cycle counts once.
class ReferenceExtents {
public:
    // If the top reference's block cannot be entered, only its attributes or its position count.
    // Otherwise the walk works on the top frame. When a frame has used all its ids, its box
    // (already in its reference's owner coordinates) is completed by place, stored in boxes_, and
    // added to the frame below, which moves it one level further out. The last frame to finish is
    // the top reference's.
    ZcDbExtents of(const ZcDbBlockReference& top) {
        if (!open(top))
            return place(top, nullptr);
        ZcDbExtents result;
        while (!stack_.empty()) {
            // f is read again on each pass because open() can push a frame and reallocate stack_.
            Frame& f = stack_.back();
            if (f.next == f.ids->size()) {
                // The reference pointer is kept because pop_back destroys f.
                const ZcDbBlockReference* ref = f.ref;
                const ZcDbExtents placed = place(*ref, &f.box);
                // Leaving the path before the pop lets a later sibling reference enter the same
                // block again.
                path_.leave(f.ref->blockTableRecord());
                stack_.pop_back();
                if (stack_.empty())
                    result = placed;
                else
                    addPart(stack_.back(), boxes_[ref] = placed);
                continue;
            }
            // The index advances before any skip, so skipped entities are still used up.
            auto* entity = host::db::peek<ZcDbEntity>((*f.ids)[f.next++]);
            // Attribute definitions do not count toward a reference's extents, here or in explode.
            if (!entity || entity->isErased() || ZcDbAttributeDefinition::cast(entity))
                continue;
            // A nested reference either reuses its box from earlier in this walk or gets a new
            // frame, which the next pass handles first. If its block is missing or already on the
            // path, it counts only through place. For example, block A holding a reference to A
            // contributes just that inner reference's attributes or position.
            if (auto* ref = ZcDbBlockReference::cast(entity)) {
                if (auto known = boxes_.find(ref); known != boxes_.end())
                    addPart(f, known->second);
                else if (!open(*ref))  // f stays valid: nothing was pushed
                    addPart(f, place(*ref, nullptr));
                continue;
            }
            ZcDbExtents part;
            // Entities whose extents fail to compute are left out silently.
            if (ObjectAccess::extents(entity, part) == Zcad::eOk)
                addPart(f, part);
        }
        return result;
    }

private:
    struct Frame {
        const ZcDbBlockReference* ref;
        const std::vector<ZcDbObjectId>* ids;
        // A block point maps into the reference's owner's coordinates through this transform.
        ZcGeMatrix3d transform;  // the reference's block transform
        std::size_t next = 0;
        ZcDbExtents box;  // of the entities so far, in the reference's owner's coordinates
    };

    /// Starts walking the reference's block; false for a missing block or one on the path.
    bool open(const ZcDbBlockReference& ref) {
        // The Frame starts at index 0 with an empty box.
        auto* block = host::db::peek<ZcDbBlockTableRecord>(ref.blockTableRecord());
        if (!block || !path_.enter(ref.blockTableRecord()))
            return false;
        stack_.push_back(Frame{&ref, &block->entityIds(), ref.blockTransform(), 0, {}});
        return true;
    }

    /// A part in the frame's block coordinates, placed by the frame's reference.
    static void addPart(Frame& f, ZcDbExtents part) {
        // Empty parts are dropped so they do not add a point to the box.
        if (!part.isValid())
            return;
        part.transformBy(f.transform);
        f.box.addExt(part);
    }

    /// The reference's box from its block's (null: none), its attributes and its position.
    static ZcDbExtents place(const ZcDbBlockReference& ref, const ZcDbExtents* blockBox) {
        // Attributes are added without a transform, because they already lie in the reference's
        // owner's coordinates (subTransformBy moves them with the reference). Invisible and erased
        // attributes are skipped. A reference with nothing valid falls back to its insertion
        // point, so every reference adds at least one point.
        ZcDbExtents e = blockBox ? *blockBox : ZcDbExtents();
        for (const ZcDbObjectId& id : ref.attributeIds()) {
            auto* attribute = host::db::peek<ZcDbAttribute>(id);
            if (!attribute || attribute->isErased() || attribute->isInvisible())
                continue;
            ZcDbExtents part;
            if (ObjectAccess::extents(attribute, part) == Zcad::eOk)
                e.addExt(part);
        }
        if (!e.isValid())
            e.addPoint(ref.position());
        return e;
    }

    std::vector<Frame> stack_;
    host::db::BlockPath path_;
    // The cache is keyed by reference address and lasts for one walk only, since each extents call
    // builds a new ReferenceExtents.
    std::unordered_map<const ZcDbBlockReference*, ZcDbExtents> boxes_;
};

}  // namespace

ZCRX_DEFINE_MEMBERS(ZcDbBlockReference, ZcDbEntity);

ZcDbBlockReference::ZcDbBlockReference(const ZcGePoint3d& position, ZcDbObjectId block)
    : block_(block), position_(position) {}

Zcad::ErrorStatus ZcDbBlockReference::setBlockTableRecord(ZcDbObjectId block) {
    // A null id gives eNullObjectId. Any other id that does not resolve to a block table record
    // gives eWrongObjectType, and block_ is left unchanged.
    WRITE_CHECK
    if (!host::db::peek<ZcDbBlockTableRecord>(block))
        return block.isNull() ? Zcad::eNullObjectId : Zcad::eWrongObjectType;
    block_ = block;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::setPosition(const ZcGePoint3d& p) {
    WRITE_CHECK
    position_ = p;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::setScaleFactors(const ZcGeScale3d& s) {
    // Zero or non-finite factors are refused. Negative factors are accepted.
    WRITE_CHECK
    if (s.sx == 0.0 || s.sy == 0.0 || s.sz == 0.0 || !std::isfinite(s.sx) || !std::isfinite(s.sy) ||
        !std::isfinite(s.sz))
        return Zcad::eInvalidInput;
    scale_ = s;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::setRotation(double a) {
    WRITE_CHECK
    rotation_ = a;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::setNormal(const ZcGeVector3d& n) {
    WRITE_CHECK
    if (n.isZeroLength())
        return Zcad::eInvalidInput;
    // The normal is stored at unit length.
    normal_ = n.normal();
    return Zcad::eOk;
}

// A block point is moved by -origin, then scaled, rotated about Z, mapped from the normal's plane
// to world, and moved to position. For example, ignoring the plane map, with origin (1,0,0), scale
// 2, rotation 0 and position (10,0,0): (2,0,0) → (1,0,0) → (2,0,0) → (12,0,0).
ZcGeMatrix3d ZcDbBlockReference::blockTransform() const {
    ZcGePoint3d origin;
    if (auto* block = host::db::peek<ZcDbBlockTableRecord>(block_))
        origin = block->origin();
    ZcGeMatrix3d toOrigin = ZcGeMatrix3d::translation(-origin.asVector());
    ZcGeMatrix3d scale = ZcGeMatrix3d::scaling(scale_);
    ZcGeMatrix3d rotate = ZcGeMatrix3d::rotation(rotation_, ZcGeVector3d::kZAxis);
    ZcGeMatrix3d plane = ZcGeMatrix3d::planeToWorld(normal_);
    ZcGeMatrix3d place = ZcGeMatrix3d::translation(position_.asVector());
    return place * plane * rotate * scale * toOrigin;
}

Zcad::ErrorStatus ZcDbBlockReference::setBlockTransform(const ZcGeMatrix3d& t) {
    WRITE_CHECK
    // t = T(position) P(normal) R(rotation) S(scale) T(-origin): decompose the linear part.
    ZcGePoint3d origin;
    if (auto* block = host::db::peek<ZcDbBlockTableRecord>(block_))
        origin = block->origin();
    // The columns are the images of the X, Y and Z axes. The Z column gives sz and the normal; X
    // and Y must lie in the normal's plane. For rotation 90° and uniform scale 2 about Z (when
    // worldToPlane leaves vectors along the world axes unchanged): p0=(0,2), so sx=2 and rot=π/2;
    // p1=(-2,0), so sy=2 and along=0.
    ZcGeVector3d c0(t.entry[0][0], t.entry[1][0], t.entry[2][0]);
    ZcGeVector3d c1(t.entry[0][1], t.entry[1][1], t.entry[2][1]);
    ZcGeVector3d c2(t.entry[0][2], t.entry[1][2], t.entry[2][2]);
    double sz = c2.length();
    if (sz == 0.0 || c0.isZeroLength() || c1.isZeroLength())
        return Zcad::eInvalidInput;
    ZcGeVector3d n = c2 / sz;
    ZcGeMatrix3d toPlane = ZcGeMatrix3d::worldToPlane(n);
    ZcGeVector3d p0 = c0, p1 = c1;
    p0.transformBy(toPlane);
    p1.transformBy(toPlane);
    if (std::fabs(p0.z) > 1e-9 * c0.length() || std::fabs(p1.z) > 1e-9 * c1.length())
        return Zcad::eCannotScaleNonUniformly;
    double sx = std::hypot(p0.x, p0.y);
    double rot = std::atan2(p0.y, p0.x);
    // sy is c1's part along the rotated Y axis. It can be negative, which is a mirror in Y.
    double sy = -std::sin(rot) * p1.x + std::cos(rot) * p1.y;
    // along is c1's part along the rotated X axis; any amount beyond the tolerance means shear.
    double along = std::cos(rot) * p1.x + std::sin(rot) * p1.y;
    if (std::fabs(along) > 1e-9 * std::max(1.0, std::fabs(sy)))
        return Zcad::eCannotScaleNonUniformly;  // sheared
    normal_ = n;
    // The rotation is stored in [0, 2π).
    rotation_ = rot < 0.0 ? rot + 2.0 * ZcGe::kPi : rot;
    scale_ = ZcGeScale3d(sx, sy, sz);
    // Transforming the origin gives the position, because T(-origin) sends the origin to zero and
    // the linear parts keep it there.
    position_ = t * origin;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::appendAttribute(ZcDbObjectId& id, ZcDbAttribute* attribute) {
    // The checks mirror appendZcDbEntity. The new attribute's owner is this reference.
    id.setNull();
    if (!attribute)
        return Zcad::eNullEntityPointer;
    if (attribute->isDatabaseResident())
        return Zcad::eAlreadyInDb;
    DatabaseImpl* db = ObjectAccess::db(this);
    if (!db)
        return Zcad::eNoDatabase;
    WRITE_CHECK
    id = db->add(attribute, objectId(), true);
    if (id.isNull())
        return Zcad::eDuplicateKey;
    attributes_.push_back(id);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::appendAttribute(ZcDbAttribute* attribute) {
    ZcDbObjectId id;
    return appendAttribute(id, attribute);
}

ZcDbObjectIterator* ZcDbBlockReference::attributeIterator() const {
    // The iterator works on a copy of the ids, so attributes appended later are not seen. It is
    // returned new, and this reference keeps no pointer to it.
    ZcDbObjectIdArray ids;
    for (const ZcDbObjectId& id : attributes_)
        ids.append(id);
    return new ZcDbObjectIterator(ids);
}

ZcDbObject* ZcDbBlockReference::clone() const {
    auto* copy = new ZcDbBlockReference(*this);
    // The copy starts without attributes, because those ids are owned by the original reference.
    copy->attributes_.clear();  // attributes belong to their reference
    return copy;
}

void ZcDbBlockReference::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) {
    ZcDbEntity::forEachReference(fn);
    fn(block_);
}

// The combined matrix is decomposed on a copy, so a refused transform leaves this reference
// unchanged. Only the four placement fields are copied back.
Zcad::ErrorStatus ZcDbBlockReference::subTransformBy(const ZcGeMatrix3d& m) {
    ZcDbBlockReference probe(*this);
    Zcad::ErrorStatus es = probe.setBlockTransform(m * blockTransform());
    if (es != Zcad::eOk)
        return es;
    position_ = probe.position_;
    normal_ = probe.normal_;
    rotation_ = probe.rotation_;
    scale_ = probe.scale_;
    // Attributes take m itself, not the block transform, because they live in the owner's
    // coordinates.
    for (const ZcDbObjectId& id : attributes_)
        if (auto* attribute = host::db::peek<ZcDbAttribute>(id))
            ObjectAccess::transform(attribute, m);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::subGetGeomExtents(ZcDbExtents& e) const {
    // The box is added to e rather than replacing it.
    e.addExt(ReferenceExtents().of(*this));
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbBlockReference::subExplode(ZcDbVoidPtrArray& entities) const {
    auto* block = host::db::peek<ZcDbBlockTableRecord>(block_);
    if (!block)
        return Zcad::eCannotExplodeEntity;
    ZcGeMatrix3d t = blockTransform();
    // Attribute definitions and erased entities are skipped. The reference's own attributes are
    // not part of the result. Copies that getTransformedCopy fails to make are left out with no
    // error.
    for (const ZcDbObjectId& id : block->entityIds()) {
        auto* entity = host::db::peek<ZcDbEntity>(id);
        if (!entity || entity->isErased() || ZcDbAttributeDefinition::cast(entity))
            continue;
        ZcDbEntity* copy = nullptr;
        if (entity->getTransformedCopy(t, copy) == Zcad::eOk)
            entities.append(copy);
    }
    return Zcad::eOk;
}

void ZcDbBlockReference::subSetPropertiesOfSubents(const ZcDbEntity& from) {
    // Properties are pushed down to every attribute that still resolves.
    for (const ZcDbObjectId& id : attributes_)
        if (auto* attribute = host::db::peek<ZcDbAttribute>(id))
            ObjectAccess::copyProperties(attribute, from);
}

void ZcDbBlockReference::subErased(bool erasing) {
    // Erasing or unerasing the reference does the same to its attributes.
    for (const ZcDbObjectId& id : attributes_)
        if (auto* attribute = host::db::peek<ZcDbAttribute>(id))
            ObjectAccess::setErased(attribute, erasing);
}
