// Extents of block references through nested blocks: any depth, cycles counted once,
// nesting that multiplies measured without walking every copy.
#include "NestedBlocksTest.h"

namespace {

class DbBlockRefTest : public NestedBlocksTest {
protected:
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
    // The innermost line ends at x = N; every other level is turned upside down and back.
    constexpr int kDepth = 10000;
    std::vector<ZcDbObjectId> refs;
    ZcDbObjectId top = chain(kDepth, 0.5, &refs);
    for (std::size_t i = 0; i < refs.size(); i += 2) {
        ZcDbBlockReference* ref = nullptr;
        ASSERT_EQ(Zcad::eOk, zcdbOpenObject(ref, refs[i], ZcDb::kForWrite));
        EXPECT_EQ(Zcad::eOk, ref->setScaleFactors(ZcGeScale3d(1, -1, 1)));
        ref->close();
    }
    expectBox(extentsOf(top), {0, -0.5, 0}, {kDepth, 0.5, 0});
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
    expectBox(extentsOf(doublingLevels(40)), {0, 0, 0}, {1, 40, 0});  // 2^40 copies of a line
}

}  // namespace
