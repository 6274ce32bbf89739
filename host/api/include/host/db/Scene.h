// Drawing database contents as renderer scenes: block previews, thumbnails and exports.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/render/Scene.h"
#include "zcdbmain.h"

namespace host::db {

/// The entities of a block record (model space, a layout or a block definition) as
/// primitives in the block's own coordinates (XY plane): nested references flattened to
/// any depth, colours resolved (ByLayer from the layer, ByBlock from the inserting
/// reference, 7 at the top), entities on layers that are off or frozen and invisible
/// attributes left out. A block met again inside itself is drawn once; that, and a drawing
/// too big to draw whole, add a line to `problems`. An invalid id gives an empty scene.
/// How much one picture may take: references that multiply from level to level (two of
/// the next block, forty levels deep) would otherwise never end. Past either limit the
/// walk stops, keeps what it has and reports it.
struct SceneLimits {
    std::size_t entities = 8'000'000;    ///< entities visited
    std::size_t primitives = 4'000'000;  ///< primitives made (under a gigabyte)
};

ZCAD_PORT host::render::Scene blockScene(ZcDbObjectId blockRecord, std::vector<std::wstring>* problems = nullptr,
                                         const SceneLimits& limits = {});

/// `blockScene` handed to `part` in parts of `partSize` primitives (the last one smaller),
/// in drawing order, for pictures of drawings too big to hold whole; `part` may take the
/// primitives out of the scene it is given.
ZCAD_PORT void blockSceneInParts(ZcDbObjectId blockRecord, std::size_t partSize,
                                 const std::function<void(host::render::Scene&)>& part,
                                 std::vector<std::wstring>* problems = nullptr, const SceneLimits& limits = {});

/// One entity as primitives (appended to scene), in world XY.
ZCAD_PORT void appendEntity(host::render::Scene& scene, const ZcDbEntity* entity);

}  // namespace host::db
