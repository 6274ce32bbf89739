// Tests of UI_Poly and UI_Poly_drawer: building a polyline from picked points, its vertex
// and width operations, and UI_Entity's colour.
#include "CadTestSupport.h"
#include "tools/UI_Entity.h"
#include "tools/UI_Poly_drawer.h"

#include <zcdbpl.h>

#include "host/Ucs.h"

namespace {

using cadtest::CadTest;
using cadtest::withObject;

class PolylineInputTest : public CadTest {
protected:
    // Reads the 2D vertices, in order, of the polyline with that id.
    std::vector<ZcGePoint2d> verticesOf(ZcDbObjectId id) {
        std::vector<ZcGePoint2d> vertices;
        withObject<ZcDbPolyline>(id, [&](ZcDbPolyline& p) {
            for (unsigned i = 0; i < p.numVerts(); ++i) {
                ZcGePoint2d v;
                p.getPointAt(i, v);
                vertices.push_back(v);
            }
        });
        return vertices;
    }

    /// A polyline (0,0) (100,0) (100,50) in model space.
    UI_Poly threePoints() {
        ZcGePoint3dArray points;
        points.append(ZcGePoint3d(0, 0, 0));
        points.append(ZcGePoint3d(100, 0, 0));
        points.append(ZcGePoint3d(100, 50, 0));
        UI_Poly poly;
        // create returns 0 on success; the check makes a failed setup show at its cause.
        EXPECT_EQ(poly.create(points), 0);
        return poly;
    }
};

// Enter right after the start point returns 180 and makes nothing. The transcript shows the prompt
// echoed with a leading newline and ": " appended, as "\n\nSpecify next point:: ". Escape at
// drawNew's first prompt also returns 180 and leaves the drawer invalid.
TEST_F(PolylineInputTest, StartPointThenEnterDrawsNothingAndGivesTooFewPoints) {
    session->feed({L""});
    UI_Poly_drawer drawer;
    EXPECT_EQ(drawer.drawFrom(ZcGePoint3d(1, 1, 0), L"\nSpecify next point:"), 180);
    EXPECT_TRUE(modelSpaceEntities().isEmpty());
    EXPECT_EQ(takeTranscript(), L"\n\nSpecify next point:: ");
    session->feed({L"ESC"});
    EXPECT_EQ(drawer.drawNew(L"\nFirst", L"\nNext"), 180);
    EXPECT_TRUE(modelSpaceEntities().isEmpty());
    EXPECT_FALSE(drawer.isValid());
}

TEST_F(PolylineInputTest, EveryPickedPointBecomesAStraightVertexInModelSpace) {
    // The answer "text" is refused with "Invalid point." and the prompt is asked again, so only
    // the given start and the two points become vertices.
    session->feed({L"10,0", L"text", L"10,10", L""});
    UI_Poly_drawer drawer;
    ASSERT_EQ(drawer.drawFrom(ZcGePoint3d(0, 0, 0), L"\nSpecify next point:"), 0);
    ASSERT_EQ(modelSpaceEntities().length(), 1);
    EXPECT_EQ(modelSpaceEntities()[0], drawer.objectId());
    EXPECT_EQ(verticesOf(drawer.objectId()), (std::vector<ZcGePoint2d>{{0, 0}, {10, 0}, {10, 10}}));
    withObject<ZcDbPolyline>(drawer.objectId(), [](ZcDbPolyline& p) { EXPECT_TRUE(p.isOnlyLines()); });
    EXPECT_EQ(takeTranscript(),
              L"\n\nSpecify next point:: 10,0\n\nSpecify next point:: text\nInvalid point."
              L"\n\nSpecify next point:: 10,10\n\nSpecify next point:: ");
    // Two straight segments of 10 each.
    EXPECT_EQ(drawer.length(), 20.0);
}

// The UCS is turned by pi/2 about world (100,0,0), so UCS (0,0) maps to world (100,0) and UCS
// (10,0) to (100,10).
TEST_F(PolylineInputTest, PointsPickedUnderARotatedUcsBecomeWorldVertices) {
    const double origin[3] = {100, 0, 0};
    ASSERT_TRUE(host::setCurrentUcs(host::Ucs::rotated(origin, 1.5707963267948966)));
    session->feed({L"0,0", L"10,0", L""});
    UI_Poly_drawer drawer;
    ASSERT_EQ(drawer.drawNew(L"\nFirst", L"\nNext"), 0);
    std::vector<ZcGePoint2d> vertices = verticesOf(drawer.objectId());
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_TRUE(vertices[0].isEqualTo(ZcGePoint2d(100, 0)));
    EXPECT_TRUE(vertices[1].isEqualTo(ZcGePoint2d(100, 10)));
}

// Without an object, setWidthsAt returns 20. On the three-vertex polyline, indices 3 and -1 give
// 24, a negative start or end width gives 3, and index 2 with widths 4 and 0 succeeds.
TEST_F(PolylineInputTest, WidthsAtRefuseBadIndicesAndNegativeWidths) {
    UI_Poly empty;
    EXPECT_EQ(empty.setWidthsAt(0, 1, 1), 20);
    EXPECT_TRUE(empty.objectId().isNull());
    UI_Poly poly = threePoints();
    struct Case {
        int index;
        double start, end;
        int result;
    };
    for (const Case& c : {Case{3, 1, 1, 24}, {-1, 1, 1, 24}, {1, 1, -1, 3}, {1, -1, 1, 3}, {2, 4, 0, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(poly.setWidthsAt(c.index, c.start, c.end), c.result);
    }
    // The refused calls left vertex 1 at width 0, while the accepted call set vertex 2's start
    // width.
    withObject<ZcDbPolyline>(poly.objectId(), [](ZcDbPolyline& p) {
        double start = -1, end = -1;
        p.getWidthsAt(1, start, end);
        EXPECT_EQ(start, 0.0);
        EXPECT_EQ(end, 0.0);
        p.getWidthsAt(2, start, end);
        EXPECT_EQ(start, 4.0);
    });
}

TEST_F(PolylineInputTest, InsertsMeasuresAndStyles) {
    UI_Poly poly = threePoints();
    EXPECT_EQ(poly.vertexCount(), 3);
    // 100 along x plus 50 up y.
    EXPECT_EQ(poly.length(), 150.0);
    ZcGePoint3d at;
    // The distance 120 lies 20 past the corner at 100, which gives (100,20).
    EXPECT_EQ(poly.pointAtDistance(120, at), 0);
    EXPECT_EQ(at, ZcGePoint3d(100, 20, 0));
    EXPECT_EQ(poly.distanceAtVertex(1), 100.0);
    // Index 1 inserts before the current vertex 1, and -1 appends after the last, as the vertex
    // list below shows.
    EXPECT_EQ(poly.InsertPoint(ZcGePoint3d(50, 0, 0), 1), 0);
    EXPECT_EQ(poly.InsertPoint(ZcGePoint3d(100, 60, 0), -1), 0);
    EXPECT_EQ(verticesOf(poly.objectId()), (std::vector<ZcGePoint2d>{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 60}}));
    // Empties the transcript so that only the next call's output is compared.
    takeTranscript();
    // Index 9 lies beyond the five vertices; the call still returns 0 and reports eInvalidIndex in
    // the transcript.
    EXPECT_EQ(poly.InsertPoint(ZcGePoint3d(1, 1, 0), 9), 0);
    EXPECT_EQ(takeTranscript(), L"UI_Poly::InsertPoint\n es: eInvalidIndex\n");
    EXPECT_EQ(poly.setColor(3), 0);
    EXPECT_EQ(poly.setConstantWidth(2.0), 0);
    withObject<ZcDbPolyline>(poly.objectId(), [](ZcDbPolyline& p) {
        EXPECT_EQ(p.colorIndex(), 3);
        double width = 0;
        EXPECT_EQ(p.getConstantWidth(width), Zcad::eOk);
        EXPECT_EQ(width, 2.0);
    });
    // isValid holds for a polyline's id and not for a line's.
    EXPECT_TRUE(UI_Poly(poly.objectId()).isValid());
    EXPECT_FALSE(UI_Poly(append(new ZcDbLine(ZcGePoint3d::kOrigin, ZcGePoint3d(1, 0, 0)))).isValid());
}

TEST_F(PolylineInputTest, EntityColourIsSetWhetherTheEntityIsClosedOrAlreadyWritable) {
    // A null id gives 374. A line that nobody has open is coloured, and afterwards reads back as
    // 3.
    EXPECT_EQ(UI_Entity(ZcDbObjectId::kNull).setColor(3), 374);
    ZcDbObjectId line = append(new ZcDbLine(ZcGePoint3d::kOrigin, ZcGePoint3d(1, 0, 0)));
    EXPECT_EQ(UI_Entity(line).setColor(3), 0);
    withObject<ZcDbLine>(line, [](ZcDbLine& l) { EXPECT_EQ(l.colorIndex(), 3); });

    // Here the test itself opens the line for write before setColor; setColor must still change
    // the colour and leave the object open.
    UI_Entity held(line);
    ZcDbLine* open = nullptr;
    ASSERT_EQ(zcdbOpenObject(open, line, ZcDb::kForWrite), Zcad::eOk);
    EXPECT_EQ(held.setColor(5), 0);
    EXPECT_TRUE(open->isWriteEnabled());  // still the caller's to close
    open->close();
    withObject<ZcDbLine>(line, [](ZcDbLine& l) { EXPECT_EQ(l.colorIndex(), 5); });
}

}  // namespace
