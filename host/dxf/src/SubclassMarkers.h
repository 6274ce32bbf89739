// Subclass markers for entities kept whole from files that have none (R12).
#pragma once

#include "host/dxf/Entities.h"

namespace host::dxf::detail {

/// Gives a kept (unmodelled) entity read without subclass markers the markers of the
/// version written (DIMENSION, 3DFACE, TRACE, SHAPE, POLYLINE, VERTEX), each followed by
/// its groups; `parent` is the POLYLINE of a VERTEX. Groups no subclass names stay, after
/// the known ones. Returns false, changing nothing, for other entities.
bool addSubclassMarkers(Entity& e, const Entity* parent = nullptr);

}  // namespace host::dxf::detail
