// Extents of block references through nested blocks: any depth, cycles counted once,
// nesting that multiplies measured without walking every copy.
#include "StrictDatabaseTest.h"

namespace {

class DbBlockRefTest : public StrictDatabaseTest {
protected:
    ZcDbObjectId reference(ZcDbObjectId block, ZcDbObjectId space, double x, double y) {
        return append(new ZcDbBlockReference(ZcGePoint3d(x, y, 0), block), db(), space);
    }
    ZcDbObjectId line(ZcDbObjectId space, double x0, double y0, double x1, double y1) {
        return append(new ZcDbLine(ZcGePoint3d(x0, y0, 0), ZcGePoint3d(x1, y1, 0)), db(), space);
    }
    /// The extents of a reference placed at the origin of model space.
    ZcDbExtents extentsOf(ZcDbObjectId block) {
        ZcDbObjectId id = reference(block, db()->modelSpaceId(), 0, 0);
        ZcDbBlockReference* ref = nullptr;
        EXPECT_EQ(Zcad::eOk, zcdbOpenObject(ref, id, ZcDb::kForRead));
        ZcDbExtents box;
        if (ref) {
            EXPECT_EQ(Zcad::eOk, ref->getGeomExtents(box));
            ref->close();
        }
        return box;
    }
    static void expectBox(const ZcDbExtents& box, ZcGePoint3d min, ZcGePoint3d max) {
        EXPECT_EQ(box.minPoint(), min);
        EXPECT_EQ(box.maxPoint(), max);
    }
};

TEST_F(DbBlockRefTest, ExtentsReachTheInnermostOfTenThousandNestedBlocks) {
    // Block i holds a unit line and a reference of block i-1 one unit further on, so the
    // innermost line ends at x = N; every other level is turned upside down and back.
    constexpr int kDepth = 10000;
    ZcDbObjectId previous;
    for (int i = 0; i < kDepth; ++i) {
        ZcDbObjectId block = addBlock(db(), (L"LINK" + std::to_wstring(i)).c_str());
        line(block, 0, 0, 1, 0.5);
        if (!previous.isNull()) {
            ZcDbObjectId id = reference(previous, block, 1, 0);
            ZcDbBlockReference* ref = nullptr;
            ASSERT_EQ(Zcad::eOk, zcdbOpenObject(ref, id, ZcDb::kForWrite));
            ref->setScaleFactors(ZcGeScale3d(1, i % 2 ? -1 : 1, 1));
            ref->close();
        }
        previous = block;
    }
    expectBox(extentsOf(previous), {0, -0.5, 0}, {kDepth, 0.5, 0});
}

TEST_F(DbBlockRefTest, BlocksThatContainThemselvesCountOnce) {
    // A self-referring block: its line, and the inner reference's insertion point.
    ZcDbObjectId self = addBlock(db(), L"SELF");
    line(self, 0, 0, 1, 1);
    reference(self, self, 5, 2);
    expectBox(extentsOf(self), {0, 0, 0}, {5, 2, 0});

    // A -> B -> A: A's circle, B's line three units on, A's insertion point in B three more.
    ZcDbObjectId a = addBlock(db(), L"A"), b = addBlock(db(), L"B");
    append(new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1), db(), a);
    reference(b, a, 3, 0);
    line(b, 0, -1, 0, 1);
    reference(a, b, 3, 0);
    expectBox(extentsOf(a), {-1, -1, 0}, {6, 1, 0});
}

TEST_F(DbBlockRefTest, NestingThatMultipliesIsMeasuredOncePerReference) {
    // Each level refers to the next one twice: 2^40 copies of a unit line in all.
    ZcDbObjectId previous = addBlock(db(), L"LEVEL0");
    line(previous, 0, 0, 1, 0);
    for (int i = 1; i <= 40; ++i) {
        ZcDbObjectId block = addBlock(db(), (L"LEVEL" + std::to_wstring(i)).c_str());
        reference(previous, block, 0, 0);
        reference(previous, block, 0, 1);
        previous = block;
    }
    expectBox(extentsOf(previous), {0, 0, 0}, {1, 40, 0});
}

}  // namespace
