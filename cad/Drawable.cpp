// Drawable: the ids of what was drawn.
#include "cad/Drawable.h"

Drawable::~Drawable() = default;

void Drawable::collectIds(ZcDbObjectIdArray& list) {
    if (ids.isEmpty())
        return;
    list.append(ids);
}
