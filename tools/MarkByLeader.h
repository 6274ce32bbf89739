// MarkByLeader: the base of the drawing tools that start at a picked point and have a size
// and a colour that the user may change at the start prompt.
#pragma once

#include <zcgepnt3d.h>

/// A mark drawn from a start point. The derived tools take size and colour from their
/// process-wide defaults when constructed and store them back when destroyed.
class MarkByLeader {
public:
    virtual void run() = 0;
    virtual ~MarkByLeader();

    /// Asks for the start point, offering the keywords Size and Color: Size asks for a
    /// width ("\nSpecify width:<0.000000>", Enter gives 0), Color opens the colour dialog;
    /// Enter asks again. 5100 with startPoint set (world coordinates), or -5002 when the
    /// user cancels.
    int askStart();

    ZcGePoint3d startPoint;
    double size = 0.0;
    int color = 0;
};
