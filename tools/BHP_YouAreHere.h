// BHP_YouAreHere: the you-are-here mark, a leader from the picked point with a dot
// arrowhead and the label "You are here" at its far end.
#pragma once

#include "cad/UIS_Leader.h"
#include "cad/UIS_MText.h"
#include "tools/MarkByLeader.h"

/// The mark of the command "TavrixJestesTu". size is the leader's arrow size.
class BHP_YouAreHere : public MarkByLeader {
public:
    /// Takes size and colour from the process-wide defaults.
    BHP_YouAreHere();
    /// Stores size and colour back as the defaults for the next run.
    ~BHP_YouAreHere() override;

    /// Asks for the start point (or Size/Color), then the leader's points, and places the
    /// leader with its dot and label in the mark's colour.
    void run() override;

    UIS_Leader leaderMark;
    UIS_MText label;

    /// The defaults while the plug-in is loaded: arrow size 10.0, colour index 1 (red).
    static double defaultSize;
    static int defaultColor;
};
