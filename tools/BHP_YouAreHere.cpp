// BHP_YouAreHere: the leader, its arrowhead and colour, and the label at its end.
#include "tools/BHP_YouAreHere.h"

#include <zadsdef.h>

#include "frame/LanguagePack.h"
#include "tools/UI_Entity.h"

namespace {

constexpr UINT kNextPointPrompt = 62003;
constexpr UINT kLabelText = 62022;
constexpr UINT kArrowBlock = 62038;
constexpr int kBottomLeft = 7;

}  // namespace

// Read by each constructor and overwritten by each destructor, so one run's size and colour carry
// over to the next.
double BHP_YouAreHere::defaultSize = 10.0;
int BHP_YouAreHere::defaultColor = 1;

BHP_YouAreHere::BHP_YouAreHere() {
    size = defaultSize;
    color = defaultColor;
}

BHP_YouAreHere::~BHP_YouAreHere() {
    defaultSize = size;
    defaultColor = color;
}

void BHP_YouAreHere::run() {
    if (askStart() != RTNORM)
        return;
    // A nonzero result, such as Enter at the second point, ends the run before anything is styled
    // or labelled.
    if (leaderMark.draw(startPoint, loadLangString(kNextPointPrompt)) != 0)
        return;
    leaderMark.close();
    leaderMark.setArrowBlock(loadLangString(kArrowBlock));
    leaderMark.setArrowSize(size);
    // The result of colouring the leader is not checked.
    UI_Entity(leaderMark.objectId()).setColor(color);

    ZcGePoint3d end;
    if (leaderMark.endPoint(end) != 0)
        return;
    // The label is created at the leader's last point.
    if (label.create(loadLangString(kLabelText), end, nullptr, -1.0) != 0)
        return;
    label.setAttachment(kBottomLeft);
    // The label becomes the leader's annotation only when its colour was set.
    if (UI_Entity(label.objectId()).setColor(color) == 0)
        leaderMark.attachAnnotation(label.objectId());
}
