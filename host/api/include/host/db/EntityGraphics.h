// What entities of kinds the model does not interpret look like, for drawing them.
#pragma once

#include <vector>

#include "host/render/Scene.h"
#include "zcdbmain.h"

namespace host::db {

/// How an entity of a kind the model does not interpret looks, as its file describes it:
/// primitives in world coordinates (their colours are not used: the entity's colour is),
/// and block definitions drawn like references (a dimension's block, the cells of an
/// array of references).
struct EntityGraphics {
    struct BlockDrawing {
        ZcDbObjectId block;
        ZcGeMatrix3d transform;  ///< block coordinates to world
    };
    std::vector<host::render::Primitive> primitives;
    std::vector<BlockDrawing> blocks;
    bool empty() const { return primitives.empty() && blocks.empty(); }
};

/// Makes the graphics of kept entities when they are drawn, from what the file reader kept
/// of them, so that a drawing holds no geometry of its own for them. One maker serves the
/// entities of one database.
class GraphicsMaker {
public:
    virtual ~GraphicsMaker() = default;
    /// The graphics of `entity` (empty when it is not drawn).
    virtual EntityGraphics make(const UnknownEntity& entity) const = 0;
};

}  // namespace host::db
