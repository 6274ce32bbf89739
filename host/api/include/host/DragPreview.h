// What a drag prompt (zcedDragGen) shows while it waits for its point: the dragged objects
// where the caller's callback puts them for the cursor. A window host draws it under the
// cursor; a script session never asks.
#pragma once

#include "host/render/Scene.h"
#include "zcbase.h"

namespace host {

/// True while a drag prompt waits for its point.
ZCAD_PORT bool dragRunning();

/// The dragged objects transformed as the drag's callback answers for the cursor at the
/// user point (x, y); an empty scene when no drag runs or the callback refuses the point.
ZCAD_PORT host::render::Scene dragPreview(double x, double y);

}  // namespace host
