// Drawing entities as renderer primitives: block scenes for preview icons, thumbnails and
// exports. Nested references are walked with a stack of our own, not the call stack, so
// that a file's nesting of any depth is drawn; a block met again inside itself is drawn
// once and reported.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "DbBlockPath.h"
#include "DbScene.h"
#include "host/db/EntityGraphics.h"
#include "host/render/Hatch.h"

namespace host::db {
namespace {

namespace hr = host::render;

// Drops z; primitives are flat.
hr::Point2 xy(const ZcGePoint3d& p) { return {p.x, p.y}; }

// Takes the upper-left 2×2 block and the x, y translation of the 4×4 matrix, in the argument order
// that `Transform2D` expects.
hr::Transform2D transform2d(const ZcGeMatrix3d& m) {
    return {m.entry[0][0], m.entry[1][0], m.entry[0][1], m.entry[1][1], m.entry[0][3], m.entry[1][3]};
}

// A missing or non-block record is shown as "?" in reports.
std::wstring blockName(ZcDbObjectId id) {
    auto* block = peek<ZcDbBlockTableRecord>(id);
    return block ? block->getNameConst() : L"?";
}

/// What an entity takes from the reference that places its block: the reference's colour
/// and linetype for ByBlock, its layer for entities on layer 0.
struct Inherited {
    // White, ACI 7, for entities with ByBlock colour at the top level.
    hr::Color color = hr::Color::aci(7);
    ZcDbObjectId linetype;  ///< null: continuous
    // Multiplied with an entity's own scale when that entity's linetype is ByBlock.
    double linetypeScale = 1;
    ZcDbObjectId layer;  ///< null at the top: layer 0 is itself
};

/// How one entity is drawn: its layer after inheritance, colour, dashes.
struct Look {
    ZcDbObjectId layer;
    hr::Color color;
    ZcDbObjectId linetype;
    double linetypeScale = 1;
    // Frozen layers hide every entity on them. Off layers hide every entity except block
    // references, whose contents on other layers still show.
    bool layerOff = false, layerFrozen = false;
};

/// One level of the walk: the entities of a block, or parts made for drawing an entity,
/// placed by one transform with what the placing reference passes on.
struct Frame {
    // Exactly one source is used: `ids` for a block's entities, otherwise the owned `parts`. A
    // frame with neither is empty and is left on the next step.
    const std::vector<ZcDbObjectId>* ids = nullptr;
    std::vector<std::unique_ptr<ZcDbEntity>> parts;
    // Index of the next entity to draw in this frame.
    std::size_t next = 0;
    // Composed from the top frame down; `plane` is its flat form and is applied to each primitive.
    ZcGeMatrix3d toWorld;
    hr::Transform2D plane;
    // Lets `add` skip the transform for frames with the default 2D transform.
    bool identity = true;
    Inherited inherited;
    ZcDbObjectId block;                       ///< on the path while this frame is open
    const ZcDbBlockReference* ref = nullptr;  ///< its attributes follow the block's entities
    bool drawAttributeDefinitions = false;
};

// Turns entities into scene primitives in the order they are met. Block references push frames
// onto `stack_` instead of recursing. The walk stops, with one report, once the entity-visit limit
// or the primitive limit is passed.
class SceneBuilder {
public:
    // `made_` starts at the scene's existing item count, so items already in a scene count against
    // the primitive limit.
    SceneBuilder(hr::Scene& scene, std::vector<std::wstring>* problems, const SceneLimits& limits)
        : scene_(scene), problems_(problems), limits_(limits), made_(scene.items.size()) {}

    /// Hands the scene to `part` whenever it holds `size` primitives, and empties it.
    void inParts(std::size_t size, const std::function<void(hr::Scene&)>* part) {
        // A size of 0 is taken as 1, so every primitive is handed over at once.
        partSize_ = std::max<std::size_t>(size, 1);
        part_ = part;
    }

    // Attribute definitions are drawn only at the top level, and only when
    // `drawAttributeDefinitions` is set. A block that cannot be entered draws nothing.
    void run(ZcDbObjectId block, bool drawAttributeDefinitions) {
        if (auto* record = peek<ZcDbBlockTableRecord>(block))
            useDatabase(record->database());
        Frame top;
        top.drawAttributeDefinitions = drawAttributeDefinitions;
        if (!enterBlock(top, block))
            return;
        stack_.push_back(std::move(top));
        walk();
        // Hands over what remains below one part's size, so the callback sees every primitive.
        if (part_ && !scene_.items.empty())
            handOver();
    }

    // An empty frame stands in for the top level, so `entity` has a current frame. A reference
    // drawn here pushes its block on top, and `walk` then finishes it.
    void runEntity(const ZcDbEntity* e) {
        useDatabase(e ? e->database() : nullptr);
        stack_.emplace_back();
        entity(e);
        walk();
    }

private:
    void walk() {
        while (!stack_.empty()) {
            if (stopped_)
                return;
            Frame& f = stack_.back();
            const std::size_t count = f.ids ? f.ids->size() : f.parts.size();
            if (f.next >= count) {
                leave();
                continue;
            }
            // The index is taken and `next` is advanced before `entity` runs. `entity` may push
            // frames and reallocate `stack_`, so `f` must not be used after the call.
            const std::size_t i = f.next++;
            entity(f.ids ? peek<ZcDbEntity>((*f.ids)[i]) : f.parts[i].get());
        }
    }

    /// Closes the top frame; the attributes of its reference are drawn in the parent's place.
    void leave() {
        // The reference is read before the pop destroys the frame. Its attributes are then drawn
        // in the parent frame, where the reference itself stands.
        const ZcDbBlockReference* ref = stack_.back().ref;
        if (!stack_.back().block.isNull())
            path_.leave(stack_.back().block);
        stack_.pop_back();
        // The top frame has no parent, so nothing is drawn for it here.
        if (ref && !stack_.empty())
            for (const ZcDbObjectId& id : ref->attributeIds())
                entity(peek<ZcDbEntity>(id));
    }

    /// Points the frame at the block's entities; false for no block or a block already on
    /// the path (a cycle: reported once per block).
    bool enterBlock(Frame& f, ZcDbObjectId blockId) {
        auto* block = peek<ZcDbBlockTableRecord>(blockId);
        if (!block)
            return false;
        if (!path_.enter(blockId)) {
            // `insert` succeeds only the first time, so a block that cycles many times is reported
            // once.
            if (reportedCycles_.insert(blockId).second)
                report(L"block \"" + blockName(blockId) + L"\" contains a reference to itself: drawn once");
            return false;
        }
        f.ids = &block->entityIds();
        f.block = blockId;
        return true;
    }

    // A null database keeps the defaults: null ids and a scale of 1.
    void useDatabase(ZcDbDatabase* db) {
        if (!db)
            return;
        layerZero_ = db->layerZero();
        byLayer_ = db->byLayerLinetype();
        byBlock_ = db->byBlockLinetype();
        const double ltscale = db->ltscale();
        // A zero, negative or non-finite drawing scale is taken as 1.
        ltscale_ = ltscale > 0 && std::isfinite(ltscale) ? ltscale : 1.0;
    }

    /// The layer, colour and linetype an entity is drawn with in the current frame.
    Look look(const ZcDbEntity* e) const {
        // The result is resolved against what the current frame inherited from its placing
        // reference.
        const Inherited& from = stack_.back().inherited;
        Look k;
        // An entity on layer 0 inside a block takes the placing reference's layer. At the top, the
        // inherited layer is null, so layer 0 stays itself.
        k.layer = e->layerId() == layerZero_ && !from.layer.isNull() ? from.layer : e->layerId();
        hr::Color layerColor = hr::Color::aci(7);
        ZcDbObjectId layerLinetype;
        // A missing layer leaves the defaults: white, no linetype, on and thawed.
        if (auto* layer = peek<ZcDbLayerTableRecord>(k.layer)) {
            const ZcCmColor c = layer->color();
            layerColor =
                c.isByColor() ? hr::Color::trueColor(c.red(), c.green(), c.blue()) : hr::Color::aci(c.colorIndex());
            layerLinetype = layer->linetypeObjectId();
            k.layerOff = layer->isOff();
            k.layerFrozen = layer->isFrozen();
        }
        const ZcCmColor c = e->color();
        if (c.isByLayer())
            k.color = layerColor;
        else if (c.isByBlock())
            k.color = from.color;
        else if (c.isByColor())
            k.color = hr::Color::trueColor(c.red(), c.green(), c.blue());
        else
            k.color = hr::Color::aci(c.colorIndex());
        const double own = e->linetypeScale() > 0 && std::isfinite(e->linetypeScale()) ? e->linetypeScale() : 1.0;
        k.linetypeScale = own;
        const ZcDbObjectId lt = e->linetypeId();
        // A null linetype counts as ByLayer.
        if (lt.isNull() || lt == byLayer_) {
            k.linetype = layerLinetype;
        } else if (lt == byBlock_) {
            k.linetype = from.linetype;
            // ByBlock scales multiply. Example: entity scale 2 inside a reference whose scale is
            // 0.5 gives 1.
            k.linetypeScale = own * from.linetypeScale;
        } else {
            k.linetype = lt;
        }
        return k;
    }

    /// What a reference (or an entity drawn by a block) passes on to its block's entities.
    static Inherited inherit(const Look& k) { return {k.color, k.linetype, k.linetypeScale, k.layer}; }

    /// The dash pattern of a linetype at the drawing's and the entity's scale; none for
    /// continuous lines.
    hr::Dashes dashes(const Look& k) {
        // ByLayer and ByBlock are already resolved by `look`; if one is still here, the line is
        // drawn continuous.
        if (k.linetype.isNull() || k.linetype == byLayer_ || k.linetype == byBlock_)
            return {};
        // Each linetype is read once. A linetype with no dashes, or no record, caches a null
        // pattern, which draws continuous.
        auto [it, added] = patterns_.try_emplace(k.linetype);
        if (added) {
            if (auto* lt = peek<ZcDbLinetypeTableRecord>(k.linetype); lt && lt->numDashes() > 0) {
                auto pattern = std::make_shared<std::vector<double>>();
                for (int i = 0; i < lt->numDashes(); ++i)
                    pattern->push_back(lt->dashLengthAt(i));
                it->second = std::move(pattern);
            }
        }
        // The final scale is the drawing scale times the entity's. Example: drawing scale 10 and
        // entity scale 0.5 give dashes at 5 times their length.
        return {it->second, ltscale_ * k.linetypeScale};
    }

    /// Opens a frame for a block placed by `transform` (in the current frame's coordinates).
    void pushBlock(ZcDbObjectId blockId, const ZcGeMatrix3d& transform, const Inherited& inherited,
                   const ZcDbBlockReference* ref) {
        Frame f;
        // The block's transform is applied inside the current frame's, so nested references
        // compose outward to world.
        f.toWorld = stack_.back().toWorld * transform;
        f.plane = transform2d(f.toWorld);
        f.identity = f.plane == hr::Transform2D{};
        f.inherited = inherited;
        f.ref = ref;
        if (enterBlock(f, blockId)) {
            stack_.push_back(std::move(f));
        } else if (ref) {
            for (const ZcDbObjectId& id : ref->attributeIds())
                entity(peek<ZcDbEntity>(id));
        }
    }

    /// Opens a frame for entities made to draw one entity, in the current place.
    void pushParts(std::vector<std::unique_ptr<ZcDbEntity>> parts) {
        Frame f;
        const Frame& at = stack_.back();
        f.toWorld = at.toWorld;
        f.plane = at.plane;
        f.identity = at.identity;
        f.inherited = at.inherited;
        // A parts frame has a null `block`, so leaving it does not touch the path. Its parts are
        // destroyed when it is popped.
        f.parts = std::move(parts);
        stack_.push_back(std::move(f));
    }

    void report(const std::wstring& line) {
        if (problems_)
            problems_->push_back(line);
    }

    void add(hr::Primitive p) {
        const Frame& f = stack_.back();
        // The limit is checked before counting, so exactly `limits_.primitives` primitives are
        // made before the walk stops.
        if (made_ >= limits_.primitives) {
            stop();
            return;
        }
        ++made_;
        scene_.items.push_back(f.identity ? std::move(p) : hr::transformed(p, f.plane));
        // In parts mode the scene is emptied at each part, so `scene_.items` never grows past
        // `partSize_`.
        if (part_ && scene_.items.size() >= partSize_)
            handOver();
    }

    void handOver() {
        (*part_)(scene_);
        scene_.items.clear();
    }

    void stop() {
        // The message names whichever limit was reached: primitives if that count is full,
        // otherwise entities.
        const bool full = made_ >= limits_.primitives;
        if (!stopped_)
            report(L"the picture is incomplete: the drawing's nested blocks make more than " +
                   std::to_wstring(full ? limits_.primitives : limits_.entities) +
                   (full ? L" shapes" : L" entities to draw"));
        stopped_ = true;
    }

    void entity(const ZcDbEntity* e);
    void leader(const ZcDbLeader* leader, const Look& look);
    void hatch(const ZcDbHatch* hatch, const hr::Color& color);
    void graphics(const EntityGraphics& g, const Look& look);

    hr::Scene& scene_;
    std::vector<std::wstring>* problems_;
    SceneLimits limits_;
    std::vector<Frame> stack_;
    BlockPath path_;
    std::unordered_set<ZcDbObjectId> reportedCycles_;
    std::size_t made_;  ///< primitives made (the scene holds them unless it is handed over in parts)
    std::size_t partSize_ = 0;
    const std::function<void(hr::Scene&)>* part_ = nullptr;
    // Counts entities that passed the erased and visibility checks, including those on frozen or
    // off layers and block references.
    std::size_t visits_ = 0;
    bool stopped_ = false;
    ZcDbObjectId layerZero_, byLayer_, byBlock_;
    double ltscale_ = 1;
    // Dash patterns by linetype id; a null pointer means continuous.
    std::unordered_map<ZcDbObjectId, std::shared_ptr<const std::vector<double>>> patterns_;
};

// Draws the leader line through its vertices, then an arrowhead at vertex 0.
void SceneBuilder::leader(const ZcDbLeader* leader, const Look& look) {
    int n = leader->numVertices();
    if (n == 0)
        return;
    const hr::Color color = look.color;
    hr::PolylinePrim line;
    for (int i = 0; i < n; ++i)
        line.vertices.push_back({xy(leader->vertexAt(i)), 0, 0, 0});
    line.color = color;
    line.dashes = dashes(look);
    add(line);
    if (!leader->hasArrowHead() || n < 2)
        return;
    // A zero or negative `dimscale` counts as 1; a zero or negative size gives no arrow.
    double size = leader->dimasz() * (leader->dimscale() > 0.0 ? leader->dimscale() : 1.0);
    ZcGePoint3d tip = leader->vertexAt(0), next = leader->vertexAt(1);
    // Points from the second vertex toward the first, so the arrowhead's tip lies at vertex 0.
    double angle = std::atan2(tip.y - next.y, tip.x - next.x);  // the arrow points at the tip
    if (size <= 0.0)
        return;
    if (!leader->dimldrblk().isNull()) {
        ZcGeMatrix3d t = ZcGeMatrix3d::translation(ZcGeVector3d(tip.x, tip.y, 0)) *
                         ZcGeMatrix3d::rotation(angle, ZcGeVector3d::kZAxis) * ZcGeMatrix3d::scaling(size);
        // A custom arrow block is drawn scaled by the arrow size, turned to the angle and moved to
        // the tip, with the leader's look passed on.
        pushBlock(leader->dimldrblk(), t, inherit(look), nullptr);
        return;
    }
    // The default arrow: a closed filled triangle.
    hr::FillPrim fill;
    hr::FillPrim::Loop loop;
    double c = std::cos(angle), s = std::sin(angle);
    auto rot = [&](double x, double y) { return hr::Point2{tip.x + x * c - y * s, tip.y + x * s + y * c}; };
    // The triangle is `size` long and `size`/3 wide. Example: size 6 gives the tip and two points
    // 6 back along the leader, 1 to each side.
    loop.points = {rot(0, 0), rot(-size, size / 6), rot(-size, -size / 6)};
    fill.loops.push_back(loop);
    fill.color = color;
    add(fill);
}

// Builds each loop twice: in the hatch's own plane, for cutting pattern lines, and in world x, y,
// for fills and outlines.
void SceneBuilder::hatch(const ZcDbHatch* hatch, const hr::Color& color) {
    const ZcGeMatrix3d toWorld = ZcGeMatrix3d::planeToWorld(hatch->normal());
    // Seen from +z, a plane whose normal points down is mirrored, so world bulges change sign.
    const double flip = hatch->normal().z < 0 ? -1 : 1;
    auto world = [&](double x, double y) { return xy(toWorld * ZcGePoint3d(x, y, hatch->elevation())); };
    std::vector<hr::FillPrim::Loop> plane, loops;
    for (int i = 0; i < hatch->numLoops(); ++i) {
        Zdesk::Int32 type = 0;
        ZcGePoint2dArray points;
        ZcGeDoubleArray bulges;
        hatch->getLoopAt(i, type, points, bulges);
        hr::FillPrim::Loop inPlane, loop;
        for (int k = 0; k < points.length(); ++k) {
            // A loop without bulges is made of straight edges.
            const double bulge = bulges.isEmpty() ? 0.0 : bulges[k];
            inPlane.points.push_back({points[k].x, points[k].y});
            inPlane.bulges.push_back(bulge);
            loop.points.push_back(world(points[k].x, points[k].y));
            loop.bulges.push_back(bulge * flip);
        }
        plane.push_back(std::move(inPlane));
        loops.push_back(std::move(loop));
    }
    if (hatch->isSolidFill()) {
        hr::FillPrim fill;
        fill.loops = std::move(loops);
        fill.color = color;
        // A solid hatch with no loops draws nothing.
        if (!fill.loops.empty())
            add(std::move(fill));
        return;
    }
    // A pattern: its lines cut to the loops (in the hatch's plane); the loops themselves only
    // where there is no pattern to draw, as other programs show hatches.
    std::vector<hr::PatternLine> pattern;
    for (int i = 0; i < hatch->numPatternDefinitions(); ++i) {
        hr::PatternLine family;
        ZcGeDoubleArray dashes;
        hatch->getPatternDefinitionAt(i, family.angle, family.base.x, family.base.y, family.offset.x, family.offset.y,
                                      dashes);
        family.dashes.assign(dashes.begin(), dashes.end());
        pattern.push_back(std::move(family));
    }
    std::vector<hr::LinePrim> strokes;
    // Pattern strokes are cut in the hatch plane and only then mapped to world. When there are no
    // pattern definitions, or `patternStrokes` returns false, the loops are outlined instead.
    if (!pattern.empty() && hr::patternStrokes(plane, pattern, color, strokes)) {
        for (hr::LinePrim& l : strokes) {
            l.a = world(l.a.x, l.a.y);
            l.b = world(l.b.x, l.b.y);
            add(l);
        }
        return;
    }
    for (const hr::FillPrim::Loop& loop : loops) {
        hr::PolylinePrim outline;
        for (size_t k = 0; k < loop.points.size(); ++k)
            outline.vertices.push_back({loop.points[k], 0, 0, loop.bulges[k]});
        outline.closed = true;
        outline.color = color;
        add(std::move(outline));
    }
}

// Every primitive takes the entity's colour, except background masks. Those that have dashes take
// its dash pattern. Block drawings are pushed as frames and pass the entity's look on.
void SceneBuilder::graphics(const EntityGraphics& g, const Look& look) {
    const hr::Dashes pattern = dashes(look);
    for (const hr::Primitive& p : g.primitives) {
        hr::Primitive q = p;
        std::visit(
            [&](auto& prim) {
                if (!prim.color.isBackground)  // a mask keeps the background's colour
                    prim.color = look.color;
                if constexpr (requires { prim.dashes; })
                    prim.dashes = pattern;
            },
            q);
        add(std::move(q));
    }
    for (const EntityGraphics::BlockDrawing& b : g.blocks)
        pushBlock(b.block, b.transform, inherit(look), nullptr);
}

void SceneBuilder::entity(const ZcDbEntity* e) {
    // Erased and invisible entities are skipped before the visit count, so they never count toward
    // the limit.
    if (!e || e->isErased() || e->visibility() == ZcDb::kInvisible)
        return;
    if (++visits_ > limits_.entities) {
        stop();
        return;
    }
    const Look k = look(e);
    auto* ref = ZcDbBlockReference::cast(e);
    // A reference on a layer that is off still shows what its block holds on other layers;
    // its layer-0 entities take the off layer and hide themselves.
    if (k.layerFrozen || (k.layerOff && !ref))
        return;
    const hr::Color color = k.color;

    if (ref) {
        // The reference passes on its resolved look, so its layer-0 and ByBlock entities follow
        // it.
        pushBlock(ref->blockTableRecord(), ref->blockTransform(), inherit(k), ref);
    } else if (auto* line = ZcDbLine::cast(e)) {
        add(hr::LinePrim{xy(line->startPoint()), xy(line->endPoint()), 0, color, dashes(k)});
    } else if (auto* circle = ZcDbCircle::cast(e)) {
        add(hr::CirclePrim{xy(circle->center()), circle->radius(), color, dashes(k)});
    } else if (auto* arc = ZcDbArc::cast(e)) {
        ZcGePoint3d a, b;
        arc->getStartPoint(a);
        arc->getEndPoint(b);
        ZcGePoint3d c = arc->center();
        // Both angles come from the arc's actual end points. A downward normal reverses the
        // direction seen from +z, so the angles swap.
        double a0 = std::atan2(a.y - c.y, a.x - c.x), a1 = std::atan2(b.y - c.y, b.x - c.x);
        if (arc->normal().z < 0.0)
            std::swap(a0, a1);
        // The end angle is kept after the start. Example: a0 = 3, a1 = −3 becomes a1 ≈ 3.28, a
        // short arc across ±π.
        if (a1 <= a0)
            a1 += 2.0 * ZcGe::kPi;
        add(hr::ArcPrim{xy(c), arc->radius(), a0, a1, color, dashes(k)});
    } else if (auto* point = ZcDbPoint::cast(e)) {
        add(hr::PointPrim{xy(point->position()), color});
    } else if (auto* solid = ZcDbSolid::cast(e)) {
        hr::FillPrim fill;
        hr::FillPrim::Loop loop;
        // The corners are visited in the order 0, 1, 3, 2, so the loop follows the solid's
        // outline.
        for (Zdesk::UInt16 i : {0, 1, 3, 2}) {
            ZcGePoint3d p;
            solid->getPointAt(i, p);
            loop.points.push_back(xy(p));
        }
        fill.loops.push_back(loop);
        fill.color = color;
        add(fill);
    } else if (auto* pline = ZcDbPolyline::cast(e)) {
        hr::PolylinePrim prim;
        // As with hatches, a downward normal mirrors the view from +z, so the bulges change sign.
        double flip = pline->normal().z < 0.0 ? -1.0 : 1.0;
        for (unsigned i = 0; i < pline->numVerts(); ++i) {
            ZcGePoint3d p;
            double bulge = 0, sw = 0, ew = 0;
            pline->getPointAt(i, p);
            pline->getBulgeAt(i, bulge);
            pline->getWidthsAt(i, sw, ew);
            prim.vertices.push_back({xy(p), sw, ew, bulge * flip});
        }
        prim.closed = pline->isClosed();
        prim.color = color;
        prim.dashes = dashes(k);
        prim.continuousPattern = pline->isLinetypeGenerationOn();
        add(prim);
    } else if (auto* h = ZcDbHatch::cast(e)) {
        hatch(h, color);
    } else if (auto* attribute = ZcDbAttribute::cast(e)) {
        if (attribute->isInvisible())
            return;
        if (const ZcDbMText* m = attribute->mtextForm()) {
            hr::MTextPrim prim = mtextPrim(*m);
            prim.color = color;
            add(prim);
        } else {
            hr::TextPrim prim = textPrim(*attribute);
            prim.color = color;
            add(prim);
        }
    } else if (auto* def = ZcDbAttributeDefinition::cast(e)) {
        // Only drawn at the top level of a run that asked for them, and shown by their tag.
        if (!stack_.front().drawAttributeDefinitions || stack_.size() > 1 || def->isInvisible())
            return;
        hr::TextPrim prim = textPrim(*def);
        prim.setText(def->tagConst());
        prim.color = color;
        add(prim);
    } else if (auto* text = ZcDbText::cast(e)) {
        hr::TextPrim prim = textPrim(*text);
        prim.color = color;
        add(prim);
    } else if (auto* mtext = ZcDbMText::cast(e)) {
        hr::MTextPrim prim = mtextPrim(*mtext);
        prim.color = color;
        add(prim);
    } else if (auto* table = ZcDbTable::cast(e)) {
        ZcDbVoidPtrArray exploded;
        // The exploded entities are owned by the `parts` frame and drawn through it like a block's
        // entities.
        table->explode(exploded);
        std::vector<std::unique_ptr<ZcDbEntity>> parts;
        for (void* p : exploded)
            parts.emplace_back(static_cast<ZcDbEntity*>(p));
        pushParts(std::move(parts));
    } else if (auto* l = ZcDbLeader::cast(e)) {
        leader(l, k);
    } else if (auto* unknown = UnknownEntity::cast(e)) {
        if (const std::shared_ptr<const EntityGraphics> g = unknown->graphics())
            graphics(*g, k);
    }
}

}  // namespace

hr::Scene blockScene(ZcDbObjectId blockRecord, std::vector<std::wstring>* problems, const SceneLimits& limits) {
    hr::Scene scene;
    auto* block = peek<ZcDbBlockTableRecord>(blockRecord);
    if (!block)
        return scene;
    // Attribute definitions are drawn only for layout blocks.
    SceneBuilder(scene, problems, limits).run(blockRecord, block->isLayout());
    return scene;
}

void blockSceneInParts(ZcDbObjectId blockRecord, std::size_t partSize, const std::function<void(hr::Scene&)>& part,
                       std::vector<std::wstring>* problems, const SceneLimits& limits) {
    auto* block = peek<ZcDbBlockTableRecord>(blockRecord);
    if (!block)
        return;
    hr::Scene scene;
    SceneBuilder builder(scene, problems, limits);
    builder.inParts(partSize, &part);
    // The scene here is only a buffer; every primitive reaches the caller through `part`.
    builder.run(blockRecord, block->isLayout());
}

// Draws one entity into an existing scene with default limits and no problem list. Items already
// in the scene count against the primitive limit.
void appendEntity(hr::Scene& scene, const ZcDbEntity* entity) { SceneBuilder(scene, nullptr, {}).runEntity(entity); }

}  // namespace host::db
