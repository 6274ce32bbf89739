// UI_Entity: an entity of the drawing held by its id, for giving it a colour or moving it.
#pragma once

#include <zcdbmain.h>
#include <zcgemat3d.h>

/// Holds a host entity found by its id. Every change opens it for write through its id
/// unless it is writable already, and closes it again when the change opened it.
class UI_Entity {
public:
    /// Opens id for read and closes it at once, keeping the entity (none when the id is not
    /// valid or does not open as an entity).
    explicit UI_Entity(const ZcDbObjectId& id);

    /// Notes that an open was asked for, then opens as open() does.
    virtual int openTracked(int mode);
    /// Forgets the entity without closing it.
    virtual ~UI_Entity();
    /// Opens the held entity's id in mode: 374 without an entity, else the open status.
    virtual int open(int mode);
    /// Closes the entity: 374 without one, else the close status.
    virtual int close();
    /// Transforms the entity: 374 without one, the open status, or the transform status.
    virtual int transformBy(const ZcGeMatrix3d& matrix);

    /// Sets the colour index, also of sub-entities: the open status, or the host's result
    /// of setting the colour.
    int setColor(int colorIndex);

    ZcDbEntity* entity = nullptr;
    bool openRequested = false;

private:
    /// Makes the entity writable; reopened tells whether this opened it.
    int makeWritable(bool& reopened);
};
