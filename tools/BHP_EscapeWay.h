// BHP_EscapeWay: the escape route, a wide coloured polyline through picked points that
// ends in an arrowhead pointing in the direction of escape.
#pragma once

#include "tools/MarkByLeader.h"

class UI_Poly;

/// The tool of the command "TavrixDrogaEwakuacyjna". size is the route's width, color its
/// colour index.
class BHP_EscapeWay : public MarkByLeader {
public:
    /// Takes width and colour from the process-wide defaults.
    BHP_EscapeWay();
    /// Stores width and colour back as the defaults for the next run.
    ~BHP_EscapeWay() override;

    /// Asks for the start point (or Size/Color) and the route's points, then draws the
    /// arrowhead over the last stretch of the route: as long as the width (half the route
    /// when that is shorter), tapering from twice the width to almost nothing.
    void run() override;

    /// The defaults while the plug-in is loaded: width 10.0, colour index 104.
    static double defaultSize;
    static int defaultColor;

    /// The arrowhead's end width: not 0, which would mean "the polyline's own width".
    static constexpr double kArrowTip = 0.000001;

private:
    /// Gives the route its arrowhead from the distance arrowStart to its end.
    void drawArrowhead(UI_Poly& route, double arrowStart);
};
