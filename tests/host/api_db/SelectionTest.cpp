// Selection sets: the interactive selection answered from the session, programmatic modes,
// filters, membership, the pick information, transformation, dragging and result lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "StrictDatabaseTest.h"
#include "host/DragPreview.h"
#include "host/Session.h"
#include "host/Ucs.h"
#include "zcadsapi.h"
#include "zcdbheaders.h"

namespace {

// Model space holds three entities in this order: line, circle, reference; the cases index them 0,
// 1 and 2 through all.
class SelectionTest : public StrictDatabaseTest {
protected:
    void SetUp() override {
        session = std::make_unique<host::Session>();  // first: a new session resets the editor
        StrictDatabaseTest::SetUp();
        // A line (0,0)-(10,0), a circle at (20,20) radius 2, a reference of block B at (5,5).
        line = append(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(10, 0, 0)));
        circle = append(new ZcDbCircle(ZcGePoint3d(20, 20, 0), ZcGeVector3d::kZAxis, 2));
        ZcDbObjectId block = addBlock(db(), L"B");
        ZcDbBlockTableRecord* record = nullptr;
        EXPECT_EQ(Zcad::eOk, zcdbOpenObject(record, block, ZcDb::kForWrite));
        // Three vertices closed into a triangle around the block origin; placed at (5,5), the
        // reference spans (4,4) to (6,6).
        auto* square = new ZcDbPolyline;
        square->addVertexAt(0, ZcGePoint2d(-1, -1));
        square->addVertexAt(1, ZcGePoint2d(1, -1));
        square->addVertexAt(2, ZcGePoint2d(1, 1));
        square->setClosed(true);
        EXPECT_EQ(Zcad::eOk, record->appendZcDbEntity(square));
        square->close();
        record->close();
        reference = append(new ZcDbBlockReference(ZcGePoint3d(5, 5, 0), block));
    }
    // Teardown runs in the reverse order of SetUp: the session goes first.
    void TearDown() override {
        session.reset();
        StrictDatabaseTest::TearDown();
    }

    /// The ids of a set's members, in order.
    static std::vector<ZcDbObjectId> members(const zds_name ss) {
        // Reads the set's length, then converts the name at each index to an object id, keeping
        // the set's order.
        std::vector<ZcDbObjectId> ids;
        Zdesk::Int32 length = 0;
        EXPECT_EQ(RTNORM, zcedSSLength(ss, &length));
        for (Zdesk::Int32 i = 0; i < length; ++i) {
            zds_name name;
            ZcDbObjectId id;
            EXPECT_EQ(RTNORM, zcedSSName(ss, i, name));
            EXPECT_EQ(Zcad::eOk, zcdbGetObjectId(id, name));
            ids.push_back(id);
        }
        return ids;
    }

    std::unique_ptr<host::Session> session;
    ZcDbObjectId line, circle, reference;
};

TEST_F(SelectionTest, InteractiveAnswersSelectInTheOrderOfPicking) {
    struct Case {
        std::vector<std::wstring_view> lines;
        int result;
        std::vector<int> expected;  // 0 line, 1 circle, 2 reference
        std::wstring transcript;
    };
    // 20,18 is the bottom of the circle (centre 20,20, radius 2) and 5,0 lies on the line; a
    // repeated pick is reported as a duplicate and not added, so picking order gives {1, 0}. The
    // crossing box 19,0 to 30,19 reaches the circle's bottom at y 18 and misses the line (x up to
    // 10) and the reference (x 4 to 6). An empty answer with nothing selected gives RTERROR; ESC
    // gives RTCAN even after ALL has found objects.
    const Case cases[] = {
        {{L"ALL", L""}, RTNORM, {0, 1, 2}, L"\nSelect objects: ALL\n3 found\nSelect objects: "},
        {{L"LAST", L""}, RTNORM, {2}, L"\nSelect objects: LAST\n1 found\nSelect objects: "},
        {{L"20,18", L"5,0", L"20,18", L""},
         RTNORM,
         {1, 0},
         L"\nSelect objects: 20,18\n1 found\nSelect objects: 5,0\n1 found, 2 total"
         L"\nSelect objects: 20,18\n1 found (1 duplicate), 2 total\nSelect objects: "},
        // The window holds the line and the reference whole; the crossing touches the circle.
        {{L"W -1,-1 11,7", L""}, RTNORM, {0, 2}, L"\nSelect objects: W -1,-1 11,7\n2 found\nSelect objects: "},
        {{L"C 19,0 30,19", L""}, RTNORM, {1}, L"\nSelect objects: C 19,0 30,19\n1 found\nSelect objects: "},
        {{L"w", L"-1,-1", L"11,7", L""},
         RTNORM,
         {0, 2},
         L"\nSelect objects: w\nSpecify first corner: -1,-1\nSpecify opposite corner: 11,7\n2 found"
         L"\nSelect objects: "},
        {{L"50,50", L""}, RTERROR, {}, L"\nSelect objects: 50,50\n0 found\nSelect objects: "},
        {{L""}, RTERROR, {}, L"\nSelect objects: "},
        {{L"ALL", L"ESC"}, RTCAN, {}, L"\nSelect objects: ALL\n3 found\nSelect objects: *Cancel*"},
        {{L"W 0,0", L"ESC"}, RTCAN, {}, L"\nSelect objects: W 0,0\nSpecify opposite corner: *Cancel*"},
        {{L"bogus", L"LAST", L""},
         RTNORM,
         {2},
         L"\nSelect objects: bogus\n*Invalid selection*\nExpects a point or Window/Last/Crossing/ALL/Previous"
         L"\nSelect objects: LAST\n1 found\nSelect objects: "},
    };
    const ZcDbObjectId all[] = {line, circle, reference};
    for (const Case& c : cases) {
        session->clearTranscript();
        for (std::wstring_view l : c.lines)
            session->feed({l});
        zds_name ss = {0, 0};
        // The transcript length printed on failure helps to see how far the prompts got.
        EXPECT_EQ(zcedSSGet(nullptr, nullptr, nullptr, nullptr, ss), c.result) << session->transcript().size();
        EXPECT_EQ(session->transcript(), c.transcript);
        // Only successful selections leave a set to read and free.
        if (c.result != RTNORM)
            continue;
        std::vector<ZcDbObjectId> expected;
        for (int i : c.expected)
            expected.push_back(all[i]);
        EXPECT_EQ(members(ss), expected) << session->transcript().size();
        EXPECT_EQ(RTNORM, zcedSSFree(ss));
    }
}

TEST_F(SelectionTest, PickedPointIsReportedInWorldCoordinatesUnderARotatedUcs) {
    const double origin[3] = {10, 0, 0};
    // The UCS is turned a quarter turn about the world point (10,0,0).
    ASSERT_TRUE(host::setCurrentUcs(host::Ucs::rotated(origin, M_PI / 2)));
    // User x runs along world y and user y along world -x: user (20,-9) is world (19,20),
    // on the circle's extents and on nothing else.
    session->feed({L"20,-9", L""});
    zds_name ss;
    ASSERT_EQ(RTNORM, zcedSSGet(nullptr, nullptr, nullptr, nullptr, ss));
    EXPECT_EQ(members(ss), std::vector<ZcDbObjectId>{circle});
    resbuf* info = nullptr;
    // The pick information is a list; the test searches it for the first RT3DPOINT item, the
    // picked point.
    ASSERT_EQ(RTNORM, zcedSSNameX(&info, ss, 0));
    const resbuf* point = info;
    while (point && point->restype != RT3DPOINT)
        point = point->rbnext;
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->resval.rpoint[X], 19, 1e-9);
    EXPECT_NEAR(point->resval.rpoint[Y], 20, 1e-9);
    ASSERT_NE(info->rbnext, nullptr);
    EXPECT_EQ(info->rbnext->resval.rint, 1);  // picked
    zcutRelRb(info);
    EXPECT_EQ(RTNORM, zcedSSFree(ss));
    // Freeing the same set a second time fails, because it is already released.
    EXPECT_EQ(RTERROR, zcedSSFree(ss));
}

TEST_F(SelectionTest, ProgrammaticModesAndFilters) {
    // Corners a and b are read only by window mode W, where the box holds the line and the
    // reference whole.
    const zds_point a = {-1, -1, 0}, b = {11, 7, 0};
    struct Case {
        const wchar_t* mode;
        resbuf* filter;
        int result;
        std::vector<ZcDbObjectId> expected;
    };
    const Case cases[] = {
        {L"X", nullptr, RTNORM, {line, circle, reference}},
        {L"L", nullptr, RTNORM, {reference}},
        {L"W", nullptr, RTNORM, {line, reference}},
        {L"I", nullptr, RTERROR, {}},
        {L"Q", nullptr, RTERROR, {}},
        {L"X", zcutBuildList(RTDXF0, L"INSERT", RTNONE), RTNORM, {reference}},
        {L"X", zcutBuildList(-4, L"<OR", RTDXF0, L"line", 2, L"b", -4, L"OR>", 0), RTNORM, {line, reference}},
        {L"X", zcutBuildList(-4, L"<NOT", RTDXF0, L"LINE,CIRCLE", -4, L"NOT>", 0), RTNORM, {reference}},
        {L"X", zcutBuildList(8, L"0", RTDXF0, L"C*", 0), RTNORM, {circle}},
        {L"X", zcutBuildList(RTDXF0, L"ARC", 0), RTERROR, {}},
        {L"X", zcutBuildList(-4, L"<OR", RTDXF0, L"LINE", 0), RTERROR, {}},  // unbalanced
        {L"X", zcutBuildList(62, 1, 0), RTERROR, {}},                        // a group not read here
    };
    for (const Case& c : cases) {
        zds_name ss;
        EXPECT_EQ(zcedSSGet(c.mode, a, b, c.filter, ss), c.result) << c.mode;
        if (c.result == RTNORM) {
            EXPECT_EQ(members(ss), c.expected) << c.mode;
            zcedSSFree(ss);
        }
        // Each case's filter list is released after its case.
        zcutRelRb(c.filter);
    }
}

TEST_F(SelectionTest, AddDeleteTransformAndDrag) {
    zds_name ss, again, lineName, erasedName;
    // A null name and a null set create a new, empty set.
    ASSERT_EQ(RTNORM, zcedSSAdd(nullptr, nullptr, ss));
    EXPECT_EQ(members(ss), std::vector<ZcDbObjectId>{});
    ASSERT_EQ(Zcad::eOk, zcdbGetZdsName(lineName, line));
    EXPECT_EQ(RTNORM, zcedSSAdd(lineName, ss, again));
    // Adding the line again still returns RTNORM but does not add it twice, and the returned name
    // is the same set.
    EXPECT_EQ(RTNORM, zcedSSAdd(lineName, ss, again));  // once only
    EXPECT_EQ(again[1], ss[1]);
    EXPECT_EQ(members(ss), std::vector<ZcDbObjectId>{line});
    erasedName[0] = lineName[0];
    // The name keeps the line's first word with a different second word, and adding it is refused.
    erasedName[1] = 0x7FFFFF;
    EXPECT_EQ(RTERROR, zcedSSAdd(erasedName, ss, again));

    // Moves by (3,4,0), so the line's start goes from (0,0,0) to (3,4,0).
    zds_matrix move = {{1, 0, 0, 3}, {0, 1, 0, 4}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(RTNORM, zcedXformSS(ss, move));
    zds_matrix squash = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    // A scale that doubles y is refused and leaves the line untouched: had it applied, the start
    // would be at (3,8,0), not (3,4,0).
    EXPECT_EQ(RTERROR, zcedXformSS(ss, squash));
    ZcDbLine* moved = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(moved, line, ZcDb::kForRead));
    EXPECT_EQ(moved->startPoint(), ZcGePoint3d(3, 4, 0));
    moved->close();

    // The drag hands the point to the callback and back, and moves nothing itself.
    static std::vector<ZcGePoint3d> seen;
    seen.clear();
    auto callback = [](zds_point p, zds_matrix m) {
        seen.emplace_back(p[X], p[Y], p[Z]);
        m[0][3] = p[X];
        return RTNORM;
    };
    // One answer per drag call: a point gives RTNORM, an empty answer RTNONE, and ESC RTCAN.
    session->feed({L"7,8", L"", L"ESC"});
    zds_point result;
    EXPECT_EQ(RTNORM, zcedDragGen(ss, L"\nSpecify position", 0, callback, result));
    EXPECT_EQ(ZcGePoint3d(result[X], result[Y], result[Z]), ZcGePoint3d(7, 8, 0));
    EXPECT_EQ(seen, std::vector<ZcGePoint3d>{ZcGePoint3d(7, 8, 0)});
    EXPECT_EQ(RTNONE, zcedDragGen(ss, L"\nSpecify position", 0, callback, result));
    EXPECT_EQ(RTCAN, zcedDragGen(ss, L"\nSpecify position", 0, callback, result));
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(moved, line, ZcDb::kForRead));
    // The line is still where zcedXformSS put it, so the drag transformed nothing.
    EXPECT_EQ(moved->startPoint(), ZcGePoint3d(3, 4, 0));
    moved->close();

    EXPECT_EQ(RTNORM, zcedSSDel(lineName, ss));
    // Deleting a member that is no longer in the set fails.
    EXPECT_EQ(RTERROR, zcedSSDel(lineName, ss));
    EXPECT_EQ(RTERROR, zcedDragGen(ss, L"\nSpecify position", 0, callback, result));  // empty
    EXPECT_EQ(RTNORM, zcedSSFree(ss));
    // The length is set to -1 first, so the check shows that a failed call on a freed set leaves
    // it unchanged.
    Zdesk::Int32 length = -1;
    EXPECT_EQ(RTERROR, zcedSSLength(ss, &length));
    EXPECT_EQ(length, -1);
}

TEST_F(SelectionTest, DragPreviewShowsTheObjectsWhereTheCallbackPutsThem) {
    zds_name ss, lineName;
    ASSERT_EQ(RTNORM, zcedSSAdd(nullptr, nullptr, ss));
    ASSERT_EQ(Zcad::eOk, zcdbGetZdsName(lineName, line));
    ASSERT_EQ(RTNORM, zcedSSAdd(lineName, ss, ss));
    // The callback moves the line's start to the cursor; it refuses points left of 0.
    auto callback = [](zds_point p, zds_matrix m) {
        m[0][3] = p[X];
        m[1][3] = p[Y];
        return p[X] < 0 ? RTERROR : RTNORM;
    };
    EXPECT_FALSE(host::dragRunning());
    // With no drag running, the preview is empty.
    EXPECT_TRUE(host::dragPreview(1, 1).items.empty());
    // What a window would draw while the prompt waits, asked from the prompt's input.
    std::vector<host::render::Primitive> shown;
    // Starts at 99, so a value left unchanged would show the input source was never asked.
    size_t refused = 99;
    // The input source is asked while the drag prompt waits, so the preview it requests sees the
    // running drag.
    session->setInteractiveSource([&](std::wstring& answer) {
        EXPECT_TRUE(host::dragRunning());
        shown = host::dragPreview(100, 50).items;
        refused = host::dragPreview(-1, 0).items.size();
        answer = L"100,50";
        return true;
    });
    zds_point result;
    EXPECT_EQ(RTNORM, zcedDragGen(ss, L"\nSpecify position", 0, callback, result));
    EXPECT_FALSE(host::dragRunning());
    ASSERT_EQ(shown.size(), 1u);
    const auto* moved = std::get_if<host::render::LinePrim>(&shown[0]);
    ASSERT_NE(moved, nullptr);
    // The line (0,0)-(10,0) translated by the cursor (100,50) is shown from (100,50) to (110,50).
    EXPECT_EQ(moved->a, (host::render::Point2{100, 50}));
    EXPECT_EQ(moved->b, (host::render::Point2{110, 50}));
    // At the refused point (-1,0) the preview draws nothing.
    EXPECT_EQ(refused, 0u);
    // The drag moved nothing itself.
    ZcDbLine* still = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(still, line, ZcDb::kForRead));
    EXPECT_EQ(still->startPoint(), ZcGePoint3d(0, 0, 0));
    still->close();
    zcedSSFree(ss);
}

TEST_F(SelectionTest, BuildListEndsAtZeroOrAtNone) {
    zds_name name = {7, 9};
    for (int end : {0, RTNONE}) {
        // The list stops at the end code, whether 0 or RTNONE, so the RTSTR item after it is never
        // read; the pick name's second word 9 is copied.
        resbuf* list = zcutBuildList(RTPICKS, name, RTSHORT, 3, end, RTSTR, L"never read");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->rbnext, nullptr);
        EXPECT_EQ(list->restype, RTPICKS);
        EXPECT_EQ(list->resval.rlname[1], 9);
        EXPECT_EQ(list->rbnext->restype, RTSHORT);
        EXPECT_EQ(list->rbnext->rbnext, nullptr) << end;
        zcutRelRb(list);
    }
    // zcutNewRb(0) makes a single item whose restype is 0.
    resbuf* typeItem = zcutNewRb(0);  // group 0 (an entity type) is an ordinary item
    ASSERT_NE(typeItem, nullptr);
    EXPECT_EQ(typeItem->restype, 0);
    zcutRelRb(typeItem);
}

}  // namespace
