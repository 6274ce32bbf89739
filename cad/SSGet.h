// ZWIds, SSGet and selectObjects: lists of object ids and the interactive selection that
// fills one while keeping the system variable "PICKSTYLE" under control.
#pragma once

#include <zcdbid.h>
#include <zadsdef.h>

/// A list of object ids (grows by 8).
class ZWIds {
public:
    virtual ~ZWIds();

    ZcDbObjectIdArray ids{0, 8};
};

/// One selection. Construction saves "PICKSTYLE" and sets it to 0; destruction gives it
/// back, so every way out of a selection restores it.
class SSGet : public ZWIds {
public:
    /// Selection mode codes: 1 "X", 2 "I", 3 "C", 4 ":S", 6 "L", 7 "W"; 0, 5 and any other
    /// code are the ordinary interactive selection.
    explicit SSGet(int selectionMode);
    ~SSGet() override;

    /// The mode text passed to the host, or null for the interactive selection.
    const ZTCHAR* modeText() const;
    /// Appends the object id of every member of the set, in selection order (members
    /// without a name or id are skipped), then takes pickPoint from the selection
    /// information of member 0 when it holds a 3D point. 0, or 3 when that information
    /// cannot be had.
    int collect(const zds_name selectionSet);

    int mode = 5;
    double pickPoint[3] = {0.0, 0.0, 0.0};
    const zds_point* corner1 = nullptr;
    const zds_point* corner2 = nullptr;
    const resbuf* filter = nullptr;
    int savedPickStyle = 0;
};

/// Lets the user select objects with "PICKSTYLE" at pickStyle and returns their ids in
/// selection order (growth step 8); a cancelled or empty selection gives an empty list
/// and prints nothing. "PICKSTYLE" is given back its value whatever happens.
ZcDbObjectIdArray selectObjects(int pickStyle);
