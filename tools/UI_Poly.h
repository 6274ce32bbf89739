// UI_Poly: a holder of one lightweight polyline of the drawing with the operations the
// drawing tools need.
#pragma once

#include <zcdbsymtb.h>
#include <zcgept3dar.h>

class ZcDbPolyline;

/// Holds one polyline. Once created it is in the drawing and closed; every change opens it
/// again for write through its id and closes it, every query opens it for read.
class UI_Poly {
public:
    UI_Poly() = default;
    /// Holds the object of id when it is a polyline (opened for read and closed again).
    explicit UI_Poly(const ZcDbObjectId& id);

    bool isValid() const { return polyline != nullptr; }
    /// Builds a polyline of straight segments through points (world x and y) and appends
    /// it to space (model space when null). A refused vertex gives its status, a refused
    /// append 93; in both cases nothing is added to the drawing. Otherwise the close status.
    int create(const ZcGePoint3dArray& points, ZcDbBlockTableRecord* space = nullptr);
    /// Inserts a vertex before index (-1: after the last). A refused vertex is printed on the
    /// command line and the result is 0 all the same; the open status when the polyline
    /// cannot be opened.
    int InsertPoint(const ZcGePoint3d& point, int index);
    /// The colour index, also of sub-entities: the open or close status.
    int setColor(int colorIndex);
    /// One width for all segments: the open or close status.
    int setConstantWidth(double width);
    /// The widths of vertex index: 20 without a polyline, 24 for a vertex that does not
    /// exist, 3 for a negative width, the open status, otherwise 0.
    int setWidthsAt(int index, double startWidth, double endWidth);
    /// The point at distance along the polyline from its start.
    int pointAtDistance(double distance, ZcGePoint3d& out) const;
    /// The distance along the polyline from its start to vertex index; -1 when it cannot
    /// be measured.
    double distanceAtVertex(int index) const;
    /// The length along the polyline; 0 without one.
    double length() const;
    /// The number of vertices; 0 without a polyline.
    int vertexCount() const;
    /// The held polyline's id, or the null id.
    ZcDbObjectId objectId() const;

    ZcDbPolyline* polyline = nullptr;

private:
    /// The polyline opened through its id (null with the status in es on failure).
    ZcDbPolyline* reopen(int mode, int& es) const;
    /// Opens the polyline for read, hands it to query and closes it: kNoEntity without one,
    /// the open status, else 0.
    template <class Query>
    int withRead(Query query) const;
    /// Opens the polyline for write, hands it to change and closes it: kNoEntity without one,
    /// the open status, else the close status.
    template <class Change>
    int withWrite(Change change);
};
