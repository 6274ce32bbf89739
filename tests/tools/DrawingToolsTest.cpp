// Tests of the drawing tools: the escape route's polyline and arrowhead, and the
// you-are-here leader with its label, with the defaults each run leaves for the next.
#include "CadTestSupport.h"
#include "tools/BHP_EscapeWay.h"
#include "tools/BHP_YouAreHere.h"

#include <zcdblead.h>
#include <zcdbmtext.h>
#include <zcdbpl.h>

namespace {

using cadtest::CadTest;
using cadtest::withObject;

// One polyline vertex, with the start and end widths of the segment that begins there.
struct Vertex {
    double x, y, startWidth, endWidth;
};

class DrawingToolsTest : public CadTest {
protected:
    // The tools' destructors write their settings back into these statics, so each test resets
    // them: sizes of 10, and colours 104 and 1.
    void SetUp() override {
        CadTest::SetUp();
        BHP_EscapeWay::defaultSize = 10.0;
        BHP_EscapeWay::defaultColor = 104;
        BHP_YouAreHere::defaultSize = 10.0;
        BHP_YouAreHere::defaultColor = 1;
    }

    /// The vertices and widths of the one polyline in model space.
    std::vector<Vertex> route(int* color = nullptr) {
        std::vector<Vertex> vertices;
        ZcDbObjectIdArray ids = modelSpaceEntities();
        EXPECT_EQ(ids.length(), 1);
        // With any other number of entities no vertices are returned, which then fails the size
        // check in expectRoute.
        if (ids.length() != 1)
            return vertices;
        withObject<ZcDbPolyline>(ids[0], [&](ZcDbPolyline& p) {
            for (unsigned i = 0; i < p.numVerts(); ++i) {
                ZcGePoint2d v;
                double start = 0, end = 0;
                p.getPointAt(i, v);
                p.getWidthsAt(i, start, end);
                vertices.push_back({v.x, v.y, start, end});
            }
            if (color)
                *color = p.colorIndex();
        });
        return vertices;
    }

    // The answers are queued before the tool runs; its destructor at the end of this scope stores
    // size and colour back as the defaults.
    void runRoute(std::initializer_list<std::wstring_view> answers) {
        session->feed(answers);
        BHP_EscapeWay tool;
        tool.run();
    }
};

void expectRoute(const std::vector<Vertex>& actual, const std::vector<Vertex>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(actual[i].startWidth, expected[i].startWidth, 1e-9);
        EXPECT_NEAR(actual[i].endWidth, expected[i].endWidth, 1e-12);
    }
}

// Equals BHP_EscapeWay::kArrowTip, the near-zero end width of the arrowhead.
constexpr double kTip = 0.000001;

// A route 100 long with width 10: the arrow starts at 90, where a vertex is inserted with widths
// 20 to kTip, while the rest keeps 10. Colour 104 is the default.
TEST_F(DrawingToolsTest, RouteEndsInAnArrowheadAsLongAsItsWidth) {
    runRoute({L"0,0", L"100,0", L""});
    int color = 0;
    expectRoute(route(&color), {{0, 0, 10, 10}, {90, 0, 20, kTip}, {100, 0, 10, 10}});
    EXPECT_EQ(color, 104);
}

// A route 6 long is shorter than the width 10, so the arrow starts halfway, at 3. A route 10 long
// starts its arrow at 0, putting a vertex on top of the start.
TEST_F(DrawingToolsTest, ShortRoutesGetTheArrowOverTheirSecondHalfOrWhole) {
    struct Case {
        const wchar_t* end;
        std::vector<Vertex> expected;
    };
    const Case cases[] = {
        {L"6,0", {{0, 0, 10, 10}, {3, 0, 20, kTip}, {6, 0, 10, 10}}},
        {L"10,0", {{0, 0, 10, 10}, {0, 0, 20, kTip}, {10, 0, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.end);
        runRoute({L"0,0", c.end, L""});
        expectRoute(route(), c.expected);
        // The polyline is erased so that the next case's route() again finds a single one.
        erase(modelSpaceEntities()[0]);
    }
}

TEST_F(DrawingToolsTest, ArrowStartingOnTheLastSegmentIsInsertedBeforeTheEnd) {
    // The arrow's start falls exactly on the last corner: the vertex goes before the end.
    runRoute({L"0,0", L"100,0", L"100,10", L""});
    // Length 110 puts the arrow's start at 100, exactly the corner's distance, so the new vertex
    // lands on (100,0) beside the corner.
    expectRoute(route(), {{0, 0, 10, 10}, {100, 0, 10, 10}, {100, 0, 20, kTip}, {100, 10, 10, 10}});
}

TEST_F(DrawingToolsTest, ArrowLongerThanTheLastSegmentFollowsTheRouteWithoutRunningBack) {
    // The last segment is 4 long: the arrow starts 10 before the end, on the first segment,
    // and narrows evenly round the corner to the tip.
    runRoute({L"0,0", L"100,0", L"100,4", L""});
    // Length 104 gives an arrow 10 long from 94. (94,0) is inserted and tapers from 20 to 8 at the
    // corner, since 2 * 10 * 4 / 10 = 8, then from 8 to kTip.
    expectRoute(route(), {{0, 0, 10, 10}, {94, 0, 20, 8}, {100, 0, 8, kTip}, {100, 4, 10, 10}});
}

// Enter after a single point, Escape at either prompt, or no input at all must each leave model
// space empty.
TEST_F(DrawingToolsTest, RouteWithoutASecondPointOrCancelledDrawsNothing) {
    runRoute({L"0,0", L""});
    runRoute({L"ESC"});
    runRoute({L"0,0", L"ESC"});
    runRoute({});
    EXPECT_TRUE(modelSpaceEntities().isEmpty());
}

// The two tools keep separate statics: the route's 4 and 1, written back on destruction, leave the
// mark's colour alone, and the mark's own destructor stores its 3.
TEST_F(DrawingToolsTest, EachToolKeepsItsOwnDefaultsForTheNextRun) {
    {
        BHP_EscapeWay route;
        EXPECT_EQ(route.size, 10.0);
        EXPECT_EQ(route.color, 104);
        route.size = 4;
        route.color = 1;
        BHP_YouAreHere mark;
        EXPECT_EQ(mark.size, 10.0);
        EXPECT_EQ(mark.color, 1);
        mark.color = 3;
    }
    BHP_EscapeWay route;
    EXPECT_EQ(route.size, 4.0);
    EXPECT_EQ(route.color, 1);
    EXPECT_EQ(BHP_YouAreHere().color, 3);
}

// Three points give a leader of three vertices ending at (30,10). The label is the second entity,
// placed at that end and anchored bottom-left, with the leader's colour and height 2.5. It is also
// the leader's annotation.
TEST_F(DrawingToolsTest, YouAreHereLeaderEndsAtTheLastPointWithTheLabelAttachedThere) {
    session->feed({L"0,0", L"10,10", L"30,10", L""});
    {
        BHP_YouAreHere mark;
        mark.run();
    }
    ZcDbObjectIdArray ids = modelSpaceEntities();
    ASSERT_EQ(ids.length(), 2);
    ZcDbObjectId labelId;
    withObject<ZcDbLeader>(ids[0], [&](ZcDbLeader& leader) {
        ASSERT_EQ(leader.numVertices(), 3);
        EXPECT_EQ(leader.vertexAt(0), ZcGePoint3d(0, 0, 0));
        EXPECT_EQ(leader.vertexAt(2), ZcGePoint3d(30, 10, 0));
        EXPECT_EQ(leader.colorIndex(), 1);
        EXPECT_EQ(leader.dimasz(), 10.0);
        labelId = leader.annotationObjId();
    });
    EXPECT_EQ(labelId, ids[1]);
    withObject<ZcDbMText>(ids[1], [](ZcDbMText& label) {
        EXPECT_EQ(label.location(), ZcGePoint3d(30, 10, 0));
        EXPECT_EQ(label.attachment(), ZcDbMText::kBottomLeft);
        EXPECT_EQ(label.colorIndex(), 1);
        EXPECT_EQ(label.textHeight(), 2.5);
    });
}

// Enter at the second point ends the tool before any entity is made.
TEST_F(DrawingToolsTest, YouAreHereWithoutASecondPointDrawsNothing) {
    session->feed({L"0,0", L"", L"ESC"});
    BHP_YouAreHere mark;
    mark.run();
    EXPECT_TRUE(modelSpaceEntities().isEmpty());
}

}  // namespace
