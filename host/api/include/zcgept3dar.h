// Arrays of points.
#pragma once

#include "zcarray.h"
#include "zcgepnt3d.h"

typedef ZcArray<ZcGePoint3d> ZcGePoint3dArray;
