// Position_UserSelector: lets the user drag objects to a new place and moves them there.
#pragma once

#include <afxstr.h>
#include <zcdbid.h>
#include <zcgepnt3d.h>

/// Drags a list of objects from the base point (the world origin) to a point the user
/// gives, and moves them there.
class Position_UserSelector {
public:
    /// prompt is shown during the drag.
    explicit Position_UserSelector(const CString& dragPrompt);
    virtual ~Position_UserSelector();

    virtual void add(const ZcDbObjectId& id);
    /// Appends the list (taken over).
    virtual void addAll(ZcDbObjectIdArray list);
    /// The drag. 0 when a point was given (the objects moved by it, from the base point)
    /// or Enter pressed (nothing moves, the position is the base point); 180 when the user
    /// cancelled; 337 when no object could be put in a selection set; 3 for any other
    /// answer of the host, whose number is printed.
    virtual int run();
    /// The point given, in world coordinates (zero until run stores one).
    virtual ZcGePoint3d position();

    /// Where the objects are dragged from; every constructor sets it to the world origin.
    static ZcGePoint3d basePoint;

    ZcGePoint3d picked;
    CString prompt;
    ZcDbObjectIdArray objects{0, 8};
};
