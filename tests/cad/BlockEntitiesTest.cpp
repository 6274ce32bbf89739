// Tests of the block entity walks and the lookup of a block definition by name.
#include "CadTestSupport.h"
#include "cad/BlockEntities.h"

namespace {

using cadtest::CadTest;

using CadBlockEntitiesTest = CadTest;

TEST_F(CadBlockEntitiesTest, WalksInBlockOrderSkipsErasedAndStopsWhenAsked) {
    auto* first = new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0));
    auto* second = new ZcDbCircle(ZcGePoint3d(0, 0, 0), ZcGeVector3d::kZAxis, 1.0);
    auto* third = new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(0, 1, 0));
    const ZcDbObjectId block = defineBlock(L"Walk", {first, second, third});
    const ZcDbObjectIdArray ids = entitiesOf(block);
    ASSERT_EQ(ids.length(), 3);
    // The middle entity is erased, so the read walk must report only the first and the third, in
    // block order.
    erase(ids[1]);

    ZcDbObjectIdArray seen;
    EXPECT_EQ(forEachEntity(block, ZcDb::kForRead,
                            [&](ZcDbEntity& entity) {
                                seen.append(entity.objectId());
                                return EntityWalk::Continue;
                            }),
              Zcad::eOk);
    ASSERT_EQ(seen.length(), 2);
    EXPECT_EQ(seen[0], ids[0]);
    EXPECT_EQ(seen[1], ids[2]);

    int calls = 0;
    // The callback stops at the first id, so it runs once although two live entities remain.
    forEachEntityId(block, [&](const ZcDbObjectId&) {
        ++calls;
        return EntityWalk::Stop;
    });
    EXPECT_EQ(calls, 1);
}

TEST_F(CadBlockEntitiesTest, EntitiesThatDoNotOpenArePassedOver) {
    const ZcDbObjectId block = defineBlock(L"Busy", {new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0)),
                                                     new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(0, 1, 0))});
    const ZcDbObjectIdArray ids = entitiesOf(block);
    ZcDbEntity* held = nullptr;
    // Holding the first line open for write makes the walk's own write open of it fail; the walk
    // passes over it and still visits the second.
    ASSERT_EQ(zcdbOpenZcDbEntity(held, ids[0], ZcDb::kForWrite), Zcad::eOk);
    int calls = 0;
    forEachEntity(block, ZcDb::kForWrite, [&](ZcDbEntity& entity) {
        EXPECT_EQ(entity.objectId(), ids[1]);
        ++calls;
        return EntityWalk::Continue;
    });
    // The held entity is closed only after the walk, so it stays locked for the whole of it.
    held->close();
    EXPECT_EQ(calls, 1);
}

TEST_F(CadBlockEntitiesTest, NoWalkWithoutABlockDefinition) {
    const ZcDbObjectId line = append(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0)));
    const auto never = [](const ZcDbObjectId&) {
        ADD_FAILURE();
        return EntityWalk::Continue;
    };
    // A null id and the id of a line, which is no block definition, both give a status other than
    // eOk and never reach the callback.
    EXPECT_NE(forEachEntityId(ZcDbObjectId::kNull, never), Zcad::eOk);
    EXPECT_NE(forEachEntityId(line, never), Zcad::eOk);
}

TEST_F(CadBlockEntitiesTest, BlockByNameIgnoresCaseAndErasedRecords) {
    const ZcDbObjectId block = defineBlock(L"Exit", {});
    // The name matches whatever its case; model space is found by its reserved name, a null
    // database gives a null id, and so does an erased record.
    EXPECT_EQ(blockIdByName(L"EXIT", db), block);
    EXPECT_EQ(blockIdByName(ZCDB_MODEL_SPACE, db), db->modelSpaceId());
    EXPECT_TRUE(blockIdByName(L"Exit", nullptr).isNull());
    erase(block);
    EXPECT_TRUE(blockIdByName(L"Exit", db).isNull());
}

}  // namespace
