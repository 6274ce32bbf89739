// Drawable: the abstract base of writers that create entities and remember their ids.
#pragma once

#include <zcdbid.h>

/// Something that creates entities in the drawing and remembers their ids.
class Drawable {
public:
    virtual ~Drawable();
    /// Creates the entities; 0 or a failure status.
    virtual int draw() = 0;
    /// Appends the ids of the created entities, in order, to the end of list.
    virtual void collectIds(ZcDbObjectIdArray& list);

    ZcDbObjectIdArray ids{0, 8};
};
