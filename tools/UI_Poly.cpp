// UI_Poly: creating a polyline from points and changing it vertex by vertex.
#include "tools/UI_Poly.h"

#include <zcdbpl.h>

#include "cad/ZWDrawer.h"
#include "cad/ObjectId.h"
#include "frame/Printer.h"

namespace {

// Returned by create when ZWDrawer::Add refuses the polyline.
constexpr int kNotAppended = 93;

}  // namespace

// ZcDbPolyline::cast gives null for an object of another type, so isValid is false for such an id.
UI_Poly::UI_Poly(const ZcDbObjectId& id) {
    ZcDbObject* object = nullptr;
    if (!id.isValid() || zcdbOpenObject(object, id, ZcDb::kForRead, false) != Zcad::eOk)
        return;
    polyline = ZcDbPolyline::cast(object);
    object->close();
}

// The held pointer has been closed, so every use opens the polyline again by its id; es is set in
// every case, and a pointer is returned only on eOk.
ZcDbPolyline* UI_Poly::reopen(int mode, int& es) const {
    ZcDbPolyline* opened = nullptr;
    es = zcdbOpenObject(opened, polyline->objectId(), static_cast<ZcDb::OpenMode>(mode), false);
    return es == Zcad::eOk ? opened : nullptr;
}

template <class Query>
int UI_Poly::withRead(Query query) const {
    if (polyline == nullptr)
        return CadStatus::kNoEntity;
    int es = 0;
    ZcDbPolyline* opened = reopen(ZcDb::kForRead, es);
    if (opened == nullptr)
        return es;
    query(static_cast<const ZcDbPolyline&>(*opened));
    opened->close();
    return Zcad::eOk;
}

template <class Change>
int UI_Poly::withWrite(Change change) {
    if (polyline == nullptr)
        return CadStatus::kNoEntity;
    int es = 0;
    ZcDbPolyline* opened = reopen(ZcDb::kForWrite, es);
    if (opened == nullptr)
        return es;
    change(*opened);
    return opened->close();
}

int UI_Poly::create(const ZcGePoint3dArray& points, ZcDbBlockTableRecord* space) {
    // Each vertex takes only x and y, so z is dropped; bulge 0 gives straight segments and widths
    // of -1 leave the default width.
    auto* created = new ZcDbPolyline(static_cast<unsigned>(points.length()));
    for (int i = 0; i < points.length(); ++i) {
        const ZcGePoint2d vertex(points[i].x, points[i].y);
        if (Zcad::ErrorStatus es = created->addVertexAt(static_cast<unsigned>(i), vertex, 0.0, -1.0, -1.0);
            es != Zcad::eOk) {
            // The polyline is not in the database yet, so it is deleted here; space is closed on
            // this path.
            delete created;
            if (space != nullptr)
                space->close();
            return es;
        }
    }
    if (ZWDrawer::Add(created, space) != Zcad::eOk) {
        // After a refused Add the polyline may already belong to the database, and then it must be
        // closed, not deleted.
        if (created->isDatabaseResident())
            created->close();
        else
            delete created;
        return kNotAppended;
    }
    // The pointer is kept past close, and later operations reopen it by id.
    polyline = created;
    return polyline->close();
}

int UI_Poly::InsertPoint(const ZcGePoint3d& point, int index) {
    if (polyline == nullptr)
        return CadStatus::kNoEntity;
    int es = 0;
    ZcDbPolyline* opened = reopen(ZcDb::kForWrite, es);
    if (opened == nullptr)
        return es;
    // -1 becomes numVerts, so with 3 vertices the new one goes at index 3; any other negative
    // index gives eInvalidIndex, which is only printed.
    if (index == -1)
        index = static_cast<int>(opened->numVerts());
    Zcad::ErrorStatus added =
        index < 0 ? Zcad::eInvalidIndex
                  : opened->addVertexAt(static_cast<unsigned>(index), ZcGePoint2d(point.x, point.y), 0.0, -1.0, -1.0);
    if (added != Zcad::eOk) {
        printMessage(L"UI_Poly::InsertPoint", false);
        printErrorStatus(added);
    }
    opened->close();
    return CadStatus::kOk;
}

int UI_Poly::setColor(int colorIndex) {
    return withWrite([&](ZcDbPolyline& p) { p.setColorIndex(static_cast<Zdesk::UInt16>(colorIndex), true); });
}

int UI_Poly::setConstantWidth(double width) {
    return withWrite([&](ZcDbPolyline& p) { p.setConstantWidth(width); });
}

int UI_Poly::setWidthsAt(int index, double startWidth, double endWidth) {
    if (polyline == nullptr)
        return CadStatus::kNoEntity;
    // vertexCount opens the polyline for read on its own, before withWrite opens it for write.
    if (index < 0 || index >= vertexCount())
        return Zcad::eInvalidIndex;
    if (startWidth < 0.0 || endWidth < 0.0)
        return Zcad::eInvalidInput;
    return withWrite([&](ZcDbPolyline& p) { p.setWidthsAt(static_cast<unsigned>(index), startWidth, endWidth); });
}

int UI_Poly::pointAtDistance(double distance, ZcGePoint3d& out) const {
    int result = CadStatus::kNoEntity;
    // result keeps kNoEntity unless the query runs; when the open fails, the open status is
    // returned instead.
    const int opened = withRead([&](const ZcDbPolyline& p) { result = p.getPointAtDist(distance, out); });
    return opened != Zcad::eOk ? opened : result;
}

double UI_Poly::distanceAtVertex(int index) const {
    double distance = -1.0;
    withRead([&](const ZcDbPolyline& p) {
        // On a lightweight polyline parameter i lies at vertex i, so index 2 measures up to the
        // third vertex.
        if (p.getDistAtParam(static_cast<double>(index), distance) != Zcad::eOk)
            distance = -1.0;
    });
    return distance;
}

double UI_Poly::length() const {
    double distance = 0.0;
    withRead([&](const ZcDbPolyline& p) {
        double endParam = 0.0;
        // The length is the distance at the end parameter; any failure leaves 0.
        if (p.getEndParam(endParam) != Zcad::eOk || p.getDistAtParam(endParam, distance) != Zcad::eOk)
            distance = 0.0;
    });
    return distance;
}

int UI_Poly::vertexCount() const {
    int count = 0;
    withRead([&](const ZcDbPolyline& p) { count = static_cast<int>(p.numVerts()); });
    return count;
}

ZcDbObjectId UI_Poly::objectId() const { return polyline != nullptr ? polyline->objectId() : nullObjectId; }
