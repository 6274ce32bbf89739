// BHP_EscapeWay: the route's polyline and its arrowhead.
#include "tools/BHP_EscapeWay.h"

#include <zadsdef.h>

#include <algorithm>

#include "frame/LanguagePack.h"
#include "tools/BHP_EscapeWay_drawer.h"

namespace {

constexpr UINT kNextPointPrompt = 62003;
/// Distances closer than this along the route count as the same point.
constexpr double kSamePlace = 1e-9;

}  // namespace

double BHP_EscapeWay::defaultSize = 10.0;
int BHP_EscapeWay::defaultColor = 104;

BHP_EscapeWay::BHP_EscapeWay() {
    size = defaultSize;
    color = defaultColor;
}

BHP_EscapeWay::~BHP_EscapeWay() {
    defaultSize = size;
    defaultColor = color;
}

void BHP_EscapeWay::run() {
    if (askStart() != RTNORM)
        return;
    BHP_EscapeWay_drawer drawer(size, color);
    if (drawer.drawFrom(startPoint, loadLangString(kNextPointPrompt)) != 0)
        return;
    UI_Poly route(drawer.objectId());
    if (!route.isValid())
        return;
    const double length = route.length();
    const double arrowStart = size <= length ? length - size : length * 0.5;
    drawArrowhead(route, arrowStart);
}

void BHP_EscapeWay::drawArrowhead(UI_Poly& route, double arrowStart) {
    const double w = size;
    ZcGePoint3d p;
    route.pointAtDistance(arrowStart, p);
    const int n = route.vertexCount();

    // The arrow starts on the last segment: a vertex before the end, and the last segment
    // tapers from twice the width to the tip.
    if (arrowStart >= route.distanceAtVertex(n - 2) - kSamePlace) {
        route.InsertPoint(p, n - 1);
        if (route.setConstantWidth(w) != 0)
            return;
        route.setWidthsAt(n - 1, 2 * w, kArrowTip);
        return;
    }

    // The arrow is longer than the last segment: it starts on an earlier segment and
    // follows the route round its bends to the end, narrowing evenly with the distance, so
    // that the route never runs back on itself.
    int first = 0;
    while (first + 1 < n && route.distanceAtVertex(first + 1) <= arrowStart + kSamePlace)
        ++first;
    int count = n;
    if (arrowStart - route.distanceAtVertex(first) > kSamePlace) {
        route.InsertPoint(p, first + 1);
        ++first;
        ++count;
    }
    if (route.setConstantWidth(w) != 0)
        return;
    const double length = route.length();
    const double arrowLength = length - arrowStart;
    auto widthAt = [&](int vertex) {
        const double left = length - route.distanceAtVertex(vertex);
        return std::max(2 * w * left / arrowLength, kArrowTip);
    };
    for (int vertex = first; vertex + 1 < count; ++vertex) {
        const double end = vertex + 2 == count ? kArrowTip : widthAt(vertex + 1);
        const double start = vertex == first ? 2 * w : widthAt(vertex);
        route.setWidthsAt(vertex, start, end);
    }
}
